/*
 * Stores the argument of the call under the configured key, as an integer or a string, without
 * flushing.
 */
#include "game/frame/PreferenceButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

void PreferenceButton::Intdayo(int a) { world().prefs().setInt(key, a); }
void PreferenceButton::Stringdayo(std::string a) { world().prefs().setString(key, a); }

ZOP_COMPONENT(PreferenceButton)
