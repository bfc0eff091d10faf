/*
 * Checks the stored clear counts once, at start, so clears made later have no effect until the
 * component starts again.
 */
#include "game/frame/クリア回数でデストロイ.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void クリア回数でデストロイ::start() {
  auto& prefs = world().prefs();
  E = savekeys::modeStars(prefs, 0);
  N = savekeys::modeStars(prefs, 1);
  H = savekeys::modeStars(prefs, 2);
  C = savekeys::modeStars(prefs, 3);
  // A mode outside 0-3 would index past the array; such an entity is kept.
  if (mode < 0 || mode > 3) return;
  const int counts[] = {E, N, H, C};
  // With mode 1, a threshold of 1 and counts {5, 0, 0, 3}, the 5 is skipped and the 3 removes the
  // entity.
  for (int d = mode; d <= 3; ++d)
    if (counts[d] >= クリア回数) {
      world().destroy(entity());
      return;
    }
}

ZOP_COMPONENT(クリア回数でデストロイ)
