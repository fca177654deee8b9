/*
 * Keeps a name-to-function table of menu commands in a function-local static hash and announces
 * every change through the registry singleton's commandsChanged signal.
 */
#include "commands.h"

#include "errorhandler.h"

#include <QHash>

namespace varelo {

namespace {

QHash<QString, std::function<void()>>& Commands() {
    static QHash<QString, std::function<void()>> commands;
    return commands;
}

} // namespace

TCommandRegistry* TCommandRegistry::Instance() {
    static TCommandRegistry registry;
    return &registry;
}

void RegisterCommand(const QString& name, std::function<void()> open) {
    // Registering an empty function removes the name instead.
    if (!open) return UnregisterCommand(name);
    // Replacing an existing name also emits the signal.
    Commands().insert(name, std::move(open));
    Q_EMIT TCommandRegistry::Instance()->commandsChanged();
}

void UnregisterCommand(const QString& name) {
    // The signal is emitted only when a name was actually removed.
    if (Commands().remove(name)) Q_EMIT TCommandRegistry::Instance()->commandsChanged();
}

bool HasCommand(const QString& name) {
    return Commands().contains(name);
}

bool RunCommand(const QString& name) {
    // A copy: the command may register or remove commands while it runs.
    const std::function<void()> open = Commands().value(name);
    if (!open) return false;
    return RunGuarded(open);
}

} // namespace varelo
