/*
 * Passes the arguments on and returns runCommandLine's result as the exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) { return zop::runCommandLine(argc, argv); }
