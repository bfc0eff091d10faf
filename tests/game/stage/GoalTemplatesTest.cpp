// The stage templates as a designer places them: wired to the HUD and the hero by reference,
// they load, play together and end the act.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/player/Player.h"
#include "game/run/CoinScript.h"
#include "game/run/ScoreScript.h"
#include "game/stage/OrbScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

// Plays a small course made from the game's real templates, moving the hero straight from one
// object to the next. Pickups act on the life bar, score and coin count, the orb ends the act, and
// the door leaves the scene. Further tests follow the scrolling hills frame by frame and rebuild
// part of the course from a Tiled map. Progress is read from the HUD's bar width, static counters
// and live entities found by name.
class GoalTemplatesTest : public GameFixture {
 protected:
  void course() {
    // A path through an instance: "hud" is the id given to the StageHUD below, and "hp" is a part
    // inside it.
    json hud = {{"entity", "hud/hp"}};
    // Everything the hero visits stands apart along x (door -6, coin -2, heart 4, orb 8), so each
    // move touches one thing only. The remaining templates are there to show that they load and
    // run beside the others.
    json entities = {
        {{"template", "StageCamera"}, {"id", "cam"}, {"position", {0, 3, -10}}},
        {{"template", "StageHUD"}, {"id", "hud"}},
        {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 1}}}}}}}},
        {{"template", "Hero"}, {"id", "hero"}, {"name", "Hero"}, {"position", {0, 0}},
         {"overrides", {{"Player.mainCamera", {{"entity", "cam"}}}, {"Player.lifeScript", hud}, {"Player.YOKO", false}}}},
        {{"template", "Coin"}, {"name", "Coin1"}, {"position", {-2, 0.5}},
         {"overrides", {{"ItemScript.lifeScript", hud}, {"ItemScript.Score", {{"entity", "hud/score"}}},
                        {"ItemScript.Coin", {{"entity", "hud/coin"}}}}}},
        {{"template", "Heart"}, {"name", "Pickup"}, {"position", {4, 0.5}},
         {"overrides", {{"ItemScript.lifeScript", hud}, {"ItemScript.Score", {{"entity", "hud/score"}}},
                        {"ItemScript.Coin", {{"entity", "hud/coin"}}}}}},
        {{"template", "GoalOrb"}, {"position", {8, 0.5}},
         {"overrides", {{"OrbScript.player", {{"entity", "hero"}}}, {"OrbScript.lifeScript", hud}}}},
        {{"template", "Door"}, {"position", {-6, 0}}},
        {{"template", "ScrollMarker"}, {"position", {30, 3}}},
        {{"template", "AutoScrollAccel"}, {"position", {60, 3}}},
        {{"template", "BackgroundLayer"}, {"position", {0, 2}}},
        {{"template", "ParallaxLayer"}},
        {{"template", "WakeOnSeen"}, {"position", {50, 0.5}}},
        {{"template", "Sign"}, {"position", {2, 0}}},
        {{"template", "WindowsOnly"}, {"position", {-3, 1}}}};
    scene("Course", entities.dump());
    startWithGameAssets("Course");
  }
  /// As start, over the game's own assets only: the test fixtures have a "Coin" of their own.
  void startWithGameAssets(const std::string& first) {
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path() / "data";
    o.assetRoots = {temp.path() / "assets"};
    o.firstScene = first;
    // A fixed clock and seed make each run the same.
    o.clockStart = LocalTime{2026, 12, 23, 12, 0, 0};
    o.seed = 3;
    host = std::make_unique<GameHost>(o);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(host->start());
  }
  Entity& hero() { return *world().find("Hero"); }
  // The bar's width is the hero's life, so tests read and set life through it.
  float bar() { return world().find("Hp")->get<UiRect>()->size.x; }
  int count(const std::string& name) {
    int n = 0;
    // Skips entities already marked destroyed, which may still be listed for the moment.
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  }
};

