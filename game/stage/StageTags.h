#pragma once
// Tags the stage objects agree on.
#include <string_view>

namespace stage {

/// The hero, whether plain or in its invulnerable phase: pickups, orbs and sensors take either.
inline bool isHero(std::string_view tag) { return tag == "Player" || tag == "PlayerDamage"; }

/// Whether `camera` is the one whose drawing counts as "seen" on a stage.
inline bool isMainCamera(std::string_view cameraTag) { return cameraTag == "MainCamera"; }

}  // namespace stage
