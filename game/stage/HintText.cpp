/*
 * Moves one alpha value towards 1 or 0 on each update, as the animator's bool says, and writes it
 * to both the text's fill and its outline.
 */
#include "game/stage/HintText.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"

using namespace zop;

void HintText::start() {
  text_ = get<Text>();
  apply();
}

void HintText::update() {
  const bool shown = anim && anim->GetBool("enable");
  const float step = fadeSpeed * world().time().deltaTime();
  // At the default fadeSpeed of 6 a full fade takes 1/6 second; a reversal midway goes on from the
  // current alpha.
  alpha_ = std::clamp(alpha_ + (shown ? step : -step), 0.0f, 1.0f);
  apply();
}

void HintText::apply() {
  if (!text_) return;
  text_->color.a = alpha_;
  text_->outlineColor.a = alpha_;
}

ZOP_COMPONENT(HintText)
