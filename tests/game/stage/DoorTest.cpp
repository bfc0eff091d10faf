// Doors: which scene they lead to, what opens them, entering once, and the mid-boss door.
#include <gtest/gtest.h>

#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/stage/door1script.h"
#include "tests/game/stage/StageFixture.h"

namespace zop::test {
namespace {

// Places one door at x = 4, moves the hero into it and watches which scene becomes active. The
// door's fields, the vertical axis, the stored soft-key setting and the phone flag vary between
// cases. Settings that need a running game are made after stage() and before the hero is placed,
// so that the door sees them on contact.
class DoorTest : public StageFixture {
 protected:
  // The destination scenes must exist before a stage starts. A number NEXT leads to the scene
  // called L followed by that number.
  DoorTest() {
    templ("Fade");
    rooms({"L12", "L7", "Castle"});
  }
  static json door(const json& fields) {
    json f = {{"fadein", "Fade"}};
    // The patch replaces or adds single fields and keeps the rest: {"NEXT": 7} still has its fade,
    // and an empty object changes nothing.
    f.merge_patch(fields);
    return trigger("Door", {4, 1}, {1, 2}, "move",
                   {{{"type", "Sprite"}, {"fields", {{"sprite", "items/coin0"}}}},
                    {{"type", "door1script"}, {"fields", f}}});
  }
  door1script& theDoor() { return component<door1script>("Door"); }
  /// Stands the hero in the door and waits past the load's delay.
  void standIn(double wait = 0.5) {
    place({4, 0});
    seconds(wait);
  }
};

TEST_F(DoorTest, LeadsToItsSceneWhenOpened) {
  struct Case {
    const char* what;
    json fields;
    float up;
    int softKey;
    bool phone;
    const char* scene;
  };
  // Up counts only when fully held: 1 opens and 0.99 does not. With moji set, NEXTstring wins over
  // NEXT. "Stage" as the result means that no load happened.
  const Case cases[] = {
      {"up held", json::object(), 1, 0, false, "L12"},
      {"numbered", {{"NEXT", 7}}, 1, 0, false, "L7"},
      {"named", {{"NEXT", 7}, {"moji", true}, {"NEXTstring", "Castle"}}, 1, 0, false, "Castle"},
      {"up nearly held", json::object(), 0.99f, 0, false, "Stage"},
      {"down", json::object(), -1, 0, false, "Stage"},
      {"nothing held", json::object(), 0, 0, false, "Stage"},
      {"on-screen keys", json::object(), 0, 1, false, "Stage"},
      {"autoload", {{"autoload", true}}, 0, 0, false, "L12"},
      {"Joy-Con", json::object(), 0, 2, false, "L12"},
      {"phone", json::object(), 0, 0, true, "L12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    stage({door(c.fields)});
    savekeys::setSoftKey(prefs(), c.softKey);
    // Written in every case, since this static flag would otherwise keep its last value.
    OS::And = c.phone;
    input().setAxis("Vertical", c.up);
    frames(1);
    standIn();
    EXPECT_EQ(active(), c.scene);
  }
}

TEST_F(DoorTest, EnteringFreezesTheHeroAndFadesBeforeTheLoad) {
  stage({door({{"autoload", true}})});
  frames(1);
  place({4, 0});
  // Only the contact and one frame pass here, so the checks below see the entry itself, well
  // before the load.
  step();
  frames(1);
  EXPECT_EQ(theDoor().count, 1);
  EXPECT_TRUE(hero().DEMO);
  EXPECT_TRUE(hero().stop);
  EXPECT_EQ(layerName(heroEntity().layer()), "PlayerDamage");
  EXPECT_EQ(count("Fade"), 1);
  // Still standing in it while the load waits: no second entry.
  seconds(0.15);
  EXPECT_EQ(active(), "Stage");
  EXPECT_EQ(count("Fade"), 1);
  // That makes about 0.25 s since the entry; at about 0.15 s the load was still waiting.
  seconds(0.1);
  EXPECT_EQ(active(), "L12");
}

TEST_F(DoorTest, DoorToNoSceneLetsTheHeroGo) {
  // No scene L99 was made, so the entry is counted but the hero is released and no fade appears.
  stage({door({{"autoload", true}, {"NEXT", 99}})});
  frames(1);
  standIn(1);
  EXPECT_EQ(active(), "Stage");
  EXPECT_FALSE(hero().stop);
  EXPECT_EQ(count("Fade"), 0);
  EXPECT_EQ(theDoor().count, 1) << "a door with nowhere to go is not tried again";
}

TEST_F(DoorTest, MidBossDoorStaysHiddenAndShutUntilAMidBossFalls) {
  // Any one of the three flags must be enough, so each gets a fresh stage and is raised alone.
  bool* flags[] = {&Enemy1Script::SEMIBOSSbreak, &EnemyBoss3Script::SEMIBOSSbreak, &ArraiHontaiScript::SEMIBOSSbreak};
  for (bool* flag : flags) {
    host.reset();
    stage({door({{"semiboss", true}})});
    // Up stays held and the hero stays in the doorway throughout, so only the hidden state keeps
    // the door shut. Once it opens, the hero enters without moving again.
    input().setAxis("Vertical", 1);
    frames(1);
    standIn(1);
    EXPECT_EQ(active(), "Stage");
    EXPECT_EQ(layerName(world().find("Door")->layer()), "UI");
    EXPECT_EQ(component<Sprite>("Door").color.a, 0);
    *flag = true;
    frames(1);
    *flag = false;  // the flag is up only briefly; the door stays open
    EXPECT_EQ(layerName(world().find("Door")->layer()), "move");
    EXPECT_EQ(component<Sprite>("Door").color.a, 1);
    seconds(0.5);
    EXPECT_EQ(active(), "L12");
  }
}

}  // namespace
}  // namespace zop::test
