#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace varelo {

// The application's error handler: shows the message of an unhandled error in
// the error box; a silent abort (VareloAbort) shows nothing. The program goes on.
class VareloEvents {
public:
    static void HandleException(std::exception_ptr error, QWidget* parent = nullptr);
    // The text the error box shows for an error; empty for a silent abort.
    static QString MessageOf(std::exception_ptr error);
};

// Runs a piece of work and hands any error to VareloEvents; false when one
// came. For slots and callbacks that should not let an error escape.
bool RunGuarded(const std::function<void()>& work, QWidget* parent = nullptr);

// The application object: no error escaping an event handler ends the program.
class TVareloApplication : public QApplication {
    Q_OBJECT
public:
    TVareloApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace varelo
