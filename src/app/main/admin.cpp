/*
 * Command-line tool's entry point: RunAdmin's result becomes the process exit code.
 */
#include "app/admincommands.h"

int main(int argc, char* argv[]) { return varelo::RunAdmin(argc, argv); }
