/*
 * Registers record classes and tests records, queries and single values against them.
 * StoreSchema::add refuses a class whose names or rules do not fit together, so the later checks
 * can rely on names that are unique and resolve. Both check functions find the class first and
 * stop at the first broken rule, answering BadRequest for a wrong name, type or form and Refused
 * with a code for what the class's rules forbid. StoreSchema::holds puts one value through the
 * same tests of type, form and bounds and answers only yes or no.
 */
#include "engine/platform/StoreSchema.h"

#include <stdexcept>

#include "engine/core/Utf8.h"
#include "engine/platform/StoreQuery.h"
#include "engine/platform/StoreRecord.h"

namespace zop {
namespace {

// Looks at which alternative the variant holds and converts nothing: an int64 3 fits Integer and
// Number, a double 3.0 fits Number alone.
bool fits(StoreFieldType type, const StoreValue& value) {
  switch (type) {
    case StoreFieldType::String: return std::holds_alternative<std::string>(value);
    case StoreFieldType::Integer: return std::holds_alternative<std::int64_t>(value);
    // A whole number is a number too.
    case StoreFieldType::Number:
      return std::holds_alternative<double>(value) || std::holds_alternative<std::int64_t>(value);
    case StoreFieldType::Boolean: return std::holds_alternative<bool>(value);
    case StoreFieldType::Date: return std::holds_alternative<StoreDate>(value);
  }
  return false;
}

// StoreSchema::add refuses these as field names, so a name in a query means either the record's
// own value or a declared field, never both.
bool isOwnName(std::string_view name) {
  return name == StoreSchema::kObjectId || name == StoreSchema::kCreatedAt || name == StoreSchema::kUpdatedAt;
}

// The type of a field or of a record's own name, or nullopt when the class has neither.
std::optional<StoreFieldType> typeOf(const StoreClass& cls, std::string_view name) {
  if (name == StoreSchema::kObjectId) return StoreFieldType::String;
  if (name == StoreSchema::kCreatedAt || name == StoreSchema::kUpdatedAt) return StoreFieldType::Date;
  if (const StoreField* f = cls.field(name)) return f->type;
  return std::nullopt;
}

std::string unknownField(const StoreClass& cls, std::string_view name) {
  return "class " + cls.name + " has no field '" + std::string(name) + "'";
}

bool finite(const StoreValue& v) {
  const auto* d = std::get_if<double>(&v);
  // NaN differs from itself, and infinity minus infinity is NaN, so both fail. This has to run
  // before outOfBounds, where NaN would compare false with either bound and pass.
  return !d || (*d == *d && *d - *d == 0);
}

// Both stores must keep text as it was given, and JSON cannot carry broken UTF-8.
bool validUtf8(const StoreValue& v) {
  const auto* s = std::get_if<std::string>(&v);
  return !s || utf8::valid(*s);
}

// The moments of years 1 and 9999's ends: dates outside cannot be written as an ISO date.
StoreDate firstDate() {
  static const StoreDate d = *StoreDate::fromCivil(1, 1, 1, 0, 0, 0);
  return d;
}
StoreDate lastDate() {
  static const StoreDate d = *StoreDate::fromCivil(9999, 12, 31, 23, 59, 59, 999);
  return d;
}

// Why a well-typed value breaks the field's bounds (without the value: it may be a player's
// text), or nullopt.
std::optional<std::string> outOfBounds(const StoreField& f, const StoreValue& v) {
  if (const auto* text = std::get_if<std::string>(&v)) {
    // Counts code points, not bytes, so U+00E9 counts as 1 though it takes two bytes. Text whose
    // length cannot be counted skips this bound; both callers test validUtf8 beforehand.
    const auto length = utf8::codePoints(*text);
    if (f.maxLength > 0 && length && *length > static_cast<std::size_t>(f.maxLength))
      return "is longer than " + std::to_string(f.maxLength) + " characters";
    // The bytes are read as unsigned char because, where char is signed, the bytes of multi-byte
    // characters would be negative and pass for control characters.
    if (f.noControl)
      for (unsigned char c : *text)
        if (c < 0x20 || c == 0x7F) return "holds a control character";
    if (!f.charset.empty() && text->find_first_not_of(f.charset) != std::string::npos)
      return "holds a character it may not";
    // The field's own test comes last, so it sees only text that already passed the length,
    // control character and charset rules.
    if (f.accepts && !f.accepts(*text)) return "is not of its form";
    return std::nullopt;
  }
  // Integers and doubles share one inclusive range test: with a max of 5, 5 passes and 6 does not.
  // A bool has no bounds and leaves early.
  double x;
  if (const auto* n = std::get_if<std::int64_t>(&v)) x = static_cast<double>(*n);
  else if (const auto* d = std::get_if<double>(&v)) x = *d;
  else if (const auto* date = std::get_if<StoreDate>(&v)) {
    // The field's min and max play no part for dates; this fixed span is their only bound.
    if (*date < firstDate() || *date > lastDate()) return "is not a date of years 1 to 9999";
    return std::nullopt;
  } else return std::nullopt;
  // Compared as doubles, an int64 near a bound could round onto it; bounds are small enough
  // to be exact, and such a value is far outside them anyway.
  if ((f.min && x < *f.min) || (f.max && x > *f.max)) return "is out of its range";
  return std::nullopt;
}

// The code stays 0 here; only refusals carry one.
StoreError badRequest(std::string why) { return StoreError{StoreErrorKind::BadRequest, std::move(why)}; }
StoreError refused(std::string why, int code) { return StoreError{StoreErrorKind::Refused, std::move(why), code}; }

bool listed(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

// The pointer leads into the fields vector, so it must not be kept across a change to that vector.
const StoreField* StoreClass::field(std::string_view name) const {
  for (const StoreField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Compares plain ASCII ranges, so the locale has no say: "a_1" is a name, "_a" and "1a" are not.
bool StoreSchema::isName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

// The 32 digits of StoreRecord::newRequestId pass; uppercase hex does not.
bool StoreSchema::isRequestId(std::string_view id) {
  if (id.size() < 16 || id.size() > 64) return false;
  return id.find_first_not_of("0123456789abcdef-") == std::string_view::npos;
}

bool StoreSchema::holds(const StoreField& field, const StoreValue& value) {
  // The order matters: outOfBounds expects a value of the right type that is finite and valid
  // UTF-8.
  return fits(field.type, value) && finite(value) && validUtf8(value) && !outOfBounds(field, value);
}

bool StoreSchema::isObjectId(std::string_view id) {
  if (id.empty() || id.size() > 32) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

const char* StoreSchema::typeName(StoreFieldType type) {
  switch (type) {
    case StoreFieldType::String: return "string";
    case StoreFieldType::Integer: return "integer";
    case StoreFieldType::Number: return "number";
    case StoreFieldType::Boolean: return "boolean";
    case StoreFieldType::Date: return "date";
  }
  return "?";
}

// Every test runs before the class is stored, so a throw leaves the schema as it was. Returning
// the schema lets calls be chained.
StoreSchema& StoreSchema::add(StoreClass cls) {
  if (!isName(cls.name)) throw std::invalid_argument("store class name '" + cls.name + "' is not a name");
  if (find(cls.name)) throw std::invalid_argument("store class " + cls.name + " is listed twice");
  for (size_t i = 0; i < cls.fields.size(); ++i) {
    const std::string& n = cls.fields[i].name;
    if (!isName(n) || isOwnName(n))
      throw std::invalid_argument("field '" + n + "' of store class " + cls.name + " is not a field name");
    for (size_t k = 0; k < i; ++k)
      if (cls.fields[k].name == n) throw std::invalid_argument("field " + n + " of " + cls.name + " is listed twice");
  }
  // Index fields are looked up among the declared fields only, so an index cannot name createdAt,
  // whereas the query rules below go through typeOf and can.
  for (const auto& index : cls.compoundIndexes) {
    if (index.size() < 2) throw std::invalid_argument("a compound index of " + cls.name + " needs two fields");
    for (const std::string& n : index)
      if (!cls.field(n)) throw std::invalid_argument("a compound index of " + cls.name + " names no field " + n);
  }
  if (cls.queries)
    for (const auto* names : {&cls.queries->filterable, &cls.queries->orderable})
      for (const std::string& n : *names)
        if (!typeOf(cls, n)) throw std::invalid_argument("the query rules of " + cls.name + " name no field " + n);
  // This runs once all names are known to be unique, and a field may refer to one declared after
  // it, since the whole class is at hand.
  for (const StoreField& f : cls.fields) {
    const bool counter = f.toggle || f.rateLimit;
    if (counter && f.type != StoreFieldType::Integer)
      throw std::invalid_argument("counter rules of " + cls.name + "." + f.name + " need an integer field");
    if (f.unique && f.type != StoreFieldType::String)
      throw std::invalid_argument("unique field " + cls.name + "." + f.name + " must be a string");
    if (f.toggle && f.rateLimit)
      throw std::invalid_argument(cls.name + "." + f.name + " is either a toggle or rate limited");
    if (!f.stepsWith.empty() && !cls.field(f.stepsWith))
      throw std::invalid_argument(cls.name + "." + f.name + " steps with no field " + f.stepsWith);
    if (f.rateLimit && !f.rateLimit->exemptWith.empty() && !cls.field(f.rateLimit->exemptWith))
      throw std::invalid_argument("the rate limit of " + cls.name + "." + f.name + " names no field " +
                                  f.rateLimit->exemptWith);
  }
  // Growing the vector may move the classes, so pointers from find do not outlast a later add.
  // Register every class before keeping any.
  classes_.push_back(std::move(cls));
  return *this;
}

const StoreClass* StoreSchema::find(std::string_view className) const {
  for (const StoreClass& c : classes_)
    if (c.name == className) return &c;
  return nullptr;
}

std::optional<StoreError> StoreSchema::check(const StoreRecord& record) const {
  const StoreClass* cls = find(record.className());
  if (!cls) return badRequest("unknown class '" + record.className() + "'");
  // A new record's id is empty, which isObjectId would refuse, so only stored records are tested.
  // An empty request id is likewise let through below.
  if (!record.isNew() && !isObjectId(record.objectId())) return badRequest("malformed record id");
  if (!record.requestId().empty() && !isRequestId(record.requestId())) return badRequest("malformed request id");
  // Only fields set since the last load or save are judged; values that came from the store are
  // not tested again.
  for (const std::string& name : record.changed()) {
    const StoreField* f = cls->field(name);
    if (!f) return badRequest(unknownField(*cls, name));
    // Every changed name has a value, because StoreRecord::set stores it along with the name, so
    // get cannot return nullptr here.
    const StoreValue& v = *record.get(name);
    if (!fits(f->type, v)) return badRequest("field " + name + " of " + cls->name + " takes a " + typeName(f->type));
    if (!finite(v)) return badRequest("field " + name + " of " + cls->name + " takes a finite number");
    if (!validUtf8(v)) return badRequest("field " + name + " of " + cls->name + " is not UTF-8 text");
    // The reason names the field but not its value, which keeps a player's text out of the
    // message.
    if (auto why = outOfBounds(*f, v)) return refused("field " + name + " of " + cls->name + " " + *why, storeCode::kValidation);
  }
  for (const auto& [name, amount] : record.increments()) {
    const StoreField* f = cls->field(name);
    if (!f) return badRequest(unknownField(*cls, name));
    if (f->type != StoreFieldType::Integer) return badRequest("field " + name + " of " + cls->name + " is not an integer");
    // An empty list allows any amount. The amount is the sum of all waiting steps: with steps of 1
    // and -1, two increments by 1 on a stored record arrive as 2 and are refused.
    bool allowed = f->steps.empty();
    for (std::int64_t step : f->steps) allowed = allowed || step == amount;
    if (!allowed) return refused("a step of " + std::to_string(amount) + " on " + cls->name + "." + name, storeCode::kValidation);
    // Only a step up needs its partner; a step down may come alone. The partner must itself have a
    // positive step waiting, so setting it outright does not count.
    if (!f->stepsWith.empty() && amount > 0) {
      const auto with = record.increments().find(f->stepsWith);
      if (with == record.increments().end() || with->second <= 0)
        return refused("a step of " + cls->name + "." + name + " comes only with one of " + f->stepsWith,
                       storeCode::kValidation);
    }
  }
  // Updates are exempt, since a found record may lack a required field that this save does not
  // touch.
  if (record.isNew())
    for (const StoreField& f : cls->fields)
      if (f.required && !record.has(f.name))
        return refused("a new " + cls->name + " needs its " + f.name, storeCode::kValidation);
  // Runs last, so the class's rule sees changed fields that are already well-typed and within
  // bounds. It gets the whole record, loaded fields included, and waiting steps show only in
  // increments(), not in the field values.
  if (cls->accepts && record.hasChanges() && !cls->accepts(record))
    return refused("the fields of this " + cls->name + " do not go together", storeCode::kValidation);
  return std::nullopt;
}

std::optional<StoreError> StoreSchema::check(const StoreQuery& query) const {
  const StoreClass* cls = find(query.className());
  if (!cls) return badRequest("unknown class '" + query.className() + "'");
  // Null means the class has no query rules: any field may then be filtered or ordered by, and the
  // general limit applies.
  const StoreQueryRules* rules = cls->queries ? &*cls->queries : nullptr;
  for (size_t i = 0; i < query.filters().size(); ++i) {
    const auto& [name, value] = query.filters()[i];
    for (size_t k = 0; k < i; ++k)
      if (query.filters()[k].first == name) return badRequest("two filters on " + name);
    // typeOf also knows the record's own names, so a query can filter by objectId or createdAt;
    // where the class has rules, those names must be listed too.
    const auto type = typeOf(*cls, name);
    if (!type) return badRequest(unknownField(*cls, name));
    // The field's bounds are not applied to filters: a filter on 200 passes even where the field's
    // max is 100.
    if (!fits(*type, value) || !finite(value) || !validUtf8(value))
      return badRequest("filter on " + name + " of " + cls->name + " needs a " + typeName(*type));
    if (rules && !listed(rules->filterable, name))
      return refused("queries of " + cls->name + " may not filter on " + name, storeCode::kInvalidQuery);
  }
  // An empty order means the query asks for none.
  if (!query.order().empty()) {
    if (!typeOf(*cls, query.order())) return badRequest(unknownField(*cls, query.order()));
    if (rules && !listed(rules->orderable, query.order()))
      return refused("queries of " + cls->name + " may not order by " + query.order(), storeCode::kInvalidQuery);
  }
  // Both ends are allowed: with a maximum of 50, limits 0 and 50 pass and 51 is refused.
  const int maxLimit = rules ? rules->maxLimit : StoreQuery::kMaxLimit;
  // Without a limit of its own a query gets the most the class allows (ObjectStore sets it).
  if (query.hasLimit() && (query.limit() < 0 || query.limit() > maxLimit))
    return refused("limit must be 0 to " + std::to_string(maxLimit), storeCode::kInvalidQuery);
  // A negative skip is refused for every class, but an upper bound exists only where the class has
  // rules.
  if (query.skip() < 0) return refused("skip must not be negative", storeCode::kInvalidQuery);
  if (rules && query.skip() > rules->maxSkip)
    return refused("skip must be at most " + std::to_string(rules->maxSkip), storeCode::kInvalidQuery);
  return std::nullopt;
}

}  // namespace zop
