/*
 * Runs the whole stage interface from its template: coins, lives, score, time and the health bar
 * with its trail. `play` prepares the stored values and then enters the stage, and the tests act
 * as the game does, with messages to named objects or calls on the bar. They read back what the
 * player would see, down to the retry overlay after a miss.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/run/LifeBarView.h"
#include "game/run/TimerScript.h"
#include "tests/game/run/RunFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

// The stage interface as the stages place it: one template, the hero found by its tag and the
// stage's own explosion filled in by the scene.
class HudTest : public RunFixture {
 protected:
  HudTest() {
    scene("LOADING", R"([{"template":"Timer"}])");
    // The override key is a path through the template's children followed by component and field.
    // Renaming or moving a node on that path would break it.
    scene("L13", R"([
      {"name":"Zop","tag":"Player","position":[3,2]},
      {"template":"StageHUD","id":"hud","overrides":{"LeftPlate/HpFrame/Hp/LifeScript.Explosion":"Boom"}}])");
  }
  void play(int coins, int difficulty) {
    start("LOADING");
    frames(1);
    // Coins and difficulty are stored before the stage loads, since its counters read them when
    // they start. The difficulty is also set in the static that scales the damage.
    setCoin(prefs(), coins);
    setLevel(prefs(), difficulty);
    CallStage1Script::level = difficulty;
    go("L13");
  }
  Image& image(const char* name) { return component<Image>(name); }
};

TEST_F(HudTest, ShowsTheRunAndAnswersTheStageMessages) {
  play(59, 1);
  frames(1);
  EXPECT_EQ(text("Coin"), "59");
  EXPECT_EQ(text("Lives"), "1");
  EXPECT_EQ(text("Score"), "0");
  EXPECT_EQ(text("Time"), "0:00");
  EXPECT_EQ(world().find("Hp"), &bar().entity()) << "enemies find the bar by name";
  EXPECT_EQ(bar().Player.get(), world().find("Zop"));

  seconds(1);  // past the lives counter's warm-up
  // The 60th coin takes the lives from 59 / 30 = 1 to 60 / 30 = 2, which brings the jingle as well
  // as the coin sound.
  world().sendMessage(*world().find("Coin"), "CoinUp", Arg{1});
  world().sendMessage(*world().find("Score"), "ScoreUp", Arg{20});
  seconds(1.1);
  EXPECT_EQ(text("Coin"), "60");
  EXPECT_EQ(text("Lives"), "2");
  EXPECT_EQ(oneShots("coin"), 1);
  EXPECT_EQ(oneShots("oneup"), 1);
  EXPECT_EQ(text("Score"), "100");
  EXPECT_EQ(text("Time"), "0:02");
}

TEST_F(HudTest, BarFillFollowsTheHealthAndTheTrailCatchesUp) {
  play(60, 1);
  bar().LifeDown(100);
  frames(1);
  // The full bar is 500 wide and difficulty 1 takes damage unscaled, so losing 100 leaves 400 /
  // 500 = 0.8.
  EXPECT_FLOAT_EQ(image("HpFill").fillAmount, 0.8f);
  float trail = image("HpTrail").fillAmount;
  EXPECT_GT(trail, 0.8f) << "the lost part lingers";
  EXPECT_LT(trail, 1.0f);
  seconds(1);
  EXPECT_FLOAT_EQ(image("HpTrail").fillAmount, 0.8f);
  EXPECT_EQ(image("HpFill").color, component<LifeBarView>("HpFrame").fullColor);

  bar().LifeDown(300);
  frames(1);
  EXPECT_FLOAT_EQ(image("HpFill").fillAmount, 0.2f);
  EXPECT_EQ(image("HpFill").color, component<LifeBarView>("HpFrame").lowColor) << "low health shows";
  bar().LifeUp(1000);
  frames(1);
  EXPECT_FLOAT_EQ(image("HpFill").fillAmount, 1.0f);
  // The trail lags behind losses only: after healing it is level with the fill within a single
  // frame.
  EXPECT_FLOAT_EQ(image("HpTrail").fillAmount, 1.0f);
}

TEST_F(HudTest, AMissThroughTheInterfacePaysAndShowsTheRetryOverlay) {
  play(60, 2);
  // Difficulty 2 doubles the 1000 damage, far more than the 500 wide bar holds. The miss costs 30
  // of the 60 coins, which leaves one life on display.
  bar().LifeDown(1000);
  frames(1);
  EXPECT_FLOAT_EQ(image("HpFill").fillAmount, 0);
  EXPECT_EQ(text("Coin"), "30");
  EXPECT_EQ(count("Boom"), 1);
  EXPECT_EQ(world().find("Zop"), nullptr);
  seconds(1);
  EXPECT_EQ(count("RetryCanvas"), 1);
  EXPECT_EQ(text("Lives"), "1");
  // This brings the time since the miss to about 3.1 s, just past the reload that removes the
  // overlay and refills the bar.
  seconds(2.1);
  EXPECT_EQ(active(), "L13");
  EXPECT_EQ(count("RetryCanvas"), 0);
  EXPECT_EQ(text("Coin"), "30");
  EXPECT_FLOAT_EQ(image("HpFill").fillAmount, 1.0f);
}

}  // namespace
}  // namespace zop::test
