// Texts of any length reach the font library only as far as they can be seen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {
namespace {

std::string times(std::string_view piece, size_t n) {
  std::string s;
  s.reserve(piece.size() * n);
  for (size_t i = 0; i < n; ++i) s.append(piece);
  return s;
}

// At 8 px no glyph is narrower than 1 px and lines are at least 8 px apart, so a room of
// 10 x 16 px shows 12 characters a line (10, and one cut at each edge) and 4 lines.
constexpr PixelSize kRoom{10, 16};

TEST(TextPainterTest, KeepsWhatTheRoomCanShowAndSplitsNoCharacter) {
  const struct {
    const char* what;
    std::string text;
    int wrapPx;
    std::string shown;
  } cases[] = {
      {"a text that fits stays whole", "ゾップの冒険\nver", 0, "ゾップの冒険\nver"},
      {"a long line ends at the right edge", times("ab", 20), 0, times("ab", 6)},
      {"three-byte characters are kept whole", times("ゾ", 50), 0, times("ゾ", 12)},
      {"four-byte characters are kept whole", times("😀", 50), 0, times("😀", 12)},
      {"a line cut short keeps the lines after it", times("x", 30) + "\nyz", 0, times("x", 12) + "\nyz"},
      {"lines past the bottom go", times("ab\n", 10), 0, "ab\nab\nab\nab"},
      {"a CR LF pair is one break", times("ab\r\n", 10), 0, "ab\r\nab\r\nab\r\nab"},
      {"a wrapped line may fill every row", times("ゾ", 100), 10, times("ゾ", 48)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextPainter::visiblePart(c.text, 8, c.wrapPx, kRoom), c.shown);
  }
}

TEST(TextPainterTest, AHugeTextIsBoundedWhateverTheRoom) {
  // Twelve megabytes of one name, as a damaged or hostile save could hold.
  const std::string name = times("ゾ", 4'000'000);
  for (PixelSize room : {PixelSize{1280, 720}, PixelSize{16384, 16384}}) {
    for (int wrap : {0, 1400, 1 << 30}) {
      SCOPED_TRACE(testing::Message() << room.width << "x" << room.height << " wrap " << wrap);
      const std::string shown = TextPainter::visiblePart(name, 4, wrap, room);
      EXPECT_GT(shown.size(), 0u);
      EXPECT_LE(shown.size(), 64u * 1024);
      EXPECT_EQ(shown.size() % 3, 0u) << "a character was split";
    }
  }
}

// The interface and the world drawn into a 1280 x 720 image, as a window shows them.
class HugeTextTest : public PresentationHost {
 protected:
  HugeTextTest() {
    Entity& cam = world().create("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>().background = {0, 0, 0, 1};
    image = RenderTarget::inMemory({1280, 720});
    host->renderer().setTarget(image.get());
    canvas = &world().create("UI");
    canvas->add<Canvas>();
  }
  ~HugeTextTest() override { host->renderer().setTarget(nullptr); }
  Entity& element(const char* name, Vec2 at, Vec2 size) {
    Entity& e = world().create(name);
    e.transform().setParent(&canvas->transform(), false);
    auto& r = e.add<UiRect>();
    r.position = at;
    r.size = size;
    return e;
  }
  // Pixels brighter than the black background.
  int ink() {
    int n = 0;
    std::vector<Uint8> px(1280 * 720 * 4);
    SDL_RenderReadPixels(image->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 1280 * 4);
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 128 && px[i + 1] > 128 && px[i + 2] > 128;
    return n;
  }
  std::unique_ptr<RenderTarget> image;
  Entity* canvas = nullptr;
};

TEST_F(HugeTextTest, EveryWayATextIsDrawnTakesAHugeOneAndStillShowsItsStart) {
  ASSERT_FALSE(TextPainter::fontDescription().empty()) << "a Japanese font (fonts-noto-cjk) must be installed";
  const std::string huge = times("ゾ", 4'000'000);
  element("Wrapped", {0, 300}, {1400, 170}).add<Text>().text = huge;
  Text& line = element("Line", {0, 100}, {1400, 100}).add<Text>();
  line.text = huge;
  line.wrap = false;
  Text& lines = element("Lines", {0, -100}, {1400, 100}).add<Text>();
  lines.text = times("ゾ\n", 3'000'000);
  element("Field", {0, -300}, {800, 100}).add<InputField>().placeholder = huge;
  Entity& sign = world().create("Sign");
  sign.transform().setPosition({0, -3, 0});
  sign.add<Text>().text = huge;

  frames(2);
  EXPECT_GT(ink(), 5000) << "the texts were not drawn";
}

}  // namespace
}  // namespace zop::test
