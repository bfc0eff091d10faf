/*
 * Exercises sharing, clipboard, vibration, links and screenshots on a headless host, where each
 * request leaves an entry in Records that the tests read back. A screenshot has two stages:
 * captureScreen checks the name and returns a path at once, and the file is written at the end of
 * the frame. A listener can hear of failure at either stage.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Records.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {
namespace {

using DeviceTest = PresentationHost;

TEST_F(DeviceTest, HeadlessRecordsShareClipboardVibrationAndLinks) {
  Device& d = host->device();
  d.share({"ゾップの冒険をクリアしました!", "https://example.com/zop", ""});
  d.setClipboard("0123コース");
  d.vibrate();
  // The request for 99 seconds is recorded as 2, the longest vibration let through here.
  d.vibrate(99);
  EXPECT_TRUE(d.openUrl("https://example.com/ranking"));
  d.setHeadlessUrlResult(false);
  EXPECT_FALSE(d.openUrl("https://example.com/ranking"));
  EXPECT_FALSE(d.openUrl("file:///etc/passwd"));

  Records& r = host->records();
  ASSERT_EQ(r.of("share").size(), 1u);
  EXPECT_EQ(r.of("share")[0]["text"], "ゾップの冒険をクリアしました!");
  EXPECT_EQ(r.of("share")[0]["url"], "https://example.com/zop");
  EXPECT_EQ(r.of("share")[0]["image"], "");
  ASSERT_EQ(r.of("clipboard").size(), 1u);
  EXPECT_EQ(r.of("clipboard")[0]["text"], "0123コース");
  EXPECT_EQ(d.clipboard(), "0123コース");
  ASSERT_EQ(r.of("vibration").size(), 2u);
  EXPECT_FLOAT_EQ(r.of("vibration")[1]["seconds"].get<float>(), 2.0f);
  auto urls = r.of("url");
  // Attempts that failed are recorded too, in call order, with their outcome in "opened".
  ASSERT_EQ(urls.size(), 3u);
  EXPECT_EQ(urls[0]["opened"], true);
  EXPECT_EQ(urls[1]["opened"], false);
  EXPECT_EQ(urls[2]["opened"], false);
  // A headless share opens no panel.
  frames(1);
  EXPECT_EQ(world().find("SharePanel"), nullptr);
}

TEST_F(DeviceTest, ScreenshotIsSavedAsAPictureOfTheDisplayAtTheEndOfTheFrame) {
  ASSERT_TRUE(host->world().scenes().loadNow("PresentationDemo"));
  frames(2);
  const std::string name = "ScreenShot2026-12-23 23.59.58.png";
  std::string path = host->device().captureScreen(name);
  EXPECT_EQ(path, (temp.path() / name).string());
  ASSERT_EQ(host->records().of("screenshot").size(), 1u);
  EXPECT_EQ(host->records().of("screenshot")[0]["path"], path);
  // The path is handed out before the file exists; only the next frame writes it.
  EXPECT_FALSE(std::filesystem::exists(path));
  frames(1);
  ASSERT_TRUE(std::filesystem::exists(path));
  // Loading the file proves it is a readable picture, not merely present. The caller owns the
  // surface and frees it below.
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  SDL_FreeSurface(s);
}

TEST_F(DeviceTest, ScreenshotNamesThatLeaveTheDataFolderAreRefused) {
  // Only a plain file name is accepted: empty names, absolute paths, subfolders and parent steps
  // return an empty path and leave no record.
  for (const char* bad : {"", "../out.png", "/tmp/out.png", "shots/a.png", ".."}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(host->device().captureScreen(bad), "");
  }
  EXPECT_TRUE(host->records().of("screenshot").empty());
}

TEST_F(DeviceTest, AScreenshotThatCannotBeWrittenIsReportedNotSaved) {
  ASSERT_TRUE(host->world().scenes().loadNow("PresentationDemo"));
  frames(1);
  std::filesystem::create_directory(temp.path() / "shots");
  // 304 characters, more than the 255 that common file systems allow for one name.
  const std::string tooLong = std::string(300, 'a') + ".png";
  std::vector<bool> heard;
  auto listen = [&heard](bool ok) { heard.push_back(ok); };
  // Refused at once: nothing is asked of the renderer.
  EXPECT_EQ(host->device().captureScreen(tooLong, listen), "");
  // A folder already has this name, so no file could be written there; the folder itself must
  // survive the attempt.
  EXPECT_EQ(host->device().captureScreen("shots", listen), "");
  // No frame has run since the two calls, so the listener was called within captureScreen itself.
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  EXPECT_NE(host->device().screenshotProblem(tooLong), "");
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "shots"));
  // Accepted, then the write at the end of the frame fails: the data folder went meanwhile.
  const std::string path = host->device().captureScreen("late.png", listen);
  EXPECT_NE(path, "");
  std::filesystem::remove_all(temp.path());
  frames(1);
  EXPECT_EQ(heard, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(logged("screenshot " + path + " could not be saved"));
  EXPECT_FALSE(std::filesystem::exists(path));
  // Puts the folder back for whatever runs after the test body.
  std::filesystem::create_directories(temp.path());
}

}  // namespace
}  // namespace zop::test
