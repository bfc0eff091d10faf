#include "game/enemies/EnemyBoss3Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

ZOP_COMPONENT(EnemyBoss3Script)
ZOP_STATIC(EnemyBoss3Script, BOSSbreak)
ZOP_STATIC(EnemyBoss3Script, SEMIBOSSbreak)
