// What ends up in the picture: sorting, tiles, flips, and sprites named in data.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TileLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {

// Carries its entity a fixed distance on every physics step, as a camera following the hero does.
class StepMover : public Component {
 public:
  float perStep = 0.2f;
  void physicsStep() override { transform().translate({perStep, 0, 0}); }
  static void reflect(Reflector<StepMover>&) {}
};

namespace {

// A camera 15 units tall over the origin, drawn into a 1280 x 720 image: 48 pixels a unit.
class DrawTest : public PresentationHost {
 protected:
  DrawTest() {
    Entity& cam = world().create("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>().background = {0, 0, 0, 1};
    image = RenderTarget::inMemory({1280, 720});
    host->renderer().setTarget(image.get());
  }
  ~DrawTest() override { host->renderer().setTarget(nullptr); }
  // The panel's middle is plain white, so its tint is the colour drawn.
  Sprite& square(const char* name, Vec2 at, Color tint) {
    Entity& e = world().create(name);
    e.transform().setPosition(Vec3(at, 0));
    auto& s = e.add<Sprite>();
    s.setSprite("ui/panel");
    s.color = tint;
    return s;
  }
  std::array<int, 3> pixelAt(Vec2 worldPoint) {
    frames(1);
    int x = static_cast<int>(640 + worldPoint.x * 48), y = static_cast<int>(360 - worldPoint.y * 48);
    Uint8 rgba[4] = {};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(image->sdl(), &r, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    return {rgba[0], rgba[1], rgba[2]};
  }
  std::unique_ptr<RenderTarget> image;
};

constexpr std::array<int, 3> kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

TEST_F(DrawTest, SortingLayerComesBeforeOrderAndOrderBeforeCreation) {
  Sprite& red = square("red", {0, 0}, {1, 0, 0, 1});
  Sprite& blue = square("blue", {0, 0}, {0, 0, 1, 1});
  EXPECT_EQ(pixelAt({0, 0}), kBlue);  // made later, drawn later
  red.order = 1;
  EXPECT_EQ(pixelAt({0, 0}), kRed);
  blue.sortingLayer = "NEWUI";
  EXPECT_EQ(pixelAt({0, 0}), kBlue);
  red.SetSortingLayer("Foreground");
  blue.order = -50;
  EXPECT_EQ(pixelAt({0, 0}), kBlue);  // NEWUI is the front layer, whatever the order
  blue.sortingLayer = "Background";
  EXPECT_EQ(pixelAt({0, 0}), kRed);
}

TEST_F(DrawTest, MaterialAlphaZeroHidesAndTintBlends) {
  Sprite& back = square("back", {0, 0}, {0, 1, 0, 1});
  Sprite& front = square("front", {0, 0}, {1, 0, 0, 0});
  EXPECT_EQ(pixelAt({0, 0}), kGreen);
  front.color.a = 0.5f;
  auto mixed = pixelAt({0, 0});
  EXPECT_NEAR(mixed[0], 128, 2);
  EXPECT_NEAR(mixed[1], 127, 2);
  (void)back;
}

TEST_F(DrawTest, TileRowZeroIsTheTopAndTheEntitySitsAtTheBottomLeft) {
  Entity& e = world().create("Tiles");
  e.transform().setPosition(Vec3(-2, -1, 0));
  auto& t = e.add<TileLayer>();
  t.width = 2;
  t.height = 2;
  t.tiles = {3, 0,   // top row: a brick at the left
             0, 4};  // bottom row: stone at the right
  t.tileset = "tiles";
  auto brick = pixelAt({-1.5f, 0.5f});
  EXPECT_GT(brick[0], 150);  // red
  EXPECT_LT(brick[2], 100);
  auto stone = pixelAt({-0.5f, -0.5f});
  EXPECT_GT(stone[2], 150);  // grey-blue
  EXPECT_EQ(pixelAt({-1.5f, -0.5f}), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(pixelAt({-0.5f, 0.5f}), (std::array<int, 3>{0, 0, 0}));

  t.color = {0, 1, 1, 1};  // a tint takes the red out of the brick
  auto tinted = pixelAt({-1.5f, 0.5f});
  EXPECT_EQ(tinted[0], 0);
  EXPECT_EQ(tinted[1], brick[1]);

  // Far out of any view, even past what an int counts in cells, it draws nothing.
  for (float far : {1e20f, -1e20f, 3.4e38f}) {
    e.transform().setPosition(Vec3(far, far, 0));
    EXPECT_EQ(pixelAt({-1.5f, 0.5f}), (std::array<int, 3>{0, 0, 0})) << far;
  }
}

TEST_F(DrawTest, ANegativeScaleMirrorsTheSprite) {
  // The hero's art faces left: its eye is left of its middle.
  Entity& e = world().create("Zop");
  e.transform().setLocalScale({4, 4});
  e.add<Sprite>().setSprite("zop/idle0");
  // At scale 4 an art pixel is a quarter unit; the eye's white is 1.5 pixels left of the middle.
  auto eyeSide = [&](float x) {
    auto p = pixelAt({x, 0.375f});
    return p[0] > 200 && p[1] > 200 && p[2] > 200;  // the white of the eye
  };
  EXPECT_TRUE(eyeSide(-0.375f));
  EXPECT_FALSE(eyeSide(0.375f));
  e.transform().setLocalScale({-4, 4});
  EXPECT_TRUE(eyeSide(0.375f));
  EXPECT_FALSE(eyeSide(-0.375f));
}

TEST_F(DrawTest, ASpriteTheAtlasLacksFailsTheSceneWithTheReason) {
  EXPECT_FALSE(world().scenes().loadNow("BadSprite"));
  EXPECT_TRUE(logged("atlas 'zop' has no frame 'moonwalk'"));
  EXPECT_TRUE(logged("Ghost"));
  Entity& e = world().create("Later");
  EXPECT_FALSE(e.add<Sprite>().setSprite("nope/idle"));
  EXPECT_FALSE(e.get<Sprite>()->setSprite("no-slash"));
  EXPECT_TRUE(logged("no atlas 'nope'"));
  EXPECT_TRUE(logged("\"atlas/frame\""));
}

TEST_F(DrawTest, ATiledSpriteRepeatsItsFrameWhereAStretchedOneDoesNot) {
  // Three panels side by side: just left of the first seam is a panel's dark outline.
  Sprite& wide = square("wide", {0, 0}, {1, 1, 1, 1});
  wide.transform().setLocalScale({3, 1});
  auto stretched = pixelAt({-0.52f, 0});
  EXPECT_GT(stretched[0] + stretched[1] + stretched[2], 600) << "stretched: the middle of one panel";
  wide.tiled = true;
  auto seam = pixelAt({-0.52f, 0});
  EXPECT_LT(seam[0] + seam[1] + seam[2], 200) << "tiled: the outline of the first of three";
  auto middle = pixelAt({0, 0});
  EXPECT_GT(middle[0] + middle[1] + middle[2], 600);
  wide.transform().setLocalScale({2.5f, 1});
  EXPECT_EQ(pixelAt({1.3f, 0}), (std::array<int, 3>{0, 0, 0})) << "nothing past the area's edge";
}

TEST_F(DrawTest, ACameraMovedByPhysicsStepsGlidesAt60FramesASecond) {
  square("red", {0, 0}, {1, 0, 0, 1});
  Entity& cam = *world().find("Main Camera");
  cam.add<StepMover>();  // 0.2 units a step: 10 units a second, 8 pixels a frame
  auto leftEdge = [&] {
    std::vector<Uint8> row(1280 * 4);
    SDL_Rect r{0, 360, 1280, 1};
    SDL_RenderReadPixels(image->sdl(), &r, SDL_PIXELFORMAT_RGBA32, row.data(), 1280 * 4);
    for (int x = 0; x < 1280; ++x)
      if (row[x * 4] > 200 && row[x * 4 + 1] < 50) return x;
    return -1;
  };
  frames(3);
  int last = leftEdge();
  for (int i = 0; i < 12; ++i) {
    frames(1);
    int now = leftEdge();
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_NEAR(last - now, 8, 2) << "every frame moves the view, including those with no physics step";
    last = now;
  }
  // Moved outside the steps (a cut to somewhere else): drawn where it is, not blended.
  cam.remove(*cam.get<StepMover>());
  frames(1);
  cam.transform().setPosition(Vec3(0, 0, cam.transform().position().z));
  frames(1);
  EXPECT_EQ(leftEdge(), 640 - 24 + 3) << "the panel's outline is one art pixel, 3 screen pixels";
}

}  // namespace

}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::StepMover, "StepMover")
