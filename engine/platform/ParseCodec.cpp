#include "engine/platform/ParseCodec.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace zop {
namespace {

using json = nlohmann::json;

json encode(const StoreValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  // Dates are what remains after the four tests above. std::get throws if v holds another type, so
  // a type added to StoreValue needs its own branch before this line.
  return json{{"__type", "Date"}, {"iso", std::get<StoreDate>(v).iso()}};
}

// The replace handler turns invalid UTF-8 into U+FFFD; with the default handler one bad byte in a
// field would throw out of saveBody or queryBody.
std::string dump(const json& doc) { return doc.dump(-1, ' ', false, json::error_handler_t::replace); }

StoreError badAnswer(std::string why) { return StoreError{StoreErrorKind::BadAnswer, std::move(why)}; }

// Accepts a bare ISO string as well as the tagged object that encode writes for a date. Other
// shapes give nullopt, and callers decide whether that is an error.
std::optional<StoreDate> dateOf(const json& j) {
  if (j.is_string()) return StoreDate::parseIso(j.get_ref<const std::string&>());
  if (j.is_object()) {
    auto type = j.find("__type");
    auto iso = j.find("iso");
    if (type != j.end() && *type == "Date" && iso != j.end() && iso->is_string())
      return StoreDate::parseIso(iso->get_ref<const std::string&>());
  }
  return std::nullopt;
}

// A whole number as an int64; nullopt for anything else. `tooLarge` tells a whole number past
// int64 (a value out of any field's range) from a value that is no whole number at all.
std::optional<std::int64_t> integerOf(const json& j, bool* tooLarge = nullptr) {
  if (j.is_number_integer() && !j.is_number_unsigned()) return j.get<std::int64_t>();
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
  // A server may write a whole number as 5.0.
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::trunc(d) == d && std::fabs(d) < 9.0e18) return static_cast<std::int64_t>(d);
    if (tooLarge && std::isfinite(d) && std::trunc(d) == d) *tooLarge = true;
  }
  return std::nullopt;
}

// A date as the protocol writes one whose year this store cannot hold ("+275760-09-13T...",
// "10000-01-01T...", "0000-..."), as against text that is no date at all.
bool dateOutOfRange(const json& j) {
  const json* iso = &j;
  if (j.is_object()) {
    auto type = j.find("__type");
    auto it = j.find("iso");
    if (type == j.end() || *type != "Date" || it == j.end()) return false;
    iso = &*it;
  }
  if (!iso->is_string()) return false;
  const std::string& text = iso->get_ref<const std::string&>();
  size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const size_t digits = text.find_first_not_of("0123456789", at);
  return digits != std::string::npos && digits - at >= 4 && text[digits] == '-';
}

// What a field of a result holds: a value, nothing usable (the right kind of value, out of the
// field's bounds: left out), or something of another type (the answer is not what was asked).
enum class Read { Value, OutOfBounds, WrongType };

Read readValue(const json& j, const StoreField& f, std::optional<StoreValue>& out) {
  bool tooLarge = false;
  switch (f.type) {
    case StoreFieldType::String:
      if (j.is_string()) out = StoreValue(j.get<std::string>());
      break;
    case StoreFieldType::Integer:
      if (auto n = integerOf(j, &tooLarge)) out = StoreValue(*n);
      else if (tooLarge) return Read::OutOfBounds;
      break;
    case StoreFieldType::Number:
      if (j.is_number()) out = StoreValue(j.get<double>());
      break;
    case StoreFieldType::Boolean:
      if (j.is_boolean()) out = StoreValue(j.get<bool>());
      break;
    case StoreFieldType::Date:
      if (auto d = dateOf(j)) out = StoreValue(*d);
      else if (dateOutOfRange(j)) return Read::OutOfBounds;
      break;
  }
  if (!out) return Read::WrongType;
  if (!StoreSchema::holds(f, *out)) {
    out.reset();
    return Read::OutOfBounds;
  }
  return Read::Value;
}

