// What the schema lets through before anything is sent: a programming slip is a BadRequest, a
// value or query the store would refuse is Refused with the server's own code.
#include "engine/platform/StoreSchema.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>

#include "engine/platform/ObjectStore.h"
#include "engine/platform/StoreQuery.h"

namespace zop {
namespace {

// Builds one small schema and runs records and queries through StoreSchema::check, which gives
// back either nothing or an error with a kind and a code. Bad values are Refused with 142, bad
// queries are Refused with 102, and slips are BadRequest with code 0. Further tests cover rules
// between fields, rules that add rejects by throwing, and the limit a query has by the time
// ObjectStore hands it to its backend. The record, query and backend tests share this schema, so
// changing a bound here changes what all three expect.
StoreSchema bounded() {
  StoreField key{"key", StoreFieldType::String, true};
  key.maxLength = 8;
  key.charset = "0123456789-";
  StoreField name{"name", StoreFieldType::String};
  // Length counts code points, not bytes: three kana take nine bytes in UTF-8 and still pass,
  // while a fourth is refused.
  name.maxLength = 3;
  name.noControl = true;
  StoreField data{"data", StoreFieldType::String};
  // Returns true for text that may be stored, so "ab!" is the refused case.
  data.accepts = [](std::string_view s) { return s.find('!') == std::string_view::npos; };
  StoreField star{"star", StoreFieldType::Integer, true};
  star.min = 0;
  // This is the largest signed 32-bit value; the case with 1 shifted left by 31 is exactly one
  // above it.
  star.max = 2147483647;
  // These amounts bind increments on stored records, so steps of 2 and 0 are refused there.
  star.steps = {1, -1};
  StoreField score{"score", StoreFieldType::Number};
  score.min = 0;
  // FLT_MAX is about 3.4e38, so 1e39 is refused although a double holds it easily.
  score.max = FLT_MAX;
  StoreClass cls{"Thing", {key, name, data, star, score, {"at", StoreFieldType::Date, true}}};
  // The first list names the fields a query may filter on, the second those it may order by. No
  // limit or skip is given, so the defaults apply, and the query cases probe them at 50 and 10000.
  cls.queries = StoreQueryRules{{"key"}, {"star", "at"}};
  StoreSchema s;
  s.add(std::move(cls));
  return s;
}

TEST(StoreSchemaTest, RecordsOutOfBoundsAreRefusedAndSlipsAreBadRequests) {
  const StoreSchema schema = bounded();
  using K = StoreErrorKind;
  const struct {
    const char* name;
    std::function<void(StoreRecord&)> make;
    std::optional<K> kind;  // nullopt: accepted
    // Stays 0 for the BadRequest cases, which carry no server code.
    int code = 0;
  } cases[] = {
      {"within every bound", [](StoreRecord& r) {
         r.set("key", "12-34");
         r.set("name", "あいう");
         r.set("star", 2147483647);
         r.set("score", FLT_MAX);
         // The last millisecond the schema takes; 253402300800000 in a later case is the next one.
         // At the other end, -62135596800001 is one millisecond before year 1.
         r.set("at", *StoreDate::fromCivil(9999, 12, 31, 23, 59, 59, 999));
       }, std::nullopt},
      {"name one code point too long", [](StoreRecord& r) { r.set("name", "あいうえ"); }, K::Refused, 142},
      {"control character", [](StoreRecord& r) { r.set("name", "a\nb"); }, K::Refused, 142},
      {"NUL", [](StoreRecord& r) { r.set("name", std::string("a\0", 2)); }, K::Refused, 142},
      {"delete character", [](StoreRecord& r) { r.set("name", "a\x7f"); }, K::Refused, 142},
      {"key outside its characters", [](StoreRecord& r) { r.set("key", "12a"); }, K::Refused, 142},
      {"key too long", [](StoreRecord& r) { r.set("key", "123456789"); }, K::Refused, 142},
      {"data its check refuses", [](StoreRecord& r) { r.set("data", "ab!"); }, K::Refused, 142},
      {"counter past 32 bits", [](StoreRecord& r) { r.set("star", std::int64_t{1} << 31); }, K::Refused, 142},
      {"negative counter", [](StoreRecord& r) { r.set("star", -1); }, K::Refused, 142},
      {"score past a float", [](StoreRecord& r) { r.set("score", 1e39); }, K::Refused, 142},
      {"year 10000", [](StoreRecord& r) { r.set("at", StoreDate{253402300800000}); }, K::Refused, 142},
      {"before year 1", [](StoreRecord& r) { r.set("at", StoreDate{-62135596800001}); }, K::Refused, 142},
      {"text in a counter", [](StoreRecord& r) { r.set("star", "3"); }, K::BadRequest},
      {"broken UTF-8", [](StoreRecord& r) { r.set("name", "\xff"); }, K::BadRequest},
      {"unknown field", [](StoreRecord& r) { r.set("nope", 1); }, K::BadRequest},
      {"malformed request id", [](StoreRecord& r) {
         // A valid name leaves the request id as the only thing wrong.
         r.set("name", "a");
         r.setRequestId("not-hex-at-all-zzzz");
       }, K::BadRequest},
  };
  for (const auto& c : cases) {
    StoreRecord r("Thing");
    c.make(r);
    const auto error = schema.check(r);
    if (!c.kind) {
      // The message is evaluated only when the expectation fails, which is when error holds a
      // value.
      EXPECT_FALSE(error) << c.name << ": " << error->message;
      continue;
    }
    // ASSERT ends the test here, since the lines below read through error.
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->kind, *c.kind) << c.name << ": " << error->message;
    EXPECT_EQ(error->code, c.code) << c.name;
  }

