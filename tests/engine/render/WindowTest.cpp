// The real renderer in a real window: an X server of its own (Xvfb), the fixture scene with a
// sprite and the title "ゾップの冒険", a screenshot, and a look at it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/DesktopLoop.h"
#include "app/GameHost.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {


struct Ink {
  int yellow = 0, colours = 0;
};

// Title-coloured pixels inside a window rectangle, and how many colours the whole picture has.
Ink look(const std::string& png, SDL_Rect box) {
  Ink ink;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return ink;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  std::vector<bool> seen(1 << 15, false);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint8* p = px + y * s->pitch + x * 4;
      int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
      if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++ink.colours;
      bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
      if (inside && p[0] > 200 && p[1] > 170 && p[2] < 150) ++ink.yellow;
    }
  SDL_FreeSurface(s);
  return ink;
}

// The fixture scene with the title, over the fixtures, saving into `data`.
GameOptions demoOptions(const TempFolder& data) {
  GameOptions o;
  o.dataDir = data.path();
  o.assetRoots = {ZOP_FIXTURES};
  o.firstScene = "PresentationDemo";
  o.seed = 3;
  return o;
}

// The title's box, from canvas units (1400 x 170 at 230 above the centre) to 1280 x 720.
constexpr SDL_Rect kTitle{173, 150, 934, 114};

// Each test gets an X server of its own, handed to SDL, and a fresh data folder.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x.display().empty()) << "Xvfb (package xvfb) must be installed to run the window test";
    x.useForSdl();
  }
  void TearDown() override { SDL_Quit(); }
  OwnXServer x;
  TempFolder temp;
};

TEST_F(WindowTest, DrawsTheFixtureSceneInARealWindowAndTheTitleHasInk) {
  {
    GameHost host(demoOptions(temp));
    ASSERT_TRUE(host.start());
    EXPECT_TRUE(host.audio().hasDevice());
    DesktopSession session(host);
    ASSERT_TRUE(session.open());
    for (int i = 0; i < 10; ++i) session.frame(1.0 / 60);
    const std::string with = host.device().captureScreen("with-title.png");
    session.frame(1.0 / 60);
    host.world().find("Title")->get<Text>()->text.clear();
    session.frame(1.0 / 60);
    const std::string without = host.device().captureScreen("without-title.png");
    session.frame(1.0 / 60);
    session.close();

    Ink a = look(with, kTitle), b = look(without, kTitle);
    EXPECT_GT(a.colours, 12) << "the picture is nearly blank";
    EXPECT_GT(a.yellow, 3000) << "the title region has no ink";
    EXPECT_LT(b.yellow, a.yellow / 5) << "the ink was not the title's";
    if (const char* keep = std::getenv("ZOP_KEEP_SCREENSHOTS")) {
      std::error_code ec;
      std::filesystem::copy_file(with, std::filesystem::path(keep) / "window.png",
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
}

TEST_F(WindowTest, AScriptPlaysInTheWindowAndItsScreenshotsComeFromThere) {
  {
    GameHost host(demoOptions(temp));
    ASSERT_TRUE(host.start());
    std::istringstream script(R"({"do":"step","frames":6}
{"do":"screenshot","file":"played.png"}
{"do":"step","frames":2}
{"do":"quit"}
)");
    EXPECT_EQ(runDesktop(host, &script), 0);
    EXPECT_EQ(host.world().time().frameCount(), 8u) << "each step one paced frame; quit ends the session";
    Ink ink = look((temp.path() / "played.png").string(), kTitle);
    EXPECT_GT(ink.colours, 12) << "the window's own picture was saved";
  }
}

// Throws from its update, as a component with a fault would.
class WindowFault : public Component {
 public:
  void update() override { throw std::runtime_error("window boom"); }
};

// Dark band pixels and white text pixels inside a window rectangle.
std::pair<int, int> bandInk(const std::string& png, SDL_Rect box) {
  int dark = 0, white = 0;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return {0, 0};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = box.y; y < box.y + box.h && y < s->h; ++y)
    for (int x = box.x; x < box.x + box.w && x < s->w; ++x) {
      Uint8* p = px + y * s->pitch + x * 4;
      if (p[0] < 50 && p[1] < 50 && p[2] < 60) ++dark;
      if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
    }
  SDL_FreeSurface(s);
  return {dark, white};
}

TEST_F(WindowTest, AFaultInAWindowFrameLeavesForTheFallbackAndTheNoticeIsDrawn) {
  {
    GameOptions o = demoOptions(temp);
    o.fallbackScene = "Empty";
    GameHost host(o);
    ASSERT_TRUE(host.start());
    DesktopSession session(host);
    ASSERT_TRUE(session.open());
    session.frame(1.0 / 60);
    host.world().create("faulty").add<WindowFault>();
    EXPECT_TRUE(session.frame(1.0 / 60)) << "the window goes on";
    EXPECT_EQ(host.world().scenes().activeScene(), "Empty");
    for (int i = 0; i < 5; ++i) session.frame(1.0 / 60);
    const std::string shown = host.device().captureScreen("notice.png");
    for (int i = 0; i < 6 * 60; ++i) session.frame(1.0 / 60);
    const std::string gone = host.device().captureScreen("after.png");
    session.close();
    // The band sits along the bottom of a 1280 x 720 window.
    const SDL_Rect band{0, 645, 1280, 55};
    auto [dark, white] = bandInk(shown, band);
    EXPECT_GT(dark, 20000) << "no band";
    EXPECT_GT(white, 300) << "no words on the band";
    EXPECT_LT(bandInk(gone, band).second, 50) << "the notice stays for a few seconds only";
    if (const char* keep = std::getenv("ZOP_KEEP_SCREENSHOTS")) {
      std::error_code ec;
      std::filesystem::copy_file(shown, std::filesystem::path(keep) / "notice.png",
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
}

}  // namespace
}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::WindowFault, "WindowFault")
