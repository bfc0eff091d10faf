/*
 * Stores the records of a schema in a local SQLite file and answers queries over them. Saves,
 * queries and bulk inserts begin with ready(), which opens the file on first use and brings its
 * tables, columns and indexes up to the schema. save() wraps one record in a transaction:
 * saveOnce() notes the request id, then insert() or update() does the writing, and save() commits
 * or rolls back. statement() caches prepared statements by their SQL text, and a Using guard
 * resets them after each use. They all share one connection opened without SQLite's own mutex, so
 * two threads must not use it at the same time.
 */
#include "engine/platform/SqliteBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"

namespace zop {
namespace {

// Table and column names cannot be bound as parameters, so they go into the SQL text as quoted
// names. The name is not escaped and must hold no double quote.
std::string sqlName(std::string_view name) { return "\"" + std::string(name) + "\""; }

const char* columnType(StoreFieldType type) {
  switch (type) {
    case StoreFieldType::String: return "TEXT";
    case StoreFieldType::Number: return "REAL";
    default: return "INTEGER";  // integers, booleans 0/1, dates in milliseconds
  }
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the source string need not outlive the call. The
// last branch takes what is left to be a date.
void bind(sqlite3_stmt* s, int at, const StoreValue& v) {
  if (const auto* text = std::get_if<std::string>(&v))
    sqlite3_bind_text(s, at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  else if (const auto* n = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(s, at, *n);
  else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(s, at, *d);
  else if (const auto* b = std::get_if<bool>(&v)) sqlite3_bind_int(s, at, *b ? 1 : 0);
  else sqlite3_bind_int64(s, at, std::get<StoreDate>(v).millis);
}

// A column as a value of the field's type; nullopt for NULL or for a value of another kind
// (something other than this game wrote it).
std::optional<StoreValue> column(sqlite3_stmt* s, int at, StoreFieldType type) {
  // Read before any value is fetched, because fetching may convert the column and make its
  // reported type meaningless.
  const int kind = sqlite3_column_type(s, at);
  switch (type) {
    case StoreFieldType::String:
      if (kind != SQLITE_TEXT) return std::nullopt;
      return StoreValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, at)),
                                    static_cast<size_t>(sqlite3_column_bytes(s, at))));
    case StoreFieldType::Integer:
      if (kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(std::int64_t{sqlite3_column_int64(s, at)});
    case StoreFieldType::Number:
      // A whole number may be stored as an integer, and it is still a valid Number.
      if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(sqlite3_column_double(s, at));
    case StoreFieldType::Boolean:
      if (kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(sqlite3_column_int64(s, at) != 0);
    case StoreFieldType::Date:
      if (kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(StoreDate{sqlite3_column_int64(s, at)});
  }
  return std::nullopt;
}

// Statements are kept prepared; each use leaves it reset and unbound for the next.
struct Using {
  // A statement that has been stepped takes no new bindings until it is reset, and an unfinished
  // SELECT would hold its read open. Resetting keeps the old bindings, so they are cleared
  // separately.
  sqlite3_stmt* s;
  ~Using() {
    if (s) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }
};

// State the rules keep per record, in columns no field can name (fields begin with a letter).
std::string toggleColumn(const StoreField& f) { return sqlName("_on_" + f.name); }
// Holds the time, in milliseconds, of the last raise that update() counted; it is NULL until then.
std::string countedColumn(const StoreField& f) { return sqlName("_at_" + f.name); }

// How long a request id is remembered: far past any retry.
constexpr std::int64_t kRequestMemoryMs = 24 * 3600 * 1000;

constexpr std::string_view kIdLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Ten characters out of 62 give about 8.4e17 ids, so a clash is rare, and insert() tries again
// when one happens.
constexpr int kIdLength = 10;

}  // namespace

SqliteBackend::SqliteBackend(StoreSchema schema, std::filesystem::path file)
    : schema_(std::move(schema)), file_(std::move(file)), random_(std::random_device{}()) {}

SqliteBackend::~SqliteBackend() { close(); }

std::string SqliteBackend::describe() const { return "embedded database " + file_.string(); }

// Unlike sqlite3_close(), the v2 call does not fail while statements are still open; it puts the
// closing off until they are finalized.
void SqliteBackend::SqliteFree::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteBackend::SqliteFree::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

// Statements belong to their connection, so they go first. Emptying the cache also keeps ready()
// from meeting old statements after it opens a new connection.
void SqliteBackend::close() {
  statements_.clear();
  db_.reset();
}

// SQLite's message describes the latest call on the connection, so this must run before a ROLLBACK
// or close(). There is no handle when SQLite could not allocate one.
StoreError SqliteBackend::failure(const std::string& doing) const {
  std::string why = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
  return StoreError{StoreErrorKind::Storage, file_.filename().string() + ": " + why + " (" + doing + ")"};
}

bool SqliteBackend::exec(const char* sql) {
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<StoreError> SqliteBackend::ready() {
  // A failed opening leaves db_ empty, so the next call tries again from the start.
  if (db_) return std::nullopt;
  const std::string path = file_.string();
  sqlite3* opened = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Even a failed open leaves a handle to close.
  db_.reset(opened);
  if (rc != SQLITE_OK) {
    StoreError e = failure("opening");
    close();
    return e;
  }
  // insert() and update() compare with SQLITE_CONSTRAINT_UNIQUE, an extended code. Without this
  // line they would see the plain constraint code and miss clashes.
  sqlite3_extended_result_codes(db_.get(), 1);
  // Another copy of the game may share the folder: wait for its writes rather than fail.
  sqlite3_busy_handler(db_.get(), &SqliteBackend::busy, this);
  // The first statement reads the file's header: a damaged or foreign file shows here.
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL")) {
    StoreError e = failure("opening");
    close();
    return e;
  }
  // The error already holds its text, so the ROLLBACK cannot change it. Closing makes the next
  // call repeat the whole preparation.
  if (auto e = prepareTables()) {
    exec("ROLLBACK");
    close();
    return e;
  }
  return std::nullopt;
}

// Called by SQLite while another connection holds the lock; `count` is the number of earlier calls
// for the same wait. Returning 0 gives up and lets the statement fail as busy, while 1 tries
// again. 500 waits of 10 ms make the five seconds.
int SqliteBackend::busy(void* self, int count) {
  // Up to five seconds, unless the game is quitting.
  if (static_cast<SqliteBackend*>(self)->aborted_ || count >= 500) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return 1;
}

// Does all of its work in one transaction, so a file is brought up to the schema completely or not
// at all. On an error it returns with the transaction still open, and ready() rolls it back.
std::optional<StoreError> SqliteBackend::prepareTables() {
  // Takes the write lock at once, so another copy of the game cannot change the tables between the
  // checks and the changes below.
  if (!exec("BEGIN IMMEDIATE")) return failure("preparing tables");
  if (!exec("CREATE TABLE IF NOT EXISTS _requests (id TEXT PRIMARY KEY, at INTEGER NOT NULL) WITHOUT ROWID"))
    return failure("creating the request table");
  const std::string forget =
      "DELETE FROM _requests WHERE at < " + std::to_string(StoreDate::now().millis - kRequestMemoryMs);
  // Runs only when the file is opened, so ids older than a day may stay on during a long session.
  if (!exec(forget.c_str())) return failure("forgetting old requests");
  for (const StoreClass& cls : schema_.classes()) {
    const std::string table = sqlName(cls.name);
    std::string create = "CREATE TABLE IF NOT EXISTS " + table +
                         " (objectId TEXT NOT NULL UNIQUE, createdAt INTEGER NOT NULL, updatedAt INTEGER NOT NULL";
    for (const StoreField& f : cls.fields) create += ", " + sqlName(f.name) + " " + columnType(f.type);
    create += ")";
    if (!exec(create.c_str())) return failure("creating table " + cls.name);
    // A file made by an older game lacks the fields added since: add their columns.
    sqlite3_stmt* info = statement("SELECT name FROM pragma_table_info(?1)");
    if (!info) return failure("reading table " + cls.name);
    std::vector<std::string> present;
    {
      // The inner block ends the guard, and with it the SELECT, before the ALTER TABLE statements
      // below.
      Using use{info};
      sqlite3_bind_text(info, 1, cls.name.c_str(), -1, SQLITE_TRANSIENT);
      int rc;
      while ((rc = sqlite3_step(info)) == SQLITE_ROW)
        present.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
      if (rc != SQLITE_DONE) return failure("reading table " + cls.name);
    }
    // SQLite has no "add column if not exists", so the names read above decide. Existing rows get
    // NULL in a new column: queries leave the field out, and update() counts from 0.
    auto addColumn = [&](const std::string& name, const char* type) {
      if (std::find(present.begin(), present.end(), name) != present.end()) return true;
      const std::string add = "ALTER TABLE " + table + " ADD COLUMN " + sqlName(name) + " " + type;
      return exec(add.c_str());
    };
    for (const StoreField& f : cls.fields) {
      if (!addColumn(f.name, columnType(f.type))) return failure("adding field " + f.name + " to " + cls.name);
      // CREATE TABLE above leaves out the rule columns, so they are added here for new tables as
      // well.
      if (f.toggle && !addColumn("_on_" + f.name, "INTEGER")) return failure("adding a toggle to " + cls.name);
      if (f.rateLimit && !addColumn("_at_" + f.name, "INTEGER")) return failure("adding a rate limit to " + cls.name);
      if (f.unique)
        if (auto e = makeUnique(cls, f)) return e;
      // A unique field's own index serves its queries.
      if (f.indexed && !f.unique) {
        const std::string index =
            "CREATE INDEX IF NOT EXISTS " + sqlName(cls.name + "_" + f.name) + " ON " + table + " (" + sqlName(f.name) + ")";
        if (!exec(index.c_str())) return failure("indexing " + cls.name + "." + f.name);
      }
    }
    for (const auto& index : cls.compoundIndexes) {
      // The index name is the class and its fields joined by "_": class A with fields b and c
      // gives A_b_c. IF NOT EXISTS goes by that name alone.
      std::string name = cls.name, columns;
      for (const std::string& f : index) {
        name += "_" + f;
        columns += (columns.empty() ? "" : ", ") + sqlName(f);
      }
      const std::string sql = "CREATE INDEX IF NOT EXISTS " + sqlName(name) + " ON " + table + " (" + columns + ")";
      if (!exec(sql.c_str())) return failure("indexing " + name);
    }
  }
  if (!exec("COMMIT")) return failure("preparing tables");
  return std::nullopt;
}

// Gives a field its unique index, first changing repeated values that would make the index
// impossible to create. It runs inside the transaction of prepareTables(), so a failure undoes the
// changed values too.
std::optional<StoreError> SqliteBackend::makeUnique(const StoreClass& cls, const StoreField& f) {
  const std::string index = cls.name + "_" + f.name + "_unique";
  // An existing index proves that no value repeats, so the scan and the renaming are needed once
  // per file.
  sqlite3_stmt* has = statement("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1");
  if (!has) return failure("reading indexes");
  {
    Using use{has};
    sqlite3_bind_text(has, 1, index.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(has);
    if (rc == SQLITE_ROW) return std::nullopt;
    if (rc != SQLITE_DONE) return failure("reading indexes");
  }
  // A file from before the index may hold a value twice: the oldest record keeps it, the
  // others get one made from their own record id, so none is lost and none clashes.
  const std::string table = sqlName(cls.name), col = sqlName(f.name);
  // Sorting by value brings equal values together, and createdAt with rowid puts the oldest of
  // each group first. NULL matches nothing in IN, so records without a value are left alone; a
  // unique index allows many of them.
  sqlite3_stmt* dup = statement("SELECT objectId, " + col + " FROM " + table + " WHERE " + col + " IN (SELECT " + col +
                                " FROM " + table + " GROUP BY " + col + " HAVING COUNT(*) > 1) ORDER BY " + col +
                                ", createdAt, rowid");
  if (!dup) return failure("reading " + cls.name);
  // Collected first and applied afterwards, so the table is not changed while the SELECT is still
  // walking it.
  std::vector<std::pair<std::string, std::string>> renames;  // record id, its new value
  {
    Using use{dup};
    std::string last;
    bool first = true;
    int rc;
    while ((rc = sqlite3_step(dup)) == SQLITE_ROW) {
      const std::string id = reinterpret_cast<const char*>(sqlite3_column_text(dup, 0));
      const auto* text = sqlite3_column_text(dup, 1);
      const std::string value = text ? std::string(reinterpret_cast<const char*>(text),
                                                    static_cast<size_t>(sqlite3_column_bytes(dup, 1)))
                                     : std::string();
      // The first record of each run of equal values keeps its value. For A, A, B, B only the
      // second and fourth are renamed. `first` is needed because an empty value would equal the
      // initial `last`.
      if (first || value != last) {
        last = value;
        first = false;
        continue;
      }
      // The same form the server's migration gives.
      std::string renamed = id + "-moved";
      // The longer form may break the field's own limits; the bare record id is used then.
      if (!StoreSchema::holds(f, renamed)) renamed = id;
      renames.emplace_back(id, std::move(renamed));
    }
    if (rc != SQLITE_DONE) return failure("reading " + cls.name);
  }
  sqlite3_stmt* taken = statement("SELECT 1 FROM " + table + " WHERE " + col + " = ?1");
  sqlite3_stmt* rename = statement("UPDATE " + table + " SET " + col + " = ?1 WHERE objectId = ?2");
  if (!taken || !rename) return failure("renaming in " + cls.name);
  for (auto& [id, value] : renames) {
    // Tries the chosen value, then the id with "-2", "-3" and so on until no record holds it.
    // Earlier renames are in the same transaction and are therefore seen.
    for (int n = 2;; ++n) {
      Using use{taken};
      sqlite3_bind_text(taken, 1, value.c_str(), -1, SQLITE_TRANSIENT);
      const int rc = sqlite3_step(taken);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return failure("renaming in " + cls.name);
      value = id + "-" + std::to_string(n);
    }
    Using use{rename};
    sqlite3_bind_text(rename, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(rename, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(rename) != SQLITE_DONE) return failure("renaming in " + cls.name);
    // The record's id only: the values are the player's.
    logParts("Online store: ", cls.name, " record ", id, " shared its ", f.name, " with an older one and was given another");
  }
  // Comes after the renames, because SQLite refuses a unique index over repeated values.
  const std::string sql = "CREATE UNIQUE INDEX " + sqlName(index) + " ON " + table + " (" + col + ")";
  if (!exec(sql.c_str())) return failure("indexing " + cls.name + "." + f.name);
  return std::nullopt;
}

// The cache keeps ownership: a returned pointer lasts until the cache is emptied or close() runs.
// Null means the SQL could not be prepared, and the caller turns that into an error with
// failure().
sqlite3_stmt* SqliteBackend::statement(const std::string& sql) {
  if (auto it = statements_.find(sql); it != statements_.end()) return it->second.get();
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
    return nullptr;
  // Few shapes of statement exist; a bound keeps an odd caller from growing the cache for ever.
  if (statements_.size() >= 128) statements_.clear();
  statements_.emplace(sql, s);
  return s;
}

std::string SqliteBackend::newObjectId() {
  std::string id(kIdLength, '0');
  std::uniform_int_distribution<size_t> pick(0, kIdLetters.size() - 1);
  for (char& c : id) c = kIdLetters[pick(random_)];
  return id;
}

// Holds one transaction around the request id, the reading of the rules and the write, so they
// take effect together or not at all.
SaveResult SqliteBackend::save(const StoreRecord& record, const std::string&) {
  SaveResult r;
  if (auto e = ready()) {
    r.error = e;
    return r;
  }
  const StoreClass* cls = schema_.find(record.className());
  if (!cls) {
    r.error = StoreError{StoreErrorKind::BadRequest, "unknown class '" + record.className() + "'"};
    return r;
  }
  // Rules read before they write: another copy of the game must not step in between.
  if (!exec("BEGIN IMMEDIATE")) {
    r.error = failure("saving a " + cls->name);
    return r;
  }
  r = saveOnce(*cls, record);
  // A failed COMMIT clears the whole result, so the caller does not get the id or counters of a
  // record that was not kept.
  if (r.ok() && !exec("COMMIT")) {
    r = SaveResult{};
    r.error = failure("saving a " + cls->name);
  }
  // Also takes back the request id, so a save that failed may be sent again under the same one.
  // The error text was made earlier and is not affected.
  if (!r.ok()) exec("ROLLBACK");
  return r;
}

SaveResult SqliteBackend::saveOnce(const StoreClass& cls, const StoreRecord& record) {
  if (!record.requestId().empty()) {
    SaveResult r;
    // A repeated id is not an error to SQLite here; it just inserts no row, which the change count
    // below reveals.
    sqlite3_stmt* s = statement("INSERT INTO _requests (id, at) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    if (!s) {
      r.error = failure("saving a " + cls.name);
      return r;
    }
    Using use{s};
    sqlite3_bind_text(s, 1, record.requestId().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, StoreDate::now().millis);
    if (sqlite3_step(s) != SQLITE_DONE) {
      r.error = failure("saving a " + cls.name);
      return r;
    }
    // Without this check, a retry sent because the first answer got lost would count its
    // increments twice.
    if (sqlite3_changes(db_.get()) == 0) {
      r.error = StoreError{StoreErrorKind::Refused, "this request was applied before", storeCode::kDuplicateRequest};
      return r;
    }
  }
  return record.isNew() ? insert(cls, record) : update(cls, record);
}

namespace {

StoreError clash(const StoreClass& cls) {
  return StoreError{StoreErrorKind::Refused, "another " + cls.name + " holds a value that must be unique",
                    storeCode::kDuplicateValue};
}

// A unique index other than the record id's refused the write.
bool fieldClash(sqlite3* db, int rc) {
  // SQLite names the column in its message, as in "UNIQUE constraint failed: A.objectId". A clash
  // of record ids is left out because insert() can cure it with a new id.
  return rc == SQLITE_CONSTRAINT_UNIQUE && std::string_view(sqlite3_errmsg(db)).find(".objectId") == std::string_view::npos;
}

}  // namespace

SaveResult SqliteBackend::insert(const StoreClass& cls, const StoreRecord& record) {
  SaveResult r;
  std::string sql = "INSERT INTO " + sqlName(cls.name) + " (objectId, createdAt, updatedAt";
  // ?2 is used twice, so a new record has equal creation and update times.
  std::string values = "?1, ?2, ?2";
  int at = 3;
  for (const std::string& name : record.changed()) {
    sql += ", " + sqlName(name);
    values += ", ?" + std::to_string(at++);
  }
  // A new record has no earlier value to add to, so the amount itself becomes the first value.
  // With one changed field and one increment, the parameters are ?3 and ?4.
  for (const auto& [name, amount] : record.increments()) {
    sql += ", " + sqlName(name);
    values += ", ?" + std::to_string(at++);
  }
  sql += ") VALUES (" + values + ")";
  sqlite3_stmt* s = statement(sql);
  if (!s) {
    r.error = failure("saving a " + cls.name);
    return r;
  }
  const StoreDate now = StoreDate::now();
  // Ids are random; a clash with a stored one is retried with another.
  StoreError error{StoreErrorKind::Storage, "no free record id"};
  // A constraint failure undoes only its own statement and leaves the transaction open, so another
  // id can be tried. The guard resets the statement after each attempt.
  for (int attempt = 0; attempt < 8; ++attempt) {
    Using use{s};
    const std::string id = newObjectId();
    sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, now.millis);
    // Values must be bound in the order the SQL above was built: changed fields first, then
    // increments.
    int k = 3;
    for (const std::string& name : record.changed()) bind(s, k++, *record.get(name));
    for (const auto& [name, amount] : record.increments()) sqlite3_bind_int64(s, k++, amount);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
      r.created = true;
      r.objectId = id;
      r.createdAt = r.updatedAt = now;
      for (const auto& [name, amount] : record.increments()) r.counters.emplace(name, amount);
      return r;
    }
    if (fieldClash(db_.get(), rc)) {
      r.error = clash(cls);
      return r;
    }
    error = failure("saving a " + cls.name);
    // Other failures, such as a full disk, would not be cured by a new id.
    if (rc != SQLITE_CONSTRAINT_UNIQUE) break;
  }
  r.error = error;
  return r;
}

namespace {

// One counter step as the rules take it.
struct Step {
  const StoreField* field;
  std::int64_t amount;
  std::int64_t value = 0;  // the stored value before
  // False when the rate limit ignores the step: the save still succeeds, but the counter keeps its
  // value.
  bool counted = true;
  bool on = false;         // a toggle's state before
};

}  // namespace

// Reads the counters and their rule state, checks every step, then writes everything in one
// UPDATE. The transaction opened by save() keeps the values from changing between the two. Without
// increments the reading is skipped.
SaveResult SqliteBackend::update(const StoreClass& cls, const StoreRecord& record) {
  SaveResult r;
  const std::string table = sqlName(cls.name);
  const StoreDate now = StoreDate::now();
  std::vector<Step> steps;
  if (!record.increments().empty()) {
    // The counters and their rules' state, to apply the rules before writing.
    std::string sql = "SELECT 0";
    // Each counter takes three columns, with NULL standing in for a rule the field lacks, so
    // positions can be computed. The leading 0 in the SELECT lets each group begin with a comma.
    for (const auto& [name, amount] : record.increments()) {
      const StoreField* f = cls.field(name);
      steps.push_back({f, amount});
      sql += ", " + sqlName(name) + ", " + (f->toggle ? toggleColumn(*f) : "NULL") + ", " +
             (f->rateLimit ? countedColumn(*f) : "NULL");
    }
    sql += " FROM " + table + " WHERE objectId = ?1";
    sqlite3_stmt* s = statement(sql);
    if (!s) {
      r.error = failure("updating a " + cls.name);
      return r;
    }
    Using use{s};
    sqlite3_bind_text(s, 1, record.objectId().c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
      r.error = StoreError{StoreErrorKind::NotFound, "no " + cls.name + " " + record.objectId()};
      return r;
    }
    if (rc != SQLITE_ROW) {
      r.error = failure("updating a " + cls.name);
      return r;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      Step& step = steps[i];
      const StoreField& f = *step.field;
      // Column 0 is the constant, so counter 0 uses columns 1 to 3 and counter 1 uses columns 4 to
      // 6: value, toggle state, time last counted.
      const int col = 1 + 3 * static_cast<int>(i);
      step.value = sqlite3_column_type(s, col) == SQLITE_INTEGER ? sqlite3_column_int64(s, col) : 0;
      // NULL reads as 0, so a record without toggle state counts as off.
      step.on = sqlite3_column_int64(s, col + 1) != 0;
      // A toggle moves between two states, so switching it on twice or off twice is refused before
      // anything is written, each with its own code.
      if (f.toggle) {
        if (step.amount > 0 && step.on) {
          r.error = StoreError{StoreErrorKind::Refused, f.name + " is on already", f.toggle->onAgainCode};
          return r;
        }
        if (step.amount < 0 && !step.on) {
          r.error = StoreError{StoreErrorKind::Refused, f.name + " is not on", f.toggle->offAgainCode};
          return r;
        }
      }
      if (f.rateLimit && step.amount > 0 && sqlite3_column_type(s, col + 2) == SQLITE_INTEGER) {
        // The limit does not apply when the same save also raises the field named by exemptWith.
        const auto exempt = record.increments().find(f.rateLimit->exemptWith);
        const bool exempted = exempt != record.increments().end() && exempt->second > 0;
        const std::int64_t since = now.millis - sqlite3_column_int64(s, col + 2);
        // With a limit of 60 seconds, a raise 30000 ms after the last counted one is ignored, and
        // one after exactly 60000 ms counts. A negative difference, after the clock was set back,
        // counts too.
        if (!exempted && since >= 0 && since < std::int64_t{f.rateLimit->seconds} * 1000) step.counted = false;
      }
      std::int64_t next;
      // The builtin returns true on overflow, and only otherwise is `next` compared with the
      // bounds. Ignored steps skip the check because they leave the value alone.
      if (step.counted && (__builtin_add_overflow(step.value, step.amount, &next) ||
                           (f.min && static_cast<double>(next) < *f.min) || (f.max && static_cast<double>(next) > *f.max))) {
        r.error = StoreError{StoreErrorKind::Refused, "a step would take " + cls.name + "." + f.name + " out of its range",
                             storeCode::kValidation};
        return r;
      }
    }
  }
  std::string sql = "UPDATE " + table + " SET updatedAt = ?1";
  int at = 2;
  for (const std::string& name : record.changed()) sql += ", " + sqlName(name) + " = ?" + std::to_string(at++);
  // The text depends on which steps count, so each combination has its own cached statement. If
  // none counts, the changed fields and updatedAt are still written.
  for (const Step& step : steps) {
    if (!step.counted) continue;
    sql += ", " + sqlName(step.field->name) + " = ?" + std::to_string(at++);
    if (step.field->toggle) sql += ", " + toggleColumn(*step.field) + " = ?" + std::to_string(at++);
    // Reuses ?1, the current time, so the binding loop below has nothing to bind for it. Lowering
    // a counter leaves the time as it was.
    if (step.field->rateLimit && step.amount > 0) sql += ", " + countedColumn(*step.field) + " = ?1";
  }
  sql += " WHERE objectId = ?" + std::to_string(at);
  sqlite3_stmt* s = statement(sql);
  if (!s) {
    r.error = failure("updating a " + cls.name);
    return r;
  }
  Using use{s};
  sqlite3_bind_int64(s, 1, now.millis);
  int k = 2;
  for (const std::string& name : record.changed()) bind(s, k++, *record.get(name));
  // Must skip and bind exactly as the SQL was built. One changed field and one counted toggle give
  // ?2 for the field, ?3 for the counter, ?4 for its state and ?5 for the record id.
  for (const Step& step : steps) {
    if (!step.counted) continue;
    sqlite3_bind_int64(s, k++, step.value + step.amount);
    if (step.field->toggle) sqlite3_bind_int(s, k++, step.amount > 0 ? 1 : 0);
  }
  sqlite3_bind_text(s, k, record.objectId().c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(s);
  if (fieldClash(db_.get(), rc)) {
    r.error = clash(cls);
    return r;
  }
  if (rc != SQLITE_DONE) {
    r.error = failure("updating a " + cls.name);
    return r;
  }
  // Finds a missing record when there were no increments; otherwise the SELECT above has reported
  // it already.
  if (sqlite3_changes(db_.get()) == 0) {
    r.error = StoreError{StoreErrorKind::NotFound, "no " + cls.name + " " + record.objectId()};
    return r;
  }
  r.objectId = record.objectId();
  r.updatedAt = now;
  // A step the rate limit did not count answers with the value as it stays.
  for (const Step& step : steps) {
    // A stored 5 with a step of 1 answers 6 when counted and 5 when the rate limit ignored it.
    const StoreValue value = step.counted ? step.value + step.amount : step.value;
    if (StoreSchema::holds(*step.field, value)) r.counters.emplace(step.field->name, value);
  }
  return r;
}

namespace {

// The column order is a contract with query(): the id and the two dates are columns 0 to 2, and
// the schema's fields follow from 3.
std::string selectSql(const StoreClass& cls, const StoreQuery& q) {
  std::string sql = "SELECT objectId, createdAt, updatedAt";
  for (const StoreField& f : cls.fields) sql += ", " + sqlName(f.name);
  sql += " FROM " + sqlName(cls.name);
  int at = 1;
  for (size_t i = 0; i < q.filters().size(); ++i)
    sql += (i == 0 ? " WHERE " : " AND ") + sqlName(q.filters()[i].first) + " = ?" + std::to_string(at++);
  // Ties (and no order at all) go by insertion; the rowid rides along in every index.
  if (!q.order().empty()) sql += " ORDER BY " + sqlName(q.order()) + " DESC, rowid DESC";
  else sql += " ORDER BY rowid";
  // The limit and offset are bound and not written into the text, so the pages of one query share
  // a cached statement.
  sql += " LIMIT ?" + std::to_string(at) + " OFFSET ?" + std::to_string(at + 1);
  return sql;
}

// Follows the numbering of selectSql(): two filters take ?1 and ?2, the limit ?3 and the offset
// ?4.
void bindQuery(sqlite3_stmt* s, const StoreQuery& q) {
  int k = 1;
  for (const auto& [name, value] : q.filters()) bind(s, k++, value);
  sqlite3_bind_int(s, k++, q.limit());
  sqlite3_bind_int(s, k, q.skip());
}

}  // namespace

QueryResult SqliteBackend::query(const StoreQuery& q) {
  QueryResult r;
  if (auto e = ready()) {
    r.error = e;
    return r;
  }
  const StoreClass* cls = schema_.find(q.className());
  if (!cls) {
    r.error = StoreError{StoreErrorKind::BadRequest, "unknown class '" + q.className() + "'"};
    return r;
  }
  sqlite3_stmt* s = statement(selectSql(*cls, q));
  if (!s) {
    r.error = failure("querying " + cls->name);
    return r;
  }
  Using use{s};
  bindQuery(s, q);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    StoreRecord::Fields fields;
    // A value out of its field's bounds (an older game's, or a foreign one) is left out.
    for (size_t i = 0; i < cls->fields.size(); ++i)
      if (auto v = column(s, static_cast<int>(i) + 3, cls->fields[i].type); v && StoreSchema::holds(cls->fields[i], *v))
        fields.emplace(cls->fields[i].name, *v);
    // Fetching the text can give null, which must not reach the string built from it.
    const unsigned char* id = sqlite3_column_text(s, 0);
    r.records.push_back(StoreRecord::stored(cls->name, id ? reinterpret_cast<const char*>(id) : "",
                                            StoreDate{sqlite3_column_int64(s, 1)}, StoreDate{sqlite3_column_int64(s, 2)},
                                            std::move(fields)));
  }
  // An error halfway drops the rows already read, so a partial answer does not pass for a complete
  // one.
  if (rc != SQLITE_DONE) {
    r.records.clear();
    r.error = failure("querying " + cls->name);
  }
  return r;
}

// Explains the same SQL that query() runs, with the same bindings, so the plan shows which index
// that query uses. It gives an empty text when the class is unknown or the database cannot be
// used.
std::string SqliteBackend::queryPlan(const StoreQuery& q) {
  const StoreClass* cls = schema_.find(q.className());
  if (ready() || !cls) return "";
  sqlite3_stmt* s = statement("EXPLAIN QUERY PLAN " + selectSql(*cls, q));
  if (!s) return "";
  Using use{s};
  bindQuery(s, q);
  std::string plan;
  while (sqlite3_step(s) == SQLITE_ROW) {
    // Column 3 of EXPLAIN QUERY PLAN holds the readable description of the step.
    if (const unsigned char* line = sqlite3_column_text(s, 3)) plan += reinterpret_cast<const char*>(line);
    plan += "\n";
  }
  return plan;
}

// Adds all records in one transaction, so the first bad one undoes those before it. It calls
// insert() directly, without saveOnce(), so request ids are not noted here.
std::optional<StoreError> SqliteBackend::insertMany(const std::vector<StoreRecord>& records) {
  if (auto e = ready()) return e;
  if (!exec("BEGIN IMMEDIATE")) return failure("saving records");
  for (const StoreRecord& record : records) {
    std::optional<StoreError> why = schema_.check(record);
    if (!why && !record.isNew()) why = StoreError{StoreErrorKind::BadRequest, "only new records"};
    if (why) {
      exec("ROLLBACK");
      return why;
    }
    SaveResult r = insert(*schema_.find(record.className()), record);
    if (r.error) {
      exec("ROLLBACK");
      return r.error;
    }
  }
  if (!exec("COMMIT")) {
    // The message is taken before the ROLLBACK, which would replace it.
    StoreError e = failure("saving records");
    exec("ROLLBACK");
    return e;
  }
  return std::nullopt;
}

}  // namespace zop
