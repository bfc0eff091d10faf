/*
 * Waits, then loads the next level's scene; if asked to, it first keeps its entity alive and
 * starts a second routine that removes it later.
 */
#include "game/frame/Call11Script.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace zop;

void Call11Script::start() { startRoutine(intro()); }

Routine Call11Script::intro() {
  co_await seconds(2);
  if (DontDestroyEnabled) {
    // This has to come before the load below, or the entity would go with its scene and cut the
    // jingle off.
    entity().keepAcrossLoads();
    AudioSource* source = get<AudioSource>();
    if (!source) source = &entity().add<AudioSource>();
    if (BGM) source->PlayOneShot(BGM);
    // A kept intro goes once its jingle is over, so visits of the scene never pile them up.
    startRoutine(leaveWhenPlayed());
  }
  world().scenes().load("L" + std::to_string(Next));
}

Routine Call11Script::leaveWhenPlayed() {
  // Stays 0 when there is no audio system, no BGM or no clip found, so the entity then goes after
  // 0.1 s.
  double length = 0;
  if (AudioSystem* audio = world().services().audio; audio && BGM)
    if (const AudioClip* c = audio->clip(BGM.name)) length = c->seconds;
  co_await seconds(length + 0.1);
  world().destroy(entity());
}

ZOP_COMPONENT(Call11Script)
