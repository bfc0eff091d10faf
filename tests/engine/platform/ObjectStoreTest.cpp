// The store's queue: what runs on the worker, what waits for the frame, what is dropped. A
// backend that waits for the test's go shows work in flight.
#include "engine/platform/ObjectStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/StoreDelivery.h"
#include "tests/support/WorldFixture.h"

namespace zop {
namespace {

// The integer field n matters to the refusal test, which puts text in it.
StoreSchema thingSchema() {
  StoreSchema s;
  s.add({"Thing", {{"name", StoreFieldType::String}, {"n", StoreFieldType::Integer}}});
  return s;
}

// Answers every operation after the test opens its gate; counts what it did and on which thread.
class GatedBackend final : public StoreBackend {
 public:
  // Kept outside the backend, which the store owns, so that a test can still read the counts after
  // the store is closed.
  struct Shared {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = true;
    int saves = 0, queries = 0;
    std::thread::id thread;
    std::string claimedId, claimSecret;
    void setOpen(bool now) {
      {
        // The flag changes under the mutex, so a worker about to sleep cannot miss it. The lock
        // ends before notify_all, so the woken worker can take it at once.
        std::lock_guard lock(mutex);
        open = now;
      }
      cv.notify_all();
    }
  };
  explicit GatedBackend(Shared& shared) : shared_(shared) {}
  const StoreSchema& schema() const override { return schema_; }
  std::string describe() const override { return "gated"; }
  SaveResult save(const StoreRecord& r, const std::string&) override {
    wait();
    // wait has released its own lock by now, so the mutex is taken again for the counter.
    std::lock_guard lock(shared_.mutex);
    ++shared_.saves;
    SaveResult out;
    out.created = r.isNew();
    out.objectId = "abcdefghij";
    return out;
  }
  QueryResult query(const StoreQuery&) override {
    wait();
    std::lock_guard lock(shared_.mutex);
    ++shared_.queries;
    return {};
  }
  // Asks for the owner secret, which lets the claim test see it arrive.
  bool wantsOwnerSecret() const override { return true; }
  ClaimResult claim(const std::string& playerId, const std::string& secret) override {
    wait();
    std::lock_guard lock(shared_.mutex);
    shared_.claimedId = playerId;
    shared_.claimSecret = secret;
    if (playerId == "0") return {StoreError{StoreErrorKind::Refused, "not that one", 119}};
    return {};
  }