std::optional<json> parsed(const HttpAnswer& answer, StoreError& error) {
  json doc = json::parse(answer.body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = badAnswer("the server's answer is not a JSON object");
    return std::nullopt;
  }
  return doc;
}

bool success(const HttpAnswer& a) { return a.failure.empty() && a.status >= 200 && a.status < 300; }

// One record of a query's answer, read by the class's fields; extra keys (ACL and the like)
// are ignored, a missing field is a field without a value.
std::optional<StoreRecord> recordOf(const StoreClass& cls, const json& j, std::string& why) {
  if (!j.is_object()) {
    why = "a result is not an object";
    return std::nullopt;
  }
  auto id = j.find("objectId");
  if (id == j.end() || !id->is_string() || !StoreSchema::isObjectId(id->get_ref<const std::string&>())) {
    why = "a result has no valid objectId";
    return std::nullopt;
  }
  std::optional<StoreDate> created, updated;
  for (auto [key, target] : {std::pair{"createdAt", &created}, std::pair{"updatedAt", &updated}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    *target = dateOf(*it);
    if (!*target) {
      why = std::string("a result's ") + key + " is not a date";
      return std::nullopt;
    }
  }
  StoreRecord::Fields fields;
  for (const StoreField& f : cls.fields) {
    auto it = j.find(f.name);
    if (it == j.end() || it->is_null()) continue;
    std::optional<StoreValue> v;
    const Read read = readValue(*it, f, v);
    if (read == Read::WrongType) {
      why = "field " + f.name + " of a result is not a " + StoreSchema::typeName(f.type);
      return std::nullopt;
    }
    // Out of bounds, it would show garbled or cut: better not at all.
    if (read == Read::Value) fields.emplace(f.name, std::move(*v));
  }
  return StoreRecord::stored(cls.name, id->get<std::string>(), created, updated, std::move(fields));
}

}  // namespace

std::string ParseCodec::saveBody(const StoreRecord& record) {
  // Starts as an object because a default json value would be sent as null; a record with no
  // changes gives {}.
  json body = json::object();
  for (const std::string& name : record.changed()) body[name] = encode(*record.get(name));
  // A step of 3 on "plays" becomes "plays":{"__op":"Increment","amount":3}, so the server adds to
  // its current value and steps from several players do not overwrite each other.
  for (const auto& [name, amount] : record.increments()) body[name] = {{"__op", "Increment"}, {"amount", amount}};
  return dump(body);
}

std::string ParseCodec::queryBody(const StoreQuery& query) {
  json body = {{"_method", "GET"}, {"limit", query.limit()}};
  if (!query.filters().empty()) {
    json where = json::object();
    for (const auto& [name, value] : query.filters()) where[name] = encode(value);
    body["where"] = std::move(where);
  }
  // The minus sign asks for descending order, largest or newest first.
  if (!query.order().empty()) body["order"] = "-" + query.order();
  if (query.skip() > 0) body["skip"] = query.skip();
  return dump(body);
}

StoreError ParseCodec::failure(const HttpAnswer& answer) {
  if (!answer.failure.empty())
    return StoreError{StoreErrorKind::Network, answer.timedOut ? "no answer in time: " + answer.failure : answer.failure};
  constexpr int kTooManyRequests = 429;
  // Parse errors carry {"code": n, "error": "text"}; the text is the server's and holds no key.
  std::string detail;
  int code = 0;
  json doc = json::parse(answer.body, nullptr, false);
  if (doc.is_object()) {
    if (auto c = doc.find("code"); c != doc.end() && c->is_number_integer()) code = c->get<int>();
    if (auto e = doc.find("error"); e != doc.end() && e->is_string()) detail = e->get<std::string>();
  }
  // The text is for a log line: short, one line.
  if (detail.size() > 200) detail.resize(200);
  for (char& ch : detail)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
  std::string message = "HTTP " + std::to_string(answer.status);
  if (code) message += ", code " + std::to_string(code);
  if (!detail.empty()) message += ": " + detail;
  // A busy server and a failing one are passing troubles; a refusal with a code is the
  // server's answer to this very request.
  StoreErrorKind kind = StoreErrorKind::Server;
  if (answer.status == kTooManyRequests) kind = StoreErrorKind::Server;
  else if (code == storeCode::kObjectNotFound || answer.status == 404) kind = StoreErrorKind::NotFound;
  else if (answer.status >= 400 && answer.status < 500 && code != 0) kind = StoreErrorKind::Refused;
  return StoreError{kind, message, code};
}

