#pragma once

#include <QStringList>

class QTextStream;

namespace varelo {

// The command-line tool for what an administrator does without a window.
// Returns the process exit code: 0 done, 1 failed, 2 wrong usage.
int RunAdmin(int argc, char* argv[]);
// `in` gives what the command reads (a password); on a terminal the tool
// reads it without echo instead.
int RunAdminCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                    bool terminal = false);

} // namespace varelo
