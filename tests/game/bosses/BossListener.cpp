/*
 * Registers the recording component under the type name that the room's JSON uses.
 */
#include "engine/core/ComponentRegistry.h"
#include "tests/game/bosses/BossStage.h"

ZOP_COMPONENT_NAMED(zop::test::BossListener, "BossListener")
