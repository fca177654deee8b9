#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace varelo {

// The open functions behind the main menu's items, by component name ("N24",
// "miMachines"). A menu item is enabled only once its command is registered,
// so each window enables its item by registering its open function.
void RegisterCommand(const QString& name, std::function<void()> open);
void UnregisterCommand(const QString& name);
bool HasCommand(const QString& name);
// Runs the command through the error handler; false when there is none or it failed.
bool RunCommand(const QString& name);

// Tells listeners (the main window) that the set of commands changed.
class TCommandRegistry : public QObject {
    Q_OBJECT
public:
    static TCommandRegistry* Instance();
Q_SIGNALS:
    void commandsChanged();
};

} // namespace varelo
