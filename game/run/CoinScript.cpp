#include "game/run/CoinScript.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

int& CoinScript::coins() {
  if (!classUsed) {
    classUsed = true;
    coin = CallStage1Script::coin;
  }
  return coin;
}

CoinScript::CoinScript() { coins(); }

void CoinScript::start() {
  coins() = savekeys::coin(world().prefs());
  show();
}

void CoinScript::CoinUp(int n) {
  // A miss takes coins with the same sound a pickup makes.
  if (getcoin)
    if (auto* source = get<AudioSource>()) source->PlayOneShot(getcoin);
  coins() += n;
  show();
  // Stored at once, so a retry or a restart finds the count where it was.
  savekeys::setCoin(world().prefs(), coin);
}

void CoinScript::show() {
  if (auto* text = get<Text>()) text->text = std::to_string(coin);
}

ZOP_COMPONENT(CoinScript)
ZOP_STATIC(CoinScript, coin)
ZOP_STATIC(CoinScript, classUsed)
