/*
 * Vibrates the device once at start if OS::And is set and the stored player name equals the
 * special one, and destroys the entity when DeleteExplosion() is called.
 */
#include "game/stage/ExplosionScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void ExplosionScript::start() {
  if (!OS::And || savekeys::playerName(world().prefs()) != savekeys::kNameVibratingOnExplosion) return;
  if (Device* device = world().services().device) device->vibrate();
}

void ExplosionScript::DeleteExplosion() { world().destroy(entity()); }

ZOP_COMPONENT(ExplosionScript)
