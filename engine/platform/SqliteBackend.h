#pragma once
// The embedded object store: one SQLite file (WAL mode) with a table per schema class, a
// column per field and an index per indexed field, so every query the game sends reads an
// index. Records get ids of 10 letters and digits and their creation and update times, as on
// the server. Class and field names come from the schema alone; every value is bound.
//
// The schema's rules hold here as on a server: unique fields get a unique index (a file made
// before keeps its oldest record of each value, the others get a value that no longer clashes),
// toggles and rate limits are kept per record in columns of their own, a request id is applied
// once (for a day), and values read back that break a field's bounds are left out.
//
// The file is opened on first use, on the worker thread. A file that is not a database, or
// cannot be opened or written, turns each operation into a Storage error naming the file and
// the cause; the file is left as it is and opening is tried again by the next operation.
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zop {

class SqliteBackend final : public StoreBackend {
 public:
  /// Keeps the classes of `schema` in `file`; touches nothing on disk until the first operation.
  SqliteBackend(StoreSchema schema, std::filesystem::path file);
  ~SqliteBackend() override;

  const StoreSchema& schema() const override { return schema_; }
  std::string describe() const override;
  /// One file holds one installation's records: the owner secret is not needed.
  SaveResult save(const StoreRecord& record, const std::string& ownerSecret = {}) override;
  QueryResult query(const StoreQuery& query) override;
  /// Stops waiting for another copy of the game's lock on the file; work itself goes on.
  void abort() override { aborted_ = true; }

  /// How SQLite runs the query, one step a line ("SEARCH ... USING INDEX ..."); "" when the
  /// file cannot be used. For checking that the indexes serve the game's queries.
  std::string queryPlan(const StoreQuery& query);
  /// Saves many new records in one transaction (seeding benchmarks and tests); the first
  /// error stops it and nothing is kept.
  std::optional<StoreError> insertMany(const std::vector<StoreRecord>& records);

 private:
  std::optional<StoreError> ready();
  std::optional<StoreError> prepareTables();
  std::optional<StoreError> makeUnique(const StoreClass& cls, const StoreField& field);
  static int busy(void* self, int count);
  /// The save inside its transaction: no request id applied twice.
  SaveResult saveOnce(const StoreClass& cls, const StoreRecord& record);
  sqlite3_stmt* statement(const std::string& sql);
  bool exec(const char* sql);
  StoreError failure(const std::string& doing) const;
  SaveResult insert(const StoreClass& cls, const StoreRecord& record);
  SaveResult update(const StoreClass& cls, const StoreRecord& record);
  std::string newObjectId();
  void close();

  StoreSchema schema_;
  std::filesystem::path file_;
  struct SqliteFree {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* s) const;
  };
  // Statements are declared after the database so they are finalized before it closes.
  std::unique_ptr<sqlite3, SqliteFree> db_;
  std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, SqliteFree>> statements_;
  std::mt19937_64 random_;
  std::atomic<bool> aborted_{false};
};

}  // namespace zop
