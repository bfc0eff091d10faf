// Tests read the game's log through its records; keep it off the terminal.
#include "engine/core/Log.h"

namespace {
[[maybe_unused]] const bool quiet = (zop::setLogToStderr(false), true);
}
