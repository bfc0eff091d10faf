// Two copies of the game on one data folder, as real processes: the first holds the folder for
// its whole run; the second says so on the title, reads the saves and writes nothing; a copy
// that was killed leaves nothing that blocks the next.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "game/frame/SavingOffNotice.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string gameArgs(const fs::path& script, const fs::path& data) {
  return " --headless --script " + script.string() + " --data-dir " + data.string() + " 2>/dev/null";
}

// A copy that keeps running while the test feeds its script through a pipe, line by line.
class RunningCopy {
 public:
  RunningCopy(const fs::path& folder, const fs::path& data) : script_(folder / "live.jsonl") {
    ::mkfifo(script_.c_str(), 0600);
    // The shell prints its process id, then becomes the game under that id.
    out_ = ::popen(("echo $$; exec " + std::string(ZOP_BINARY) + gameArgs(script_, data)).c_str(), "r");
    pid_ = std::stoi(line());
    in_.open(script_);
  }
  ~RunningCopy() {
    if (out_) finish();
  }
  /// Sends one script line and waits for the line it prints.
  json ask(const std::string& command) {
    in_ << command << '\n' << std::flush;
    return json::parse(line());
  }
  void send(const std::string& command) { in_ << command << '\n' << std::flush; }
  /// Ends the script (the game saves as on exit); the exit status.
  int finish() {
    in_.close();
    const int rc = ::pclose(out_);
    out_ = nullptr;
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  /// Ends the game as a crash would: nothing of its own runs.
  void kill() {
    ::kill(pid_, SIGKILL);
    in_.close();
    ::pclose(out_);
    out_ = nullptr;
  }

 private:
  std::string line() {
    char buf[4096];
    return std::fgets(buf, sizeof buf, out_) ? std::string(buf) : std::string();
  }
  fs::path script_;
  FILE* out_ = nullptr;
  std::ofstream in_;
  int pid_ = 0;
};

// Runs a whole script to its end; what it printed, one JSON value a line.
std::vector<json> runCopy(const fs::path& folder, const fs::path& data, const std::string& script, int& status) {
  const fs::path file = folder / "once.jsonl";
  std::ofstream(file) << script;
  FILE* p = ::popen((std::string(ZOP_BINARY) + gameArgs(file, data)).c_str(), "r");
  std::vector<json> lines;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) lines.push_back(json::parse(buf));
  const int rc = ::pclose(p);
  status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return lines;
}

const std::string kSecondCopy = R"({"do":"load","scene":"Title"}
{"do":"step","frames":1}
{"do":"text_of","entity":"SavingOff"}
{"do":"get","key":"NAME","type":"string"}
{"do":"set","key":"NAME","string":"Second"}
{"do":"set","key":"Gyro","float":0.2}
{"do":"load","scene":"Settings"}
{"do":"quit"}
)";

TEST(SaveLockTest, ASecondCopyReadsTheSavesWritesNothingAndSaysSo) {
  TempFolder temp;
  const fs::path data = temp.path() / "data";
  RunningCopy first(temp.path(), data);
  first.send(R"({"do":"set","key":"NAME","string":"First"})");
  first.send(R"({"do":"load","scene":"Title"})");  // a change of scene writes the store
  first.send(R"({"do":"step","frames":1})");
  ASSERT_EQ(first.ask(R"({"do":"text_of","entity":"SavingOff"})")["text"], "") << "the first copy saves";
  const std::string written = readBytes(data / "preferences.json");
  ASSERT_NE(written.find("First"), std::string::npos);

  int status = -1;
  const auto second = runCopy(temp.path(), data, kSecondCopy, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]["text"], SavingOffNotice::kNotice);
  EXPECT_EQ(second[1]["value"], "First") << "it reads the first copy's saves";
  EXPECT_EQ(readBytes(data / "preferences.json"), written) << "and leaves them as they were";

  first.send(R"({"do":"set","key":"Coin","int":45})");
  EXPECT_EQ(first.finish(), 0);
  const std::string after = readBytes(data / "preferences.json");
  EXPECT_NE(after.find("First"), std::string::npos);
  EXPECT_NE(after.find("45"), std::string::npos) << "the first copy still saves on exit";
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(SaveLockTest, ACopyThatWasKilledDoesNotBlockTheNext) {
  TempFolder temp;
  const fs::path data = temp.path() / "data";
  {
    RunningCopy crashed(temp.path(), data);
    crashed.send(R"({"do":"set","key":"NAME","string":"First"})");
    crashed.send(R"({"do":"load","scene":"Title"})");
    ASSERT_EQ(crashed.ask(R"({"do":"scene"})")["scene"], "Title");
    crashed.kill();
  }
  ASSERT_TRUE(fs::exists(data / "zop.lock")) << "the lock file stays behind";

  int status = -1;
  const auto next = runCopy(temp.path(), data, kSecondCopy, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0]["text"], "") << "saving is on";
  EXPECT_EQ(next[1]["value"], "First");
  EXPECT_NE(readBytes(data / "preferences.json").find("Second"), std::string::npos);
}

}  // namespace
}  // namespace zop::test
