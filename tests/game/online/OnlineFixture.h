#pragma once
// The game over its embedded online store (in the fixture's data folder), with ways to wait for
// the store and to read or put records straight on it. `script()` puts a backend in between
// that plays the server's part where the embedded store has none (claims held by another
// installation, lost answers, busy or failing answers) and notes what was sent.
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/ObjectStore.h"
#include "engine/platform/OpenObjectStore.h"
#include "engine/platform/SqliteBackend.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

/// The installation ID the online tests play under.
constexpr const char* kPlayer = "2648-4437-4405";

/// What the scripted backend answers and what it saw; shared with the worker thread.
struct StoreScript {
  std::mutex mutex;
  std::set<std::string> takenIds;          ///< claims of these answer 4101 (another installation's)
  std::deque<StoreError> saveErrors;       ///< answered, in turn, instead of saving
  int lostAnswers = 0;                     ///< saves applied whose answer then never comes
  std::deque<StoreError> queryErrors;      ///< answered, in turn, instead of querying
  std::vector<std::string> claims;         ///< every claim sent, in order
  std::vector<std::string> requestIds;     ///< the request id of every save, "" when none
  std::vector<std::set<std::string>> savedFields;  ///< the fields each save set or stepped

  static StoreError refused(int code) { return StoreError{StoreErrorKind::Refused, "refused", code}; }
  static StoreError network() { return StoreError{StoreErrorKind::Network, "timed out", 0}; }
  static StoreError server(int code = 0) { return StoreError{StoreErrorKind::Server, "failing", code}; }
};

class ScriptedBackend final : public StoreBackend {
 public:
  ScriptedBackend(std::unique_ptr<StoreBackend> inner, std::shared_ptr<StoreScript> script)
      : inner_(std::move(inner)), script_(std::move(script)) {}
  const StoreSchema& schema() const override { return inner_->schema(); }
  std::string describe() const override { return "scripted " + inner_->describe(); }
  SaveResult save(const StoreRecord& record, const std::string& secret) override {
    {
      std::lock_guard lock(script_->mutex);
      script_->requestIds.push_back(record.requestId());
      std::set<std::string> fields(record.changed().begin(), record.changed().end());
      for (const auto& [f, amount] : record.increments()) fields.insert(f);
      script_->savedFields.push_back(std::move(fields));
      if (!script_->saveErrors.empty()) {
        SaveResult r;
        r.error = script_->saveErrors.front();
        script_->saveErrors.pop_front();
        return r;
      }
    }
    SaveResult r = inner_->save(record, secret);
    std::lock_guard lock(script_->mutex);
    if (script_->lostAnswers > 0 && r.ok()) {
      --script_->lostAnswers;
      SaveResult lost;
      lost.error = StoreScript::network();
      return lost;
    }
    return r;
  }
  QueryResult query(const StoreQuery& q) override {
    {
      std::lock_guard lock(script_->mutex);
      if (!script_->queryErrors.empty()) {
        QueryResult r{script_->queryErrors.front(), {}};
        script_->queryErrors.pop_front();
        return r;
      }
    }
    return inner_->query(q);
  }
  ClaimResult claim(const std::string& playerId, const std::string& secret) override {
    std::lock_guard lock(script_->mutex);
    script_->claims.push_back(playerId);
    if (script_->takenIds.count(playerId)) return ClaimResult{StoreScript::refused(4101)};
    return inner_->claim(playerId, secret);
  }

 private:
  std::unique_ptr<StoreBackend> inner_;
  std::shared_ptr<StoreScript> script_;
};

class OnlineFixture : public GameFixture {
 protected:
  /// A folder where the store's file should be: every store operation fails.
  void breakStore() { std::filesystem::create_directories(temp.path() / "data" / "online.sqlite3"); }
  /// From the next start on, the embedded store answers through a script.
  StoreScript& script() {
    if (!script_) {
      script_ = std::make_shared<StoreScript>();
      storeBackend = [s = script_](const StoreSchema& schema, const std::filesystem::path& folder) {
        return std::make_unique<ScriptedBackend>(
            std::make_unique<SqliteBackend>(schema, folder / std::string(kEmbeddedStoreFileName)), s);
      };
    }
    return *script_;
  }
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

 private:
  std::shared_ptr<StoreScript> script_;
};

}  // namespace zop::test