namespace {
// The answer's document; with none, the error goes into `r`.
template <class Result>
std::optional<json> document(const HttpAnswer& answer, Result& r) {
  // The status is judged before the body is parsed, so an error page is reported with its HTTP
  // status and not as malformed JSON.
  if (!success(answer)) {
    r.error = ParseCodec::failure(answer);
    return std::nullopt;
  }
  StoreError error;
  auto doc = parsed(answer, error);
  if (!doc) r.error = error;
  return doc;
}
}  // namespace

SaveResult ParseCodec::readSave(const StoreClass& cls, const StoreRecord& sent, const HttpAnswer& answer) {
  SaveResult r;
  const auto doc = document(answer, r);
  if (!doc) return r;
  if (sent.isNew()) {
    auto id = doc->find("objectId");
    auto created = doc->find("createdAt");
    std::optional<StoreDate> at = created == doc->end() ? std::nullopt : dateOf(*created);
    if (id == doc->end() || !id->is_string() || !StoreSchema::isObjectId(id->get_ref<const std::string&>()) || !at) {
      r.error = badAnswer("the answer to a create has no valid objectId and createdAt");
      return r;
    }
    r.created = true;
    r.objectId = id->get<std::string>();
    r.createdAt = r.updatedAt = *at;
    // A new record's counters were sent as plain values.
    return r;
  }
  auto updated = doc->find("updatedAt");
  std::optional<StoreDate> at = updated == doc->end() ? std::nullopt : dateOf(*updated);
  if (!at) {
    r.error = badAnswer("the answer to an update has no valid updatedAt");
    return r;
  }
  r.objectId = sent.objectId();
  r.updatedAt = *at;
  for (const auto& [name, amount] : sent.increments()) {
    auto it = doc->find(name);
    const StoreField* f = cls.field(name);
    if (it == doc->end() || !f) continue;
    std::optional<StoreValue> v;
    const Read read = it->is_null() ? Read::OutOfBounds : readValue(*it, *f, v);
    if (read == Read::WrongType) {
      r = SaveResult{};
      r.error = badAnswer("the new value of " + name + " is not an integer");
      return r;
    }
    if (read == Read::Value) r.counters.emplace(name, std::move(*v));
  }
  return r;
}

ClaimResult ParseCodec::readClaim(const HttpAnswer& answer) {
  ClaimResult r;
  const auto doc = document(answer, r);
  if (doc && !doc->contains("result")) r.error = badAnswer("the answer to a function has no result");
  return r;
}

QueryResult ParseCodec::readQuery(const StoreClass& cls, const HttpAnswer& answer) {
  QueryResult r;
  const auto doc = document(answer, r);
  if (!doc) return r;
  auto results = doc->find("results");
  if (results == doc->end() || !results->is_array()) {
    r.error = badAnswer("the answer to a query has no results list");
    return r;
  }
  r.records.reserve(results->size());
  for (const json& j : *results) {
    std::string why;
    auto record = recordOf(cls, j, why);
    if (!record) {
      // One unreadable record fails the whole query; callers get either the full list or an error,
      // not a shortened list that looks complete.
      r.records.clear();
      r.error = badAnswer(why);
      return r;
    }
    r.records.push_back(std::move(*record));
  }
  return r;
}

}  // namespace zop
