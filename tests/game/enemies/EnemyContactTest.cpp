// What enemies do on touch: walls and other enemies turn them round, the hero loses the
// enemy's attack points unless it is invulnerable or the walker is an endless one, and a
// "train" runs over every enemy but a boss.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/enemies/EnemyStage.h"

namespace zop::test {
namespace {

// Brings enemies into contact with obstacles, each other, a bare hero body and a train, then
// checks facing, speed, health bar width and score. Most tests let the enemy walk or fly into the
// other body for 1.5 s, whereas the train is moved straight onto its victim. An enemy's velocity
// is its horizontal scale times its speed, so turning round shows both as a negative scale and as
// a reversed velocity. One test builds its stage from a tile map and another leaves the walker's
// references unwired, so neither uses the usual template wiring.
class EnemyContactTest : public EnemyStage {
 protected:
  /// A hero standing at x on layer `layer`.
  static json hero(float x, const std::string& layer) {
    // The collider is 1 high and offset by 0.5, so its lower edge is at the position's y of 0, the
    // top of the ground. The hero has no script of its own: the health loss comes from the enemy
    // through its lifeScript. The layer decides whether it can be hurt, "PlayerDamage" being the
    // invulnerable one.
    return {{"name", "Hero"}, {"tag", "Player"}, {"layer", layer}, {"position", {x, 0}},
            {"components",
             {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 2.5}, {"fixedRotation", true}}}},
              {{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 1}}, {"offset", {0, 0.5}}}}}}}};
  }
};

TEST_F(EnemyContactTest, WallsAndEnemiesTurnAnEnemyRound) {
  struct Case {
    const char* templ;
    const char* tag;
    bool turns;
  };
  // The untagged case is the control: the walker runs into the same solid box but keeps its
  // facing.
  const Case cases[] = {
      {"EnemyTestWalker", "Wall", true},  {"EnemyTestWalker", "Enemy", true}, {"EnemyTestWalker", "Untagged", false},
      {"EnemyTestFlyer", "Wall", true},   {"EnemyTestFlyer", "Enemy", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templ << " against " << c.tag);
    host.reset();
    const bool flies = std::string(c.templ) == "EnemyTestFlyer";
    // The obstacle covers x -1.5 to -0.5 and y 0 to 4, to the left of an enemy that starts at x 2
    // facing it. A speedy of 0 keeps the flyer level, so it meets the box rather than the ground.
    stage({enemy("Foe", c.templ, {2, flies ? 1.0f : 0.45f}, flies ? json{{"Enemy2Script.speedy", 0}} : json::object()),
           box("Obstacle", c.tag, "Ground", {-1, 2}, {1, 4})});
    seconds(1.5);
    EXPECT_EQ(scaleX("Foe") < 0, c.turns);
    EXPECT_EQ(velocity("Foe").x > 0, c.turns) << "moving away from it";
  }
}

TEST_F(EnemyContactTest, TwoWalkersThatMeetBothTurn) {
  // A positive speed at scale 1 walks right, so the two approach each other. After the turn Left
  // has scale -1 times speed 2, which is -2, and walks left.
  stage({walker("Left", {-2, 0.1f}, {{"Enemy1Script.speed", 2}}), walker("Right", {2, 0.1f})});
  seconds(1.5);
  EXPECT_LT(scaleX("Left"), 0);
  EXPECT_LT(scaleX("Right"), 0);
  EXPECT_LT(velocity("Left").x, 0);
  EXPECT_GT(velocity("Right").x, 0);
}

