#include "game/enemies/L5Boss本体.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

ZOP_COMPONENT(L5Boss本体)
ZOP_STATIC(L5Boss本体, BOSSbreak)
