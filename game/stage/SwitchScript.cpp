#include "game/stage/SwitchScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Animator.h"

using namespace zop;

namespace {
bool presses(const Contact& c) { return c.otherTag == "Player" || c.otherTag == "Wall"; }
}  // namespace

void SwitchScript::start() { anim = get<Animator>(); }

void SwitchScript::press() {
  if (anim) anim->SetBool("plessed", true);
  pushed = !antiswitch;
}

void SwitchScript::contactBegin(const Contact& c) {
  if (!presses(c) || wait) return;
  if (push)
    if (auto* source = get<AudioSource>()) source->PlayOneShot(push);
  press();
}

void SwitchScript::contactStay(const Contact& c) {
  // Silent: a switch that popped back under a standing hero goes down again without a click.
  // An inverted switch's pressed output is false, so it is pressed again on every step.
  if (!presses(c) || pushed || wait) return;
  press();
}

void SwitchScript::contactEnd(const Contact& c) {
  if (!presses(c) || 一度きり || wait) return;
  schedule("SwitchOff", time);
  wait = true;
}

void SwitchScript::SwitchOff() {
  if (anim) anim->SetBool("plessed", false);
  wait = false;
  pushed = antiswitch;
}

ZOP_COMPONENT(SwitchScript)
