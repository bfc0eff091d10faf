/*
 * Checks a camera's conversions between screen pixels and world units against points worked out by
 * hand, for several window shapes and for a viewport covering part of the window. The window size
 * is set on the display, not on the camera, so each conversion depends on both. The last test uses
 * degenerate sizes and expects finite numbers and an unchanged resolution.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {
namespace {

using CameraTest = PresentationHost;

struct Case {
  PixelSize window;
  Vec2 screen;  // pixels from the bottom-left
  Vec2 world;
};

// A camera at (10, 5) showing 15 units tall: the width follows the window's shape.
TEST_F(CameraTest, ConvertsScreenAndWorldAtTwoWindowSizes) {
  Entity& e = world().create("Main Camera");
  e.transform().setPosition(Vec3(10, 5, -10));
  Camera& cam = e.add<Camera>();
  // Corners lie half a view from (10, 5): 7.5 units down gives -2.5, and half of 80/3 sideways
  // gives 40/3. The point (688, 408) is 48 pixels past the middle on both axes, one unit, hence
  // (11, 6).
  const Case cases[] = {
      // 16:9: 26.67 x 15 units, 48 px a unit.
      {{1280, 720}, {640, 360}, {10, 5}},
      {{1280, 720}, {0, 0}, {10 - 40.0f / 3, -2.5f}},
      {{1280, 720}, {1280, 720}, {10 + 40.0f / 3, 12.5f}},
      {{1280, 720}, {688, 408}, {11, 6}},
      // 4:3: 20 x 15 units, 40 px a unit.
      {{800, 600}, {400, 300}, {10, 5}},
      {{800, 600}, {0, 0}, {0, -2.5f}},
      {{800, 600}, {440, 340}, {11, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    ASSERT_TRUE(host->display().setResolution(c.window.width, c.window.height, false));
    Vec2 w = cam.screenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    Vec2 back = cam.worldToScreen(c.world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
  }
}

TEST_F(CameraTest, ViewportShrinksTheViewToItsPartOfTheScreen) {
  ASSERT_TRUE(host->display().setResolution(1280, 720, false));
  Entity& e = world().create("Mini");
  Camera& cam = e.add<Camera>();
  cam.viewportPosition = {0.5f, 0.5f};
  cam.viewportSize = {0.5f, 0.5f};
  // Its quarter of the screen is still 16:9, so it shows the same 26.67 x 15.
  EXPECT_NEAR(cam.viewSize().x, 80.0f / 3, 1e-4);
  // The viewport covers x 640 to 1280 and y 360 to 720, so its middle pixel is (960, 540), where
  // the camera's own position must appear.
  Vec2 centre = cam.screenToWorld({960, 540});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
  // Viewport coordinates start at the camera's own part of the window: its bottom-left pixel gives
  // (0, 0), not (0.5, 0.5).
  Vec2 corner = cam.worldToViewport(cam.screenToWorld({640, 360}));
  EXPECT_NEAR(corner.x, 0, 1e-5);
  EXPECT_NEAR(corner.y, 0, 1e-5);
}

TEST_F(CameraTest, OddSettingsStayFinite) {
  Entity& e = world().create("Odd");
  Camera& cam = e.add<Camera>();
  cam.viewHeight = 0;
  cam.viewportSize = {0, -1};
  Vec2 p = cam.screenToWorld({100, 100});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // Both sizes are refused, and a refused call must leave the resolution as it was.
  EXPECT_FALSE(host->display().setResolution(0, 100, false));
  EXPECT_FALSE(host->display().setResolution(100000, 720, false));
  EXPECT_EQ(host->display().resolution(), Display::kDefaultWindow);
}

}  // namespace
}  // namespace zop::test
