#include "game/stage/GENSYOKUBlockScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/stage/SwitchScript.h"

using namespace zop;

void GENSYOKUBlockScript::start() {
  anim = get<Animator>();
  // A gate with no switch stays as it is: say so, since the stage cannot be finished then.
  if (!Button || !Button->get<SwitchScript>())
    logParts("GENSYOKUBlockScript: '", entity().name(), "' has no switch wired; it stays as it is");
}

void GENSYOKUBlockScript::update() {
  Entity* button = Button.get();
  SwitchScript* sw = button ? button->get<SwitchScript>() : nullptr;
  if (!sw) return;
  buttonOn = sw->pushed;
  if (buttonOn && !open) {
    if (anim) anim->SetBool("OPEN", true);
    open = true;
  } else if (!buttonOn && open) {
    if (anim) anim->SetBool("OPEN", false);
    open = false;
  }
}

ZOP_COMPONENT(GENSYOKUBlockScript)
