#include "game/frame/BackButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"

using namespace zop;

void BackButton::activated() { shownIn_ = world().time().frameCount(); }

void BackButton::update() {
  // The interface ends the typing on Esc before any update runs, so the field's state has to be
  // remembered from the frame before.
  Interface* ui = world().services().ui;
  const bool wasTyping = typing_;
  typing_ = ui && ui->editing();
  if (wasTyping || typing_ || shownIn_ == world().time().frameCount() || !world().input().pressed("Cancel")) return;
  Button* b = button ? button.get() : get<Button>();
  if (b && b->entity().active()) b->Click();
}

ZOP_COMPONENT(BackButton)
