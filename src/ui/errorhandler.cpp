#include "errorhandler.h"

#include "data/vareloerror.h"
#include "dialogs.h"
#include "fielddatalink.h"

#include <QPointer>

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

namespace {

// Puts the keys on the control that edits the field the message named, when
// the window shows it: a control on a page not shown stays there, since
// turning the page from here would pass by the window's own page rules.
void FocusFieldControl(QWidget* parent, const TFieldError& error) {
    QWidget* window = parent ? parent->window() : QApplication::activeWindow();
    if (!window) return;
    for (TFieldDataLink* link : window->findChildren<TFieldDataLink*>()) {
        auto* control = qobject_cast<QWidget*>(link->parent());
        if (control && link->DataSet() == error.dataset() &&
            link->FieldName().compare(error.field(), Qt::CaseInsensitive) == 0 && control->isVisible() &&
            control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

} // namespace

void VareloEvents::HandleException(std::exception_ptr error, QWidget* parent) {
    const QString text = MessageOf(error);
    if (text.isEmpty()) return;
    QPointer<QWidget> guard(parent);
    ShowError(parent, text);
    if (parent && !guard) return;
    try {
        std::rethrow_exception(error);
    } catch (const TFieldError& e) {
        FocusFieldControl(guard, e);
    } catch (...) {
    }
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
