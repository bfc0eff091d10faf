/*
 * Builds and sends the share texts for story and endless runs. start() fills the fields from the
 * store and TimerScript, or from EndlessManagerScript when Endless is set, and logs the resulting
 * text. The share calls hand over a function that composes the text from those fields at the end
 * of the frame.
 */
#include "game/share/シェアするやつ.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/run/TimerScript.h"
#include "game/share/ShareSheet.h"

using namespace zop;

// Fixed format avoids an exponent and gives the shortest digits that read back as the same float:
// 12000 becomes "12000", 12.5 stays "12.5". 64 characters hold any finite float this way. to_chars
// writes no terminator, hence the explicit end pointer.
std::string シェアするやつ::number(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string シェアするやつ::modeName(int level) {
  static const char* const kNames[] = {"EASY", "NORMAL", "HARD", "CHAOS"};
  return level >= 0 && level < 4 ? kNames[level] : "";
}

std::string シェアするやつ::storyMessage() const {
  return "【ゾップの冒険 v." + OS::Ver + " ストーリーモード】" + Playername + "さんが" + Levelnow + "モードで" +
         最終到達点 + "まで到達しました!\n現在のタイム:" + std::to_string(M) + "分" + std::to_string(S) +
         "秒\nスコア:" + number(score) + "点\nミスした回数:" + std::to_string(miss) + "回" + com +
         "\n#ゾップの冒険 #ZopsAdventure ";
}

std::string シェアするやつ::endlessMessage() const {
  return "【ゾップの冒険 v." + OS::Ver + " エンドレスモード】" + Playername + "さんがLEVEL" + std::to_string(Level) +
         "で" + EndlessManagerScript::metres(score) + "地点まで到達しました!\n#ゾップの冒険 #ZopsAdventure ";
}

void シェアするやつ::readEndless() {
  score = EndlessManagerScript::到達距離;
  Level = EndlessManagerScript::ThisStageLevel;
}

void シェアするやつ::start() {
  const PreferenceStore& store = world().prefs();
  Playername = savekeys::playerNameForResults(store);
  if (Endless) {
    readEndless();
    log(endlessMessage());
    return;
  }
  最終到達点 = savekeys::levelActForShare(store);
  score = static_cast<float>(savekeys::score(store));
  Level = savekeys::level(store, CallStage1Script::level);
  miss = savekeys::miss(store);
  M = TimerScript::minute;
  S = TimerScript::outputsecond;
  if (Level >= 0 && Level < 4) {
    Levelnow = modeName(Level);
    Hiscore = static_cast<float>(savekeys::highScore(store, Level));
  }
  log(storyMessage());
}

void シェアするやつ::Share() { startRoutine(share::shareSoon(world(), [this] { return storyMessage(); })); }

void シェアするやつ::ShareE() {
  // Distance and stage level can have moved on since start(), so they are read again before the
  // text is composed.
  if (Endless) readEndless();
  startRoutine(share::shareSoon(world(), [this] { return endlessMessage(); }));
}

ZOP_COMPONENT(シェアするやつ)
