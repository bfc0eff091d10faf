/*
 * Copies TimerScript's static minute and outputsecond once at start, so the label does not follow
 * the timer afterwards.
 */
#include "game/run/ResultTimeReaderScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/ui/Text.h"
#include "game/run/TimerScript.h"

void ResultTimeReaderScript::start() {
  M = TimerScript::minute;
  S = TimerScript::outputsecond;
  if (auto* t = get<zop::Text>()) t->text = std::to_string(M) + "m " + std::to_string(S) + "s";
}

ZOP_COMPONENT(ResultTimeReaderScript)
