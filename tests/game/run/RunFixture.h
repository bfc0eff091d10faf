#pragma once
// A stage with the run's pieces as a real stage has them: the hero, the health bar "Hp", the
// coin counter and the score, plus small stand-ins for the explosion and the retry overlay.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/SaveKeys.h"
#include "game/run/CoinScript.h"
#include "game/run/LifeScript.h"
#include "game/run/ScoreScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

class RunFixture : public GameFixture {
 protected:
  RunFixture() {
    std::filesystem::create_directories(temp.path() / "assets" / "templates");
    templ("Boom", R"({"name":"Boom"})");
    templ("RetryPanel", R"({"name":"RetryPanel"})");
    rooms({"gameover", "L1001", "L9999", "Title", "Elsewhere"});
  }
  void templ(const std::string& name, const std::string& json) {
    std::ofstream(temp.path() / "assets" / "templates" / (name + ".json")) << json;
  }
  /// Writes a stage scene; `lifeFields` adds fields to the bar's LifeScript (",\"a\":1").
  void stage(const std::string& name, const std::string& lifeFields = "", float barHeight = 60) {
    scene(name, R"([
      {"name":"Zop","tag":"Player","position":[3,2],"rotation":15},
      {"name":"Hp","components":[{"type":"Rect","fields":{"size":[500,)" + std::to_string(barHeight) + R"(]}},
        {"type":"LifeScript","fields":{"Player":{"entity":"Zop"},"Coin":{"entity":"CoinCounter"},
          "Explosion":"Boom","RetryCanvas":"RetryPanel")" + lifeFields + R"(}}]},
      {"name":"CoinCounter","components":[{"type":"Text"},{"type":"AudioSource"},
        {"type":"CoinScript","fields":{"getcoin":"coin"}}]},
      {"name":"Score","components":[{"type":"Text"},{"type":"ScoreScript"}]}
    ])");
  }
  /// Boots with the coins and difficulty stored, as a new game leaves them.
  void boot(int coins, int difficulty = 1) {
    scene("Boot");
    start("Boot");
    savekeys::setCoin(prefs(), coins);
    savekeys::setLevel(prefs(), difficulty);
    CallStage1Script::level = difficulty;
  }
  /// Loads `name` and runs the frame in which its entities start.
  void go(const std::string& name) {
    world().scenes().load(name);
    frames(1);
    ASSERT_EQ(active(), name);
    frames(1);
  }
  LifeScript& bar() { return component<LifeScript>("Hp"); }
  Vec2 barSize() { return component<UiRect>("Hp").size; }
  int count(const std::string& name) {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  }
  int oneShots(const std::string& clip) {
    int n = 0;
    for (auto& r : host->records().of("audio")) n += r["event"] == "oneshot" && r["clip"] == clip;
    return n;
  }
};

}  // namespace zop::test