TEST_F(EnemyContactTest, WallTilesOfAMapLayerTaggedWallTurnAWalker) {
  // A designer's stage: floor tiles untagged, a column of wall tiles on a layer tagged "Wall",
  // and a Walker placed by class name with its wiring as object properties.
  std::vector<int> floor(20 * 10, 0), wall(20 * 10, 0);
  // Tile 0 is empty and 1 is the first tile of the set. The floor is the bottom row, starting at
  // pixel 144; the wall is column 2, pixels 32 to 48, and its rows 5 to 8 stand on the floor.
  for (int x = 0; x < 20; ++x) floor[9 * 20 + x] = 1;
  for (int y = 5; y < 9; ++y) wall[y * 20 + 2] = 1;
  // Map y grows downwards, so y 140 is 4 pixels above the floor. The walker starts right of the
  // wall and walks towards it at speed -4.
  json walkerObject = {{"id", 1}, {"name", "Foe"}, {"class", "Walker"}, {"x", 120}, {"y", 140}, {"width", 0},
                       {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true},
                       {"properties",
                        {{{"name", "Enemy1Script.Score"}, {"type", "class"}, {"propertytype", "Ref"},
                          {"value", {{"entity", "score"}}}},
                         {{"name", "Enemy1Script.lifeScript"}, {"type", "class"}, {"propertytype", "Ref"},
                          {"value", {{"entity", "hp"}}}},
                         {{"name", "Enemy1Script.speed"}, {"type", "int"}, {"value", -4}}}}};
  // The tag is a property of the layer and reaches the tiles' colliders from there. The floor
  // layer has none, so walking on it does not turn the walker.
  json map = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", 20}, {"height", 10}, {"tilewidth", 16},
              {"tileheight", 16},
              {"tilesets", {{{"firstgid", 1}, {"name", "tiles"}, {"tilewidth", 16}, {"tileheight", 16}}}},
              {"layers",
               {{{"type", "tilelayer"}, {"name", "Ground"}, {"width", 20}, {"height", 10}, {"data", floor}},
                {{"type", "tilelayer"}, {"name", "Walls"}, {"width", 20}, {"height", 10}, {"data", wall},
                 {"properties", {{{"name", "tag"}, {"type", "string"}, {"value", "Wall"}}}}},
                {{"type", "objectgroup"}, {"name", "Objects"}, {"objects", {walkerObject}}}}}};
  std::filesystem::create_directories(temp.path() / "assets" / "maps");
  // The stream is a temporary, so the file is written and closed at the end of the statement,
  // before start() loads the scene that names it.
  std::ofstream(temp.path() / "assets" / "maps" / "Walls.tmj") << map.dump();
  // This scene replaces the one stage() would write, so it has to supply the ids "score" and "hp"
  // that the walker's references name.
  std::ofstream(temp.path() / "assets" / "scenes" / "Stage.json") << R"({"name":"Stage","map":"Walls.tmj","entities":[
      {"name":"Main Camera","tag":"MainCamera","position":[8,5,-10],"components":[{"type":"Camera"}]},
      {"id":"score","name":"Score","components":[{"type":"Text"},{"type":"ScoreScript"}]},
      {"id":"hp","name":"Hp","components":[{"type":"Rect","fields":{"size":[500,87]}},{"type":"LifeScript"}]}]})";
  start("Stage");
  frames(2);
  ASSERT_NE(alive("Foe"), nullptr);
  EXPECT_EQ(scaleX("Foe"), 1);
  // At speed 4 this is 10 units of walking, enough to reach the wall and come well away from it
  // again.
  seconds(2.5);
  EXPECT_EQ(scaleX("Foe"), -1) << "turned at the wall";
  EXPECT_GT(velocity("Foe").x, 3.9f);
  EXPECT_GT(world().findAny("Foe")->transform().position().x, 3.5f);
}

