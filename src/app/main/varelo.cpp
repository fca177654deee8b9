/*
 * Desktop program's entry point: RunVarelo's result becomes the process exit code.
 */
#include "app/startup.h"

int main(int argc, char* argv[]) { return varelo::RunVarelo(argc, argv); }
