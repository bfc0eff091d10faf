#include "game/run/ScoreUIevaluation.h"

#include "engine/core/ComponentRegistry.h"
#include "game/run/ScoreScript.h"

using namespace zop;

void ScoreUIevaluation::start() {
  if (!MainSpriteRenderer) MainSpriteRenderer = CompRef<Sprite>(get<Sprite>());
  upscore = ScoreScript::upscore;
  Sprite* renderer = MainSpriteRenderer.get();
  if (!renderer) return;
  // Highest threshold met wins; below the lowest the template's own picture stays.
  if (upscore >= coolpoint && Cool) renderer->sprite = Cool;
  if (upscore >= greatpoint && Great) renderer->sprite = Great;
  if (upscore >= fantasticpoint && Fantastic) renderer->sprite = Fantastic;
}

ZOP_COMPONENT(ScoreUIevaluation)
