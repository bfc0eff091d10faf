// The title screen drawn by the real renderer in a real window: an X server of its own (Xvfb),
// the game's own assets, a screenshot, and a look at it with and without its words.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DesktopLoop.h"
#include "app/GameHost.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "game/frame/BuildSettings.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {


struct Look {
  int colours = 0;   // distinct colours in the whole picture
  int sky = 0;       // pixels of the title's sky
  int lettering = 0; // dark brown label pixels inside the story button
};

Look look(const std::string& png) {
  Look out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // The story button: 440 x 100 canvas units, 70 above the centre of a 1920 x 1080 canvas.
  const float k = std::min(s->w / 1920.0f, s->h / 1080.0f);
  const SDL_Rect story{static_cast<int>(s->w / 2 - 220 * k), static_cast<int>(s->h / 2 - 120 * k),
                       static_cast<int>(440 * k), static_cast<int>(100 * k)};
  std::vector<bool> seen(1 << 15, false);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = px + y * s->pitch + x * 4;
      const int r = p[0], g = p[1], b = p[2];
      int key = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
      if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++out.colours;
      if (std::abs(r - 107) < 12 && std::abs(g - 181) < 12 && std::abs(b - 250) < 12) ++out.sky;
      const bool inside = x >= story.x && x < story.x + story.w && y >= story.y && y < story.y + story.h;
      if (inside && r < 130 && g < 95 && b < 60 && r > b + 25) ++out.lettering;
    }
  SDL_FreeSurface(s);
  return out;
}

TEST(TitleSmokeTest, TheTitleScreenIsDrawnWithItsWordsInARealWindow) {
  OwnXServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb (package xvfb) must be installed to run the window test";
  x.useForSdl();

  TempFolder temp;
  BuildSettings::reset();
  GameOptions o;
  o.dataDir = temp.path();
  o.firstScene = "Title";
  o.seed = 3;
  {
    GameHost host(o);
    ASSERT_TRUE(host.start());
    DesktopSession session(host);
    ASSERT_TRUE(session.open());
    for (int i = 0; i < 10; ++i) session.frame(1.0 / 60);
    const std::string with = host.device().captureScreen("title.png");
    session.frame(1.0 / 60);
    host.world().forEach([](Entity& e) {
      if (auto* t = e.get<Text>()) t->text.clear();
    });
    session.frame(1.0 / 60);
    const std::string without = host.device().captureScreen("title-without-words.png");
    session.frame(1.0 / 60);
    session.close();

    Look a = look(with), b = look(without);
    EXPECT_GT(a.colours, 40) << "the picture is nearly blank";
    EXPECT_GT(a.sky, 100000) << "the title's sky is missing";
    EXPECT_GT(a.lettering, 300) << "the story button has no label";
    EXPECT_LT(b.lettering, a.lettering / 10) << "the dark pixels were not the label's";
    if (const char* keep = std::getenv("ZOP_KEEP_SCREENSHOTS")) {
      std::error_code ec;
      std::filesystem::copy_file(with, std::filesystem::path(keep) / "title-smoke.png",
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
  BuildSettings::reset();
  SDL_Quit();
}

}  // namespace
}  // namespace zop::test
