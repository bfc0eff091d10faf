#pragma once
// Which scenes are story scenes (recorded as the continue point) and the act label of each
// registered act scene.
#include <string_view>

namespace storyscenes {

/// True for the menus, end and test scenes that are never a continue point.
bool isNonStory(std::string_view scene);
/// The act label of a registered act scene, or "" when the scene is not one.
std::string_view actLabel(std::string_view scene);
/// True for the end scenes whose entry clears the continue point.
bool endsStory(std::string_view scene);

}  // namespace storyscenes
