/*
 * Loads scenes, templates and maps from JSON into a world and checks what comes out: field values,
 * references, tile data and entity state. DataTest starts its tests from the "Fixture" scene,
 * while LoaderErrorTest writes one broken scene per case into a temporary folder and expects the
 * load to be refused with a telling log line. Where a test needs its own files, it points the
 * world's services at a local AssetStore and puts the shared one back before that store goes out
 * of scope. A refused load must leave the scene that was active before it in place, so those tests
 * first load a good scene.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Layers.h"
#include "engine/core/TileLayer.h"
#include "engine/ui/Text.h"
#include "tests/support/WorldFixture.h"

namespace zop::test {
namespace {

// Holder carries one field of many kinds and Probe is the component its references point to. The
// fixture scene fills both, so expected values below have to change together with the fixture
// files.
class DataTest : public WorldFixture {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use the scene's entities
  // without checking again that the load worked.
  void SetUp() override { ASSERT_TRUE(world->scenes().loadNow("Fixture")); }
};

// Walks one Holder whose fields were filled from JSON: numbers, text beyond ASCII, vectors, a
// colour, a layer mask, references, a template and lists. Pointers that later lines follow are
// asserted first, since a null would crash the run and not just fail the test.
TEST_F(DataTest, FieldsOfEveryKindAreSetByName) {
  Entity* hero = world->find("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_EQ(hero->layer(), layerByName("UI"));
  EXPECT_EQ(hero->transform().position(), (Vec3{2, 3, 0}));
  auto* h = hero->get<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->number, 42);
  EXPECT_FLOAT_EQ(h->ratio, 1.5f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->words, "ゾップ");
  EXPECT_EQ(h->point, (Vec2{3, 4}));
  EXPECT_EQ(h->place, (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(h->tint.r, 1);
  // The alpha comes from a byte, 128 / 255 or about 0.502, so it is compared with a tolerance and
  // not for equality.
  EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(h->mask.contains(0));
  EXPECT_TRUE(h->mask.contains(layerByName("UI")));
  EXPECT_EQ(h->friendEntity.get(), world->find("CoinA"));
  EXPECT_EQ(h->probe.get(), hero->get<Probe>()) << "a reference to a component of its own entity";
  ASSERT_TRUE(h->spawnable);
  // The order of list elements counts here. The group check below likewise looks at index 1 by its
  // position, so a loader that reordered references would fail.
  EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(h->group.size(), 2u);
  EXPECT_EQ(h->group[1].get()->transform().position(), (Vec3{2.5f, 0.5f, 0}));
}

// Both coins come from one template whose Holder refers to the template's own child. If the loader
// resolved that reference once for the template, or by name across the scene, both copies could
// end up sharing one child. Comparing addresses catches that, where comparing names would not.
TEST_F(DataTest, TemplateCopiesKeepTheirInnerReferencesApart) {
  Entity* a = world->find("CoinA");
  Entity* b = world->find("CoinB");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->tag(), "Coin");
  auto* ha = a->get<Holder>();
  auto* hb = b->get<Holder>();
  EXPECT_EQ(ha->number, 1);
  EXPECT_EQ(hb->number, 9) << "the scene's override";
  ASSERT_EQ(a->transform().children().size(), 1u);
  EXPECT_EQ(ha->friendEntity.get(), &a->transform().children()[0]->entity()) << "each copy points at its own child";
  EXPECT_EQ(hb->friendEntity.get(), &b->transform().children()[0]->entity());
  EXPECT_EQ(ha->probe.get(), a->transform().children()[0]->entity().get<Probe>());
  // This is the child's position in the world, not its offset from the parent.
  EXPECT_EQ(a->transform().children()[0]->position(), (Vec3{5, 1.5f, 0}));
}

// Overrides have to pass through two levels of template: one value lands on the root's own Holder,
// the other on the Probe of its child.
TEST_F(DataTest, TemplateOfATemplateWithChildOverrides) {
  Entity* big = world->find("BigCoin");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->get<Holder>()->number, 5);
  EXPECT_EQ(big->transform().children()[0]->entity().get<Probe>()->label, "big");
}

// Covers both halves of a Tiled map: a tile layer turns into one entity with a TileLayer, and each
// object checked here turns into an entity built from the template its class names, with custom
// properties applied as overrides.
TEST_F(DataTest, MapTilesBecomeGroundAndObjectsBecomeEntities) {
  Entity* ground = world->find("Ground");
  ASSERT_NE(ground, nullptr);
  auto* tiles = ground->get<TileLayer>();
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->width, 4);
  EXPECT_EQ(tiles->height, 3);
  EXPECT_EQ(tiles->at(3, 1), 3);
  // Tiled keeps flips and rotation in the highest bits of a tile number. Left in, they would turn
  // this 2 into a huge id that matches no tile.
  EXPECT_EQ(tiles->at(3, 2), 2) << "flip bits are not part of the tile id";
  // Cell (9, 9) lies outside the 4 by 3 layer. Reading there gives 0, the empty tile, so callers
  // can probe past the edge.
  EXPECT_EQ(tiles->at(9, 9), 0);
  EXPECT_EQ(ground->tag(), "Wall");
  EXPECT_EQ(tiles->color, (Color{1, 128 / 255.0f, 64 / 255.0f, 128 / 255.0f})) << "Tiled writes a tint with alpha as #AARRGGBB";

  Entity* coin = world->find("MapCoin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->tag(), "Pickup");
  EXPECT_EQ(coin->transform().position(), (Vec3{1.5f, 1.5f, 0})) << "Tiled's y grows down; ours grows up";
  auto* h = coin->get<Holder>();
  EXPECT_EQ(h->number, 3);
  Entity* second = h->friendEntity.get();
  ASSERT_NE(second, nullptr) << "an object property refers to another map object";
  EXPECT_EQ(second->name(), "Coin") << "an unnamed object takes its template's name";
  // The angle has passed through float maths, hence the tolerance in place of an exact comparison.
  EXPECT_NEAR(second->transform().rotation(), -90, 1e-4);

  Entity* wide = world->find("WideCoin");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->transform().localScale(), (Vec2{3, 2})) << "a drawn rectangle sizes its object";
  EXPECT_EQ(wide->transform().position(), (Vec3{1.5f, 2, 0}));
}

// find skips inactive entities and findAny does not, so the pair shows that "Hidden" was loaded
// but is waiting. The count of "hero:start" is the control: it proves that starts did run in this
// frame, so the 0 for "hidden:start" means something.
TEST_F(DataTest, InactiveEntitiesWaitAndKeptOnesAreMarked) {
  EXPECT_EQ(world->find("Hidden"), nullptr);
  ASSERT_NE(world->findAny("Hidden"), nullptr);
  EXPECT_TRUE(world->find("Keeper")->keptAcrossLoads());
  frames(1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "hidden:start"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "hero:start"), 1);
}

// Spawns once through a template held in a field and once by name. The copy's inner reference must
// point at its own child, as with copies made by a scene load. An unknown name gives null and a
// log line with that name, so callers have to check the result.
TEST_F(DataTest, SpawnFromATemplateAtAPosition) {
  Entity* hero = world->find("Hero");
  Entity* copy = world->spawn(hero->get<Holder>()->spawnable, {10, 10, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), (Vec3{10, 10, 0}));
  EXPECT_EQ(copy->get<Holder>()->friendEntity.get(), &copy->transform().children()[0]->entity());
  EXPECT_EQ(world->spawn("NoSuchTemplate", {0, 0, 0}), nullptr);
  EXPECT_TRUE(logged("NoSuchTemplate"));
}

// Goes the other way from loading: a field found by name turns its value back into JSON. A
// reference reads back as the name of the entity it points to, not as a pointer or an object.
TEST_F(DataTest, FieldsReadBackAsData) {
  auto* h = world->find("Hero")->get<Holder>();
  const ComponentType& t = h->type();
  EXPECT_EQ(t.field("words")->get(*h), "ゾップ");
  EXPECT_EQ(t.field("friendEntity")->get(*h), "CoinA");
  EXPECT_EQ(t.field("numbers")->get(*h), nlohmann::json::array({1, 2, 3}));
}

// 1000 by 1000 is exactly the 1,000,000 cells allowed, so the limit itself must pass. The error
// cases below refuse 2000 by 501, which is 1,002,000.
TEST_F(DataTest, ATileLayerOfAMillionCellsStillLoads) {
  ASSERT_TRUE(world->scenes().loadNow(assets.parseScene(
      "Edge", "Edge.json",
      R"({"entities":[{"name":"Wide","components":[{"type":"TileLayer","fields":{"width":1000,"height":1000}}]}]})")));
  EXPECT_EQ(world->find("Wide")->get<TileLayer>()->width, 1000);
}

// Templates that fan out (each holding many of the next) would make more entities than memory holds.
TEST_F(DataTest, ALoadThatWouldMakeTooManyEntitiesIsRefusedNamingTheFile) {
  for (const char* dir : {"scenes", "templates"}) std::filesystem::create_directories(temp.path() / dir);
  // Fan0 holds 50 Fan1, each 50 Fan2, each 50 Fan3: 127,551 entities in all.
  for (int level = 0; level < 4; ++level) {
    // The last level, Fan3, gets an empty list because the loop condition also asks for level < 3.
    // That ends the nesting, so the entity count alone is what gets refused, not the depth.
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; level < 3 && i < 50; ++i) children.push_back({{"template", "Fan" + std::to_string(level + 1)}});
    std::ofstream(temp.path() / "templates" / ("Fan" + std::to_string(level) + ".json"))
        << nlohmann::json{{"name", "Fan"}, {"children", children}}.dump();
  }
  // One Fan1 makes 1 + 50 + 2,500 = 2,551 entities, so this scene makes 5,102 and fits. The next
  // scene adds a Fan0 to a Fan1 and comes to 130,102, past the limit of 100,000.
  std::ofstream(temp.path() / "scenes" / "Wide.json") << R"({"entities":[{"template":"Fan1"},{"template":"Fan1"}]})";
  std::ofstream(temp.path() / "scenes" / "Fan.json") << R"({"entities":[{"template":"Fan1"},{"template":"Fan0"}]})";
  // This scene has a single entity. Its size problem sits in the template that the spawnable field
  // names, so the error has to name the template and not the scene file.
  std::ofstream(temp.path() / "scenes" / "Spawner.json")
      << R"({"entities":[{"name":"E","components":[{"type":"Holder","fields":{"spawnable":"Fan0"}}]}]})";
  AssetStore local({temp.path(), ZOP_FIXTURES});
  // The world keeps this pointer beyond the load, so it is set back at the end, before local is
  // destroyed.
  world->services().assets = &local;
  ASSERT_TRUE(world->scenes().loadNow("Wide")) << "two of the middle level: 5,102 entities";
  struct Case {
    const char* scene;
    const char* mustSay;
  };
  for (const Case& c : {Case{"Fan", "Fan.json: makes more than 100000 entities"},
                        Case{"Spawner", "template Fan0: makes more than 100000 entities"}}) {
    // Without this, a line logged for an earlier case could satisfy the check for this one.
    logLines.clear();
    EXPECT_FALSE(world->scenes().loadNow(c.scene)) << c.scene;
    EXPECT_EQ(world->scenes().activeScene(), "Wide");
    EXPECT_TRUE(logged(c.mustSay)) << c.scene << ": " << (logLines.empty() ? "" : logLines.back());
  }
  world->services().assets = &assets;
}

// ---------------------------------------------------------------- loader errors

struct BadData {
  // Also becomes the last part of the test's name, so it must be unique among the cases and made
  // of letters and digits that gtest accepts in a name.
  const char* label;
  const char* scene;      // scenes/Bad.json
  const char* extraFile;  // optional second file, "path|content"
  const char* mustSay;    // part of the error line
  const char* moreFile = nullptr;  // optional third file, as extraFile
};

// Runs one test body per BadData row. WorldFixture is set up anew for each, so files written for
// one case do not reach the next.
class LoaderErrorTest : public WorldFixture, public ::testing::WithParamInterface<BadData> {};

// Writes the case's files, loads a good scene, then tries the broken one. The load must return
// false, leave the good scene active with its entity, and log both the expected text and the
// scene's name.
TEST_P(LoaderErrorTest, NamesFileEntityAndFieldAndKeepsTheCurrentScene) {
  const BadData& c = GetParam();
  std::filesystem::create_directories(temp.path() / "scenes");
  std::filesystem::create_directories(temp.path() / "templates");
  std::filesystem::create_directories(temp.path() / "maps");
  std::ofstream(temp.path() / "scenes" / "Bad.json") << c.scene;
  for (const char* file : {c.extraFile, c.moreFile}) {
    if (!file) continue;
    std::string entry = file;
    // Only the first bar separates path from content, so the content may hold bars of its own.
    // "maps/bad.tmj|{...}" is split into the path "maps/bad.tmj" and the JSON after it.
    auto bar = entry.find('|');
    std::ofstream(temp.path() / entry.substr(0, bar)) << entry.substr(bar + 1);
  }
  // The temporary folder supplies the broken files, and the fixtures supply what the cases only
  // refer to, such as the "Empty" scene.
  AssetStore local({temp.path(), ZOP_FIXTURES});
  world->services().assets = &local;
  ASSERT_TRUE(world->scenes().loadNow("Empty"));
  logLines.clear();
  EXPECT_FALSE(world->scenes().loadNow("Bad"));
  EXPECT_EQ(world->scenes().activeScene(), "Empty");
  ASSERT_NE(world->find("Nothing"), nullptr) << "the old scene is untouched";
  // The lines are joined because the expected text may stand in any of them, and so that a failure
  // prints the whole log.
  std::string all;
  for (auto& l : logLines) all += l + "\n";
  EXPECT_NE(all.find(c.mustSay), std::string::npos) << all;
  // The search is case-sensitive, so a mention of "bad.tmj" alone does not count: map errors must
  // also lead back to the scene that asked for the map.
  EXPECT_NE(all.find("Bad"), std::string::npos) << "names the scene or file: " << all;
  world->services().assets = &assets;
}

// Several rows are picked so that just one check can catch them. A width of 4294967297 would wrap
// to 1 in 32 bits and then match its single tile, so only a range check refuses it. 1e999 is past
// what a double holds and fails in the parser, while 1e300 parses but does not fit a float. The
// huge layers have 1,000,000,000,000 cells, a product that overflows 32 bits. To add a case, add a
// row with a new label.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrorTest,
    ::testing::Values(
        BadData{"NotJson", "{ \"entities\": [", nullptr, "not valid JSON"},
        BadData{"NumberTooBig", R"({"entities":[{"name":"E","position":[1e999, 0]}]})", nullptr, "not valid JSON"},
        BadData{"TooDeep", R"({"entities":[{"name":"E","components":[{"type":"Holder","fields":{"numbers":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}]}]})",
                nullptr, "levels deep"},
        BadData{"UnknownComponent", R"({"entities":[{"name":"E","components":[{"type":"Nope"}]}]})", nullptr,
                "entity 'E': no component type 'Nope'"},
        BadData{"UnknownField", R"({"entities":[{"name":"E","components":[{"type":"Holder","fields":{"nope":1}}]}]})",
                nullptr, "Holder has no field 'nope'"},
        BadData{"WrongType",
                R"({"entities":[{"name":"E","components":[{"type":"Holder","fields":{"number":"ten"}}]}]})", nullptr,
                "entity 'E': Holder.number: expected a number"},
        BadData{"Fraction", R"({"entities":[{"name":"E","components":[{"type":"Holder","fields":{"number":1.5}}]}]})",
                nullptr, "Holder.number: expected a whole number"},
        BadData{"MissingReference",
                R"({"entities":[{"name":"E","components":[{"type":"Holder","fields":{"friendEntity":{"entity":"ghost"}}}]}]})",
                nullptr, "Holder.friendEntity: no entity 'ghost'"},
        BadData{"AmbiguousReference",
                R"({"entities":[{"name":"Twin"},{"name":"Twin"},{"name":"E","components":[{"type":"Holder","fields":{"friendEntity":"Twin"}}]}]})",
                nullptr, "more than one entity"},
        BadData{"WrongComponentReference",
                R"({"entities":[{"name":"Plain"},{"name":"E","components":[{"type":"Holder","fields":{"probe":"Plain"}}]}]})",
                nullptr, "entity 'E': Holder.probe: entity 'Plain' has no component of the field's type"},
        BadData{"MissingTemplate", R"({"entities":[{"template":"Ghost"}]})", nullptr,
                "Bad.json: entity 'Ghost': template 'Ghost' not found"},
        BadData{"MissingTemplateField",
                R"({"entities":[{"name":"E","components":[{"type":"Holder","fields":{"spawnable":"Ghost"}}]}]})",
                nullptr, "Holder.spawnable: template 'Ghost' not found"},
        BadData{"TemplateLoop", R"({"entities":[{"template":"Loop"}]})", nullptr, "nest too deep"},
        BadData{"BadLayer", R"({"entities":[{"name":"E","layer":"Nowhere"}]})", nullptr, "no layer named 'Nowhere'"},
        BadData{"OverrideMissingComponent", R"({"entities":[{"template":"Coin","overrides":{"Probe.label":"x"}}]})",
                nullptr, "names a component it lacks"},
        BadData{"UnknownKey", R"({"entities":[{"name":"E","colour":1}]})", nullptr, "unknown key 'colour'"},
        BadData{"MapObjectWithoutClass", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":1,"height":1,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":7,"x":0,"y":0}]}]})",
                "object 7 has no class"},
        BadData{"MapDataSize", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":2,"height":2,"layers":[{"type":"tilelayer","name":"G","width":2,"height":2,"data":[1,2,3]}]})",
                "does not match the layer size"},
        BadData{"MapMissing", R"({"map":"none.tmj"})", nullptr, "map 'none.tmj' not found"},
        // Numbers past what the map's fields hold are refused, not wrapped or cast.
        BadData{"MapObjectGidNotWhole", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":1,"height":1,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":1,"class":"Coin","gid":2.2e40}]}]})",
                "layer 'O': a tile id must be a whole number from 0 to 4294967295"},
        BadData{"MapTileIdNegative", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":1,"height":1,"layers":[{"type":"tilelayer","name":"G","width":1,"height":1,"data":[-1]}]})",
                "layer 'G': a tile id must be a whole number from 0 to 4294967295"},
        BadData{"MapSizePastInt", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":1,"height":1,"layers":[{"type":"tilelayer","name":"G","width":4294967297,"height":1,"data":[1]}]})",
                "layer 'G': width is out of range"},
        BadData{"MapPositionPastFloat", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":1,"height":1,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":1,"class":"Coin","x":1e300}]}]})",
                "layer 'O': x is out of range"},
        // A tile layer too big to walk, by each way a layer gets its size.
        BadData{"HugeTileLayerInScene",
                R"({"entities":[{"name":"Huge","components":[{"type":"TileLayer","fields":{"width":1000000,"height":1000000}}]}]})",
                nullptr, "entity 'Huge': TileLayer: a layer of 1000000 by 1000000 cells is more than the 1000000"},
        BadData{"HugeTileLayerFromTemplateOverride",
                R"({"entities":[{"name":"Huge","template":"Tiles","overrides":{"TileLayer.width":2000,"TileLayer.height":501}}]})",
                R"(templates/Tiles.json|{"name":"Tiles","components":[{"type":"TileLayer"}]})",
                "entity 'Huge': TileLayer: a layer of 2000 by 501 cells"},
        BadData{"HugeTileLayerFromMapObject", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":1,"height":1,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":7,"name":"Huge","class":"Tiles","x":0,"y":0,"properties":[{"name":"TileLayer.width","type":"int","value":1000000},{"name":"TileLayer.height","type":"int","value":1000000}]}]}]})",
                "entity 'Huge': TileLayer: a layer of 1000000 by 1000000 cells",
                R"(templates/Tiles.json|{"name":"Tiles","components":[{"type":"TileLayer"}]})"},
        BadData{"HugeTileLayerInMap", R"({"map":"bad.tmj"})",
                R"(maps/bad.tmj|{"width":1,"height":1,"layers":[{"type":"tilelayer","name":"G","width":1000000,"height":1000000,"data":[]}]})",
                "bad.tmj: layer 'G': a layer of 1000000 by 1000000 cells is more than the 1000000"},
        BadData{"NegativeTileLayer",
                R"({"entities":[{"name":"Back","components":[{"type":"TileLayer","fields":{"width":-5,"height":3}}]}]})",
                nullptr, "entity 'Back': TileLayer: a layer size must not be negative"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zop::test
