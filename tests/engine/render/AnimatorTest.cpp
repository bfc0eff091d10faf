/*
 * Puts a Sprite, an Animator and a call-counting component on one entity, then advances the host
 * frame by frame and checks the state, the sprite shown and the calls received. Parameters set
 * between frames are acted on when the next frames run, so each change is followed by frames().
 * The last test parses broken controllers directly and needs no frames.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {

// No test calls Flashed directly: it is reached through the name given in reflect, so that name
// has to match the one the controller uses.
class FlashCounter : public Component {
 public:
  int flashed = 0, lastArg = 0;
  void Flashed(int n) { ++flashed, lastArg = n; }
  static void reflect(Reflector<FlashCounter>& r) { r.call("Flashed", &FlashCounter::Flashed); }
};

}  // namespace zop::test

// Stands outside the namespaces and names the class in full, so the namespace is closed before it
// and reopened after it.
ZOP_COMPONENT_NAMED(zop::test::FlashCounter, "test.FlashCounter")

namespace zop::test {
namespace {

class AnimatorTest : public PresentationHost {
 protected:
  AnimatorTest() : e(world().create("anim")) {
    sprite = &e.add<Sprite>();
    anim = &e.add<Animator>();
    // Set before any frame runs, so the first frame already has a start state to enter.
    anim->controller.controller = AnimatorController::load(host->assets(), "blink");
    counter = &e.add<FlashCounter>();
  }
  std::string frame() const { return sprite->sprite.name(); }
  Entity& e;
  Sprite* sprite = nullptr;
  Animator* anim = nullptr;
  FlashCounter* counter = nullptr;
};

TEST_F(AnimatorTest, ATriggerFiresOnceAndItsStateReturnsWhenPlayedThrough) {
  // One frame first, so that the start state is entered before the trigger is set.
  frames(1);
  EXPECT_EQ(anim->state(), "idle");
  anim->SetTrigger("Flash");
  int entered = 0;
  std::string last = anim->state();
  for (int i = 0; i < 60; ++i) {
    frames(1);
    // Counts only changes into "flash", so a long stay counts once and a trigger that was not used
    // up would count again.
    if (anim->state() == "flash" && last != "flash") ++entered;
    last = anim->state();
  }
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(anim->state(), "idle");
  EXPECT_EQ(counter->flashed, 1);
  // The test supplies no argument, so the 3 comes from the loaded controller.
  EXPECT_EQ(counter->lastArg, 3);
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesItAndCanBeReset) {
  anim->SetTrigger("Flash");
  // No frame runs between the two calls, so no transition can have used the trigger.
  anim->ResetTrigger("Flash");
  frames(5);
  EXPECT_EQ(anim->state(), "idle");
}

TEST_F(AnimatorTest, BoolsAndFloatsPickStatesAndFramesFollowTime) {
  frames(1);
  EXPECT_EQ(frame(), "zop/idle0");
  frames(6);  // 10 frames a second: a tenth of a second in, the second frame shows
  EXPECT_EQ(frame(), "zop/idle1");
  anim->SetBool("Walk", true);
  frames(1);
  EXPECT_EQ(anim->state(), "walk");
  EXPECT_EQ(frame(), "zop/walk0");
  anim->SetFloat("speed", 4);
  frames(1);
  EXPECT_EQ(anim->state(), "walk");  // not above 4
  anim->SetFloat("speed", 4.5f);
  frames(1);
  EXPECT_EQ(anim->state(), "run");
  // speed is still 4.5, so the bool alone takes "run" back to "idle" within one frame.
  anim->SetBool("Walk", false);
  frames(1);
  EXPECT_EQ(anim->state(), "idle");
}

TEST_F(AnimatorTest, SpeedZeroFreezesTheFrame) {
  frames(1);
  anim->speed = 0;
  // Half a second: at 10 frames a second, five changes would show if time still counted.
  frames(30);
  EXPECT_EQ(frame(), "zop/idle0");
  anim->SetSpeed(2);
  frames(3);  // 0.05 s at double speed: the next frame
  EXPECT_EQ(frame(), "zop/idle1");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
  anim->SetBool("Nope", true);
  // The name exists but with another type, and it has to be refused like an unknown one.
  anim->SetTrigger("Walk");  // a bool, not a trigger
  EXPECT_FALSE(anim->play("nowhere"));
  frames(2);
  EXPECT_EQ(anim->state(), "idle");
  EXPECT_TRUE(logged("no bool parameter 'Nope'"));
  EXPECT_TRUE(logged("no trigger parameter 'Walk'"));
  EXPECT_TRUE(logged("no state 'nowhere'"));
}

struct BadController {
  const char* json;
  // A fragment of the expected message, so the wording around it may change.
  const char* error;
};

TEST_F(AnimatorTest, DamagedControllersAreRefusedWithTheReason) {
  const BadController cases[] = {
      {R"({"states": {}})", "at least one state"},
      {R"({"states": {"a": {"frames": ["zop/none"]}}})", "no frame 'none'"},
      {R"({"states": {"a": {"frames": ["zop/idle0"]}}, "start": "b"})", "start state 'b'"},
      {R"({"states": {"a": {"frames": ["zop/idle0"]}}, "transitions": [{"from": "a", "to": "c", "after": 1}]})",
       "unknown state 'c'"},
      {R"({"parameters": {"x": "bool"}, "states": {"a": {"frames": ["zop/idle0"]}},
           "transitions": [{"from": "a", "to": "a", "when": {"x": 3}}]})", "tested with true or false"},
      {R"({"parameters": {"x": "colour"}, "states": {"a": {"frames": ["zop/idle0"]}}})", "bool, trigger or float"},
      {R"({"states": {"a": {"frames": ["zop/idle0"], "fps": 0}}})", "fps must be positive"},
      {R"([1, 2])", "is an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // "test.json" is only the name used in messages, since the JSON is already parsed. The
      // assets are needed because frame names are looked up during parsing.
      AnimatorController::parse(nlohmann::json::parse(c.json), "test.json", host->assets());
      ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zop::test
