#include "game/stage/OrbScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

ZOP_COMPONENT(OrbScript)
ZOP_STATIC(OrbScript, touched)
ZOP_STATIC(OrbScript, actcomp)
