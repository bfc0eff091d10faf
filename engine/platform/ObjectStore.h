#pragma once
// The game's object store: records saved and queries run in the background on one worker
// thread, their results handed back on the main thread by deliver(), which the runtime calls
// once a frame (StoreDelivery). A callback never runs inside save() or query(), nor off the
// main thread. Records and queries the schema refuses come back as its errors (BadRequest, or
// Refused for what breaks a bound), through the same queue. All calls but the worker's own are
// for the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/platform/CallbackGuard.h"
#include "engine/platform/StoreBackend.h"

namespace zop {

class ObjectStore final {
 public:
  using SaveCallback = std::function<void(const SaveResult&)>;
  using QueryCallback = std::function<void(const QueryResult&)>;
  using ClaimCallback = std::function<void(const ClaimResult&)>;

  /// Starts the worker over `backend`.
  explicit ObjectStore(std::unique_ptr<StoreBackend> backend);
  /// Aborts the operation under way and returns soon (well within a second) even when the
  /// server is slow to answer: saves the backend can no longer make are dropped, each with a
  /// log line; queries and claims not yet run are dropped. No callback runs.
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  /// Saves a copy of `record` (creates it when new, else sends its changed fields and counter
  /// steps). `done`, if any, gets the outcome at a later deliver(); with a guard, only while
  /// the guard lives. Apply the outcome with StoreRecord::applySaved.
  void save(const StoreRecord& record, SaveCallback done = {}, const CallbackGuard* guard = nullptr);
  /// Runs the query; `done` gets the records or the error at a later deliver().
  /// Runs the query; without a limit of its own it gets the most its class allows.
  void query(const StoreQuery& query, QueryCallback done, const CallbackGuard* guard = nullptr);
  /// Claims `playerId` for this installation (with the owner secret, as saves have it);
  /// `done` gets the outcome at a later deliver().
  void claim(const std::string& playerId, ClaimCallback done, const CallbackGuard* guard = nullptr);

  /// Where saves get the installation's owner secret, when the backend wants one: asked on the
  /// main thread at each save, so a secret is only made once something is saved. Never logged.
  void setOwnerSecret(std::function<std::string()> source) { ownerSecret_ = std::move(source); }

  /// Runs the callbacks of every operation finished so far, in the order they finished, and
  /// returns how many ran. Callbacks whose guard is gone are dropped.
  int deliver();
  /// Blocks until every operation sent so far has finished (its result waits for deliver()).
  void waitIdle();
  /// Operations sent whose results have not been delivered yet.
  int outstanding() const;

  const StoreSchema& schema() const { return backend_->schema(); }
  /// The backend's description, for the log.
  const std::string& description() const { return description_; }

 private:
  // The owner's guard, when one was given: an empty weak_ptr alone cannot tell "no guard"
  // from "guard gone".
  struct Owner {
    std::weak_ptr<const CallbackGuard::State> guard;
    bool guarded = false;
    bool gone() const { return guarded && !CallbackGuard::wants(guard); }
  };
  struct Claim {
    std::string playerId;
  };
  struct Job {
    std::variant<StoreRecord, StoreQuery, Claim> what;
    SaveCallback saved;
    QueryCallback answered;
    ClaimCallback claimed;
    Owner owner;
    std::string ownerSecret;
  };
  struct Finished {
    std::function<void()> run;
    Owner owner;
    std::string logLine;  // written at delivery: observers of the log are main-thread code
  };
  static Owner ownerOf(const CallbackGuard* guard);
  std::string secret() const;
  void post(Job job);
  Finished run(Job& job);
  void finish(Finished done);
  void work();

  std::unique_ptr<StoreBackend> backend_;
  std::string description_;
  std::function<std::string()> ownerSecret_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  int running_ = 0;  // sent and not yet finished
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace zop
