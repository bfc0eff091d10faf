// The Parse client against a loopback server that says what the test wants: the requests it
// sends, and what it makes of answers good and bad.
#include "engine/platform/ParseBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/ObjectStore.h"
#include "tests/engine/platform/FakeHttpServer.h"

namespace zop {
namespace {

using json = nlohmann::json;
using test::FakeHttpServer;

// Both values are distinctive texts, so that the log test can search for them without chance
// matches.
constexpr const char* kKey = "client-key-5ecret";
constexpr const char* kSecret = "owner-5ecret-0123456789-abcdefghijklmnopq";

// The status and body don't matter for these two kinds: the server returns before it reads them.
FakeHttpServer::Reply silent() { return {FakeHttpServer::Reply::Kind::Silent, 0, ""}; }
FakeHttpServer::Reply hangUp() { return {FakeHttpServer::Reply::Kind::HangUp, 0, ""}; }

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
  // Checked here and not in the constructor because a fatal failure in SetUp keeps the test body
  // from running.
  void SetUp() override { ASSERT_TRUE(server.ok()) << "no loopback port for the test server"; }
  ParseSettings settings(double timeout = 2) const {
    return ParseSettings{server.url() + "/parse", "zop-app", kKey, timeout};
  }
  // Already has an object id, so saving it is an update and not a create.
  StoreRecord found() const { return StoreRecord::stored("Thing", "abcdefghij", {}, {}, {}); }
  // Must stay above parse, whose initializer calls settings() and so needs the port of a server
  // already constructed.
  FakeHttpServer server;
  ParseBackend parse{thingSchema(), settings()};
};

TEST_F(ParseBackendTest, AQueryIsAPostWithTheGetMethodTheKeysAndItsTerms) {
  // The answer also holds an ACL, which the schema doesn't declare; the query must succeed in
  // spite of it.
  server.reply(200, R"({"results":[{"objectId":"Ab3dEf9hIj","createdAt":"2026-12-23T09:07:05.250Z",
    "updatedAt":"2026-12-23T10:00:00.000Z","name":"あ","n":5.0,"x":1.5,"on":true,
    "at":{"__type":"Date","iso":"2024-08-15T09:07:05.000Z"},"ACL":{"*":{"read":true}}}]})");
  const StoreDate at = *StoreDate::fromCivil(2024, 8, 15, 9, 7, 5);
  const QueryResult r = parse.query(
      StoreQuery("Thing").equalTo("name", "あ").equalTo("on", true).equalTo("at", at).orderDescending("n").limit(6).skip(5));
  ASSERT_TRUE(r.ok()) << r.error->message;

  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].path, "/parse/classes/Thing");
  EXPECT_EQ(sent[0].headers.at("x-parse-application-id"), "zop-app");
  // The same client key is expected under the REST header here and under the client key header in
  // the save test.
  EXPECT_EQ(sent[0].headers.at("x-parse-rest-api-key"), kKey);
  EXPECT_EQ(sent[0].headers.at("content-type"), "application/json");
  EXPECT_EQ(sent[0].headers.count("x-parse-master-key"), 0u);
  // Compared as parsed JSON, so the order of keys and the spacing don't matter. The minus in "-n"
  // stands for descending order, and each equalTo becomes a plain value in where.
  EXPECT_EQ(json::parse(sent[0].body), json::parse(R"({"_method":"GET","limit":6,"skip":5,"order":"-n",
    "where":{"name":"あ","on":true,"at":{"__type":"Date","iso":"2024-08-15T09:07:05.000Z"}}})"));

  ASSERT_EQ(r.records.size(), 1u);
  const StoreRecord& rec = r.records[0];
  EXPECT_EQ(rec.objectId(), "Ab3dEf9hIj");
  // The fraction .250 in the answer has to survive as 250 milliseconds.
  EXPECT_EQ(rec.createdAt(), StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250));
  EXPECT_EQ(rec.getString("name"), "あ");
  EXPECT_EQ(rec.getInt("n"), 5) << "a whole number written as 5.0 is still an integer";
  EXPECT_EQ(rec.getNumber("x"), 1.5);
  EXPECT_TRUE(rec.getBool("on"));
  EXPECT_EQ(rec.getDate("at"), at);
}

