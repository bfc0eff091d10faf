// The block templates as a stage designer uses them: placed in a Tiled map by class name, with
// wired fields set from object properties.
#include <gtest/gtest.h>

#include <fstream>

#include "game/player/Player.h"
#include "game/stage/GENSYOKUBlockScript.h"
#include "game/stage/SwitchScript.h"
#include "game/stage/壊れるブロックScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

// Writes a Tiled map and a scene that names it into the temporary assets, starts the game on them
// and checks the entities that result. References are covered in both forms: to another map object
// by its id, and to a scene entity by its string id. A second test checks a reference that the
// hero's template brings with it.
class BlockTemplatesTest : public GameFixture {
 protected:
  // Makes a Tiled point object whose class names the template to place. Coordinates are map pixels
  // with y downwards: with 16-pixel tiles, 24 and 152 mean 1.5 tiles from the left and 9.5 from
  // the top.
  static json object(int id, const char* name, const char* cls, float x, float y, json props = json::array()) {
    return {{"id", id}, {"name", name}, {"class", cls}, {"x", x}, {"y", y}, {"width", 0}, {"height", 0},
            {"rotation", 0}, {"visible", true}, {"point", true}, {"properties", props}};
  }
};

TEST_F(BlockTemplatesTest, EveryBlockPlacesFromAMapWithItsWiring) {
  // The gate's Button holds 1, the id of the Switch object above it. The crack's Score names
  // "score", which is not in the map but in the scene file written below.
  json objects = {
      object(1, "Switch", "Switch", 24, 152),
      object(2, "Gate", "SwitchGate", 56, 152, {{{"name", "GENSYOKUBlockScript.Button"}, {"type", "object"}, {"value", 1}}}),
      object(3, "Crack", "BreakBlock", 88, 152,
             {{{"name", "壊れるブロックScript.Score"}, {"type", "class"}, {"propertytype", "Ref"},
               {"value", {{"entity", "score"}}}},
              {{"name", "壊れるブロックScript.durability"}, {"type", "int"}, {"value", 3}}}),
      object(4, "", "RedBlock", 120, 152),
      object(5, "", "BlueBlock", 136, 152),
      object(6, "", "OneWayFloor", 152, 120),
      object(7, "", "OneWayCeiling", 168, 120),
      object(8, "", "EasyBlock", 184, 152),
      object(9, "", "BossBreakBlock", 200, 152),
      object(10, "Crate", "GravityCrate", 216, 152),
  };
  json map = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", 20}, {"height", 10}, {"tilewidth", 16},
              {"tileheight", 16}, {"layers", {{{"type", "objectgroup"}, {"name", "Objects"}, {"objects", objects}}}}};
  std::filesystem::create_directories(temp.path() / "assets" / "maps");
  // Each temporary stream closes at the end of its statement, so both files are complete before
  // the game starts.
  std::ofstream(temp.path() / "assets" / "maps" / "Blocks.tmj") << map.dump();
  std::ofstream(temp.path() / "assets" / "scenes" / "Stage.json")
      << R"({"name":"Stage","map":"Blocks.tmj","entities":[
           {"id":"score","name":"Score","components":[{"type":"Text"},{"type":"ScoreScript"}]}]})";
  start("Stage");
  frames(2);
  // Every logged line fails the test with its own text, so an unknown class or property that is
  // reported in the log shows up here.
  for (auto& r : host->records().of("log")) ADD_FAILURE() << r.get<std::string>();

  auto& gate = component<GENSYOKUBlockScript>("Gate");
  ASSERT_EQ(gate.Button.get(), world().findAny("Switch"));
  EXPECT_EQ(component<壊れるブロックScript>("Crack").Score.get(), world().findAny("Score"));
  EXPECT_EQ(component<壊れるブロックScript>("Crack").durability, 3);
  EXPECT_EQ(world().findAny("Crate")->tag(), "Wall") << "a crate presses switches";

  // Sets the output directly instead of resting a box on the switch, so only the wiring from
  // switch to gate is tested.
  component<SwitchScript>("Switch").pushed = true;
  frames(1);
  EXPECT_TRUE(gate.open);
}

TEST_F(BlockTemplatesTest, HeroBlowsTheGamesOwnBubbles) {
  scene("Stage", R"([{"template":"Hero","name":"Hero"}])");
  start("Stage");
  frames(1);
  // The scene overrides nothing, so this reference can only come from the hero's own set-up.
  const TemplateRef& awa = component<Player>("Hero").awa;
  ASSERT_TRUE(awa);
  EXPECT_EQ(awa.name, "awa");
}

}  // namespace
}  // namespace zop::test
