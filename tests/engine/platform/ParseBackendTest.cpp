// The Parse client against a loopback server that says what the test wants: the requests it
// sends, and what it makes of answers good and bad.
#include "engine/platform/ParseBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/ObjectStore.h"
#include "tests/engine/platform/FakeHttpServer.h"

namespace zop {
namespace {

using json = nlohmann::json;
using test::FakeHttpServer;

// TheKeysNeverReachTheLog searches each gathered line for these two strings, so they must stay
// distinctive: a common word here would match unrelated text and fail that test.
constexpr const char* kKey = "client-key-5ecret";
constexpr const char* kSecret = "owner-5ecret-0123456789-abcdefghijklmnopq";

// Replies without an HTTP answer. With this one the client has to reach its own timeout or be
// stopped by its owner; with the next the connection ends first. Both must come out as Network
// errors.
FakeHttpServer::Reply silent() { return {FakeHttpServer::Reply::Kind::Silent, 0, ""}; }
FakeHttpServer::Reply hangUp() { return {FakeHttpServer::Reply::Kind::HangUp, 0, ""}; }

// One class with a field of each type the tests read back. The difference between "n" and "x"
// matters: 1.5 is a good value for "x", but in "n" it makes the whole answer a BadAnswer.
StoreSchema thingSchema() {
  StoreSchema s;
  s.add({"Thing",
         {{"name", StoreFieldType::String},
          {"n", StoreFieldType::Integer},
          {"x", StoreFieldType::Number},
          {"on", StoreFieldType::Boolean},
          {"at", StoreFieldType::Date}}});
  return s;
}

class ParseBackendTest : public ::testing::Test {
 protected:
  // The members are already built when this runs, so the check cannot stop the client from being
  // constructed; a fatal failure here does keep the test body from running against a dead server.
  void SetUp() override { ASSERT_TRUE(server.ok()) << "no loopback port for the test server"; }
  // The timeout is in seconds. Tests that wait for silence pass 0.3 to stay quick, while the
  // quitting test passes 10, so that ending within one second cannot be the timeout at work.
  ParseSettings settings(double timeout = 2) const {
    return ParseSettings{server.url() + "/parse", "zop-app", kKey, timeout};
  }
  // A record that already has an objectId and no pending changes. Saving it after a step is an
  // update, where a plain StoreRecord("Thing") would be a create.
  StoreRecord found() const { return StoreRecord::stored("Thing", "abcdefghij", {}, {}, {}); }
  // Must stay declared before parse: members are initialised in order of declaration, and
  // settings() reads the server's URL. Destruction runs the other way, so the client goes before
  // the server it talks to.
  FakeHttpServer server;
  ParseBackend parse{thingSchema(), settings()};
};

TEST_F(ParseBackendTest, AQueryIsAPostWithTheGetMethodTheKeysAndItsTerms) {
  // The answer also carries an "ACL", which the schema does not name; such an extra key must not
  // turn the record into an error.
  server.reply(200, R"({"results":[{"objectId":"Ab3dEf9hIj","createdAt":"2026-12-23T09:07:05.250Z",
    "updatedAt":"2026-12-23T10:00:00.000Z","name":"あ","n":5.0,"x":1.5,"on":true,
    "at":{"__type":"Date","iso":"2024-08-15T09:07:05.000Z"},"ACL":{"*":{"read":true}}}]})");
  const StoreDate at = *StoreDate::fromCivil(2024, 8, 15, 9, 7, 5);
  // Each term has its place in the body checked below: the equalTo calls gather under "where", and
  // the descending order on "n" becomes the text "-n".
  const QueryResult r = parse.query(
      StoreQuery("Thing").equalTo("name", "あ").equalTo("on", true).equalTo("at", at).orderDescending("n").limit(6).skip(5));
  ASSERT_TRUE(r.ok()) << r.error->message;

  const auto sent = server.requests();
  // A fatal check, because the lines after it index sent[0].
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].path, "/parse/classes/Thing");
  EXPECT_EQ(sent[0].headers.at("x-parse-application-id"), "zop-app");
  EXPECT_EQ(sent[0].headers.at("x-parse-rest-api-key"), kKey);
  EXPECT_EQ(sent[0].headers.at("content-type"), "application/json");
  EXPECT_EQ(sent[0].headers.count("x-parse-master-key"), 0u);
  // Both sides are parsed before comparing, so key order and spacing are free, while an extra or
  // lacking key still fails. "_method":"GET" is what makes this POST a query.
  EXPECT_EQ(json::parse(sent[0].body), json::parse(R"({"_method":"GET","limit":6,"skip":5,"order":"-n",
    "where":{"name":"あ","on":true,"at":{"__type":"Date","iso":"2024-08-15T09:07:05.000Z"}}})"));

  ASSERT_EQ(r.records.size(), 1u);
  const StoreRecord& rec = r.records[0];
  EXPECT_EQ(rec.objectId(), "Ab3dEf9hIj");
  // The fraction .250 must arrive as 250 milliseconds; dropping it would give 09:07:05.000 and
  // fail here.
  EXPECT_EQ(rec.createdAt(), StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250));
  EXPECT_EQ(rec.getString("name"), "あ");
  EXPECT_EQ(rec.getInt("n"), 5) << "a whole number written as 5.0 is still an integer";
  EXPECT_EQ(rec.getNumber("x"), 1.5);
  EXPECT_TRUE(rec.getBool("on"));
  EXPECT_EQ(rec.getDate("at"), at);
}

