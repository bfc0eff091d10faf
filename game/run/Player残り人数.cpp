/*
 * Shows on each physics step how many whole retries the coins pay for, and plays a sound when that
 * number rises by exactly one.
 */
#include "game/run/Player残り人数.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/run/CoinScript.h"
#include "game/run/LifeScript.h"

using namespace zop;

namespace {
// Rounds down: at a price of 30, 59 coins are 1 life and 60 are 2.
int lives() { return CoinScript::coins() / LifeScript::oneup; }
}  // namespace

void Player残り人数::start() { 残り人数 = 一フレーム前 = lives(); }

void Player残り人数::physicsStep() {
  i = i >= kWarmUpSteps ? kWarmUpSteps : i + 1;
  // Quiet while the counts settle after a load, so arriving with 60 coins plays nothing.
  if (i == kWarmUpSteps && 残り人数 == 一フレーム前 + 1 && oneUP)
    if (auto* source = get<AudioSource>()) source->PlayOneShot(oneUP);
  if (auto* text = get<Text>()) text->text = std::to_string(残り人数);
  一フレーム前 = 残り人数;
  // Read last, so a change is shown and heard on the next step.
  残り人数 = lives();
}

ZOP_COMPONENT(Player残り人数)
