// The secret's file: private from its first byte, written whole, read back only when it is one.
#include "engine/platform/SecretFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace zop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "s3cret-0123456789abcdefghijklmnopqrstuvwxyzAB";

class SecretFileTest : public ::testing::Test {
 protected:
  // The observer writes to lines, which is declared before logId_ and so is already constructed
  // when the observer is registered.
  SecretFileTest() : logId_(addLogObserver([this](std::string_view l) { lines.emplace_back(l); })) {}
  // Runs after each test, so no log line of any case may hold the secret. The observer goes first,
  // since it captures this.
  ~SecretFileTest() override {
    removeLogObserver(logId_);
    for (const std::string& l : lines) EXPECT_EQ(l.find(kSecret), std::string::npos) << l;
  }
  static unsigned mode(const fs::path& p) {
    // Zeroed, so a failed stat gives mode 0, which never passes for 0600.
    struct stat info {};
    ::stat(p.c_str(), &info);
    return info.st_mode & 0777;
  }
  fs::path file() const { return temp.path() / kOwnerSecretFileName; }
  test::TempFolder temp;
  std::vector<std::string> lines;

 private:
  int logId_;
};

TEST_F(SecretFileTest, AWrittenSecretIsPrivateWholeAndReadsBack) {
  // A mask of 0 removes no bits, so the 0600 below has to come from the writer itself. The mask
  // belongs to the whole process and is put back before the ASSERT, which could leave the test
  // early.
  const mode_t old = ::umask(0);  // the most open a user's setting can be
  const bool first = writeSecretFile(file(), "old");
  // Writes over an existing file; the read below must give this value and nothing of "old".
  const bool second = writeSecretFile(file(), kSecret);
  ::umask(old);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(mode(file()), 0600u);
  EXPECT_EQ(readSecretFile(file()), kSecret);
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(temp.path())) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{fs::path(kOwnerSecretFileName)}) << "no temporary file stays";
}

TEST_F(SecretFileTest, WhatIsNoSecretFileReadsAsNone) {
  EXPECT_EQ(readSecretFile(file()), std::nullopt);
  EXPECT_TRUE(lines.empty()) << "a missing file is the first start, not a fault";

  std::ofstream(temp.path() / "huge") << std::string(100000, 'x');
  EXPECT_EQ(readSecretFile(temp.path() / "huge"), std::nullopt);
  fs::create_directory(temp.path() / "folder");
  EXPECT_EQ(readSecretFile(temp.path() / "folder"), std::nullopt);
  ASSERT_TRUE(writeSecretFile(file(), kSecret));
  // The target is a valid secret file, so only the link itself can be the reason for the refusal.
  fs::create_symlink(file(), temp.path() / "link");
  EXPECT_EQ(readSecretFile(temp.path() / "link"), std::nullopt) << "a link could point anywhere";

  EXPECT_FALSE(writeSecretFile(temp.path() / "no-such-folder" / "owner-secret", kSecret));
  EXPECT_FALSE(fs::exists(temp.path() / "no-such-folder"));
}

TEST_F(SecretFileTest, AFileOthersCanReadIsMadePrivate) {
  std::ofstream(file()) << kSecret;
  // Set explicitly, because the mode of a file made by ofstream depends on the umask. The read
  // then both returns the secret and tightens the mode.
  fs::permissions(file(), fs::perms(0644));
  EXPECT_EQ(readSecretFile(file()), kSecret);
  EXPECT_EQ(mode(file()), 0600u);
}

}  // namespace
}  // namespace zop
