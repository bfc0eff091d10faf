/*
 * Carries operations from the main thread to one worker and their results back. Saves and queries
 * that pass the schema check are posted as jobs; the worker runs them one at a time in sending
 * order and stores each result until deliver takes it out. One mutex covers both queues, the
 * running count and the stop flag, and it is released during backend calls and callbacks. A slow
 * request therefore delays the jobs behind it but does not block the main thread's calls to save
 * or query.
 */
#include "engine/platform/ObjectStore.h"

#include "engine/core/Log.h"

namespace zop {
namespace {

std::string failure(const char* what, const StoreError& e) {
  return std::string("Online store: ") + what + " failed (" + storeErrorKindName(e.kind) + "): " + e.message;
}

}  // namespace

// The worker is the last member, so the mutex, queues and description exist before its thread
// starts.
ObjectStore::ObjectStore(std::unique_ptr<StoreBackend> backend)
    : backend_(std::move(backend)), description_(backend_->describe()), worker_([this] { work(); }) {}

ObjectStore::~ObjectStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for the request in progress and the saves still queued, so destruction can take as long
  // as they do.
  worker_.join();
}

ObjectStore::Owner ObjectStore::ownerOf(const CallbackGuard* guard) {
  Owner o;
  if (guard) {
    o.guard = guard->handle();
    o.guarded = true;
  }
  return o;
}

void ObjectStore::save(const StoreRecord& record, SaveCallback done, const CallbackGuard* guard) {
  Job job{record, std::move(done), {}, ownerOf(guard), {}};
  if (auto why = schema().check(record)) {
    logParts("Online store: save refused: ", *why);
    SaveResult r;
    r.error = StoreError{StoreErrorKind::BadRequest, *why};
    std::lock_guard lock(mutex_);
    // A refused save never enters the job queue, so its result may be delivered before those of
    // earlier operations still running.
    finished_.push_back({[cb = std::move(job.saved), r] { if (cb) cb(r); }, job.owner, {}});
    return;
  }
  if (ownerSecret_ && backend_->wantsOwnerSecret()) job.ownerSecret = ownerSecret_();
  post(std::move(job));
}

void ObjectStore::query(const StoreQuery& query, QueryCallback done, const CallbackGuard* guard) {
  Job job{query, {}, std::move(done), ownerOf(guard), {}};
  if (auto why = schema().check(query)) {
    logParts("Online store: query refused: ", *why);
    QueryResult r;
    r.error = StoreError{StoreErrorKind::BadRequest, *why};
    std::lock_guard lock(mutex_);
    finished_.push_back({[cb = std::move(job.answered), r] { if (cb) cb(r); }, job.owner, {}});
    return;
  }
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
    // On the way out saves still go through (they are the player's data); queries are moot.
    const bool isSave = std::holds_alternative<StoreRecord>(job.what);
    if (stopping_ && !isSave) {
      --running_;
      continue;
    }
    lock.unlock();
    Finished done{{}, job.owner, {}};
    if (isSave) {
      SaveResult r = backend_->save(std::get<StoreRecord>(job.what), job.ownerSecret);
      if (r.error) done.logLine = failure("save", *r.error);
      done.run = [cb = std::move(job.saved), r = std::move(r)] { if (cb) cb(r); };
    } else {
      QueryResult r = backend_->query(std::get<StoreQuery>(job.what));
      if (r.error) done.logLine = failure("query", *r.error);
      done.run = [cb = std::move(job.answered), r = std::move(r)] { if (cb) cb(r); };
    }
    lock.lock();
    // Stored under the same lock that lowers the count, so outstanding() never misses the
    // operation and waitIdle() returns with the result in place.
    finished_.push_back(std::move(done));
    --running_;
    if (running_ == 0) idle_.notify_all();
  }
}

int ObjectStore::deliver() {
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    // Taking the list out under the lock lets callbacks call save or query, which lock the same
    // mutex. Results that arrive meanwhile wait for the next deliver.
    ready.swap(finished_);
  }
  int ran = 0;
  for (Finished& f : ready) {
    if (!f.logLine.empty()) log(f.logLine);
    // Asked just before each callback, because an earlier one may have ended this owner. The
    // failure is logged either way.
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
