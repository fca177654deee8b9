#pragma once

#include <QStringList>

class QTextStream;

namespace varelo {

// The command-line tool for what an administrator does without a window.
// Returns the process exit code: 0 done, 1 failed, 2 wrong usage.
int RunAdmin(int argc, char* argv[]);
int RunAdminCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace varelo
