#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace zop::test {
namespace {

using ContactTest = PhysicsTest;

// The body's log reduced to the hooks, for sequences like begin, stay, stay, end.
std::vector<std::string> hooks(const ContactLog& log) {
  std::vector<std::string> out;
  for (auto& e : log.events) out.push_back(e.substr(e.find(':') + 1));
  return out;
}

TEST_F(ContactTest, TriggerReportsEnterThenStayEveryStepThenExit) {
  Entity& water = zone({5, 0}, {2, 2}, "Water", "water");
  water.setTag("water");
  Entity& hero = box({2, 0}, "Player", "hero");
  auto& rb = *hero.get<Rigidbody>();
  rb.setGravityScale(0);
  rb.setVelocity({5, 0});  // 0.1 per step: inside for about 30 steps
  auto& heroLog = logOn(hero);
  auto& waterLog = logOn(water);
  step(100);
  auto h = hooks(heroLog);
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(h.front(), "triggerBegin:water");
  EXPECT_EQ(h.back(), "triggerEnd:water");
  for (size_t i = 1; i + 1 < h.size(); ++i) EXPECT_EQ(h[i], "triggerStay:water") << i;
  // Overlapping from x = 3.5 to 6.5 at 0.1 per step: 30 steps, the first a begin.
  EXPECT_NEAR(static_cast<int>(h.size()) - 2, 29, 1);
  EXPECT_EQ(heroLog.count("contactBegin"), 0) << "a trigger is no solid contact";
  EXPECT_EQ(waterLog.count("triggerBegin"), 1);
  EXPECT_EQ(waterLog.count("triggerEnd"), 1);
  EXPECT_EQ(heroLog.contacts.front().otherTag, "water");
  EXPECT_EQ(heroLog.contacts.front().otherLayer, layer("Water"));
}

TEST_F(ContactTest, SolidContactNamesTheOtherEntityItsTagLayerPointAndNormal) {
  Entity& ground = block({0, 0}, "Ground", "ground");
  ground.setTag("Wall");
  Entity& hero = box({0, 1.5f}, "Player", "hero");
  auto& heroLog = logOn(hero);
  auto& groundLog = logOn(ground);
  step(30);
  ASSERT_EQ(heroLog.count("contactBegin"), 1);
  EXPECT_GT(heroLog.count("contactStay"), 5) << "resting on the ground keeps the contact";
  const Contact& c = heroLog.contacts.front();
  EXPECT_EQ(c.other, &ground);
  EXPECT_EQ(c.otherTag, "Wall");
  EXPECT_EQ(c.otherLayer, layer("Ground"));
  EXPECT_NEAR(c.normal.y, -1, 1e-4f) << "from the hero towards the ground";
  EXPECT_NEAR(c.point.y, 0.5f, 0.02f);
  ASSERT_EQ(groundLog.count("contactBegin"), 1);
  EXPECT_EQ(groundLog.contacts.front().other, &hero);
  EXPECT_NEAR(groundLog.contacts.front().normal.y, 1, 1e-4f);
}

TEST_F(ContactTest, LayerChangeMidContactEndsTheContactAndLetsTheBodyThrough) {
  // The block changes layer (a merged scenery block, one with its own body), or the hero does.
  enum Who { SceneryBlock, BodyBlock, Hero };
  for (Who who : {SceneryBlock, BodyBlock, Hero}) {
    const float x = static_cast<float>(who) * 10;
    Entity& ground = block({x, 0}, "Ground", "ground");
    if (who == BodyBlock) ground.add<Rigidbody>().setBodyType(BodyType::Static);
    block({x + 1, 0}, "Ground", "neighbour");
    Entity& hero = box({x, 1.5f}, "Player", "hero");
    hero.get<BoxCollider>()->size = {0.6f, 1};  // clear of the neighbour's seam
    auto& heroLog = logOn(hero);
    step(30);
    ASSERT_EQ(heroLog.count("contactBegin"), 1) << who;
    ASSERT_EQ(heroLog.count("contactEnd"), 0) << who;
    float restingY = hero.transform().position().y;
    if (who == Hero) hero.setLayer(layer("UI"));
    else ground.setLayer(layer("UI"));
    step();
    EXPECT_EQ(heroLog.count("contactEnd"), 1) << who << ": the very next step ends it";
    step(10);
    EXPECT_LT(hero.transform().position().y, restingY - 0.1f) << who << ": and it falls through";
    EXPECT_EQ(heroLog.count("contactBegin"), 1) << who;
    hero.setActive(false);
  }
}

TEST_F(ContactTest, ZoneMovedOntoATouchingLayerReachesABodyAtRest) {
  // A closed door (a zone on a layer the hero does not touch) opens under a hero standing still
  // long enough for its body to sleep.
  block({0, 0}, "Ground", "ground");
  Entity& door = zone({0, 1.5f}, {1, 2}, "UI", "door");
  Entity& hero = box({0, 1.0f}, "Player", "hero");
  auto& heroLog = logOn(hero);
  step(120);
  ASSERT_EQ(heroLog.count("triggerBegin"), 0);
  door.setLayer(layer("move"));
  step(3);
  EXPECT_EQ(heroLog.count("triggerBegin"), 1);
}

TEST_F(ContactTest, EntityDestroyedInACallbackGetsNoFurtherCallbacks) {
  // A pickup touched by two bodies in the same step acts once.
  Entity& coin = zone({0, 0}, {1, 1}, "Item", "coin");
  auto& coinLog = logOn(coin);
  int coinEvents = 0;  // the coin's own log is freed with it
  coinLog.outliving = &coinEvents;
  int acted = 0;
  coinLog.onBegin = [&](ContactLog& self, const Contact&) {
    ++acted;
    self.world().destroy(self.entity());
  };
  Entity& a = box({-0.2f, 0}, "Player", "a");
  Entity& b = box({0.2f, 0}, "PlayerDamage", "b");
  for (Entity* e : {&a, &b}) e->get<Rigidbody>()->setGravityScale(0);
  auto& aLog = logOn(a);
  auto& bLog = logOn(b);
  step();
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(coinEvents, 1);
  // Both bodies still hear the begin; then the coin is gone and the pair ends for them.
  EXPECT_EQ(aLog.count("triggerBegin") + bLog.count("triggerBegin"), 2);
  step(3);
  EXPECT_EQ(coinEvents, 1);
  EXPECT_EQ(aLog.count("triggerStay"), 0);
  EXPECT_EQ(aLog.count("triggerEnd"), 1);
  EXPECT_EQ(aLog.events.back(), "a:triggerEnd:(gone Untagged)") << "the end names no entity that is gone";
}

TEST_F(ContactTest, DestroyingTheOtherInsideACallbackStopsItsOwnCallback) {
  // Whichever of the two hears the begin first destroys the other; the other hears nothing.
  Entity& a = box({0, 0}, "Player", "a");
  Entity& b = zone({0, 0}, {1, 1}, "Item", "b");
  a.get<Rigidbody>()->setGravityScale(0);
  int heard = 0;
  auto destroyOther = [&](ContactLog&, const Contact& c) {
    ++heard;
    world->destroy(*c.other);
  };
  logOn(a).onBegin = destroyOther;
  logOn(b).onBegin = destroyOther;
  step(2);
  EXPECT_EQ(heard, 1);
}

TEST_F(ContactTest, MergedBlocksStillReportTheBlockMet) {
  for (int i = 0; i < 6; ++i) block({static_cast<float>(i), 0}, "Ground", "b" + std::to_string(i));
  Entity& hero = box({1.5f, 1.5f}, "Player", "hero");
  hero.get<BoxCollider>()->friction = 0;
  auto& heroLog = logOn(hero);
  step();
  EXPECT_EQ(physics.stats().sceneryRuns, 1) << "one row, one fixture";
  step(30);
  // Standing across b1 and b2: touching both.
  EXPECT_EQ(heroLog.count("contactBegin"), 2);
  hero.get<Rigidbody>()->setVelocity({6, 0});
  heroLog.events.clear();
  step(25);
  auto has = [&](const std::string& e) {
    return std::find(heroLog.events.begin(), heroLog.events.end(), e) != heroLog.events.end();
  };
  EXPECT_TRUE(has("hero:contactBegin:b4"));
  EXPECT_TRUE(has("hero:contactEnd:b1"));
  EXPECT_FALSE(has("hero:contactEnd:b4")) << heroLog.events.size();
}

TEST_F(ContactTest, SideOfAMergedRowReportsItsEndBlock) {
  // A wall of body-less "Enemy" blocks: walking into its face must be a contact with the block
  // met, on both sides, although Box2D puts the contact point in the skin outside the face.
  for (int i = 0; i < 3; ++i) block({5.0f + i, 0.5f}, "Enemy", "e" + std::to_string(i));
  for (int i = 0; i < 12; ++i) block({static_cast<float>(i), -0.5f}, "Ground", "g" + std::to_string(i));
  Entity& hero = box({2.0f, 0.5f}, "Player", "hero");
  hero.get<BoxCollider>()->friction = 0;
  auto& heroLog = logOn(hero);
  step(5);
  hero.get<Rigidbody>()->setVelocity({5, 0});
  step(40);
  auto has = [&](const std::string& e) {
    return std::find(heroLog.events.begin(), heroLog.events.end(), e) != heroLog.events.end();
  };
  EXPECT_TRUE(has("hero:contactBegin:e0"));
  EXPECT_FALSE(has("hero:contactBegin:e1")) << "only the face it met";
}

TEST_F(ContactTest, DestroyedBlockLeavesAGapInItsRow) {
  for (int i = 0; i < 5; ++i) block({static_cast<float>(i), 0}, "Ground", "b" + std::to_string(i));
  Entity& hero = box({2, 1.5f});
  hero.get<BoxCollider>()->size = {0.6f, 1};  // narrower than the gap to come
  step(30);
  float restingY = hero.transform().position().y;
  world->destroy(*world->find("b2"));
  step(20);
  EXPECT_LT(hero.transform().position().y, restingY - 0.5f);
  EXPECT_EQ(physics.stats().sceneryRuns, 2);
}

TEST_F(ContactTest, GameLayerRulesHoldInTheSimulation) {
  // Each case: a body on one layer dropped on a block of another; does it come to rest on it?
  struct Case { const char* body; const char* block; bool stands; };
  const Case cases[] = {
      {"Player", "Ground", true},        {"Player", "Block", true},          {"PlayerDamage", "Ground", true},
      {"PlayerDamage", "Block", true},   {"Player", "UI", false},            {"Player", "Default", false},
      {"PlayerDamage", "Enemy", false},  {"PlayerDamage", "EnemyShot", false}, {"Player", "Enemy", true},
      {"Enemy", "Ground", true},
  };
  float x = 0;
  std::vector<std::pair<const Case*, Entity*>> bodies;
  for (const Case& c : cases) {
    block({x, 0}, c.block);
    bodies.emplace_back(&c, &box({x, 1.5f}, c.body));
    x += 5;
  }
  step(60);
  for (auto& [c, e] : bodies)
    EXPECT_EQ(e->transform().position().y > 0.9f, c->stands) << c->body << " on " << c->block;
}

}  // namespace
}  // namespace zop::test
