// The installation's owner secret, and the game's own store: answered in the frame after the
// question, and no secret made for the embedded store, which needs none.
#include "game/online/OwnerSecret.h"

#include <gtest/gtest.h>

#include "engine/platform/ObjectStore.h"
#include "engine/platform/PreferenceStore.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

namespace zop::online {
namespace {

// Two preference files act as two installations: the first must get the same secret on every call,
// and the second a different one. The characters allowed are the URL-safe Base64 alphabet, without
// padding.
TEST(OwnerSecretTest, MadeOnceKeptAndNeverShared) {
  test::TempFolder temp;
  PreferenceStore prefs(temp.path() / "preferences.json"), other(temp.path() / "other.json");
  const std::string secret = ownerSecret(prefs);
  ASSERT_EQ(secret.size(), 43u);
  EXPECT_EQ(secret.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_EQ(prefs.getString(kOwnerSecretKey, ""), secret);
  EXPECT_EQ(ownerSecret(prefs), secret);
  EXPECT_NE(ownerSecret(other), secret);

  // A stored value is kept only if it has the right form. An empty one, one that is too short and
  // one containing spaces are each replaced, and the replacement is stored as well.
  for (const char* stored : {"", "short", "has spaces in it and is long enough to count as one"}) {
    prefs.setString(kOwnerSecretKey, stored);
    const std::string fresh = ownerSecret(prefs);
    EXPECT_EQ(fresh.size(), 43u) << stored;
    EXPECT_EQ(prefs.getString(kOwnerSecretKey, ""), fresh) << stored;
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
  int saved = 0;
  std::size_t found = 0;
  // Adds up the good answers, so a callback that ran twice would show as 2. The callbacks write to
  // locals by reference and must have run before the test ends.
  store->save(course, [&](const SaveResult& r) { saved += r.ok(); });
  frames(1);
  store->query(courseById("2648-4437-4405-0003"), [&](const QueryResult& r) { found = r.records.size(); });
  // Still 0 because query() only takes the question. The callback runs in a later frame, so
  // callers cannot rely on an answer on return.
  EXPECT_EQ(found, 0u);
  frames(1);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(found, 1u);
  EXPECT_FALSE(prefs().has(kOwnerSecretKey));
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "data" / "online.sqlite3"));
}

}  // namespace
}  // namespace zop::online
