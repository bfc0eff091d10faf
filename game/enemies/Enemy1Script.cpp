#include "game/enemies/Enemy1Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

ZOP_COMPONENT(Enemy1Script)
ZOP_STATIC(Enemy1Script, BOSSbreak)
ZOP_STATIC(Enemy1Script, SEMIBOSSbreak)
