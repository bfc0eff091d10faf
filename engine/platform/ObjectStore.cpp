/*
 * Moves storage calls off the main thread and brings their outcomes back to it. save, query and
 * claim build a Job and post it, unless the schema refuses it first; the worker takes jobs in
 * order, runs them on the backend through run, and queues a Finished that binds the callback to
 * its result for deliver to execute. mutex_ guards both queues, running_ and stopping_, and is
 * released during backend operations and callbacks. The destructor sets stopping_, aborts the
 * backend and joins the worker before the members go.
 */
#include "engine/platform/ObjectStore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace zop {
namespace {

std::string failure(const char* what, const StoreError& e) {
  std::string kind = storeErrorKindName(e.kind);
  if (e.code) kind += " " + std::to_string(e.code);
  return std::string("Online store: ") + what + " failed (" + kind + "): " + e.message;
}

}  // namespace

// worker_ is declared last, so the other members are already constructed when the thread enters
// work. backend must not be null, since describe is called on it here.
ObjectStore::ObjectStore(std::unique_ptr<StoreBackend> backend)
    : backend_(std::move(backend)), description_(backend_->describe()), worker_([this] { work(); }) {}

ObjectStore::~ObjectStore() {
  {
    std::lock_guard lock(mutex_);
    // Set before abort, so a save that the abort makes fail finds stopping_ true in run and is
    // logged as dropped while quitting.
    stopping_ = true;
  }
  // The player is leaving: no answer is worth waiting for.
  backend_->abort();
  wake_.notify_all();
  worker_.join();
  for (const Finished& f : finished_)
    if (!f.logLine.empty()) log(f.logLine);
}

ObjectStore::Owner ObjectStore::ownerOf(const CallbackGuard* guard) {
  Owner o;
  if (guard) {
    o.guard = guard->handle();
    o.guarded = true;
  }
  return o;
}

std::string ObjectStore::secret() const {
  return ownerSecret_ && backend_->wantsOwnerSecret() ? ownerSecret_() : std::string();
}

void ObjectStore::save(const StoreRecord& record, SaveCallback done, const CallbackGuard* guard) {
  Job job{record, std::move(done), {}, {}, ownerOf(guard), {}};
  if (auto error = schema().check(record)) {
    logParts("Online store: save refused: ", error->message);
    SaveResult r;
    r.error = std::move(error);
    std::lock_guard lock(mutex_);
    // A refused save skips the worker and is not counted in running_: waitIdle does not wait for
    // it, yet outstanding includes it until deliver. Its log line stays empty because the refusal
    // was logged above.
    finished_.push_back({[cb = std::move(job.saved), r] { if (cb) cb(r); }, job.owner, {}});
    return;
  }
  job.ownerSecret = secret();
  post(std::move(job));
}

void ObjectStore::query(const StoreQuery& query, QueryCallback done, const CallbackGuard* guard) {
  Job job{query, {}, std::move(done), {}, ownerOf(guard), {}};
  if (auto error = schema().check(query)) {
    logParts("Online store: query refused: ", error->message);
    QueryResult r;
    r.error = std::move(error);
    std::lock_guard lock(mutex_);
    finished_.push_back({[cb = std::move(job.answered), r] { if (cb) cb(r); }, job.owner, {}});
    return;
  }
  const StoreClass* cls = schema().find(query.className());
  // The smaller of the two bounds wins: were the default 100 and maxLimit 50, the query would ask
  // for 50.
  if (!query.hasLimit() && cls->queries)
    std::get<StoreQuery>(job.what).limit(std::min(StoreQuery::kDefaultLimit, cls->queries->maxLimit));
  post(std::move(job));
}

void ObjectStore::claim(const std::string& playerId, ClaimCallback done, const CallbackGuard* guard) {
  Job job{Claim{playerId}, {}, {}, std::move(done), ownerOf(guard), secret()};
  post(std::move(job));
}

void ObjectStore::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    ++running_;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ObjectStore::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, nothing left
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // On the way out saves are still tried (they are the player's data: an embedded store
    // keeps them; an aborted server fails them at once); queries and claims are moot.
    const bool isSave = std::holds_alternative<StoreRecord>(job.what);
    if (stopping_ && !isSave) {
      --running_;
      continue;
    }
    // run may lock mutex_ itself, and save or deliver on the main thread must not wait for a slow
    // server.
    lock.unlock();
    Finished done = run(job);
    lock.lock();
    // Queued before running_ drops, under one lock, so once waitIdle returns, the next deliver
    // finds this result.
    finished_.push_back(std::move(done));
    --running_;
    if (running_ == 0) idle_.notify_all();
  }
}

ObjectStore::Finished ObjectStore::run(Job& job) {
  Finished done{{}, job.owner, {}};
  if (auto* record = std::get_if<StoreRecord>(&job.what)) {
    SaveResult r = backend_->save(*record, job.ownerSecret);
    bool quitting = false;
    if (r.error) {
      std::lock_guard lock(mutex_);
      quitting = stopping_;
    }
    if (quitting) done.logLine = "Online store: quitting: a save of " + record->className() + " is dropped (" +
                                 storeErrorKindName(r.error->kind) + ": " + r.error->message + ")";
    else if (r.error) done.logLine = failure("save", *r.error);
    done.run = [cb = std::move(job.saved), r = std::move(r)] { if (cb) cb(r); };
  } else if (auto* query = std::get_if<StoreQuery>(&job.what)) {
    QueryResult r = backend_->query(*query);
    if (r.error) done.logLine = failure("query", *r.error);
    done.run = [cb = std::move(job.answered), r = std::move(r)] { if (cb) cb(r); };
  } else {
    ClaimResult r = backend_->claim(std::get<Claim>(job.what).playerId, job.ownerSecret);
    if (r.error) done.logLine = failure("claim", *r.error);
    done.run = [cb = std::move(job.claimed), r = std::move(r)] { if (cb) cb(r); };
  }
  return done;
}

int ObjectStore::deliver() {
  std::vector<Finished> ready;
  {
    // Taking the whole list lets callbacks run unlocked: one may call save, which locks mutex_,
    // and anything finished meanwhile waits for the next deliver.
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  int ran = 0;
  for (Finished& f : ready) {
    if (!f.logLine.empty()) log(f.logLine);
    // Asked just before each callback, since an earlier one may have ended this owner's guard.
    if (f.owner.gone()) continue;
    f.run();
    ++ran;
  }
  return ran;
}

void ObjectStore::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

int ObjectStore::outstanding() const {
  std::lock_guard lock(mutex_);
  return running_ + static_cast<int>(finished_.size());
}

}  // namespace zop
