/*
 * Sends JSON command lines to the headless driver over a presentation host and checks the answers,
 * the reasons thrown for wrong lines and the focus that UI keys move. run() parses a line and
 * hands it to the driver, which keeps its state from one command to the next within a test. The
 * screenshot and the key press are followed by a step of one frame before their effect is checked.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessDriver.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {
namespace {

// The headless runner's presentation commands, as a script uses them.
class PresentationCommandsTest : public PresentationHost {
 protected:
  PresentationCommandsTest() : PresentationHost("PresentationDemo"), driver(*host, out) {}
  // Malformed JSON throws in parse, before the driver runs, and that exception is no
  // std::runtime_error, so the catch below would not take it.
  nlohmann::json run(const std::string& line) { return driver.execute(nlohmann::json::parse(line)); }
  // Declared before driver, which is constructed with it.
  std::ostringstream out;
  HeadlessDriver driver;
};

TEST_F(PresentationCommandsTest, ScreenshotCameraDisplayAndAudio) {
  auto shot = run(R"({"do":"screenshot","file":"demo.png"})");
  run(R"({"do":"step","frames":1})");
  EXPECT_TRUE(std::filesystem::exists(shot["path"].get<std::string>()));
  auto cam = run(R"({"do":"camera"})");
  EXPECT_EQ(cam["entity"], "Main Camera");
  EXPECT_NEAR(cam["top"].get<float>() - cam["bottom"].get<float>(), 15, 1e-4);
  auto d = run(R"({"do":"display","width":800,"height":600,"desktopWidth":2560,"desktopHeight":1440})");
  EXPECT_EQ(d["width"], 800);
  EXPECT_EQ(d["desktopWidth"], 2560);
  cam = run(R"({"do":"camera"})");
  // The view stays 15 units high, so at 800 by 600 its width is 15 * 800 / 600 = 20.
  EXPECT_NEAR(cam["right"].get<float>() - cam["left"].get<float>(), 20, 1e-3);
  EXPECT_TRUE(run(R"({"do":"audio"})")["playing"].empty());
}

TEST_F(PresentationCommandsTest, WrongLinesAreErrorsWithTheReason) {
  // 304 characters with the extension, more than the 255 bytes common file systems allow for a
  // name.
  const std::string tooLong = R"({"do":"screenshot","file":")" + std::string(300, 'a') + R"(.png"})";
  const struct {
    std::string line;
    const char* error;
  } cases[] = {
      {R"({"do":"screenshot","file":"../x.png"})", "plain file name"},
      {tooLong, "cannot be saved"},
      {R"({"do":"screenshot"})", "\"file\" must be a string"},
      {R"({"do":"display","width":10,"height":10})", "resolution refused"},
      {R"({"do":"display","width":"wide","height":10})", "\"width\" must be a whole number"},
      {R"({"do":"ui_key","key":"jump"})", "\"key\" must be up"},
      {R"({"do":"url_result"})", "\"opens\" must be true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      run(c.line);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST_F(PresentationCommandsTest, KeysMoveTheFocus) {
  EXPECT_TRUE(run(R"({"do":"ui_focus"})")["entity"].is_null());
  run(R"({"do":"ui_key","key":"down"})");
  run(R"({"do":"step","frames":1})");
  EXPECT_EQ(run(R"({"do":"ui_focus"})")["entity"], "Start");
}

}  // namespace
}  // namespace zop::test
