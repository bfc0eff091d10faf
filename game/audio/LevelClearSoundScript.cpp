/*
 * Polls three static boss flags every frame and latches on the first one found set, so a flag that
 * stays set doesn't restart the clip.
 */
#include "game/audio/LevelClearSoundScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/EnemyBoss3Script.h"

using namespace zop;

void LevelClearSoundScript::update() {
  if (sound) return;
  if (!EnemyBoss3Script::BOSSbreak && !ArraiHontaiScript::BOSSbreak && !Enemy1Script::BOSSbreak) return;
  sound = true;
  AudioSource* s = get<AudioSource>();
  // Without a source of its own the entity is given one.
  if (!s) s = &entity().add<AudioSource>();
  s->PlayOneShot(Clear);
}

ZOP_COMPONENT(LevelClearSoundScript)
