/*
 * Tests the stored value once, at start, and activates des when the result equals TF, so TF false
 * inverts the test.
 */
#include "game/frame/PreferenceGate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

void PreferenceGate::start() {
  auto& prefs = world().prefs();
  bool match = INT ? prefs.getInt(KEY, 0) == INT比較 : prefs.getString(KEY, "0") == STRING比較;
  if (zop::Entity* e = des.get()) e->setActive(match == TF);
}

ZOP_COMPONENT(PreferenceGate)
