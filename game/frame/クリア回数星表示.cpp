/*
 * Reads the four clear counts at start and sets each bar's width from its count, 3 clears giving
 * 150 units; a StarStrip pointed at such a bar turns the width into stars.
 */
#include "game/frame/クリア回数星表示.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

namespace {
void size(EntityRef& bar, CompRef<UiRect>& rect, int count) {
  UiRect* r = rect.get();
  // An assigned rect wins over the one on the bar entity; with neither, the bar is skipped.
  if (!r)
    if (Entity* b = bar.get()) r = b->get<UiRect>();
  if (r) r->size = {count * 50.0f, 50.0f};
}
}  // namespace

void クリア回数星表示::start() {
  auto& prefs = world().prefs();
  E = savekeys::modeStars(prefs, 0);
  N = savekeys::modeStars(prefs, 1);
  H = savekeys::modeStars(prefs, 2);
  C = savekeys::modeStars(prefs, 3);
  size(e, rte, E);
  size(n, rtn, N);
  size(h, rth, H);
  size(c, rtc, C);
}

ZOP_COMPONENT(クリア回数星表示)
