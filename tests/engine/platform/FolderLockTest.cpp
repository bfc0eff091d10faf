/*
 * Checks that a folder has one lock holder at a time and that state tells Held, Busy and
 * Unavailable apart. The lock lasts as long as its object, while the file stays on disk and means
 * nothing by itself.
 */
#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/support/TempFolder.h"

namespace zop {
namespace {

namespace fs = std::filesystem;
using State = FolderLock::State;

TEST(FolderLockTest, OneHolderAtATimeAndTheLockEndsWithIt) {
  test::TempFolder temp;
  // Held by pointer so that reset can end the lock in mid-test.
  auto first = std::make_unique<FolderLock>(temp.path());
  EXPECT_EQ(first->state(), State::Held);
  EXPECT_EQ(first->file(), temp.path() / FolderLock::kFileName);
  {
    FolderLock second(temp.path());
    EXPECT_EQ(second.state(), State::Busy);
  }
  EXPECT_EQ(FolderLock(temp.path()).state(), State::Busy) << "a refused try takes nothing from the holder";
  first.reset();
  EXPECT_TRUE(fs::exists(temp.path() / FolderLock::kFileName)) << "the file stays, as after a crash";
  EXPECT_EQ(FolderLock(temp.path()).state(), State::Held);
}

TEST(FolderLockTest, ALockFileLeftBehindDoesNotBlock) {
  test::TempFolder temp;
  std::ofstream(temp.path() / FolderLock::kFileName) << "12345\n";
  EXPECT_EQ(FolderLock(temp.path()).state(), State::Held);
}

TEST(FolderLockTest, AFolderWithoutALockFileIsUnavailableNotBusy) {
  test::TempFolder temp;
  EXPECT_EQ(FolderLock(temp.path() / "missing").state(), State::Unavailable);
  // A folder cannot serve as the lock file. Nobody holds the lock, so the answer must not be Busy.
  fs::create_directory(temp.path() / FolderLock::kFileName);
  EXPECT_EQ(FolderLock(temp.path()).state(), State::Unavailable) << "its name taken by a folder";
}

}  // namespace
}  // namespace zop
