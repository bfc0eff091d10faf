#include "game/enemies/OrangeDragonCall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

ZOP_COMPONENT(OrangeDragonCall)
ZOP_STATIC(OrangeDragonCall, BOSSbreak)