TEST_F(GoalTemplatesTest, CoinSpinsAndCountsOnce) {
  course();
  frames(2);
  EXPECT_EQ(world().find("Coin1")->get<Animator>()->state(), "spin");
  hero().transform().setPosition({-2, 0, 0});
  // Several frames of contact pass here, so a coin counted on each frame would give more than 1
  // coin and 10 points.
  seconds(0.1);
  EXPECT_EQ(count("Coin1"), 0);
  EXPECT_EQ(CoinScript::coin, 1);
  EXPECT_EQ(ScoreScript::score, 10);
}

TEST_F(GoalTemplatesTest, HeartHealsAndScoresThenTheOrbEndsTheActWithItsCutIn) {
  course();
  frames(2);
  // From 200 the heart adds 100 to make 300, and the orb then fills the bar to 500.
  world().find("Hp")->get<UiRect>()->size.x = 200;
  hero().transform().setPosition({4, 0, 0});
  seconds(0.1);
  EXPECT_FLOAT_EQ(bar(), 300);
  EXPECT_EQ(ScoreScript::score, 50);
  EXPECT_EQ(count("UpScore"), 1);
  EXPECT_EQ(count("Pickup"), 0);

  hero().transform().setPosition({8, 0, 0});
  seconds(0.1);
  EXPECT_TRUE(OrbScript::touched);
  EXPECT_FLOAT_EQ(bar(), 500);
  // About 1.7 s after the move, just past the cut-in at 1.5 s.
  seconds(1.6);
  ASSERT_EQ(count("StageComplated"), 1);
  // Slid in, the banner rests over the stage camera's view.
  seconds(0.5);
  Vec3 cam = world().find("Main Camera")->transform().position();
  Vec3 banner = world().find("StageComplated")->transform().position();
  EXPECT_NEAR(banner.x, cam.x, 0.01f);
  EXPECT_NEAR(banner.y, cam.y + 2, 0.01f);
  // Brings the time since the move to about 5.7 s, past the completion of the act.
  seconds(3.5);
  EXPECT_TRUE(OrbScript::actcomp);
  EXPECT_EQ(count("StageComplated"), 0) << "the banner has gone";
}

TEST_F(GoalTemplatesTest, DoorFadesTheScreenOnTheWayOut) {
  // The door template is placed without a destination, and its default leads to L12, so that scene
  // must exist.
  rooms({"L12"});
  course();
  frames(2);
  host->input().setAxis("Vertical", 1);
  hero().transform().setPosition({-6, 0, 0});
  // Part of the way through the wait: the fade is already visible but the old scene is still
  // running, so its entities can be read.
  seconds(0.15);
  ASSERT_EQ(count("DoorFade"), 1);
  EXPECT_GT(world().find("DoorFade")->get<Sprite>()->color.a, 0.3f);
  seconds(0.2);
  EXPECT_EQ(world().scenes().activeScene(), "L12");
}

TEST_F(GoalTemplatesTest, BackgroundHillsCoverTheViewAsTheCameraTravels) {
  // The hills ride with the stage camera at half its pace and loop on their own marker.
  scene("Sky", R"([{"template":"StageCamera","position":[0,3,-10]},{"template":"BackgroundLayer","position":[0,1]}])");
  start("Sky");
  frames(1);
  Entity& cam = *world().find("Main Camera");
  // The hills must reach 13.4 units to both sides of the camera: at x = 100 they have to span at
  // least 86.6 to 113.4.
  auto covered = [&] {
    Vec2 min, max;
    world().find("Hills")->get<Sprite>()->bounds(min, max);
    float x = cam.transform().position().x;
    return min.x <= x - 13.4f && max.x >= x + 13.4f;
  };
  // 300 units ahead at 0.1 a frame, then 30 back.
  for (int i = 0; i < 3300; ++i) {
    // 3000 steps of 0.1 take the camera to 300, and 300 steps back leave it at 270, so looping is
    // tested in both directions.
    float step = i < 3000 ? 0.1f : -0.1f;
    cam.transform().translate({step, 0, 0});
    // There is no hero in this scene, so the loop sets the scroll value itself, with the opposite
    // sign to the camera's step. It must be set before the frame that uses it.
    Player::YOKOCHECK = -step;
    frames(1);
    // Checked on every frame, since a gap while the hills jump to their next place could last only
    // one.
    ASSERT_TRUE(covered()) << "frame " << i << ", camera at " << cam.transform().position().x;
  }
}