TEST_F(ParseBackendTest, CreateSendsTheFieldsAndUpdateSendsChangesAndIncrements) {
  // The two replies are used in order, the first for the create and the second for the update.
  server.reply(201, R"({"objectId":"Ab3dEf9hIj","createdAt":"2026-12-23T09:07:05.250Z"})");
  server.reply(200, R"({"updatedAt":"2026-12-23T09:08:00.000Z","n":7})");
  StoreRecord r("Thing");
  r.set("name", "a");
  // 2.5 is exact in binary, so going from float to JSON number doesn't change it and the body can
  // be compared for equality.
  r.set("x", 2.5f);
  r.set("on", false);
  r.set("at", *StoreDate::fromCivil(2030, 1, 1, 0, 0, 0));
  const SaveResult created = parse.save(r, "owner-5ecret-of-this-installation");
  ASSERT_TRUE(created.ok()) << created.error->message;
  EXPECT_TRUE(created.created);
  EXPECT_EQ(created.objectId, "Ab3dEf9hIj");
  EXPECT_EQ(created.createdAt, *StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250));
  // Gives the record its id and marks its fields as saved. Without this the second save would be
  // another POST, and would send x, on and at again.
  r.applySaved(created);

  r.set("name", "b");
  r.increment("n", 2);
  const SaveResult updated = parse.save(r, "owner-5ecret-of-this-installation");
  ASSERT_TRUE(updated.ok()) << updated.error->message;
  EXPECT_FALSE(updated.created);
  // The increment was 2, but the server's total is what counts: 7 comes from its answer, not from
  // adding locally.
  EXPECT_EQ(updated.counters.at("n"), StoreValue(std::int64_t{7}));

  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].path, "/parse/classes/Thing");
  EXPECT_EQ(json::parse(sent[0].body),
            json::parse(R"({"name":"a","x":2.5,"on":false,"at":{"__type":"Date","iso":"2030-01-01T00:00:00.000Z"}})"));
  for (const auto& request : sent) {
    EXPECT_EQ(request.headers.at("x-zop-owner-secret"), "owner-5ecret-of-this-installation");
    EXPECT_EQ(request.headers.at("x-parse-client-key"), kKey);
  }
  EXPECT_EQ(sent[1].method, "PUT");
  EXPECT_EQ(sent[1].path, "/parse/classes/Thing/Ab3dEf9hIj");
  // An increment travels as an operation and not as a value, so the server does the adding and
  // changes made by other clients are kept.
  EXPECT_EQ(json::parse(sent[1].body), json::parse(R"({"name":"b","n":{"__op":"Increment","amount":2}})"));
}

