/*
 * Checks how dataFolder chooses and creates the game's folder: an override is returned unchanged
 * and made along with its parents, an empty override means the current directory, and on Linux a
 * missing one leads below XDG_DATA_HOME.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TempFolder.h"

namespace zop {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderTest, OverrideIsUsedAndCreated) {
  test::TempFolder temp;
  const fs::path wanted = temp.path() / "nested" / "データ";
  EXPECT_EQ(dataFolder(wanted), wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
  EXPECT_EQ(dataFolder(wanted), wanted) << "an existing folder is fine too";
  EXPECT_EQ(dataFolder(fs::path()), fs::path("."));
}

#ifdef __linux__
TEST(DataFolderTest, WithoutOverrideUsesThePerUserFolder) {
  test::TempFolder temp;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied before setenv runs, because changing the environment may invalidate the pointer getenv
  // returned.
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
  const fs::path folder = dataFolder(std::nullopt);
  if (previous) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(folder, temp.path() / "Zop" / "ZopsAdventure");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(folder / kPreferenceFileName, temp.path() / "Zop" / "ZopsAdventure" / "preferences.json");
}
#endif

}  // namespace
}  // namespace zop
