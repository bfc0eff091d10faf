/*
 * Rewrites the entity's text on every update from TimerScript's static minute and outputsecond,
 * padding the seconds to two digits, so 12 and 7 give "12:07".
 */
#include "game/run/PlayTimeText.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/run/TimerScript.h"

using namespace zop;

std::string PlayTimeText::format(int minutes, int seconds) {
  char out[32];
  std::snprintf(out, sizeof out, "%d:%02d", minutes, seconds);
  return out;
}

void PlayTimeText::update() {
  if (auto* text = get<Text>()) text->text = format(TimerScript::minute, TimerScript::outputsecond);
}

ZOP_COMPONENT(PlayTimeText)
