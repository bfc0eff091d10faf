/*
 * A block breaks along one of two paths, chosen by switchbreak: triggerBegin counts hits from
 * "Bullet" contacts, while update polls the wired switch. Both end in breakWith, which spawns the
 * effects and destroys the entity.
 */
#include "game/stage/壊れるブロックScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/stage/SwitchScript.h"

using namespace zop;

void 壊れるブロックScript::start() {
  anim = get<Animator>();
  // triggerBegin shows the cracks only when a hit brings durability down to 1, so a block that
  // starts there needs them set here.
  if (durability == 1) showLowDurability();
  if (switchbreak && !(Button && Button->get<SwitchScript>()))
    logParts("壊れるブロックScript: '", entity().name(), "' breaks by a switch but has none wired");
  if (!switchbreak && !endless && !Score)
    logParts("壊れるブロックScript: '", entity().name(), "' has no score entity; breaking it gives no points");
}

void 壊れるブロックScript::showLowDurability() {
  if (anim) anim->SetBool("lowdurability", true);
}

void 壊れるブロックScript::update() {
  if (switchbreak && buttonOn) {
    breakWith(noSoundExplosion);
    return;
  }
  // Read after the check above, so the block goes the frame after its switch is pressed.
  if (Entity* button = Button.get())
    if (auto* sw = button->get<SwitchScript>()) buttonOn = sw->pushed;
}

void 壊れるブロックScript::triggerBegin(const Contact& c) {
  if (c.otherTag != "Bullet" || switchbreak) return;
  // From durability 3, the first hit leaves 2, the second leaves 1 and shows the cracks, and the
  // third breaks it here.
  if (durability < 2) {
    if (!endless)
      if (Entity* score = Score.get()) world().sendMessage(*score, "ScoreUp", Arg{kPoints});
    breakWith(explosion);
    return;
  }
  --durability;
  if (Hibiware)
    if (auto* source = get<AudioSource>()) source->PlayOneShot(Hibiware);
  if (durability == 1) showLowDurability();
}

void 壊れるブロックScript::breakWith(const TemplateRef& burst) {
  const Vec3 at = transform().position();
  const float turn = transform().rotation();
  if (burst) world().spawn(burst, at, turn);
  if (Hahen) world().spawn(Hahen, at, turn);
  world().destroy(entity());
}

ZOP_COMPONENT(壊れるブロックScript)
