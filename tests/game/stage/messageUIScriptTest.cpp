// A sign pops its message while the hero is closer than its distance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

class messageUIScriptTest : public GameFixture {
 protected:
  // The sign stands at the origin, so the hero's coordinates are also the offset from it. No
  // distance is set, so the script's default applies.
  void signAndHero(Vec2 hero) {
    json entities = {{{"name", "Sign"}, {"position", {0, 0}},
                      {"components", {{{"type", "Sprite"}}, {{"type", "Animator"}, {"fields", {{"controller", "goalsign"}}}},
                                      {{"type", "messageUIScript"}}}}},
                     {{"name", "Zop"}, {"tag", "Player"}, {"position", {hero.x, hero.y}}}};
    scene("Stage", entities.dump());
    start("Stage");
  }
  bool shown() { return component<Animator>("Sign").GetBool("enable"); }
};

TEST_F(messageUIScriptTest, ShowsWhileTheHeroIsNearerThanItsDistance) {
  // The limit is 5 in a straight line, itself excluded: (3, 4) is exactly 5 away and stays hidden,
  // while (3, 3.9) is about 4.92 away and shows.
  const std::pair<Vec2, bool> cases[] = {
      {{4.99f, 0}, true}, {{5, 0}, false}, {{0, -5}, false}, {{3, 4}, false}, {{3, 3.9f}, true}, {{-20, 1}, false}};
  for (auto [at, near] : cases) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
    host.reset();
    signAndHero(at);
    frames(2);
    EXPECT_EQ(shown(), near);
  }
}

TEST_F(messageUIScriptTest, FollowsTheHeroAndFindsOneThatComesLater) {
  scene("Stage", R"([{"name":"Sign","components":[{"type":"Sprite"},
      {"type":"Animator","fields":{"controller":"goalsign"}},{"type":"messageUIScript"}]}])");
  start("Stage");
  frames(2);
  EXPECT_FALSE(shown()) << "no hero yet";
  // The sign has already run two frames without a hero, so a single lookup at start would miss
  // this one.
  Entity& zop = world().create("Zop");
  zop.setTag("Player");
  zop.transform().setPosition({2, 0, 0});
  frames(1);
  EXPECT_TRUE(shown());
  zop.transform().setPosition({9, 0, 0});
  frames(1);
  EXPECT_FALSE(shown());
  // The flag drops within a frame, but the animator gets half a second to reach its hidden state.
  frames(30);
  EXPECT_EQ(component<Animator>("Sign").state(), "hidden") << "the bubble closes again";
}

}  // namespace
}  // namespace zop::test
