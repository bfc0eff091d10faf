#include "game/enemies/ArraiHontaiScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

ZOP_COMPONENT(ArraiHontaiScript)
ZOP_STATIC(ArraiHontaiScript, BOSSbreak)
ZOP_STATIC(ArraiHontaiScript, SEMIBOSSbreak)
