/*
 * Checks how a Rigidbody answers forces, gravity, transform moves, parenting, deactivation, data
 * files, bad values and friction, by running real physics steps of 0.02 s. A test builds entities
 * with the fixture's box and block helpers, changes them through the components, advances the
 * world with step and reads velocity or position back. The expected numbers are worked out from
 * the step length, so another step length would shift them. Cases that share one world stand apart
 * along x so that they do not touch.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace zop::test {
namespace {

using BodyTest = PhysicsTest;

// With gravity off, a change of velocity comes from what the test applies. The entity must already
// carry a Rigidbody, because the result of get is dereferenced unchecked.
Rigidbody& floating(Entity& e) {
  auto& rb = *e.get<Rigidbody>();
  rb.setGravityScale(0);
  return rb;
}

TEST_F(BodyTest, ContinuousForceChangesVelocityByForceTimesStepOverMassInOneStep) {
  struct Case { Vec2 force; float mass; };
  // The gain is force * 0.02 / mass: 700 on mass 1 gives 14, 350 on mass 4 gives 1.75, and (-120,
  // 30) on 2.5 gives (-0.96, 0.24).
  const Case cases[] = {{{0, 700}, 1}, {{0, 350}, 4}, {{-120, 30}, 2.5f}};
  float x = 0;
  for (const Case& c : cases) {
    Entity& e = box({x += 5, 0});
    auto& rb = floating(e);
    rb.setMass(c.mass);
    // This step brings the body into the physics world before the force is added; the next test
    // covers a force added earlier.
    step();
    rb.addForce(c.force);
    EXPECT_EQ(rb.velocity(), Vec2{}) << "a force acts in the step, not at once";
    step();
    EXPECT_NEAR(rb.velocity().x, c.force.x * 0.02f / c.mass, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, c.force.y * 0.02f / c.mass, 1e-4f);
    // No force is added before this step. One that lingered would double the first case from 14 to
    // 28.
    step();
    EXPECT_NEAR(rb.velocity().y, c.force.y * 0.02f / c.mass, 1e-4f) << "the force is spent after its step";
  }
}

TEST_F(BodyTest, ForceAndImpulseAddedBeforeTheBodyIsInTheWorldStillCount) {
  auto& pushed = floating(box({0, 0}));
  // No step has run yet, so the force has to be kept until the first one. With the default mass of
  // 1 it then gives 700 * 0.02 = 14.
  pushed.addForce({0, 700});
  auto& kicked = floating(box({5, 0}));
  kicked.addForce({0, 3}, ForceMode::Impulse);
  EXPECT_NEAR(kicked.velocity().y, 3.0f, 1e-6f) << "an impulse acts at once";
  step();
  EXPECT_NEAR(pushed.velocity().y, 14.0f, 1e-4f);
  EXPECT_NEAR(kicked.velocity().y, 3.0f, 1e-6f);
}

TEST_F(BodyTest, GravityScaleSetsFallRiseOrFloat) {
  struct Case { float scale; float vyAfter10Steps; };
  // Ten steps make 0.2 s, so scale 1 ends at -1.962, scale 2.5 at -4.905 and scale -1 at +1.962.
  const Case cases[] = {{1, -9.81f * 0.2f}, {2.5f, -2.5f * 9.81f * 0.2f}, {-1, 9.81f * 0.2f}, {0, 0}};
  float x = 0;
  for (const Case& c : cases) {
    Entity& e = box({x += 5, 0});
    auto& rb = *e.get<Rigidbody>();
    rb.setGravityScale(c.scale);
    step(10);
    EXPECT_NEAR(rb.velocity().y, c.vyAfter10Steps, 1e-3f) << "gravity scale " << c.scale;
    if (c.scale < 0) {
      EXPECT_GT(e.transform().position().y, 0) << "negative gravity scale rises";
    }
  }
}

TEST_F(BodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Entity& e = box({0, 0});
  auto& rb = floating(e);
  rb.setVelocity({1, 0});
  step();
  // The next step has to start from the new place: 10 + 1 * 0.02 = 10.02. Had the body kept its
  // old position, x would end near 0.04.
  e.transform().setPosition(Vec2{10, 5});
  step();
  EXPECT_NEAR(e.transform().position().x, 10 + 0.02f, 1e-4f);
  EXPECT_NEAR(e.transform().position().y, 5, 1e-4f);
  EXPECT_EQ(rb.velocity(), (Vec2{1, 0}));
}

TEST_F(BodyTest, ChildBodyRidesItsMovingParentThenAddsItsOwnVelocity) {
  // A floor moved by game code, and one moved by its own kinematic body.
  Entity& pushedFloor = world->create("pushed");
  Entity& kinematicFloor = world->create("kinematic");
  kinematicFloor.transform().setPosition(Vec2{20, 0});
  kinematicFloor.add<Rigidbody>().setBodyType(BodyType::Kinematic);
  // At 2 units per second the floor climbs 0.04 per step, 0.4 over the ten measured steps.
  kinematicFloor.get<Rigidbody>()->setVelocity({0, 2});
  Entity* floors[] = {&pushedFloor, &kinematicFloor};
  std::vector<Entity*> riders;
  for (Entity* floor : floors) {
    // Neither floor has a collider, so the rider can be carried only through the parent link, not
    // by contact or friction.
    Entity& rider = box(floor->transform().position().xy() + Vec2{0, 1});
    rider.transform().setParent(&floor->transform());
    floating(rider).setVelocity({1, 0});
    riders.push_back(&rider);
  }
  step();
  // Start positions are taken after a first step, so that whatever happens while the bodies enter
  // the world stays out of the measured distance.
  Vec2 start[] = {riders[0]->transform().position().xy(), riders[1]->transform().position().xy()};
  Vec2 floorStart = kinematicFloor.transform().position().xy();
  for (int i = 0; i < 10; ++i) {
    pushedFloor.transform().translate({0.1f, 0, 0});
    step();
  }
  Vec2 moved0 = riders[0]->transform().position().xy() - start[0];
  EXPECT_NEAR(moved0.x, 1.0f + 10 * 0.02f, 1e-3f) << "the parent's 1.0 plus its own 0.2";
  EXPECT_NEAR(moved0.y, 0, 1e-4f);
  Vec2 floorMoved = kinematicFloor.transform().position().xy() - floorStart;
  Vec2 moved1 = riders[1]->transform().position().xy() - start[1];
  EXPECT_NEAR(floorMoved.y, 0.4f, 1e-4f);
  EXPECT_NEAR(moved1.y, floorMoved.y, 1e-3f) << "carried by the parent's own body";
  EXPECT_NEAR(moved1.x, 0.2f, 1e-3f);
}

TEST_F(BodyTest, InactiveBodyLeavesTheSimulationAndComesBackWhereItsTransformIs) {
  Entity& e = box({0, 0});
  step();
  e.setActive(false);
  float y = e.transform().position().y;
  step(10);
  EXPECT_EQ(e.transform().position().y, y) << "an inactive body does not fall";
  // The move happens while the body is out of the simulation. On its return it must take up (3, 3)
  // and fall from there, not from where it was switched off.
  e.transform().setPosition(Vec2{3, 3});
  e.setActive(true);
  step();
  EXPECT_NEAR(e.transform().position().x, 3, 1e-5f);
  EXPECT_LT(e.transform().position().y, 3);
}

TEST_F(BodyTest, ReadsItsFieldsFromData) {
  auto data = parseEntity(nlohmann::json::parse(R"({
    "name": "Shot", "position": [0, 0], "layer": "PlayerShot",
    "components": [
      { "type": "Rigidbody", "fields": { "bodyType": "kinematic", "mass": 2, "gravityScale": 13.5,
                                         "linearDrag": 0.5, "fixedRotation": true, "velocity": [3, 4] } },
      { "type": "CircleCollider", "fields": { "radius": 0.25, "isTrigger": true, "offset": [0, 1] } } ] })"),
                          "test");
  std::unordered_map<std::string, int> ids;
  collectIds(data, ids);
  Blueprint bp = compileBlueprint(data, ids, &assets, "test");
  Entity* e = instantiate(*world, bp, {0, 0, 0}, 0, nullptr);
  ASSERT_NE(e, nullptr);
  auto& rb = *e->get<Rigidbody>();
  EXPECT_EQ(rb.bodyType(), BodyType::Kinematic);
  EXPECT_EQ(rb.mass(), 2);
  EXPECT_EQ(rb.gravityScale(), 13.5f);
  EXPECT_TRUE(rb.fixedRotation());
  // One step moves the body by (0.06, 0.08). Drag of 0.5 would shorten that by about one percent,
  // well outside the 1e-5 tolerance, so the check also shows that drag leaves a kinematic body
  // alone.
  step();
  EXPECT_NEAR(e->transform().position().x, 3 * 0.02f, 1e-5f) << "kinematic: its velocity only, no gravity";
  EXPECT_NEAR(e->transform().position().y, 4 * 0.02f, 1e-5f);
  EXPECT_EQ(e->get<CircleCollider>()->attachedBody(), &rb);

  // An unknown name, a number where a name belongs, and text where a number belongs.
  const char* bad[] = {R"("bodyType": "floaty")", R"("bodyType": 7)", R"("mass": "heavy")"};
  for (const char* field : bad) {
    // Parsing stands outside EXPECT_THROW: the entity must parse, and the bad field is caught when
    // the blueprint is compiled, before anything is instantiated.
    auto d = parseEntity(nlohmann::json::parse(std::string(R"({"name": "Bad", "components": [
      { "type": "Rigidbody", "fields": {)") + field + "} } ] }"), "bad.json");
    EXPECT_THROW(compileBlueprint(d, ids, &assets, "bad.json"), LoadError) << field;
  }
}

TEST_F(BodyTest, BadValuesAndShapesAreRefusedWithALogLineNotACrash) {
  Entity& heavy = box({0, 0}, "Player", "heavy");
  heavy.get<Rigidbody>()->setMass(0);
  EXPECT_TRUE(logged("mass 0 is not above 0"));
  EXPECT_EQ(heavy.get<Rigidbody>()->mass(), 1);

  // One bad shape sits on an entity without a body and the other beside a Rigidbody, so both kinds
  // of collider are covered. The log lines are looked for only after the steps.
  Entity& flat = world->create("flat");
  flat.add<BoxCollider>().size = {0, 1};
  Entity& tiny = world->create("tiny");
  tiny.add<Rigidbody>();
  tiny.add<CircleCollider>().radius = 0;
  Entity& lost = box({0, 0}, "Player", "lost");
  lost.transform().setPosition(Vec2{std::nanf(""), 0});
  auto& rb = *heavy.get<Rigidbody>();
  // Neither the NaN nor the infinite force may reach the body: x stays 0, and the height, which
  // gravity changes, stays finite.
  rb.setVelocity({std::nanf(""), 1});
  rb.addForce({INFINITY, 0});
  step(3);
  EXPECT_TRUE(logged("entity flat: BoxCollider has a shape the physics world cannot use"));
  EXPECT_TRUE(logged("entity tiny: CircleCollider has a shape"));
  EXPECT_EQ(rb.velocity().x, 0);
  EXPECT_TRUE(std::isfinite(heavy.transform().position().y));
}

TEST_F(BodyTest, AFloorsOnlyGripStopsOnTheGroundAndSlidesDownWalls) {
  // A box sliding along a floor, and a box thrown against a wall, with and without the grip
  // rule: friction must stop the first and must not hold the second.
  struct Case { bool floorsOnly; bool stopsOnFloor; bool hangsOnWall; };
  const Case cases[] = {{true, true, false}, {false, true, true}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floorsOnly ? "floors only" : "ordinary friction");
    x += 40;
    for (int i = -3; i <= 12; ++i) block({x + i, -1});
    // The wall's near face is at x + 13.5 and the climber's right side starts at x + 13, so at
    // speed 8 it crosses the gap in about four steps and hardly drops meanwhile.
    for (int j = 0; j < 12; ++j) block({x + 14, static_cast<float>(j)});
    Entity& slider = box({x, 0});
    slider.get<BoxCollider>()->friction = 2.5f;
    slider.get<BoxCollider>()->gripFloorsOnly = c.floorsOnly;
    // refresh follows both writes so that it sees the new friction and grip rule.
    slider.get<BoxCollider>()->refresh();
    auto& s = *slider.get<Rigidbody>();
    Entity& climber = box({x + 12.5f, 10});
    climber.get<BoxCollider>()->friction = 2.5f;
    climber.get<BoxCollider>()->gripFloorsOnly = c.floorsOnly;
    climber.get<BoxCollider>()->refresh();
    auto& w = *climber.get<Rigidbody>();
    w.setGravityScale(0.2f);
    step();
    // Even unbraked, 5 units per second over 40 steps is only 4 units, far short of the wall, so
    // only friction can stop the slider.
    s.setVelocity({5, 0});
    for (int i = 0; i < 40; ++i) {
      // Handing back the current y leaves the fall to gravity and friction; writing 0 would hold
      // the climber up in both cases. Falling freely at scale 0.2 it drops about 0.67 in the 41
      // steps, clearly below the 9.9 limit.
      w.setVelocity({8, w.velocity().y});  // held against the wall, as walking into it does
      step();
    }
    EXPECT_EQ(std::fabs(s.velocity().x) < 0.01f, c.stopsOnFloor) << s.velocity().x;
    EXPECT_EQ(climber.transform().position().y > 9.9f, c.hangsOnWall) << climber.transform().position().y;
  }
}

TEST_F(BodyTest, AStepTheBodySteersItselfMeetsNoFrictionAndTheMarkLapses) {
  // Whatever its grip rule: the velocity its own code set survives that step on a rough floor,
  // and the step after brakes again.
  float x = 0;
  for (bool floorsOnly : {true, false}) {
    SCOPED_TRACE(floorsOnly ? "floors only" : "ordinary friction");
    x += 40;
    for (int i = -3; i <= 12; ++i) block({x + i, -1});
    Entity& e = box({x, 0});
    e.get<BoxCollider>()->friction = 2.5f;
    e.get<BoxCollider>()->gripFloorsOnly = floorsOnly;
    e.get<BoxCollider>()->refresh();
    auto& rb = *e.get<Rigidbody>();
    // Settles the box on the floor first, so that friction has a contact to act through.
    step(5);
    for (int i = 0; i < 3; ++i) {
      rb.setVelocity({5, rb.velocity().y});
      // The mark covers one step only, so it is set again before each one.
      rb.steerThisStep();
      step();
      EXPECT_NEAR(rb.velocity().x, 5, 1e-4) << "steered step " << i;
    }
    step();
    EXPECT_LT(rb.velocity().x, 4.9f) << "left alone, it brakes";
  }
}

}  // namespace
}  // namespace zop::test
