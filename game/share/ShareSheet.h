#pragma once
// The one way the game's share buttons reach the share sheet: the text, the store page link, no
// image; composed at the end of the frame and sent a second later, as every share button does.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace zop {
class World;
}

namespace share {

/// Opens the share sheet with `text` and the store page link.
void openShareSheet(zop::World& world, const std::string& text);
/// Waits for the end of the frame, composes the text, waits 1 s and opens the sheet. For a
/// component's startRoutine, so it ends with the component's entity.
zop::Routine shareSoon(zop::World& world, std::function<std::string()> compose);

}  // namespace share
