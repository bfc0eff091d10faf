// The installation's owner secret in its own file (moved there from the preferences of older
// versions), and the game's own store: answered in the frame after the question, and no secret
// made for the embedded store, which needs none.
#include "game/online/OwnerSecret.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/platform/ObjectStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SecretFile.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

namespace zop::online {
namespace {

// Covers how the owner secret is made, replaced and moved, by direct calls on a temporary folder,
// and then what a started game leaves in its data folder. The state at stake is the preferences
// and the secret file, so the tests write both, flush, and read them back through another
// PreferenceStore to see the disk and not memory. ownerOnly compares the whole permission mask: an
// extra bit for group or others fails, and so does a missing read or write bit of the owner.
bool ownerOnly(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const fs::perms p = fs::status(file).permissions();
  return (p & fs::perms::all) == (fs::perms::owner_read | fs::perms::owner_write);
}

TEST(OwnerSecretTest, MadeOnceKeptInItsOwnFileAndNeverShared) {
  test::TempFolder temp;
  PreferenceStore prefs(temp.path() / "preferences.json");
  const auto file = temp.path() / "owner-secret", otherFile = temp.path() / "other-secret";
  const std::string secret = ownerSecret(prefs, file);
  ASSERT_EQ(secret.size(), 43u);
  EXPECT_TRUE(isOwnerSecret(secret));
  EXPECT_FALSE(prefs.has(kOwnerSecretKey)) << "not in the preferences any more";
  EXPECT_TRUE(ownerOnly(file));
  EXPECT_EQ(ownerSecret(prefs, file), secret);
  // The same preferences with another path give another secret, so the file alone decides which
  // secret is in use.
  EXPECT_NE(ownerSecret(prefs, otherFile), secret);

  // Stored text that is no valid secret is replaced. The new one must also be written back, or
  // each later call would answer with a different secret.
  for (const char* stored : {"", "short", "has spaces in it and is long enough to count as one"}) {
    ASSERT_TRUE(writeSecretFile(file, stored));
    const std::string fresh = ownerSecret(prefs, file);
    EXPECT_TRUE(isOwnerSecret(fresh)) << stored;
    EXPECT_EQ(readSecretFile(file), std::optional<std::string>(fresh)) << stored;
  }
}

TEST(OwnerSecretTest, ASecretInThePreferencesMovesToTheFileOnce) {
  const std::string kept = "KeptInThePreferencesByAnOlderVersion0123456";
  struct Case {
    const char* what;
    std::optional<std::string> inFile;  // the file before the move
    bool blocked;                       // a folder where the file should be: it cannot be written
    std::string secretAfter;
    bool keyAfter;
  };
  const std::string newer = "AlreadyInTheFileSinceAnEarlierMove0123456789";
  // In the last row the key has to survive: with it removed and no file written, the secret would
  // be lost.
  const Case cases[] = {
      {"moved", std::nullopt, false, kept, false},
      {"the file's own wins", newer, false, newer, false},
      {"kept where the file cannot go", std::nullopt, true, kept, true},
  };
  for (const Case& c : cases) {
    test::TempFolder temp;
    const auto file = temp.path() / "owner-secret";
    {
      // The scope ends this store before another opens the same file, so the move starts from what
      // an earlier run left on disk.
      PreferenceStore prefs(temp.path() / "preferences.json");
      prefs.setString(kOwnerSecretKey, kept);
      ASSERT_TRUE(prefs.flush());
    }
    if (c.inFile) {
      ASSERT_TRUE(writeSecretFile(file, *c.inFile));
    }
    if (c.blocked) std::filesystem::create_directories(file);
    PreferenceStore prefs(temp.path() / "preferences.json");
    prefs.load();
    moveOwnerSecret(prefs, file);
    // No flush is called after the move, so a removed key is missing here only if moveOwnerSecret
    // saved the preferences itself.
    PreferenceStore onDisk(temp.path() / "preferences.json");
    onDisk.load();
    EXPECT_EQ(onDisk.has(kOwnerSecretKey), c.keyAfter) << c.what;
    EXPECT_EQ(ownerSecret(prefs, file), c.secretAfter) << c.what;
    // In the blocked case the path is a folder, so there is no file whose bits could be checked.
    if (!c.blocked) {
      EXPECT_TRUE(ownerOnly(file)) << c.what;
    }
  }
}

using GameStoreTest = test::GameFixture;

TEST_F(GameStoreTest, TheHeadlessGameAnswersInTheNextFrameAndMakesNoSecretForItsOwnFile) {
  rooms({"Room"});
  start("Room");
  ObjectStore* store = world().services().store;
  ASSERT_NE(store, nullptr);
  StoreRecord course{std::string(kCourseClass)};
  course.set(kCourseId, "2648-4437-4405-0003");
  course.set(kUploaderId, "2648-4437-4405");
  int saved = 0;
  std::size_t found = 0;
  store->save(course, [&](const SaveResult& r) { saved += r.ok(); });
  frames(1);
  store->query(courseById("2648-4437-4405-0003"), [&](const QueryResult& r) { found = r.records.size(); });
  // The callback does not run inside query(), so the count still holds its starting 0; the next
  // frame brings the one record.
  EXPECT_EQ(found, 0u);
  frames(1);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(found, 1u);
  EXPECT_FALSE(prefs().has(kOwnerSecretKey));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "data" / std::string(kOwnerSecretFileName)));
  // The database file shows that the embedded store really opened, so the absent secret is not
  // just the sign of a store that never started.
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "data" / "online.sqlite3"));
}

TEST_F(GameStoreTest, TheFirstStartMovesASecretOutOfThePreferences) {
  const std::string kept = "KeptInThePreferencesByAnOlderVersion0123456";
  {
    // Written and flushed before start(), because the move happens while the game starts.
    PreferenceStore old(temp.path() / "data" / "preferences.json");
    old.setString(kOwnerSecretKey, kept);
    ASSERT_TRUE(old.flush());
  }
  rooms({"Room"});
  start("Room");
  EXPECT_FALSE(prefs().has(kOwnerSecretKey));
  EXPECT_EQ(readSecretFile(temp.path() / "data" / std::string(kOwnerSecretFileName)), std::optional<std::string>(kept));
}

}  // namespace
}  // namespace zop::online
