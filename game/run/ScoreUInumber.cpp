#include "game/run/ScoreUInumber.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/run/ScoreScript.h"

using namespace zop;

void ScoreUInumber::start() {
  if (brack)
    if (auto* text = get<Text>()) text->color = {0, 0, 0, 1};
  startRoutine(Tien());
}

// The pop-up is spawned about when "ScoreUp" goes out; waiting a moment lets the points land.
Routine ScoreUInumber::Tien() {
  if (auto* text = get<Text>()) text->sortingLayer = "NEWUI";
  if (auto* sprite = get<Sprite>()) sprite->sortingLayer = "NEWUI";
  co_await seconds(0.02);
  upscore = ScoreScript::upscore;
  if (auto* text = get<Text>()) text->text = std::to_string(upscore);
}

ZOP_COMPONENT(ScoreUInumber)
