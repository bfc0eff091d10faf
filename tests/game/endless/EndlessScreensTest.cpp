/*
 * Plays the shipped endless scenes from start to result: the stage menu, each stage's first
 * seconds, a fall, the revive and the ranking button. Tests start a scene from the game's own
 * assets, let time pass, then move the hero or call a component's method by name as a button
 * would. A fall stops the hero and shows the result panel, and a revive undoes both. Where a test
 * goes through several scenes or needs saved data, it drops the host in between so that the next
 * start is fresh.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/endless/EndlessAds.h"
#include "game/endless/EndlessGround.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/frame/SaveKeys.h"
#include "game/player/Player.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class EndlessScreensTest : public GameFixture {
 protected:
  Entity& hero() { return *world().findWithTag("Player"); }
  bool panelShown() { return world().findAny("Result")->activeSelf(); }
  // Puts the hero 11 units below the camera's centre, out of the view, and steps the frame in
  // which the fall is noticed. It works from the camera's current height, so it can be used at any
  // point of a run.
  void fallOut() {
    Entity& cam = *world().findAny("Main Camera");
    Vec3 p = hero().transform().position();
    hero().transform().setPosition({p.x, cam.transform().position().y - 11, 0});
    frames(1);
  }
  // Joins the log lines that mention Endless, an error or something not found. Comparing the
  // result with an empty string makes a failing test print the offending lines.
  std::string errors() {
    std::string out;
    for (auto& r : host->records().of("log")) {
      const std::string line = r.get<std::string>();
      if (line.find("Endless") != std::string::npos || line.find("error") != std::string::npos ||
          line.find("not found") != std::string::npos)
        out += line + "\n";
    }
    return out;
  }
};

// Stages 1 and 4 have a stored best; the other three were never written and show 0.0m.
TEST_F(EndlessScreensTest, TheStageMenuShowsTheFiveBests) {
  scene("Empty");
  start("Empty");
  savekeys::setEndlessBest(prefs(), 1, 123.4f);
  savekeys::setEndlessBest(prefs(), 4, 57);
  host.reset();
  startOwnAssets("TitleEndlessSelect");
  frames(1);
  const char* expected[] = {"Hi:123.4m", "Hi:0.0m", "Hi:0.0m", "Hi:57.0m", "Hi:0.0m"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(component<Text>("Best" + std::to_string(i + 1)).text, expected[i]);
}

// Every endless stage, played for a few seconds: it loads cleanly, its ground comes ahead of
// the running hero, and the debug stage is stage 0.
TEST_F(EndlessScreensTest, EachStageRunsAndGeneratesGround) {
  struct Stage {
    const char* scene;
    int number;
    bool vertical;
  } stages[] = {{"EndlessA", 1, false}, {"EndlessB", 2, false}, {"EndlessC", 3, false},
                {"EndlessD", 4, true},  {"EndlessE", 5, false}, {"EndlessDebug", 0, false}};
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.scene);
    startOwnAssets(s.scene);
    seconds(1);
    EXPECT_EQ(EndlessManagerScript::ThisStageLevel, s.number);
    auto& m = component<EndlessManagerScript>("EndlessManager");
    EXPECT_EQ(m.縦向き, s.vertical);
    // Taken before the hero moves, so that growth after five seconds of running can be told from
    // the ground laid at the start. One segment at most comes per frame, hence the second of
    // waiting.
    const float first = m.次X座標;
    EXPECT_GE(first, 35) << "ground reaches ahead from the first second";
    host->input().setAxis("Horizontal", s.vertical ? 0 : 1);
    host->input().setButton("Dash", true);
    seconds(5);
    EXPECT_EQ(errors(), "");
    EXPECT_NE(savekeys::scene(prefs()), s.scene) << "an endless stage is never a place to continue from";
    // The vertical stage gets no sideways input and the hero does not climb, so no progress is
    // expected there.
    if (!s.vertical) {
      EXPECT_GT(EndlessManagerScript::到達距離, 5) << "the camera followed the hero to the right";
      EXPECT_GT(m.次X座標, first);
    }
    host.reset();
  }
}

TEST_F(EndlessScreensTest, AFallShowsTheResultAndReviveBringsTheHeroBack) {
  startOwnAssets("EndlessA");
  seconds(0.5);
  EXPECT_FALSE(panelShown());
  // active() also depends on the parents, so the button counts as hidden while the panel above it
  // is off.
  EXPECT_FALSE(world().findAny("Ranking")->active()) << "hidden with the panel";
  fallOut();
  ASSERT_TRUE(panelShown());
  EXPECT_TRUE(hero().get<Player>()->stop);
  EXPECT_EQ(component<Text>("YourScore").text, "YOUR SCORE：" + EndlessManagerScript::metres(EndlessManagerScript::到達距離));
  EXPECT_TRUE(world().findAny("Ranking")->active()) << "shown with the panel: the ranking screen exists";
  // With ads left off, SeeAds revives at once; the test with ads on shows the opposite.
  host->world().call(component<EndlessAds>("Revive"), "SeeAds");
  frames(1);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(hero().get<Player>()->stop);
  EXPECT_NE(world().findAny("EndlessRevivePad"), nullptr) << "the revived hero lands on a platform";
}

TEST_F(EndlessScreensTest, AHeroFallingDownTheTowerFallsOutOfTheView) {
  startOwnAssets("EndlessD");
  seconds(0.5);
  Entity& cam = *world().findAny("Main Camera");
  // High above the tower and beside every cloud: the camera climbs after it, then the hero drops.
  hero().transform().setPosition({13, 60, 0});
  float highest = 0;
  // The loop ends as soon as the fall stops the hero; 600 frames only keep a failing run from
  // going on forever.
  for (int i = 0; i < 600 && !hero().get<Player>()->stop; ++i) {
    frames(1);
    highest = std::max(highest, cam.transform().position().y);
  }
  EXPECT_GT(highest, 50);
  EXPECT_TRUE(hero().get<Player>()->stop) << "the fall ended the run";
  EXPECT_TRUE(panelShown());
  // A camera that followed the hero down would keep it in view, and the run would never end. Two
  // units of sinking are allowed.
  EXPECT_GE(cam.transform().position().y, highest - 2) << "the camera stayed up";
}

TEST_F(EndlessScreensTest, WithAdvertsOnTheReviveOffersNothingButDebugStillRevives) {
  startOwnAssets("EndlessA");
  seconds(0.5);
  // Set after the scene has started and before the fall, so the revive request meets the changed
  // value.
  component<EndlessAds>("Revive").ads = true;
  fallOut();
  ASSERT_TRUE(panelShown());
  host->world().call(component<EndlessAds>("Revive"), "SeeAds");
  frames(1);
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(hero().get<Player>()->stop) << "the hero stays dead";
  host->world().call(component<EndlessAds>("Revive"), "Debug");
  frames(1);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(hero().get<Player>()->stop);
}

TEST_F(EndlessScreensTest, TheRankingButtonAppearsAndLeadsOnceTheScreenExists) {
  // The order matters: a scene file, once written, stays for the rest of the test, so the pass
  // without LaterScreen has to come first.
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists);
    if (exists) scene("LaterScreen");
    scene("Panel", R"([{"name": "Ranking", "components": [{"type": "SceneLink", "fields": {"Scene": "LaterScreen"}}]}])");
    start("Panel");
    frames(1);
    Entity* link = world().findAny("Ranking");
    EXPECT_EQ(link->activeSelf(), exists);
    if (exists) {
      host->world().call(*link->get("SceneLink"), "Open");
      frames(1);
      EXPECT_EQ(active(), "LaterScreen");
    }
    host.reset();
  }
}

}  // namespace
}  // namespace zop::test