TEST_F(EnemyContactTest, TouchingTheHeroCostsAttackPointsUnlessItCannotBeTouched) {
  struct Case {
    const char* what;
    const char* templ;
    const char* heroLayer;
    json fields;
    float loss;
  };
  const Case cases[] = {
      {"walker", "EnemyTestWalker", "Player", {{"Enemy1Script.attackPoint", 30}}, 30},
      {"walker, invulnerable hero", "EnemyTestWalker", "PlayerDamage", {{"Enemy1Script.attackPoint", 30}}, 0},
      {"endless walker", "EnemyTestWalker", "Player", {{"Enemy1Script.Endless", true}}, 0},
      {"flyer", "EnemyTestFlyer", "Player", {{"Enemy2Script.speedy", 0}}, 10},
      {"flyer, invulnerable hero", "EnemyTestFlyer", "PlayerDamage", {{"Enemy2Script.speedy", 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    stage({enemy("Foe", c.templ, {2, 0.45f}, c.fields), hero(-1, c.heroLayer)});
    seconds(1.5);
    // The bar starts 500 wide, so 30 attack points leave 470. The exact match also shows that one
    // touch is charged once, however long the two stay together.
    EXPECT_FLOAT_EQ(hpWidth(), 500 - c.loss);
  }
}

TEST_F(EnemyContactTest, TrainRunsOverEveryEnemyButABoss) {
  struct Case {
    const char* what;
    const char* templ;
    json fields;
    bool dies;
    int points;
  };
  // A semi-boss run over without a shot pays 200 once and has no break, unlike one that is shot,
  // which pays twice. Being unseen protects a walker from shots but not from the train.
  const Case cases[] = {
      {"walker", "EnemyTestWalker", json::object(), true, 200},
      {"endless walker", "EnemyTestWalker", {{"Enemy1Script.Endless", true}}, true, 0},
      {"semi-boss", "EnemyTestWalker", {{"Enemy1Script.SEMIBOSS", true}}, true, 200},
      {"boss walker", "EnemyTestWalker", {{"Enemy1Script.BOSS", true}}, false, 0},
      {"unseen walker", "EnemyTestWalker", json::object(), true, 200},
      {"flyer", "EnemyTestFlyer", json::object(), true, 200},
      {"boss flyer", "EnemyTestFlyer", {{"Enemy2Script.BOSS", true}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    const bool unseen = std::string(c.what) == "unseen walker";
    // The main camera covers x -13 to 13, so a walker at 60 has not been seen.
    const Vec2 at = unseen ? Vec2{60, 2} : Vec2{4, 2};
    stage({enemy("Foe", c.templ, at, c.fields), box("Train", "train", "Default", {-40, 20}, {2, 2}, true, true)}, 0);
    const int before = ScoreScript::score;
    Entity* foe = alive("Foe");
    ASSERT_NE(foe, nullptr);
    world().findAny("Train")->transform().setPosition(foe->transform().position());
    frames(3);
    EXPECT_EQ(alive("Foe") == nullptr, c.dies);
    EXPECT_EQ(count("EnemyTestBurst"), c.dies ? 1 : 0);
    EXPECT_EQ(ScoreScript::score - before, c.points);
  }
}

TEST_F(EnemyContactTest, WalkerWithNothingWiredStillWalksTouchesAndDies) {
  // Built from plain components because enemy() would wire Score and lifeScript. The 0.8 box is
  // centred on the position, so at y 0.45 it starts just 0.05 above the ground.
  stage({{{"name", "Foe"},
          {"tag", "Enemy"},
          {"layer", "Enemy"},
          {"position", {2, 0.45f}},
          {"components",
           {{{"type", "Rigidbody"}, {"fields", {{"fixedRotation", true}}}},
            {{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 0.8}}}}},
            {{"type", "Sprite"}, {"fields", {{"sprite", "enemies/walk0"}}}},
            {{"type", "Enemy1Script"}, {"fields", {{"BOSS", true}}}}}}},
         hero(-1, "Player")});
  EXPECT_TRUE(logged("Enemy1Script: boss 'Foe' has no health bar wired"));
  EXPECT_TRUE(logged("Enemy1Script: 'Foe' has no lifeScript; it cannot hurt the hero"));
  EXPECT_TRUE(logged("Enemy1Script: 'Foe' has no score entity; beating it gives no points"));
  // The walker reaches the hero in this time, and the missing lifeScript leaves the bar at 500
  // instead of stopping the game.
  seconds(1.5);
  EXPECT_FLOAT_EQ(hpWidth(), 500);
  shoot("Foe");
  EXPECT_EQ(alive("Foe"), nullptr);
  EXPECT_TRUE(Enemy1Script::BOSSbreak);
}

}  // namespace
}  // namespace zop::test