// Two saves of one record against two scripted answers, used in the order they were queued. The
// first has no objectId and becomes a POST to the class; the second has one and becomes a PUT to
// the record's own path.
TEST_F(ParseBackendTest, CreateSendsTheFieldsAndUpdateSendsChangesAndIncrements) {
  server.reply(201, R"({"objectId":"Ab3dEf9hIj","createdAt":"2026-12-23T09:07:05.250Z"})");
  server.reply(200, R"({"updatedAt":"2026-12-23T09:08:00.000Z","n":7})");
  StoreRecord r("Thing");
  r.set("name", "a");
  r.set("x", 2.5f);
  r.set("on", false);
  r.set("at", *StoreDate::fromCivil(2030, 1, 1, 0, 0, 0));
  const SaveResult created = parse.save(r, "owner-5ecret-of-this-installation");
  ASSERT_TRUE(created.ok()) << created.error->message;
  EXPECT_TRUE(created.created);
  EXPECT_EQ(created.objectId, "Ab3dEf9hIj");
  EXPECT_EQ(created.createdAt, *StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250));
  // This gives the record its new objectId and settles the fields just sent. Without it the second
  // save could not be the PUT of only "name" and "n" that is checked below; "x", "on" and "at"
  // stay out because they did not change.
  r.applySaved(created);

  r.set("name", "b");
  r.increment("n", 2);
  const SaveResult updated = parse.save(r, "owner-5ecret-of-this-installation");
  ASSERT_TRUE(updated.ok()) << updated.error->message;
  EXPECT_FALSE(updated.created);
  // The counter's value is the server's, not a local sum: the step was 2, the answer says 7, and 7
  // is what the caller gets.
  EXPECT_EQ(updated.counters.at("n"), StoreValue(std::int64_t{7}));

  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].path, "/parse/classes/Thing");
  // 2.5 has an exact binary form, so the float set above equals the JSON number. A value such as
  // 0.1f would differ from a parsed 0.1.
  EXPECT_EQ(json::parse(sent[0].body),
            json::parse(R"({"name":"a","x":2.5,"on":false,"at":{"__type":"Date","iso":"2030-01-01T00:00:00.000Z"}})"));
  for (const auto& request : sent) {
    EXPECT_EQ(request.headers.at("x-zop-owner-secret"), "owner-5ecret-of-this-installation");
    EXPECT_EQ(request.headers.at("x-parse-client-key"), kKey);
  }
  EXPECT_EQ(sent[1].method, "PUT");
  EXPECT_EQ(sent[1].path, "/parse/classes/Thing/Ab3dEf9hIj");
  EXPECT_EQ(json::parse(sent[1].body), json::parse(R"({"name":"b","n":{"__op":"Increment","amount":2}})"));
}

