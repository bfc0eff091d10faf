/*
 * Falls back to the Animator on its own entity when none is assigned; an argument of 0 clears
 * "Enable", any other value sets it.
 */
#include "game/frame/SettingUI.h"

#include "engine/core/ComponentRegistry.h"

void SettingUI::start() {
  if (!anim) anim = zop::CompRef<zop::Animator>(get<zop::Animator>());
}

void SettingUI::StringArgFunction(int a) {
  if (zop::Animator* an = anim.get()) an->SetBool("Enable", a != 0);
}

ZOP_COMPONENT(SettingUI)
