#pragma once

namespace zop {
class GameHost;
/// Runs the game in a window until the player closes it; returns the exit status.
int runDesktop(GameHost& host);
}  // namespace zop