// Each row is one answer and the error it must become. A status of 500 or more, a 429, or a 403
// without a code is Server; other refusals with a code are Refused, except 101, which is NotFound.
// A success status with a body that breaks the expected shape is BadAnswer. The 429 row shows the
// order: its body has code 155, yet the status decides and the kind is Server, not Refused.
TEST_F(ParseBackendTest, AnswersThatAreNotWhatTheProtocolPromisesBecomeErrors) {
  enum Op { Query, Create, Update };
  const struct {
    const char* name;
    Op op;
    int status;
    std::string body;
    StoreErrorKind kind;
    // Rows that leave this out expect 0, the value for an answer that brought no code of its own,
    // such as an HTML page or a malformed success.
    int code = 0;
  } cases[] = {
      {"server error", Query, 500, R"({"code":1,"error":"Internal server error."})", StoreErrorKind::Server, 1},
      {"gateway page", Query, 502, "<html>bad gateway</html>", StoreErrorKind::Server},
      {"busy", Create, 429, R"({"code":155,"error":"Too many requests"})", StoreErrorKind::Server, 155},
      {"proxy refusal without a code", Query, 403, "<html>forbidden</html>", StoreErrorKind::Server},
      {"schema refused", Create, 400, R"({"code":111,"error":"schema mismatch for Thing.n"})",
       StoreErrorKind::Refused, 111},
      {"bad value", Create, 400, R"({"code":142,"error":"CName is too long"})", StoreErrorKind::Refused, 142},
      {"not the owner", Update, 403, R"({"code":119,"error":"not yours"})", StoreErrorKind::Refused, 119},
      {"query not allowed", Query, 400, R"({"code":102,"error":"limit"})", StoreErrorKind::Refused, 102},
      {"step applied before", Update, 400, R"({"code":159,"error":"Duplicate request"})", StoreErrorKind::Refused,
       159},
      {"already starred", Update, 400, R"({"code":4102,"error":"starred"})", StoreErrorKind::Refused, 4102},
      {"record gone", Update, 404, R"({"code":101,"error":"Object not found."})", StoreErrorKind::NotFound, 101},
      {"not JSON", Query, 200, "results: none", StoreErrorKind::BadAnswer},
      {"a list", Query, 200, "[1,2]", StoreErrorKind::BadAnswer},
      {"empty body", Query, 200, "", StoreErrorKind::BadAnswer},
      {"results not a list", Query, 200, R"({"results":{}})", StoreErrorKind::BadAnswer},
      {"no id", Query, 200, R"({"results":[{"name":"a"}]})", StoreErrorKind::BadAnswer},
      {"id that is a path", Query, 200, R"({"results":[{"objectId":"../_User"}]})", StoreErrorKind::BadAnswer},
      {"text in an integer", Query, 200, R"({"results":[{"objectId":"a1","n":"five"}]})", StoreErrorKind::BadAnswer},
      {"fraction in an integer", Query, 200, R"({"results":[{"objectId":"a1","n":1.5}]})", StoreErrorKind::BadAnswer},
      {"bad date", Query, 200, R"({"results":[{"objectId":"a1","at":{"__type":"Date","iso":"yesterday"}}]})",
       StoreErrorKind::BadAnswer},
      {"bad creation time", Query, 200, R"({"results":[{"objectId":"a1","createdAt":5}]})", StoreErrorKind::BadAnswer},
      {"deep nesting", Query, 200, std::string(100000, '[') + std::string(100000, ']'), StoreErrorKind::BadAnswer},
      {"create without id", Create, 201, R"({"createdAt":"2026-12-23T09:07:05.250Z"})", StoreErrorKind::BadAnswer},
      {"update without time", Update, 200, R"({"n":3})", StoreErrorKind::BadAnswer},
      {"counter not a number", Update, 200, R"({"updatedAt":"2026-12-23T09:07:05.250Z","n":"x"})",
       StoreErrorKind::BadAnswer},
  };
  // One client serves all the rows, so an error must not spoil the request after it. Each row
  // queues one reply and makes one request, which keeps replies and rows in step.
  for (const auto& c : cases) {
    server.reply(c.status, c.body);
    std::optional<StoreError> error;
    if (c.op == Query) {
      const QueryResult r = parse.query(StoreQuery("Thing"));
      // A bad record fails the whole query: no records may come along with the error.
      EXPECT_TRUE(r.records.empty()) << c.name;
      error = r.error;
    } else {
      // The two writes differ in what they start from: a create needs a record without an id and a
      // field to send, an update needs a stored one and a step.
      StoreRecord r = c.op == Create ? StoreRecord("Thing") : found();
      if (c.op == Create) r.set("name", "a");
      else r.increment("n");
      error = parse.save(r, "").error;
    }
    // Fatal, since the lines below read through the optional, which must not be empty there.
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->kind, c.kind) << c.name << ": " << error->message;
    EXPECT_EQ(error->code, c.code) << c.name;
    // For a failing status the message has to name it, for example "HTTP 502" for the gateway
    // page, where no code tells the cases apart.
    if (c.status >= 400) {
      EXPECT_NE(error->message.find("HTTP " + std::to_string(c.status)), std::string::npos) << c.name;
    }
  }
}

