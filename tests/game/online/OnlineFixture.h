#pragma once
// The game over its embedded online store (in the fixture's data folder), with ways to wait for
// the store and to read or put records straight on it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/ObjectStore.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

/// The installation ID the online tests play under.
constexpr const char* kPlayer = "2648-4437-4405";

class OnlineFixture : public GameFixture {
 protected:
  /// A folder where the store's file should be: every store operation fails.
  void breakStore() { std::filesystem::create_directories(temp.path() / "data" / "online.sqlite3"); }
  /// Lets every store operation finish and its answer arrive, chained ones included.
  void settle() {
    for (int i = 0; i < 8; ++i) {
      host->store().waitIdle();
      frames(1);
    }
  }
  /// The records a query finds now.
  std::vector<StoreRecord> found(const StoreQuery& query) {
    std::vector<StoreRecord> out;
    host->store().query(query, [&](const QueryResult& r) { out = r.records; });
    host->store().waitIdle();
    host->store().deliver();
    return out;
  }
  /// Saves a record straight to the store and waits for it.
  void put(const StoreRecord& record) {
    host->store().save(record);
    host->store().waitIdle();
    host->store().deliver();
  }
};

}  // namespace zop::test
