#include "errorhandler.h"

#include "data/vareloerror.h"
#include "dialogs.h"

namespace varelo {

QString VareloEvents::MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const VareloAbort&) {
        return {};
    } catch (const VareloError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Απρόβλεπτο σφάλμα");
    }
}

void VareloEvents::HandleException(std::exception_ptr error, QWidget* parent) {
    const QString text = MessageOf(error);
    if (!text.isEmpty()) ShowError(parent, text);
}

bool RunGuarded(const std::function<void()>& work, QWidget* parent) {
    try {
        work();
        return true;
    } catch (...) {
        VareloEvents::HandleException(std::current_exception(), parent);
        return false;
    }
}

TVareloApplication::TVareloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVareloApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        VareloEvents::HandleException(std::current_exception());
        return false;
    }
}

} // namespace varelo