 private:
  void wait() {
    // The thread is noted before the gate is tested, so it is known even for work still held.
    // cv.wait gives up the mutex while sleeping, which lets setOpen in, and the predicate sends a
    // spurious wake-up back to sleep.
    std::unique_lock lock(shared_.mutex);
    shared_.thread = std::this_thread::get_id();
    shared_.cv.wait(lock, [this] { return shared_.open; });
  }
  Shared& shared_;
  StoreSchema schema_ = thingSchema();
};

class ObjectStoreTest : public ::testing::Test {
 protected:
  void gate(bool open) { shared.setOpen(open); }
  StoreRecord thing() {
    StoreRecord r("Thing");
    r.set("name", "a");
    return r;
  }
  // Declared before the store, so it is destroyed after it: the worker may use it until the store
  // has closed.
  GatedBackend::Shared shared;
  std::unique_ptr<ObjectStore> store = std::make_unique<ObjectStore>(std::make_unique<GatedBackend>(shared));
};

TEST_F(ObjectStoreTest, WorkRunsOnTheWorkerAndResultsOnlyAtDelivery) {
  int calls = 0;
  store->save(thing(), [&](const SaveResult& r) {
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.objectId, "abcdefghij");
    ++calls;
  });
  store->query(StoreQuery("Thing"), [&](const QueryResult& r) {
    EXPECT_TRUE(r.ok());
    ++calls;
  });
  // Both operations are finished here, yet no callback has run; that is left to deliver, which
  // runs them on the test's thread and returns their number.
  store->waitIdle();
  EXPECT_NE(shared.thread, std::this_thread::get_id());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(store->deliver(), 2);
  EXPECT_EQ(calls, 2);
}

TEST_F(ObjectStoreTest, ResultsFinishedDuringADeliveryWaitForTheNext) {
  gate(false);
  int calls = 0;
  store->query(StoreQuery("Thing"), [&](const QueryResult&) { ++calls; });
  // The closed gate holds the query, so deliver must return 0 without waiting for it.
  EXPECT_EQ(store->deliver(), 0) << "still running";
  gate(true);
  store->waitIdle();
  EXPECT_EQ(store->deliver(), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(ObjectStoreTest, RefusedWorkNeverReachesTheBackend) {
  std::optional<StoreError> error;
  StoreRecord bad("Thing");
  // Text in an integer field fails against the schema. The error still comes through the callback
  // at delivery, like an ordinary answer.
  bad.set("n", "not a number");
  store->save(bad, [&](const SaveResult& r) { error = r.error; });
  store->waitIdle();
  store->deliver();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, StoreErrorKind::BadRequest);
  EXPECT_EQ(shared.saves, 0);
}

TEST_F(ObjectStoreTest, AClaimTakesTheOwnerSecretAndAnswersAtDelivery) {
  store->setOwnerSecret([] { return std::string("secret-of-this-copy"); });
  std::vector<std::optional<StoreError>> answers;
  store->claim("2648-4437-4405", [&](const ClaimResult& r) { answers.push_back(r.error); });
  store->claim("0", [&](const ClaimResult& r) { answers.push_back(r.error); });
  {
    // The guard answers true but goes out of scope before delivery. That alone must drop the
    // answer to claim "1", so deliver counts two of the three claims.
    CallbackGuard gone{[] { return true; }};
    store->claim("1", [&](const ClaimResult& r) { answers.push_back(r.error); }, &gone);
  }
  store->waitIdle();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(store->deliver(), 2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[0]);
  ASSERT_TRUE(answers[1]);
  EXPECT_EQ(answers[1]->code, 119);
  EXPECT_EQ(shared.claimSecret, "secret-of-this-copy");
}

TEST_F(ObjectStoreTest, ClosingFinishesQueuedSavesAndDropsQueuedQueries) {
  gate(false);
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    store->save(thing(), [&](const SaveResult&) { ++calls; });
    store->query(StoreQuery("Thing"), [&](const QueryResult&) { ++calls; });
  }
  // reset blocks until the queued saves are done, and they wait at the gate, so another thread has
  // to open it. The pause gives reset time to start closing while the work is still held.
  std::thread opener([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate(true);
  });
  store.reset();
  opener.join();
  EXPECT_EQ(shared.saves, 3);
  EXPECT_LE(shared.queries, 1) << "only a query already running when the store closed";
  // Closing runs the saves but no callbacks, since nothing is delivered any more.
  EXPECT_EQ(calls, 0);
}

// A screen that asks the store something and writes the answer into itself.
class Asker : public Component {
 public:
  static inline int delivered = 0;  // counted outside the component, which may be gone
  int answers = 0;
  // The callback captures this. The guard, a member, drops the answer when the component is no
  // longer alive or has been freed together with the guard.
  CallbackGuard guard{[this] { return alive(); }};
  void ask() {
    world().services().store->query(StoreQuery("Thing"), [this](const QueryResult&) {
      ++delivered;
      ++answers;
    }, &guard);
  }
};

class StoreDeliveryTest : public test::WorldFixture {
 protected:
  StoreDeliveryTest() {
    Asker::delivered = 0;
    world->services().store = &store;
  }
  // The world holds pointers to the store and the delivery subsystem. As a base class member it
  // would outlive both, so it is reset here first.
  ~StoreDeliveryTest() override { world.reset(); }
  // With true, a frame waits for work in flight, so an answer arrives in a known frame; with
  // false, the test decides when work is finished.
  void join(bool waitEachFrame) {
    delivery = std::make_unique<StoreDelivery>(store, waitEachFrame);
    world->addSubsystem(*delivery);
  }
  void gate(bool open) { shared.setOpen(open); }
  GatedBackend::Shared shared;
  ObjectStore store{std::make_unique<GatedBackend>(shared)};
  std::unique_ptr<StoreDelivery> delivery;
};

TEST_F(StoreDeliveryTest, AnswersArriveInTheNextFrame) {
  join(true);
  Asker& a = world->create("screen").add<Asker>();
  frames(1);
  a.ask();
  EXPECT_EQ(a.answers, 0);
  frames(1);
  EXPECT_EQ(a.answers, 1);
}

TEST_F(StoreDeliveryTest, AnswersForADestroyedScreenAreDropped) {
  join(false);
  // Destroyed but not yet freed when the answer is delivered.
  Entity& first = world->create("screen");
  first.add<Asker>().ask();
  world->destroy(first);
  // The answer is ready before the frame runs, so only the guard can keep it from the destroyed
  // component.
  store.waitIdle();
  frames(1);
  // Freed before the answer arrives.
  gate(false);
  // The closed gate keeps this answer back until a frame has freed the entity.
  Entity& second = world->create("screen");
  second.add<Asker>().ask();
  world->destroy(second);
  frames(1);
  gate(true);
  store.waitIdle();
  frames(1);
  // Dropped answers must still be cleared from the store's count, not left pending.
  EXPECT_EQ(store.outstanding(), 0);
  EXPECT_EQ(Asker::delivered, 0);
}

}  // namespace
}  // namespace zop

ZOP_COMPONENT_NAMED(zop::Asker, "StoreAsker")
