// The enemy templates as a stage designer uses them: placed in a Tiled map by class name, wired
// to the stage's HUD and boss bar through object properties, with their own art and sounds.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/game/enemies/EnemyStage.h"

namespace zop::test {
namespace {

// Loads the designer's templates through a generated Tiled map and checks their wiring, looks,
// sounds and effects. object() describes one placed enemy with its references, and mapStage()
// writes the map and a scene that contains the HUD, the boss bar and one shot, then plays it.
// References name entities as "instance id/inner id", so the ids in that scene and the strings
// passed to ref() have to agree. Here stage() is not used, but shoot(), alive() and count() work
// on the result as usual.
class EnemyTemplatesTest : public EnemyStage {
 protected:
  static json ref(const std::string& field, const std::string& entity) {
    return {{"name", field}, {"type", "class"}, {"propertytype", "Ref"}, {"value", {{"entity", entity}}}};
  }
  /// A point object of class `cls` wired to the HUD's score and health bar.
  static json object(int id, const std::string& name, const std::string& cls, const std::string& script, float x,
                     float y, json more = json::array()) {
    // "hud" is the id mapStage() gives the StageHUD instance, and the part after the slash is an
    // id inside that template. Entries of `more` are appended after these two.
    json props = {ref(script + ".Score", "hud/score"), ref(script + ".lifeScript", "hud/hp")};
    for (auto& p : more) props.push_back(p);
    return {{"id", id}, {"name", name}, {"class", cls}, {"x", x}, {"y", y}, {"width", 0}, {"height", 0},
            {"rotation", 0}, {"visible", true}, {"point", true}, {"properties", props}};
  }
  /// The stage: the game's HUD and boss bar, a camera, flat ground and the map's enemies.
  // A list, not a json: a braced json of one object would read as that object.
  void mapStage(const std::vector<json>& objects) {
    // 40 by 15 tiles of 16 pixels make a map of 640 by 240 pixels, with its lower edge level with
    // the top of the ground at y 0.
    json map = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", 40}, {"height", 15}, {"tilewidth", 16},
                {"tileheight", 16}, {"layers", {{{"type", "objectgroup"}, {"name", "Objects"}, {"objects", objects}}}}};
    std::filesystem::create_directories(temp.path() / "assets" / "maps");
    std::ofstream(temp.path() / "assets" / "maps" / "Enemies.tmj") << map.dump();
    // There is no ShotB in this scene, so shoot() must be left to its default list.
    std::ofstream(temp.path() / "assets" / "scenes" / "Stage.json") << R"({"name":"Stage","map":"Enemies.tmj",
      "entities":[
        {"template":"StageCamera","id":"cam","position":[10,5,-10]},
        {"template":"StageHUD","id":"hud"},
        {"template":"BossHpBar","id":"bossbar"},
        {"name":"Ground","layer":"Ground","position":[20,-0.5],
         "components":[{"type":"BoxCollider","fields":{"size":[60,1]}}]},
        {"name":"ShotA","tag":"Bullet","layer":"PlayerShot","position":[-40,30],
         "components":[{"type":"Rigidbody","fields":{"gravityScale":0}},
                       {"type":"CircleCollider","fields":{"radius":0.25,"isTrigger":true}}]}]})";
    scene("Boot");
    start("Boot");
    world().scenes().load("Stage");
    frames(2);
  }
  int sounds(const std::string& clip) {
    int n = 0;
    // Adds 1 for each audio record that is a play event of this very clip, so other events of the
    // clip do not count.
    for (auto& r : host->records().of("audio")) n += r["event"] == "play" && r["clip"] == clip;
    return n;
  }
};