// A value of the right type but outside its bounds costs only that field, and the query succeeds.
// This differs from a value of the wrong type, such as "n":1.5 in the table of errors, which fails
// the whole answer.
TEST_F(ParseBackendTest, ValuesOutsideTheirBoundsAreLeftOutOfTheRecord) {
  StoreSchema bounded;
  StoreField name{"name", StoreFieldType::String};
  // The limit counts code points, not bytes: "あいうえお" is five and is left out, though a limit in
  // bytes would already refuse two of these characters.
  name.maxLength = 4;
  StoreField n{"n", StoreFieldType::Integer};
  n.min = 0;
  // The largest 32-bit signed value. 4294967301 is 2^32 + 5, so cutting it to 32 bits before the
  // check would give 5, which looks valid; the bound has to be applied to the full number.
  n.max = 2147483647;
  bounded.add({"Thing", {name, n, {"x", StoreFieldType::Number}, {"at", StoreFieldType::Date}}});
  ParseBackend strict{bounded, settings()};
  const struct {
    const char* name;
    std::string fields;
    const char* absent;
  } cases[] = {
      {"count past 32 bits", R"("n":4294967301)", "n"},
      {"count past 64 bits", R"("n":18446744073709551615)", "n"},
      {"whole number past 64 bits", R"("n":1e30)", "n"},
      {"negative count", R"("n":-1)", "n"},
      {"name too long", R"("name":"あいうえお")", "name"},
      {"year past 9999", R"("at":{"__type":"Date","iso":"+275760-09-13T00:00:00.000Z"})", "at"},
      {"year 10000", R"("at":{"__type":"Date","iso":"10000-01-01T00:00:00.000Z"})", "at"},
      {"year 0", R"("at":{"__type":"Date","iso":"0000-12-31T00:00:00.000Z"})", "at"},
  };
  for (const auto& c : cases) {
    // Each record carries a good "x" beside the bad field, so the checks can tell a dropped field
    // from a dropped record.
    server.reply(200, std::string(R"({"results":[{"objectId":"a1","x":1.5,)") + c.fields + "}]}");
    const QueryResult r = strict.query(StoreQuery("Thing"));
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error->message;
    ASSERT_EQ(r.records.size(), 1u) << c.name;
    EXPECT_FALSE(r.records[0].has(c.absent)) << c.name;
    EXPECT_EQ(r.records[0].getNumber("x"), 1.5) << c.name << ": the rest of the record stays";
  }
  // Both values sit exactly on their limits, which are inclusive.
  server.reply(200, R"({"results":[{"objectId":"a1","name":"あいうえ","n":2147483647}]})");
  const QueryResult edge = strict.query(StoreQuery("Thing"));
  ASSERT_EQ(edge.records.size(), 1u);
  EXPECT_EQ(edge.records[0].getString("name"), "あいうえ") << "four code points fit, though twelve bytes";
  EXPECT_EQ(edge.records[0].getInt("n"), 2147483647);

  // The new value of a step counts the same way.
  server.reply(200, R"({"updatedAt":"2026-12-23T09:08:00.000Z","n":4294967301})");
  StoreRecord step = found();
  step.increment("n");
  // The save itself still succeeds, since the server did apply the step; only the counter is
  // missing from the result, so callers must not assume that a successful step brings its new
  // value.
  const SaveResult saved = strict.save(step, "");
  ASSERT_TRUE(saved.ok()) << saved.error->message;
  EXPECT_FALSE(saved.counters.contains("n"));
}

