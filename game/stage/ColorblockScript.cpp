/*
 * Runs one endless routine per block that alternates two states: solid on the "Ground" layer in
 * full colour, and passable on the "UI" layer at 0.2 alpha. start() finds the sprite and launches
 * the routine; activated() launches it anew after an inactive spell, from the first phase of the
 * block's colour.
 */
#include "game/stage/ColorblockScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/render/Sprite.h"

using namespace zop;

namespace {
constexpr Color kPassable{1, 1, 1, 0.2f};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
}  // namespace

void ColorblockScript::start() {
  renderer = get<Sprite>();
  started_ = true;
  run();
}

// Routines end while the block is inactive; one that comes back takes up its turns again.
void ColorblockScript::activated() {
  // Before start() has run the sprite is not yet found, and start() launches the routine itself;
  // launching here too would leave two running.
  if (started_) run();
}

void ColorblockScript::run() { startRoutine(Red ? ChangeR() : ChangeB()); }

void ColorblockScript::setLayer(const char* name) {
  // A name that gives a negative index leaves the layer as it was.
  if (int layer = layerByName(name); layer >= 0) entity().setLayer(layer);
}

void ColorblockScript::passable() {
  setLayer("UI");
  if (renderer) renderer->color = kPassable;
  if (sound && sign)
    if (auto* source = get<AudioSource>()) source->PlayOneShot(sign);
}

void ColorblockScript::solid(Color c) {
  setLayer("Ground");
  if (renderer) renderer->color = c;
}

Routine ColorblockScript::ChangeR() {
  for (;;) {
    passable();
    co_await seconds(changetime);
    solid(kRed);
    co_await seconds(changetime);
  }
}

Routine ColorblockScript::ChangeB() {
  for (;;) {
    solid(kBlue);
    co_await seconds(changetime);
    passable();
    co_await seconds(changetime);
  }
}

ZOP_COMPONENT(ColorblockScript)
