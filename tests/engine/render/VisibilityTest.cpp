/*
 * Checks when an entity's components are told that a camera draws it or that it has left the view.
 * Watcher records those calls while frames run, and the fixture sets up two cameras whose views do
 * not overlap, so the recorded names show which one drew. The tests place watched sprites, run
 * frames and then read the counters. The last one asks the renderer directly for its main camera.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {

// Writes down which camera drew its entity, and when none does any more.
class Watcher : public Component {
 public:
  // One entry for each call, in call order, so a name repeated three times means three drawn
  // frames.
  std::vector<std::string> seenBy;
  int mainCameraFrames = 0;
  int left = 0;
  bool removeWhenSeen = false;
  int* calls = nullptr;  // outlives the entity
  // The count comes first because the last line may destroy this component's entity while the
  // frame is still being drawn.
  void beforeDraw(Entity& camera) override {
    if (calls) ++*calls;
    seenBy.push_back(camera.name());
    if (camera.compareTag("MainCamera")) ++mainCameraFrames;
    if (removeWhenSeen && camera.compareTag("MainCamera")) world().destroy(entity());
  }
  void leftView() override { ++left; }
};

// A game's own kind of sprite: a class of its own, registered under its own name.
class TintedSprite : public Sprite {};

}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::Watcher, "test.Watcher")
ZOP_COMPONENT_NAMED(zop::test::TintedSprite, "test.TintedSprite")

namespace zop::test {
namespace {

class VisibilityTest : public PresentationHost {
 protected:
  VisibilityTest() {
    Entity& main = world().create("Main Camera");
    main.setTag("MainCamera");
    main.add<Camera>();  // 26.67 x 15 around the origin
    // At x = 100 this camera sees about 86.67 to 113.33, well clear of the main view, which ends
    // at 13.33. It has no tag, so it never adds to mainCameraFrames.
    Entity& other = world().create("Map Camera");
    other.transform().setPosition(Vec3(100, 0, 0));
    other.add<Camera>().depth = 1;
  }
  Watcher& watched(const char* name, Vec2 at, bool withSprite = true) {
    Entity& e = world().create(name);
    e.transform().setPosition(Vec3(at, 0));
    if (withSprite) e.add<Sprite>().setSprite("zop/idle0");
    return e.add<Watcher>();
  }
};

TEST_F(VisibilityTest, HookTellsWhichCameraDrawsOnlySpritesInItsView) {
  // 3 and 101 each fall in one view and 50 in neither. noSprite stands in the middle of the main
  // view, so only its missing sprite can keep the hook silent.
  Watcher& inMain = watched("inMain", {3, 2});
  Watcher& inOther = watched("inOther", {101, 0});
  Watcher& nowhere = watched("nowhere", {50, 0});
  Watcher& noSprite = watched("noSprite", {0, 0}, false);
  frames(3);
  EXPECT_EQ(inMain.seenBy, (std::vector<std::string>{"Main Camera", "Main Camera", "Main Camera"}));
  EXPECT_EQ(inMain.mainCameraFrames, 3);
  EXPECT_EQ(inOther.seenBy, (std::vector<std::string>{"Map Camera", "Map Camera", "Map Camera"}));
  EXPECT_EQ(inOther.mainCameraFrames, 0);
  EXPECT_TRUE(nowhere.seenBy.empty());
  EXPECT_TRUE(noSprite.seenBy.empty());
}

TEST_F(VisibilityTest, ASpriteOfADerivedClassIsDrawnLikeAnyOtherUntilRemoved) {
  Entity& e = world().create("tinted");
  auto& sprite = e.add<TintedSprite>();
  sprite.setSprite("zop/idle0");
  Watcher& w = e.add<Watcher>();
  frames(2);
  EXPECT_EQ(w.mainCameraFrames, 2);
  // Only the sprite goes. The Watcher stays on the entity, so a count still at 2 shows that
  // drawing, not the component, triggers the hook.
  e.remove(sprite);
  frames(2);
  EXPECT_EQ(w.mainCameraFrames, 2) << "nothing to draw once the sprite is gone";
}

TEST_F(VisibilityTest, EdgeOfTheViewCountsAndLeavingItCallsLeftViewOnce) {
  // The one-unit sprite's right edge, half a unit from its centre, pokes into the view at x = -13.33.
  Watcher& w = watched("edge", {-13.7f, 0});
  // The right edge is at -13.7 + 0.5 = -13.2, about 0.13 inside the view, although the centre is
  // outside.
  frames(1);
  EXPECT_EQ(w.mainCameraFrames, 1);
  w.transform().setPosition(Vec3(-30, 0, 0));
  // Three frames out of view must give one call, for the change, not one a frame.
  frames(3);
  EXPECT_EQ(w.left, 1);
  w.transform().setPosition(Vec3(0, 0, 0));
  frames(1);
  EXPECT_EQ(w.mainCameraFrames, 2);
  EXPECT_EQ(w.left, 1);
}

TEST_F(VisibilityTest, InactiveOrDisabledSpritesAndCulledLayersAreNotDrawn) {
  Watcher& hidden = watched("hidden", {0, 0});
  Watcher& disabled = watched("disabled", {1, 0});
  Watcher& culled = watched("culled", {2, 0});
  disabled.get<Sprite>()->enabled = false;
  culled.entity().setLayer(8);
  for (Entity* cam : {world().find("Main Camera"), world().find("Map Camera")})
    cam->get<Camera>()->cullingMask.bits &= ~(1u << 8);
  // All three are in the main view for this frame, so hidden is drawn once. Its count must stay at
  // 1 through the two inactive frames that follow.
  frames(1);
  hidden.entity().setActive(false);
  frames(2);
  EXPECT_EQ(hidden.mainCameraFrames, 1);
  EXPECT_TRUE(disabled.seenBy.empty());
  EXPECT_TRUE(culled.seenBy.empty());
}

TEST_F(VisibilityTest, AHookThatDestroysItsEntityIsTheLastCall) {
  int calls = 0;
  Watcher& w = watched("marker", {0, 0});
  w.removeWhenSeen = true;
  w.calls = &calls;
  // Taken before any frame runs: the first one destroys the entity, and w must not be used after
  // that. The ref can still be asked and then gives null.
  EntityRef ref = w.entity().ref();
  frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ref.get());
}

TEST_F(VisibilityTest, WithoutAMainCameraThereIsNone) {
  EXPECT_NE(host->renderer().mainCamera(), nullptr);
  // Map Camera is still active, so the null below shows that an untagged camera does not take the
  // main one's place.
  world().find("Main Camera")->setActive(false);
  EXPECT_EQ(host->renderer().mainCamera(), nullptr);
}

}  // namespace
}  // namespace zop::test
