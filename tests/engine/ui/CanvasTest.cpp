/*
 * Checks how window pixels map to canvas units and where anchored rectangles land on the canvas.
 * The first test calls CanvasScaler directly with window sizes. The second builds a canvas with
 * two children in the headless game and reads their rectangles after each change of resolution.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {
namespace {

struct ScaleCase {
  Vec2 window;
  float scale;
  Vec2 canvas;
};

TEST(CanvasScalerTest, KeepsTheReferenceInViewAndGrowsAlongTheLongerSide) {
  // The smaller of width / 1920 and height / 1080 is the scale. For 800 x 600 that is 0.4167
  // rather than 0.5556, so the canvas keeps its width of 1920 and grows to 600 / 0.4167 = 1440
  // high.
  const ScaleCase cases[] = {
      {{1920, 1080}, 1, {1920, 1080}},
      {{1280, 720}, 2.0f / 3, {1920, 1080}},
      {{800, 600}, 800.0f / 1920, {1920, 1440}},
      {{2560, 1080}, 1, {2560, 1080}},
      {{0, 0}, 1, {1920, 1080}},  // a window with no size yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    EXPECT_NEAR(CanvasScaler::scale(c.window), c.scale, 1e-5);
    Vec2 s = CanvasScaler::size(c.window);
    EXPECT_NEAR(s.x, c.canvas.x, 1e-2);
    EXPECT_NEAR(s.y, c.canvas.y, 1e-2);
  }
  // Window pixels (y down) and canvas units (y up) meet at the corners.
  Vec2 c = CanvasScaler::windowToCanvas({0, 720}, {1280, 720});
  EXPECT_NEAR(c.x, 0, 1e-4);
  EXPECT_NEAR(c.y, 0, 1e-4);
  c = CanvasScaler::windowToCanvas({640, 0}, {1280, 720});
  EXPECT_NEAR(c.x, 960, 1e-3);
  EXPECT_NEAR(c.y, 1080, 1e-3);
  // (960, 720) is the middle of the 1920 x 1440 canvas, so it must land in the middle of the
  // window.
  Vec2 px = CanvasScaler::canvasToWindow({960, 720}, {800, 600});
  EXPECT_NEAR(px.x, 400, 1e-3);
  EXPECT_NEAR(px.y, 300, 1e-3);
}

using CanvasTest = PresentationHost;

TEST_F(CanvasTest, AnchorsFollowTheWindowsEdges) {
  Entity& root = world().create("UI");
  root.add<Canvas>();
  Entity& corner = world().create("Corner");
  corner.transform().setParent(&root.transform(), false);
  auto& r = corner.add<UiRect>();
  // With anchors and pivot at the top right, position is the offset between the two top-right
  // corners: x = 1920 - 20 - 500 = 1400 and y = 1080 - 20 - 50 = 1010. On a canvas 1440 high, y
  // becomes 1370.
  r.anchorMin = r.anchorMax = r.pivot = {1, 1};
  r.position = {-20, -20};
  r.size = {500, 50};
  Entity& bar = world().create("Bar");
  bar.transform().setParent(&root.transform(), false);
  auto& b = bar.add<UiRect>();
  b.anchorMin = {0, 0};
  b.anchorMax = {1, 0};
  b.pivot = {0.5f, 0};
  // The anchors span the full width, so size.x is added to that span: 1920 - 100 = 1820, with 50
  // left on each side by the centred pivot.
  b.size = {-100, 80};

  const struct {
    PixelSize window;
    CanvasRect corner, bar;
  } cases[] = {
      {{1280, 720}, {1400, 1010, 500, 50}, {50, 0, 1820, 80}},
      {{800, 600}, {1400, 1370, 500, 50}, {50, 0, 1820, 80}},
      {{2560, 1080}, {2040, 1010, 500, 50}, {50, 0, 2460, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    ASSERT_TRUE(host->display().setResolution(c.window.width, c.window.height, false));
    auto near = [](const CanvasRect& a, const CanvasRect& b) {
      return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.w - b.w) < 0.01f &&
             std::abs(a.h - b.h) < 0.01f;
    };
    // No frame runs after the resize, so rectOf must already answer for the new size.
    CanvasRect got = host->ui().rectOf(corner);
    EXPECT_TRUE(near(got, c.corner)) << got.x << "," << got.y << " " << got.w << "x" << got.h;
    got = host->ui().rectOf(bar);
    EXPECT_TRUE(near(got, c.bar)) << got.x << "," << got.y << " " << got.w << "x" << got.h;
  }
}

}  // namespace
}  // namespace zop::test
