#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {

// A mini-map: a frame, then a dot for every marked cell.
class DotMap : public Sketch {
 public:
  int setups = 0, draws = 0;
  std::vector<std::pair<int, int>> marked;
  void setup() override {
    ++setups;
    size(600, 80);
    axisMode(0);
  }
  void draw() override {
    ++draws;
    rect(0, 0, 100, 100);
    for (auto [x, y] : marked) {
      fill(0, 255);
      rect(static_cast<float>(x), static_cast<float>(y), 2, 2);
    }
  }
};

}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::DotMap, "test.DotMap")

namespace zop::test {
namespace {

using SketchTest = PresentationHost;

TEST_F(SketchTest, SetsUpOnceDrawsEveryFrameAndStartsWhite) {
  Entity& ui = world().create("UI");
  ui.add<Canvas>();
  Entity& e = world().create("Map");
  e.transform().setParent(&ui.transform(), false);
  e.add<UiRect>().size = {600, 80};
  auto& m = e.add<DotMap>();
  m.marked = {{3, 4}, {299, 39}};
  frames(1);
  ASSERT_EQ(m.shapes().size(), 3u);
  EXPECT_EQ(m.shapes()[0].fill, (Color{1, 1, 1, 1}));
  EXPECT_EQ(m.shapes()[1].fill, (Color{0, 0, 0, 1}));
  frames(2);
  EXPECT_EQ(m.setups, 1);
  EXPECT_EQ(m.draws, 3);
  EXPECT_EQ(m.width(), 600);
  EXPECT_FLOAT_EQ(m.shapes()[2].x, 299);
  // Each frame draws afresh: no shapes pile up.
  m.marked.clear();
  frames(1);
  EXPECT_EQ(m.shapes().size(), 1u);
  // The last fill of the previous frame is the first fill of the next, as in the sketching tools.
  EXPECT_EQ(m.shapes()[0].fill, (Color{0, 0, 0, 1}));
}

TEST_F(SketchTest, OddValuesAreKeptInRange) {
  Entity& e = world().create("Map");
  auto& m = e.add<DotMap>();
  m.size(-5, 100000);
  EXPECT_EQ(m.width(), 1);
  EXPECT_EQ(m.height(), 16384);
  m.fill(300, -4);
  m.rect(std::nanf(""), 0, 1, 1);
  m.rect(0, 0, 1, 1);
  ASSERT_EQ(m.shapes().size(), 1u);
  EXPECT_EQ(m.shapes()[0].fill, (Color{1, 1, 1, 0}));
}

}  // namespace
}  // namespace zop::test