TEST_F(EnemyTemplatesTest, EachEnemyPlacesFromAMapWithItsWiringAndLooks) {
  // Map y grows downwards: y 232 of 240 is just above the ground.
  mapStage({object(1, "Walker", "Walker", "Enemy1Script", 32, 232),
            object(2, "Flyer", "Flyer", "Enemy2Script", 96, 120,
                   {{{"name", "Enemy2Script.speedy"}, {"type", "int"}, {"value", 0}}}),
            object(3, "Semi", "SemiBoss", "Enemy1Script", 160, 232),
            object(4, "Boss", "BigWalker", "Enemy1Script", 256, 232, {ref("Enemy1Script.EneUI", "bossbar/bar")})});
  struct Case {
    const char* name;
    const char* frame;
    bool boss, semi;
  };
  for (const Case c : {Case{"Walker", "enemies/walk", false, false}, Case{"Flyer", "enemies/fly", false, false},
                       Case{"Semi", "enemies/knight", false, true}, Case{"Boss", "enemies/boss", true, false}}) {
    SCOPED_TRACE(c.name);
    Entity* e = alive(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag(), "Enemy");
    EXPECT_EQ(layerName(e->layer()), "Enemy");
    // rfind() with position 0 can match at the start only, so this tests for a prefix and accepts
    // whichever frame of the animation is showing.
    EXPECT_EQ(component<Sprite>(c.name).sprite.name().rfind(c.frame, 0), 0u) << "its own animation plays";
    // The flyer carries Enemy2Script instead, so get() returns null for it and the other branch
    // runs.
    if (auto* w = e->get<Enemy1Script>()) {
      EXPECT_EQ(w->BOSS, c.boss);
      EXPECT_EQ(w->SEMIBOSS, c.semi);
      EXPECT_EQ(w->Score.get(), world().findAny("Score"));
      EXPECT_NE(w->lifeScript.get(), nullptr);
    } else {
      auto& f = component<Enemy2Script>(c.name);
      EXPECT_EQ(f.speedy, 0) << "the object's property";
      EXPECT_EQ(f.Score.get(), world().findAny("Score"));
    }
  }
  // The lives come from the templates and are not fixed here, only their order: boss above
  // semi-boss above walker. The bar follows from the value read, so a boss with life 10 would need
  // 200 for the bar and 214 for its background.
  const int bossLife = walkerOf("Boss").life;
  EXPECT_GT(bossLife, walkerOf("Semi").life);
  EXPECT_GT(walkerOf("Semi").life, walkerOf("Walker").life);
  EXPECT_EQ(component<UiRect>("BossHp").size, (Vec2{20.0f * bossLife, 87}));
  EXPECT_EQ(component<UiRect>("BossHpBack").size, (Vec2{20.0f * bossLife + 14, 100}));
  EXPECT_EQ(component<Text>("BossLabel").text, "ボス");
}

TEST_F(EnemyTemplatesTest, HitsFlashAndSparkAndDefeatsBurstWithTheirSounds) {
  mapStage({object(1, "Semi", "SemiBoss", "Enemy1Script", 64, 232)});
  seconds(0.2);
  // The semi-boss must survive this first shot, or there would be no hurt animation to look at.
  shoot("Semi");
  EXPECT_EQ(component<Animator>("Semi").state(), "hurt");
  EXPECT_EQ(count("EnemyHit"), 1);
  EXPECT_EQ(sounds("enemyhit"), 1);
  // Long enough for the hurt animation to give way to walking again and for the spark to remove
  // itself.
  seconds(0.5);
  EXPECT_EQ(count("EnemyHit"), 0) << "the spark clears itself";
  EXPECT_EQ(component<Animator>("Semi").state(), "walk");
  while (alive("Semi") && !Enemy1Script::SEMIBOSSbreak) shoot("Semi");
  // The shooting stopped either with the walker gone or with the flag up. In the second case 0.1 s
  // outlasts the 0.05 s break, at whose end the walker goes and the burst appears.
  seconds(0.1);
  EXPECT_EQ(alive("Semi"), nullptr);
  EXPECT_EQ(count("EnemyBurst"), 1);
  EXPECT_EQ(count("explosionSilent"), 1) << "the burst's picture";
  EXPECT_EQ(sounds("enemydefeat"), 1);
  // A single pop-up, although a semi-boss is paid twice.
  EXPECT_EQ(count("UpScore"), 1);
  seconds(1.5);
  EXPECT_EQ(count("EnemyBurst"), 0);
  EXPECT_EQ(count("explosionSilent"), 0);
}

}  // namespace
}  // namespace zop::test