  // Steps on a stored record: only the amounts the field allows.
  for (const auto& [amount, allowed] : {std::pair{1, true}, {-1, true}, {2, false}, {0, false}}) {
    // The record has to be a stored one: on a new record the increment would become a plain value,
    // and the allowed amounts would not be what is tested.
    StoreRecord r = StoreRecord::stored("Thing", "abcdefghij", {}, {}, {});
    r.increment("star", amount);
    const auto error = schema.check(r);
    EXPECT_EQ(!error, allowed) << amount;
    if (error) {
      EXPECT_EQ(error->code, 142) << amount;
    }
  }
}

TEST(StoreSchemaTest, RulesBetweenFieldsAreRefusedAsBadValues) {
  StoreField owner{"owner", StoreFieldType::String};
  // Binds new records only; an update may leave the owner out.
  owner.required = true;
  StoreField play{"play", StoreFieldType::Integer};
  StoreField clear{"clear", StoreFieldType::Integer};
  // A step of clear needs a step of play in the same save, but play may step alone.
  clear.stepsWith = "play";
  StoreClass cls{"Course", {owner, {"key", StoreFieldType::String}, play, clear}};
  // The key starts with its owner's name, when a save sets both.
  cls.accepts = [](const StoreRecord& r) {
    // With owner "a" the key must start with "a-", so "a-1" passes and "b-1" fails. A record that
    // lacks either field passes, which is why an update setting only the key to "b-1" is accepted.
    return !r.has("key") || !r.has("owner") || r.getString("key").starts_with(r.getString("owner") + "-");
  };
  StoreSchema schema;
  schema.add(std::move(cls));
  // Holds an id but no field values, so has("owner") is false unless a case sets it.
  auto stored = [] { return StoreRecord::stored("Course", "abcdefghij", {}, {}, {}); };
  const struct {
    const char* name;
    std::function<StoreRecord()> make;
    bool accepted;
  } cases[] = {
      {"a new record with its owner", [] { StoreRecord r("Course"); r.set("owner", "a"); r.set("key", "a-1"); return r; }, true},
      {"a new record without", [] { StoreRecord r("Course"); r.set("key", "a-1"); return r; }, false},
      {"a key of another owner", [] { StoreRecord r("Course"); r.set("owner", "a"); r.set("key", "b-1"); return r; }, false},
      {"an update without the owner", [&] { StoreRecord r = stored(); r.set("key", "b-1"); return r; }, true},
      {"a play", [&] { StoreRecord r = stored(); r.increment("play"); return r; }, true},
      {"a clear with its play", [&] { StoreRecord r = stored(); r.increment("play"); r.increment("clear"); return r; }, true},
      {"a clear alone", [&] { StoreRecord r = stored(); r.increment("clear"); return r; }, false},
  };
  for (const auto& c : cases) {
    const auto error = schema.check(c.make());
    EXPECT_EQ(!error, c.accepted) << c.name << (error ? ": " + error->message : "");
    if (error) {
      EXPECT_EQ(error->kind, StoreErrorKind::Refused) << c.name;
      EXPECT_EQ(error->code, 142) << c.name;
    }
  }
}

TEST(StoreSchemaTest, QueriesOutsideTheClassRulesAreRefusedWithTheQueryCode) {
  const StoreSchema schema = bounded();
  const struct {
    const char* name;
    StoreQuery query;
    std::optional<StoreErrorKind> kind;
  } cases[] = {
      {"what the game asks", StoreQuery("Thing").equalTo("key", "1").orderDescending("star").limit(50).skip(10000),
       std::nullopt},
      {"no limit of its own", StoreQuery("Thing").equalTo("key", "1"), std::nullopt},
      {"filter on a field not allowed", StoreQuery("Thing").equalTo("name", "a"), StoreErrorKind::Refused},
      {"filter on the record id", StoreQuery("Thing").equalTo("objectId", "abc"), StoreErrorKind::Refused},
      {"order not allowed", StoreQuery("Thing").orderDescending("score"), StoreErrorKind::Refused},
      {"limit 51", StoreQuery("Thing").limit(51), StoreErrorKind::Refused},
      {"negative limit", StoreQuery("Thing").limit(-1), StoreErrorKind::Refused},
      {"skip past the most", StoreQuery("Thing").skip(10001), StoreErrorKind::Refused},
      {"negative skip", StoreQuery("Thing").skip(-1), StoreErrorKind::Refused},
      {"unknown field", StoreQuery("Thing").equalTo("nope", 1), StoreErrorKind::BadRequest},
      {"filter of the wrong type", StoreQuery("Thing").equalTo("key", 1), StoreErrorKind::BadRequest},
  };
  for (const auto& c : cases) {
    const auto error = schema.check(c.query);
    if (!c.kind) {
      EXPECT_FALSE(error) << c.name << ": " << error->message;
      continue;
    }
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->kind, *c.kind) << c.name << ": " << error->message;
    EXPECT_EQ(error->code, *c.kind == StoreErrorKind::Refused ? 102 : 0) << c.name;
  }
}