TEST_F(GoalTemplatesTest, PlacedInATiledMapTheyAreWiredByTheirProperties) {
  // As a designer sets them in Tiled: references to the HUD by path, to the hero by object.
  auto ref = [](const char* field, const char* path) {
    return json{{"name", field}, {"type", "class"}, {"propertytype", "Ref"}, {"value", {{"entity", path}}}};
  };
  // Takes world units and converts them to map pixels. Tiled's y runs downwards from the top of a
  // map 15 tiles high, so y = 0 becomes 240, the bottom edge, and y = 0.5 becomes 232.
  auto point = [](int id, const char* cls, float x, float y, json props) {
    return json{{"id", id}, {"name", cls}, {"class", cls}, {"x", x * 16}, {"y", (15 - y) * 16}, {"width", 0},
                {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true}, {"properties", props}};
  };
  // The orb's player holds 1, the id of the Hero object in the same list. The "hud" and "cam"
  // references point to entities in the scene file written below.
  json objects = {
      point(1, "Hero", 0, 0, {ref("Player.mainCamera", "cam"), ref("Player.lifeScript", "hud/hp")}),
      point(2, "Heart", 4, 0.5f, {ref("ItemScript.lifeScript", "hud/hp"), ref("ItemScript.Score", "hud/score"),
                                  ref("ItemScript.Coin", "hud/coin")}),
      point(3, "GoalOrb", 8, 0.5f, {ref("OrbScript.lifeScript", "hud/hp"),
                                    {{"name", "OrbScript.player"}, {"type", "object"}, {"value", 1}},
                                    {{"name", "OrbScript.LEVELCLEAR"}, {"type", "bool"}, {"value", true}},
                                    {{"name", "OrbScript.NEXTscene"}, {"type", "string"}, {"value", "Level3"}}})};
  json map = {{"type", "map"}, {"version", "1.10"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
              {"infinite", false}, {"width", 40}, {"height", 15}, {"tilewidth", 16}, {"tileheight", 16},
              {"tilesets", json::array()},
              {"layers", {{{"type", "objectgroup"}, {"name", "Objects"}, {"objects", objects}}}}};
  std::filesystem::create_directories(temp.path() / "assets" / "maps");
  std::ofstream(temp.path() / "assets" / "maps" / "Goals.tmj") << map.dump();
  std::ofstream(temp.path() / "assets" / "scenes" / "Goals.json")
      << R"({"name":"Goals","map":"Goals.tmj","entities":[{"template":"StageCamera","id":"cam","position":[0,3,-10]},)"
         R"({"template":"StageHUD","id":"hud"},{"name":"Ground","layer":"Ground","position":[0,-0.5],)"
         R"("components":[{"type":"BoxCollider","fields":{"size":[400,1]}}]}]})";
  // The orb's NEXTscene must exist before the game starts, or the load at the end would have no
  // target.
  rooms({"Level3"});
  startWithGameAssets("Goals");
  frames(2);
  world().find("Hp")->get<UiRect>()->size.x = 200;
  hero().transform().setPosition({4, 0, 0});
  seconds(0.1);
  EXPECT_FLOAT_EQ(bar(), 300);
  hero().transform().setPosition({8, 0, 0});
  seconds(0.1);
  EXPECT_FLOAT_EQ(bar(), 500);
  EXPECT_TRUE(world().find("Hero")->get<Player>()->stop);
  // With the 0.1 s above this passes the 8 s at which a LEVELCLEAR orb loads its next scene.
  seconds(8);
  EXPECT_EQ(world().scenes().activeScene(), "Level3");
}

}  // namespace
}  // namespace zop::test
