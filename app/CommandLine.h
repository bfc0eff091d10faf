#pragma once

namespace zop {
/// Reads the command line and runs the game, in a window or headless; returns the exit status.
int runCommandLine(int argc, char** argv);
}  // namespace zop
