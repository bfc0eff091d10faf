/*
 * Runs timed control scripts on a hero in a small scene and checks what has reached the hero at
 * chosen moments. stage() builds and starts the scene, seconds() lets time pass, and the tests
 * then read the director's counters and the hero's demo fields. `countt` goes up when an event
 * starts to wait and `count` when it has been sent, so they differ by one during a delay.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "game/player/Player.h"
#include "game/player/PlayerAutoControl.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// A weightless hero on no ground and a director holding the script under test.
class AutoControlTest : public GameFixture {
 protected:
  // `script` is pasted into the director's JSON fields right after "player", so it must be a
  // comma-separated list of fields without outer braces.
  void stage(const std::string& script) {
    scene("Demo", R"([
      {"id":"hero","name":"Hero","tag":"Player","layer":"Player",
       "components":[{"type":"Rigidbody","fields":{"gravityScale":0}},{"type":"BoxCollider"},{"type":"Player"}]},
      {"name":"Director","components":[{"type":"PlayerAutoControl","fields":{"player":{"entity":"hero"},)" +
                      script + "}}]}]");
    start("Demo");
  }
  Player& hero() { return component<Player>("Hero"); }
  PlayerAutoControl& director() { return component<PlayerAutoControl>("Director"); }
  // Any layer but "Player" gives "other".
  std::string heroLayer() { return world().findAny("Hero")->layer() == layerByName("Player") ? "Player" : "other"; }
};

TEST_F(AutoControlTest, EventsFireOneAfterAnotherEachAfterItsOwnDelay) {
  stage(R"("EventNumber":3,"EventTime":[0.5,1.0,0.25],"DEMOLRkey":[1,-1,0],
           "dash":[true,false,false],"jump":[false,true,false],"DEMOON":[true,true,false])");
  // Delays add up: the events are due at 0.5, 1.5 and 1.75 s, and each check stands shortly before
  // or after one of them.
  seconds(0.45);
  EXPECT_EQ(director().count, 0);
  EXPECT_EQ(director().countt, 1) << "the first event waits";
  EXPECT_EQ(hero().DEMOmovekey, 0);

  seconds(0.1);  // 0.55 s
  EXPECT_EQ(director().count, 1);
  EXPECT_EQ(hero().DEMOmovekey, 1);
  EXPECT_TRUE(hero().DEMOdashkey);
  EXPECT_TRUE(hero().DEMO);
  EXPECT_TRUE(hero().stop);
  EXPECT_EQ(world().findAny("Hero")->layer(), layerByName("PlayerDamage"));

  seconds(0.9);  // 1.45 s: the second counts from the first, not from the start
  EXPECT_EQ(director().count, 1);
  seconds(0.15);  // 1.6 s
  EXPECT_EQ(director().count, 2);
  EXPECT_EQ(hero().DEMOmovekey, -1);
  EXPECT_FALSE(hero().DEMOdashkey);
  EXPECT_TRUE(hero().DEMOjumpkey);

  seconds(0.3);  // 1.9 s
  EXPECT_EQ(director().count, 3);
  EXPECT_EQ(hero().DEMOmovekey, 0);
  EXPECT_FALSE(hero().DEMO);
  EXPECT_FALSE(hero().stop);
  EXPECT_EQ(heroLayer(), "Player");

  seconds(2);
  EXPECT_EQ(director().count, 3) << "a finished script sends nothing more";
  EXPECT_EQ(director().countt, 3);
}

TEST_F(AutoControlTest, EmptyScriptSendsNothing) {
  // The lists hold a full event, but EventNumber alone decides how many are sent.
  stage(R"("EventNumber":0,"EventTime":[0.1],"DEMOLRkey":[1],"dash":[true],"jump":[false],"DEMOON":[true])");
  seconds(1);
  EXPECT_EQ(director().countt, 0);
  EXPECT_EQ(director().count, 0);
  EXPECT_EQ(hero().DEMOmovekey, 0);
  EXPECT_FALSE(hero().stop);
}

TEST_F(AutoControlTest, SendHandsControlBack) {
  // After the hero's own 0.2 s start-up lock, which would otherwise end demo mode itself.
  stage(R"("EventNumber":1,"EventTime":[0.3],"DEMOLRkey":[-1],"dash":[true],"jump":[false],"DEMOON":[true])");
  seconds(0.5);
  ASSERT_TRUE(hero().DEMO);
  // The only event has switched demo mode on and nothing is left to end it, so the changes below
  // come from Send.
  world().call(director(), "Send");
  EXPECT_EQ(hero().DEMOmovekey, 0);
  EXPECT_FALSE(hero().DEMOdashkey);
  EXPECT_FALSE(hero().DEMO);
  EXPECT_FALSE(hero().stop);
  EXPECT_EQ(heroLayer(), "Player");
}

TEST_F(AutoControlTest, ShortListsSendRestWhereTheyEnd) {
  stage(R"("EventNumber":2,"EventTime":[0.1],"DEMOLRkey":[1],"dash":[false],"jump":[false],"DEMOON":[true])");
  // The second event has no entries: it follows the first at once, with key 0 and demo mode off,
  // so the hero is already at rest.
  seconds(0.3);
  EXPECT_EQ(director().count, 2) << "a missing delay is none";
  EXPECT_EQ(hero().DEMOmovekey, 0);
  EXPECT_FALSE(hero().DEMO);
}

TEST_F(AutoControlTest, HeroGoneStillCountsEvents) {
  stage(R"("EventNumber":2,"EventTime":[0.1,0.1],"DEMOLRkey":[1,1],"dash":[false,false],"jump":[false,false],
           "DEMOON":[true,true])");
  // The hero goes before the first event is due at 0.1 s. Both events must still run through
  // without their target.
  world().destroy(*world().findAny("Hero"));
  seconds(0.5);
  EXPECT_EQ(director().count, 2);
}

}  // namespace
}  // namespace zop::test