TEST(StoreSchemaTest, RulesThatCannotHoldAreRefusedWhenTheClassIsAdded) {
  // Starts from a class that is accepted as it stands and makes one change, so an exception comes
  // from that change. Index 0 is the integer n, index 1 the string s.
  auto with = [](std::function<void(StoreClass&)> change) {
    StoreClass cls{"Thing", {{"n", StoreFieldType::Integer}, {"s", StoreFieldType::String}}};
    change(cls);
    StoreSchema().add(std::move(cls));
  };
  EXPECT_THROW(with([](StoreClass& c) { c.fields[1].toggle = StoreToggle{1, 2}; }), std::invalid_argument);
  // The same flag on the string field is accepted below, so it is the integer type that is
  // rejected.
  EXPECT_THROW(with([](StoreClass& c) { c.fields[0].unique = true; }), std::invalid_argument);
  EXPECT_THROW(with([](StoreClass& c) { c.fields[0].rateLimit = StoreRateLimit{30, "nope"}; }), std::invalid_argument);
  EXPECT_THROW(with([](StoreClass& c) { c.queries = StoreQueryRules{{"nope"}, {}}; }), std::invalid_argument);
  EXPECT_THROW(with([](StoreClass& c) { c.fields[0].stepsWith = "nope"; }), std::invalid_argument);
  EXPECT_NO_THROW(with([](StoreClass& c) {
    c.fields[1].unique = true;
    c.fields[0].rateLimit = StoreRateLimit{30, ""};
    // Query rules may name objectId and createdAt although the class declares neither as a field.
    c.queries = StoreQueryRules{{"s", "objectId"}, {"n", "createdAt"}};
  }));
}

// Keeps the last query it was given.
class Recorder final : public StoreBackend {
 public:
  // The store takes ownership of the backend, so the limit is kept in a shared int that the test
  // can still read.
  explicit Recorder(std::shared_ptr<int> limit) : limit_(std::move(limit)) {}
  const StoreSchema& schema() const override { return schema_; }
  std::string describe() const override { return "recorder"; }
  SaveResult save(const StoreRecord&, const std::string&) override { return {}; }
  QueryResult query(const StoreQuery& q) override {
    *limit_ = q.limit();
    return {};
  }

 private:
  StoreSchema schema_ = bounded();
  std::shared_ptr<int> limit_;
};

TEST(StoreSchemaTest, AQueryWithoutALimitGetsTheMostItsClassAllows) {
  // No accepted limit is negative, so -1 left in place would show that the query never reached the
  // backend.
  auto limit = std::make_shared<int>(-1);
  ObjectStore store(std::make_unique<Recorder>(limit));
  store.query(StoreQuery("Thing").equalTo("key", "1"), [](const QueryResult&) {});
  // The query must have been handled before limit is read; without this wait the check could still
  // see -1.
  store.waitIdle();
  EXPECT_EQ(*limit, 50);
}

}  // namespace
}  // namespace zop