TEST_F(ParseBackendTest, AnswersThatAreNotWhatTheProtocolPromisesBecomeErrors) {
  enum Op { Query, Create, Update };
  // The error statuses test how a refusal is sorted into kinds; the 200 and 201 rows test answers
  // that arrive properly but can't be used. An id such as "../_User" must fail because ids become
  // part of the request path. 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer,
  // and 1.5 has a fraction, unlike the 5.0 accepted above. The 100000 nested brackets must end in
  // an error and not exhaust the stack.
  const struct {
    const char* name;
    Op op;
    int status;
    std::string body;
    StoreErrorKind kind;
  } cases[] = {
      {"server error", Query, 500, R"({"code":1,"error":"Internal server error."})", StoreErrorKind::Server},
      {"gateway page", Query, 502, "<html>bad gateway</html>", StoreErrorKind::Server},
      {"schema refused", Create, 400, R"({"code":111,"error":"schema mismatch for Thing.n"})",
       StoreErrorKind::BadRequest},
      {"record gone", Update, 404, R"({"code":101,"error":"Object not found."})", StoreErrorKind::NotFound},
      {"not JSON", Query, 200, "results: none", StoreErrorKind::BadAnswer},
      {"a list", Query, 200, "[1,2]", StoreErrorKind::BadAnswer},
      {"empty body", Query, 200, "", StoreErrorKind::BadAnswer},
      {"results not a list", Query, 200, R"({"results":{}})", StoreErrorKind::BadAnswer},
      {"no id", Query, 200, R"({"results":[{"name":"a"}]})", StoreErrorKind::BadAnswer},
      {"id that is a path", Query, 200, R"({"results":[{"objectId":"../_User"}]})", StoreErrorKind::BadAnswer},
      {"text in an integer", Query, 200, R"({"results":[{"objectId":"a1","n":"five"}]})", StoreErrorKind::BadAnswer},
      {"integer too big", Query, 200, R"({"results":[{"objectId":"a1","n":18446744073709551615}]})",
       StoreErrorKind::BadAnswer},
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
  for (const auto& c : cases) {
    // One reply is queued for one request per case, which keeps the server's queue in step with
    // the table.
    server.reply(c.status, c.body);
    std::optional<StoreError> error;
    if (c.op == Query) {
      const QueryResult r = parse.query(StoreQuery("Thing"));
      EXPECT_TRUE(r.records.empty()) << c.name;
      error = r.error;
    } else {
      // An update needs a record that already has an id, a create one without. Either way
      // something is changed, so that there is something to send.
      StoreRecord r = c.op == Create ? StoreRecord("Thing") : found();
      if (c.op == Create) r.set("name", "a");
      else r.increment("n");
      error = parse.save(r, "").error;
    }
    // Fatal, because the next line reads through error; the remaining cases are then not run.
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->kind, c.kind) << c.name << ": " << error->message;
    // For a refused request the message must name the status, such as "HTTP 502", even if the body
    // was a web page. Unusable answers with a success status carry no such demand.
    if (c.status >= 400) {
      EXPECT_NE(error->message.find("HTTP " + std::to_string(c.status)), std::string::npos) << c.name;
    }
  }
}

TEST_F(ParseBackendTest, NoAnswerIsANetworkError) {
  // The short timeout keeps the wait for the silent server brief.
  ParseBackend quick{thingSchema(), settings(0.3)};
  server.reply(silent());
  const auto start = std::chrono::steady_clock::now();
  const QueryResult silent = quick.query(StoreQuery("Thing"));
  // A loose bound for slow machines: it shows that the 0.3 second timeout is applied at all, not
  // that it is exact.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_FALSE(silent.ok());
  EXPECT_EQ(silent.error->kind, StoreErrorKind::Network);
  EXPECT_NE(silent.error->message.find("in time"), std::string::npos) << silent.error->message;

  // The server can get to this reply because the timed-out client has closed its connection, which
  // ends the silent one.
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

TEST_F(ParseBackendTest, TheKeysNeverReachTheLog) {
  std::vector<std::string> lines;
  const int id = addLogObserver([&lines](std::string_view l) { lines.emplace_back(l); });
  {
    ObjectStore store(std::make_unique<ParseBackend>(thingSchema(), settings(0.3)));
    store.setOwnerSecret([] { return std::string(kSecret); });
    // The server repeats both keys in its error text, so a log line that quotes the message would
    // give them away unless they are taken out.
    server.reply(500, std::string(R"({"code":1,"error":"bad key )") + kKey + " or " + kSecret + R"("})");
    // The save is queued first and gets the 500; the query then meets silence, so both the refusal
    // and the timeout paths write to the log.
    server.reply(silent());
    int errors = 0;
    store.save(found(), [&](const SaveResult& r) { errors += !r.ok(); });
    store.query(StoreQuery("Thing"), [&](const QueryResult& r) { errors += !r.ok(); });
    store.waitIdle();
    store.deliver();
    EXPECT_EQ(errors, 2);
    // The description is shown to people too, so it is held to the same rule as the log.
    lines.push_back(store.description());
  }
  // The observer refers to the local lines, so it has to go before the test can return, and the
  // ASSERT below may return early.
  removeLogObserver(id);
  // The description accounts for one line, so at least two were logged; otherwise the loop below
  // could pass with nothing to check.
  ASSERT_GE(lines.size(), 3u);
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find(kKey), std::string::npos) << l;
    EXPECT_EQ(l.find(kSecret), std::string::npos) << l;
  }
  // Shows that the secret really was sent, so its absence from the log doesn't come from its never
  // being used.
  EXPECT_EQ(server.requests().at(0).headers.at("x-zop-owner-secret"), kSecret);
}

}  // namespace
}  // namespace zop
