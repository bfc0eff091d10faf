/*
 * Runs the end of an act as a chain of calls scheduled by method name. triggerBegin() takes the
 * hero's touch, hides the orb and books the cut-in and ActComplated(), which picks the ending.
 * touched and actcomp are static, so the orbs share them: while either is set, no orb can be
 * taken.
 */
#include "game/stage/OrbScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/frame/OS.h"
#include "game/player/Player.h"
#include "game/run/LifeScript.h"
#include "game/stage/StageTags.h"

using namespace zop;

namespace {
// A beta build plays as far as Level2; any other level clear ends in L999.
constexpr const char* kBetaEnd = "L999";
constexpr const char* kBetaLastLevel = "Level2";
}  // namespace

void OrbScript::start() {
  // Statics outlive a scene, so flags left set by an earlier act would block this orb if they were
  // not cleared here.
  touched = false;
  actcomp = false;
  Got = false;
  renderer = get<Sprite>();
  if (!player)
    if (Entity* hero = world().findWithTag("Player")) player = CompRef<::Player>(hero->get<::Player>());
}

void OrbScript::triggerBegin(const Contact& c) {
  // Got keeps a used orb from being taken again once switchoff() has cleared actcomp.
  if (!stage::isHero(c.otherTag) || touched || actcomp || Got) return;
  if (!Edit)
    if (LifeScript* life = lifeScript.get()) life->LifeUp(kFullHeal);
  touched = true;
  if (getOrb)
    if (AudioSource* source = get<AudioSource>()) source->PlayOneShot(getOrb);
  Toumei();
  schedule("CallCutIn", kCutInDelay);
  schedule("ActComplated", kEndDelay);
}

void OrbScript::CallCutIn() {
  if (StageComplated) world().spawn(StageComplated, transform().position(), transform().rotation());
}

void OrbScript::ActComplated() {
  // LEVELCLEAR wins if both flags are set; the scene then loads 5.5 + 2.5 = 8 seconds after the
  // touch.
  if (LEVELCLEAR) schedule("Next", kNextSceneDelay);
  else if (sonicActChange) schedule("CallNextCutIn", kNextActDelay);
  else complete();
}

void OrbScript::complete() {
  actcomp = true;
  Got = true;
  touched = false;
}

void OrbScript::CallNextCutIn() {
  complete();
  if (::Player* hero = player.get()) {
    hero->YOKO = ScrollYOKO;
    hero->TATE = ScrollTATE;
    if (ScrollYOKO || ScrollTATE) hero->stop = false;
    hero->TATElow = TATElow;
    hero->YOKOlow = YOKOlow;
  }
  if (NextCutin) world().spawn(NextCutin, transform().position(), transform().rotation());
  // Clearing actcomp shortly afterwards frees the next act's orb; the plain ending leaves it set.
  schedule("switchoff", kSwitchOffDelay);
}

void OrbScript::switchoff() { actcomp = false; }

void OrbScript::Next() {
  touched = false;
  world().scenes().load(OS::Bet && NEXTscene != kBetaLastLevel ? std::string(kBetaEnd) : NEXTscene);
}

void OrbScript::Toumei() {
  if (renderer) renderer->color = {1, 1, 1, 0};
}

ZOP_COMPONENT(OrbScript)
ZOP_STATIC(OrbScript, touched)
ZOP_STATIC(OrbScript, actcomp)
