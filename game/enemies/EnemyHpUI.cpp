/*
 * Turns a boss's hit points into rectangle sizes, looking each rectangle up when it is first
 * needed and keeping it. SetUIdata sizes bar and background together, while SendUIdata narrows the
 * bar alone, so the background goes on showing the full life.
 */
#include "game/enemies/EnemyHpUI.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

using namespace zop;

namespace {
// Hits that keep landing during a break can take a boss below zero; the bar stops at empty.
float widthFor(int hitPoints) { return std::max(0, hitPoints) * EnemyHpUI::kUnitsPerHit; }
}  // namespace

UiRect* EnemyHpUI::bar() {
  if (!rt) rt = CompRef<UiRect>(get<UiRect>());
  return rt.get();
}

UiRect* EnemyHpUI::background() {
  if (!rtback)
    if (Entity* b = back.get()) rtback = CompRef<UiRect>(b->get<UiRect>());
  return rtback.get();
}

void EnemyHpUI::SetUIdata(int HPf) {
  // 30 hit points give a bar 600 wide on a background 614 wide.
  if (UiRect* r = bar()) r->size = {widthFor(HPf), kBarHeight};
  if (UiRect* r = background()) r->size = {widthFor(HPf) + kBackMargin, kBackHeight};
}

void EnemyHpUI::SendUIdata(int HP) {
  if (HP == 0) {
    if (Entity* b = back.get()) world().destroy(*b);
    if (Entity* t = text.get()) world().destroy(*t);
    world().destroy(entity());
  }
  if (UiRect* r = bar()) r->size = {widthFor(HP), kBarHeight};
}

ZOP_COMPONENT(EnemyHpUI)
