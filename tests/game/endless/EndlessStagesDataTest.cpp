#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "engine/core/AssetStore.h"
#include "engine/core/TileLayer.h"
#include "engine/physics/Rigidbody.h"
#include "game/endless/EndlessGround.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/player/Player.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

// The shipped stages' data fits together and can be played: what a designer's edit could break.
class EndlessStagesDataTest : public GameFixture {
 protected:
  json templateJson(const std::string& name) {
    auto path = host->assets().find("templates/" + name + ".json");
    EXPECT_TRUE(path) << name;
    return path ? json::parse(std::ifstream(*path)) : json::object();
  }
};

TEST_F(EndlessStagesDataTest, SegmentsFitTheirWidthsAndStayJumpable) {
  // The hero's jump from the ground rises about 3.9 units.
  constexpr float kHighestStep = 3;
  for (const char* scene : {"EndlessA", "EndlessB", "EndlessC", "EndlessD", "EndlessE", "EndlessDebug"}) {
    SCOPED_TRACE(scene);
    startOwnAssets(scene);
    frames(1);
    auto& m = component<EndlessManagerScript>("EndlessManager");
    ASSERT_EQ(m.EndlessGround.size(), m.EndlessGroundWidth.size());
    EXPECT_GE(m.初期プレハブの種類, 1);
    EXPECT_LE(m.初期プレハブの種類, static_cast<int>(m.EndlessGround.size()));
    for (size_t i = 0; i < m.EndlessGround.size(); ++i) {
      const std::string name = m.EndlessGround[i].name;
      SCOPED_TRACE(name);
      json t = templateJson(name);
      const json& f = t["components"][0]["fields"];
      EXPECT_EQ(f["縦向き"].get<bool>(), m.縦向き);
      EXPECT_LT(f["生成下限"].get<float>(), f["生成上限"].get<float>());
      EXPECT_LE(f["最大変位下"].get<float>(), f["最大変位上"].get<float>());
      EXPECT_EQ(f["敵"].size(), f["敵LEVEL"].size());
      EXPECT_EQ(f["地面"].size(), t["children"].size());
      if (!m.縦向き) {
        EXPECT_LE(f["最大変位上"].get<float>(), kHighestStep) << "a step the hero can jump";
      }
      // The last piece ends within the segment's width, so segments never overlap.
      const json& last = t["children"].back();
      const float along = last["position"][m.縦向き ? 1 : 0].get<float>();
      const float length = m.縦向き ? 0.0f : last["children"][0]["components"][0]["fields"]["width"].get<float>();
      EXPECT_LE(along + length, m.EndlessGroundWidth[i]);
    }
    host.reset();
  }
}

// A pit is a fall out of the view: the camera stops following the hero down below the ground.
TEST_F(EndlessStagesDataTest, FallingIntoAPitEndsTheRun) {
  startOwnAssets("EndlessE");
  seconds(0.5);
  // The first gap of at least 1.5 between two pieces of a segment, and the height beside it.
  float gapX = 0, topY = 0;
  bool found = false;
  world().forEach([&](Entity& e) {
    if (found || e.destroyed() || !e.get<EndlessGround>()) return;
    auto& pieces = e.transform().children();
    for (size_t i = 0; i + 1 < pieces.size() && !found; ++i) {
      const float end = pieces[i]->position().x + static_cast<float>(pieces[i]->children()[0]->entity().get<TileLayer>()->width);
      if (pieces[i + 1]->position().x - end >= 1.5f) {
        gapX = (end + pieces[i + 1]->position().x) / 2;
        topY = std::max(pieces[i]->position().y, pieces[i + 1]->position().y);
        found = true;
      }
    }
  });
  ASSERT_TRUE(found);
  Entity& hero = *world().findWithTag("Player");
  Entity& cam = *world().findAny("Main Camera");
  // The hero is kept inside the view: the camera comes along, where it would follow the hero to.
  cam.transform().setPosition({gapX + 6, cam.transform().position().y, cam.transform().position().z});
  hero.transform().setPosition({gapX, topY + 0.5f, 0});
  // Falling from the top to below the lowest camera takes about a second; a camera that kept
  // chasing the hero down would let it fall for more than two.
  int falling = 0;
  for (; falling < 300 && !hero.get<Player>()->stop; ++falling) frames(1);
  EXPECT_TRUE(hero.get<Player>()->落下) << "the hero fell out of the view";
  EXPECT_LT(falling, 90) << "frames of falling";
}

}  // namespace
}  // namespace zop::test
