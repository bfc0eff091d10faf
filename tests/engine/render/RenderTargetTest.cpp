// A picture written to disk is reported saved only when all of it is there.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/render/RenderTarget.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

namespace fs = std::filesystem;

// Saves a small in-memory picture to a good path and reads it back, then tries paths that cannot
// take it. savePng must return false for each of those and leave nothing behind. The count at the
// end proves it: shot.png must be the only regular file in the folder.
TEST(RenderTargetTest, SavesAWholePictureOrReportsThatItCouldNot) {
  auto image = RenderTarget::inMemory({64, 36});
  ASSERT_NE(image, nullptr);
  SDL_SetRenderDrawColor(image->sdl(), 200, 40, 40, 255);
  SDL_RenderClear(image->sdl());
  TempFolder temp;

  const fs::path good = temp.path() / "shot.png";
  ASSERT_TRUE(image->savePng(good));
  SDL_Surface* s = IMG_Load(good.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 64);
  SDL_FreeSurface(s);

  const struct {
    const char* what;
    fs::path file;
  } cases[] = {
      {"a name too long for the folder", temp.path() / (std::string(300, 'a') + ".png")},
      {"a folder that does not exist", temp.path() / "gone" / "shot.png"},
      {"a folder of that name", temp.path()},
      {"a full disk", "/dev/full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Linux offers this device, where every write fails for lack of space; systems without it skip
    // the case.
    if (c.file == "/dev/full" && !fs::exists(c.file)) continue;
    EXPECT_FALSE(image->savePng(c.file));
  }
  EXPECT_TRUE(fs::is_directory(temp.path())) << "only a file of its own is removed";
  std::error_code ec;
  size_t files = 0;
  // With ec given, a folder that cannot be opened yields no entries instead of throwing, and the
  // count of 0 then fails the check.
  for (auto& e : fs::directory_iterator(temp.path(), ec)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u) << "a failed write left a file behind";
}

}  // namespace
}  // namespace zop::test