// Five replies are queued and five requests made, in the same order: two saves, then three claims.
// The indexes into sent further down rely on that order.
TEST_F(ParseBackendTest, ARequestIdGoesInItsHeaderAndAClaimToItsFunction) {
  server.reply(200, R"({"updatedAt":"2026-12-23T09:08:00.000Z","n":1})");
  server.reply(200, R"({"updatedAt":"2026-12-23T09:08:00.000Z","n":2})");
  server.reply(200, R"({"result":{"ID":"2648-4437-4405"}})");
  server.reply(400, R"({"code":4101,"error":"This ID belongs to another installation."})");
  server.reply(200, R"({"ok":true})");
  StoreRecord r = found();
  r.increment("n");
  const std::string id = StoreRecord::newRequestId();
  r.setRequestId(id);
  ASSERT_TRUE(parse.save(r, kSecret).ok());
  // The same step without setRequestId. The client must not make up an id, so the header is absent
  // from the second request.
  StoreRecord plain = found();
  plain.increment("n");
  ASSERT_TRUE(parse.save(plain, kSecret).ok());
  EXPECT_TRUE(parse.claim("2648-4437-4405", kSecret).ok());
  const ClaimResult taken = parse.claim("2648-4437-4405", kSecret);
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(taken.error->kind, StoreErrorKind::Refused);
  EXPECT_EQ(taken.error->code, 4101);
  // The last reply is a 200 with valid JSON but no "result", so success is judged by the body's
  // shape and not by the status alone.
  const ClaimResult odd = parse.claim("2648-4437-4405", kSecret);
  ASSERT_FALSE(odd.ok());
  EXPECT_EQ(odd.error->kind, StoreErrorKind::BadAnswer);

  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0].headers.at("x-parse-request-id"), id);
  EXPECT_EQ(sent[1].headers.count("x-parse-request-id"), 0u);
  EXPECT_EQ(sent[2].method, "POST");
  EXPECT_EQ(sent[2].path, "/parse/functions/claim");
  // The body holds the ID and nothing else; the secret travels in its header only.
  EXPECT_EQ(json::parse(sent[2].body), json::parse(R"({"ID":"2648-4437-4405"})"));
  EXPECT_EQ(sent[2].headers.at("x-zop-owner-secret"), kSecret);
  EXPECT_EQ(sent[2].headers.at("x-parse-application-id"), "zop-app");
}

