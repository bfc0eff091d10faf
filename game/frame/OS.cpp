/*
 * Copies the build settings into the instance fields, then raises the matching static flags. Ver
 * is assigned unconditionally, unlike the flags.
 */
#include "game/frame/OS.h"

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/frame/BuildSettings.h"

void OS::start() {
  // The build's settings file is what "set per build" means on the desktop.
  const BuildSettings& b = BuildSettings::get(world().assets());
  Windows = b.desktop;
  // A phone build with adverts sets both flags: phone false and phoneWithAdverts true give Android
  // and Android2 true.
  Android = b.phone || b.phoneWithAdverts;
  Android2 = b.phoneWithAdverts;
  debug = b.debug;
  beta = b.beta;
  Version = b.version;
  entity().keepAcrossLoads();

  if (Windows) Win = true;
  if (Android) And = true;
  if (Android2) And2 = true;
  if (debug) deb = true;
  if (beta) Bet = true;
  Ver = Version;
}

ZOP_COMPONENT(OS)
ZOP_STATIC(OS, Win)
ZOP_STATIC(OS, And)
ZOP_STATIC(OS, And2)
ZOP_STATIC(OS, deb)
ZOP_STATIC(OS, Bet)
ZOP_STATIC(OS, Ver)
