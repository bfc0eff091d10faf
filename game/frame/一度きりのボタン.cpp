/*
 * Disables the assigned button, or the one on its own entity if none is assigned; nothing here
 * enables it again.
 */
#include "game/frame/一度きりのボタン.h"

#include "engine/core/ComponentRegistry.h"

void 一度きりのボタン::start() {
  if (!btn) btn = zop::CompRef<zop::Button>(get<zop::Button>());
}

void 一度きりのボタン::OneClick() {
  if (zop::Button* b = btn.get()) b->interactable = false;
}

ZOP_COMPONENT(一度きりのボタン)
