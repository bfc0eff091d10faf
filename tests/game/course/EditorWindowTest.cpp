// The course editor in a real window, driven as a player drives it: xdotool moves and clicks
// the mouse and presses keys on an X server of the test's own. A course painted so is saved,
// copied, spoilt, pasted back from the clipboard and played to its goal, and every stored
// string matches what was painted.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DesktopLoop.h"
#include "app/GameHost.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Interface.h"
#include "game/course/CourseMakeManager.h"
#include "game/frame/BuildSettings.h"
#include "game/stage/OrbScript.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/TempFolder.h"
// Last: it brings Xlib's macros (None, Bool), which would spoil the headers above.
#include <SDL2/SDL_syswm.h>

namespace zop::test {
namespace {

constexpr int kGround = 1, kBreak = 2, kGoal = 15;

/// Runs xdotool with the arguments and waits for it; false when it failed.
bool xdotool(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>("xdotool")};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x.display().empty()) << "Xvfb (package xvfb) must be installed to run the window test";
    x.useForSdl();
    BuildSettings::reset();
    GameOptions o;
    o.dataDir = temp.path();
    o.firstScene = "TitleEditDataSelect";
    o.seed = 3;
    host = std::make_unique<GameHost>(o);
    ASSERT_TRUE(host->start());
    session = std::make_unique<DesktopSession>(*host);
    ASSERT_TRUE(session->open());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(session->window(), &info));
    window = std::to_string(info.info.x11.window);
    frames(5);
  }
  void TearDown() override {
    if (session) session->close();
    session.reset();
    host.reset();
    BuildSettings::reset();
    SDL_Quit();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) session->frame(1.0 / 60);
  }
  void run(const std::vector<std::string>& args, int settle = 3) {
    ASSERT_TRUE(xdotool(args));
    frames(settle);
  }
  /// Window pixels of a canvas point.
  std::pair<int, int> pixels(Vec2 canvas) {
    int w = 0, h = 0;
    SDL_GetWindowSize(session->window(), &w, &h);
    const Vec2 p = CanvasScaler::canvasToWindow(canvas, {static_cast<float>(w), static_cast<float>(h)});
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  }
  void moveTo(Vec2 canvas) {
    auto [px, py] = pixels(canvas);
    run({"mousemove", "--window", window, std::to_string(px), std::to_string(py)}, 2);
  }
  void clickAt(Vec2 canvas) {
    moveTo(canvas);
    run({"click", "1"});
  }
  void clickOn(const std::string& entity) {
    Entity* e = host->world().find(entity);
    ASSERT_NE(e, nullptr) << entity;
    clickAt(host->ui().rectOf(*e).centre());
  }
  /// A tap as a player's finger makes it: down for a few frames, then up.
  void key(const std::string& k) {
    run({"keydown", k});
    run({"keyup", k});
  }
  CourseMakeManager& editor() { return *host->world().findComponent<CourseMakeManager>(); }
  Vec2 cell(int cx, int cy) {
    const Camera& cam = *editor().mainCamera.get()->get<Camera>();
    return cam.worldToScreen({static_cast<float>(cx), static_cast<float>(cy)}) / CanvasScaler::scale(cam.screenSize());
  }
  /// The cells where the editor's course differs from `want`, for the failure message.
  std::string differences(const course::Grid& want) {
    std::string out;
    for (int cy = 0; cy < course::kRows; ++cy)
      for (int cx = 0; cx < course::kWidth; ++cx)
        if (editor().blockXY種類->at(cx, cy) != want.at(cx, cy))
          out += course::cellName(cx, cy) + "=" + std::to_string(editor().blockXY種類->at(cx, cy)) + " ";
    return out;
  }
  std::string stored(int slot) { return host->prefs().getString(course::slotKey("Make", slot), "<absent>"); }
  void shot(const std::string& name) {
    const char* keep = std::getenv("ZOP_KEEP_SCREENSHOTS");
    if (!keep) return;
    const std::string file = host->device().captureScreen(name + ".png");
    frames(1);
    std::error_code ec;
    std::filesystem::copy_file(file, std::filesystem::path(keep) / ("editor-" + name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }

  OwnXServer x;
  TempFolder temp;
  std::unique_ptr<GameHost> host;
  std::unique_ptr<DesktopSession> session;
  std::string window;
};

TEST_F(EditorWindowTest, APaintedCourseSavesCopiesPastesBackAndPlays) {
  // The slot screen: slot 1, then "つくる".
  clickOn("Slot1");
  clickOn("Edit");
  frames(3);
  ASSERT_EQ(host->world().scenes().activeScene(), "CourseMakeSet");
  ASSERT_EQ(editor().DataNumber, 1);

  // Ground dragged along row 0, a goal clicked at (8, 1).
  clickOn("Block1");
  moveTo(cell(0, 0));
  run({"mousedown", "1"});
  for (int cx = 2; cx <= 12; cx += 2) moveTo(cell(cx, 0));
  run({"mouseup", "1"});
  clickOn("Block15");
  clickAt(cell(8, 1));
  // Keys: three steps right, "2" for breakable blocks, Enter held over two steps up.
  key("Right");
  key("Right");
  key("Right");
  key("2");
  run({"keydown", "Return"});
  key("Up");
  key("Up");
  run({"keyup", "Return"});
  shot("painted");

  course::Grid expected;
  for (int cx = 0; cx <= 12; ++cx) expected.set(cx, 0, kGround);
  expected.set(8, 1, kGoal);
  for (int cy = 1; cy <= 3; ++cy) expected.set(11, cy, kBreak);
  ASSERT_EQ(differences(expected), "");

  key("ctrl+s");
  const std::string saved = course::write(expected);
  EXPECT_EQ(stored(1), saved);
  clickOn("Copy");
  EXPECT_EQ(host->device().clipboard(), saved);

  // Spoil the course (the view back down first: row 0 went under the palette), then paste the
  // copy back into this slot.
  key("Down");
  key("Down");
  clickOn("Block0");
  clickAt(cell(3, 0));
  ASSERT_EQ(editor().blockXY種類->at(3, 0), 0);
  clickOn("Paste");
  clickOn("PasteField");
  key("ctrl+v");
  shot("paste");
  clickOn("ToPasteSlot");
  EXPECT_EQ(stored(10000), saved);
  clickOn("ToThisSlot");
  frames(3);
  ASSERT_EQ(host->world().scenes().activeScene(), "CourseMakeSet");
  EXPECT_EQ(stored(1), saved);
  EXPECT_EQ(differences(expected), "") << "the editor shows the pasted course";

  // Played from the editor to its goal, and back.
  clickOn("Play");
  frames(3);
  ASSERT_EQ(host->world().scenes().activeScene(), "CourseMakePlay");
  run({"keydown", "Right"}, 0);
  for (int i = 0; i < 240 && !OrbScript::touched; ++i) frames(1);
  run({"keyup", "Right"}, 0);
  shot("goal");
  EXPECT_TRUE(OrbScript::touched) << "the hero reached the goal";
  for (int i = 0; i < 900 && host->world().scenes().activeScene() != "CourseMakeSet"; ++i) frames(1);
  frames(2);  // the screen starts in the frame after it arrives
  shot("back");
  EXPECT_EQ(host->world().scenes().activeScene(), "CourseMakeSet");
  EXPECT_EQ(differences(expected), "");
  EXPECT_EQ(stored(1), saved);
}

}  // namespace
}  // namespace zop::test
