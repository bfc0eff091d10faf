#include "game/stage/BossBreakBlock.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "game/enemies/OrangeDragonCall.h"

using namespace zop;

void BossBreakBlock::update() {
  const std::string& scene = world().scenes().activeScene();
  // The walker boss appears in many stages; the others each belong to one boss stage.
  if (Enemy1Script::BOSSbreak || (OrangeDragonCall::BOSSbreak && scene == "L444") ||
      (ArraiHontaiScript::BOSSbreak && scene == "L27") || (EnemyBoss3Script::BOSSbreak && scene == "L39"))
    world().destroy(entity());
}

ZOP_COMPONENT(BossBreakBlock)