TEST_F(ParseBackendTest, QuittingEndsARequestTheServerNeverAnswers) {
  std::vector<std::string> lines;
  // The observer writes to a local vector by reference, so it has to be removed before that vector
  // goes out of scope.
  const int id = addLogObserver([&lines](std::string_view l) { lines.emplace_back(l); });
  server.reply(silent());
  auto store = std::make_unique<ObjectStore>(std::make_unique<ParseBackend>(thingSchema(), settings(10)));
  int calls = 0;
  // The first save reaches the server and hangs there; the other two and the claim wait behind it,
  // which is why one request is all the server may see.
  for (int i = 0; i < 3; ++i) store->save(found(), [&](const SaveResult&) { ++calls; });
  store->claim("2648-4437-4405", [&](const ClaimResult&) { ++calls; });
  while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The clock starts only after the server has received the request, so what is timed is the
  // ending of a request in flight and not of one still queued.
  const auto start = std::chrono::steady_clock::now();
  // Destroying the store has to end the request and drop the queue without running a callback,
  // because callbacks refer to things that may already be going away.
  store.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  removeLogObserver(id);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(server.requests().size(), 1u) << "nothing more is sent once quitting";
  // Three lines are expected: the save in flight and the two queued behind it. The claim is not a
  // save and does not match the text.
  int dropped = 0;
  for (const std::string& l : lines) dropped += l.find("quitting: a save of Thing is dropped") != std::string::npos;
  EXPECT_EQ(dropped, 3) << "each save left unsent is logged";
}

TEST_F(ParseBackendTest, NoAnswerIsANetworkError) {
  ParseBackend quick{thingSchema(), settings(0.3)};
  server.reply(silent());
  const auto start = std::chrono::steady_clock::now();
  // From here to the end of the test this result hides the helper of the same name, so a later
  // call of silent() would not compile.
  const QueryResult silent = quick.query(StoreQuery("Thing"));
  // A loose bound: the timeout is 0.3 seconds, and the rest is room for a slow machine. It catches
  // a timeout that is ignored, not one that is a little late.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_FALSE(silent.ok());
  EXPECT_EQ(silent.error->kind, StoreErrorKind::Network);
  EXPECT_NE(silent.error->message.find("in time"), std::string::npos) << silent.error->message;

  server.reply(hangUp());
  const QueryResult hungUp = quick.query(StoreQuery("Thing"));
  ASSERT_FALSE(hungUp.ok());
  EXPECT_EQ(hungUp.error->kind, StoreErrorKind::Network);

  // Port 1 on loopback: nobody listens there.
  ParseBackend nobody{thingSchema(), ParseSettings{"http://127.0.0.1:1/parse", "zop-app", kKey, 0.5}};
  const QueryResult refused = nobody.query(StoreQuery("Thing"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error->kind, StoreErrorKind::Network);
}

// The server repeats both strings in its error text, so leaving them out of the client's own
// messages is not enough: text from the server has to be cleaned before it is logged too.
TEST_F(ParseBackendTest, TheKeysNeverReachTheLog) {
  std::vector<std::string> lines;
  const int id = addLogObserver([&lines](std::string_view l) { lines.emplace_back(l); });
  {
    // The store lives in an inner scope so that it is destroyed while the observer still listens;
    // what it logs on its way out is searched as well.
    ObjectStore store(std::make_unique<ParseBackend>(thingSchema(), settings(0.3)));
    store.setOwnerSecret([] { return std::string(kSecret); });
    server.reply(500, std::string(R"({"code":1,"error":"bad key )") + kKey + " or " + kSecret + R"("})");
    server.reply(silent());
    int errors = 0;
    store.save(found(), [&](const SaveResult& r) { errors += !r.ok(); });
    store.query(StoreQuery("Thing"), [&](const QueryResult& r) { errors += !r.ok(); });
    // waitIdle lets both requests finish, and deliver then runs the callbacks. The count of errors
    // means nothing before that second call.
    store.waitIdle();
    store.deliver();
    EXPECT_EQ(errors, 2);
    lines.push_back(store.description());
  }
  removeLogObserver(id);
  // One line is the description added by hand, so at least two must have been logged. Without this
  // check an empty log would pass the search.
  ASSERT_GE(lines.size(), 3u);
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find(kKey), std::string::npos) << l;
    EXPECT_EQ(l.find(kSecret), std::string::npos) << l;
  }
  // Shows that the secret was really in use; otherwise its absence from the log would prove
  // nothing.
  EXPECT_EQ(server.requests().at(0).headers.at("x-zop-owner-secret"), kSecret);
}

}  // namespace
}  // namespace zop
