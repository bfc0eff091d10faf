/*
 * Holds the list of record classes and judges classes, records and queries against it. add()
 * admits a class only after its names, fields and compound indexes pass, so the checks can rely on
 * the list. The two check() overloads find the class, then compare names and values with the
 * declared types through the helpers above them, returning the text of the first objection or
 * nullopt. They change nothing and send nothing.
 */
#include "engine/platform/StoreSchema.h"

#include <stdexcept>

#include "engine/platform/StoreQuery.h"
#include "engine/platform/StoreRecord.h"

namespace zop {
namespace {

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

// A query may use these names through typeOf(), but add() bars them as fields, so a record cannot
// set them.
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

// NaN differs from itself, and infinity minus infinity is NaN, which is not 0; so both fail while
// an ordinary double gives 0. Other types pass untested.
bool finite(const StoreValue& v) {
  const auto* d = std::get_if<double>(&v);
  return !d || (*d == *d && *d - *d == 0);
}

// Both stores must keep text as it was given; JSON cannot carry broken UTF-8.
bool validUtf8(const StoreValue& v) {
  const auto* s = std::get_if<std::string>(&v);
  if (!s) return true;
  const auto* p = reinterpret_cast<const unsigned char*>(s->data());
  const auto* end = p + s->size();
  while (p < end) {
    const unsigned c = *p++;
    int more = 0;
    unsigned min = 0, cp = 0;
    if (c < 0x80) continue;
    // 0xC0 and 0xC1 are left out because they could only begin an overlong form of an ASCII byte.
    // min is the smallest code point that needs this many bytes.
    if (c >= 0xC2 && c <= 0xDF) { more = 1; min = 0x80; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { more = 2; min = 0x800; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { more = 3; min = 0x10000; cp = c & 0x07; }
    else return false;
    // Checked before p[i] is read, so a sequence cut off at the end of the text is refused instead
    // of read past.
    if (end - p < more) return false;
    for (int i = 0; i < more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to 0, below min, so it is overlong; F4 90 80 80 gives 0x110000, past the
    // last code point; ED A0 80 gives 0xD800, a surrogate half.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += more;
  }
  return true;
}

}  // namespace

const StoreField* StoreClass::field(std::string_view name) const {
  for (const StoreField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

bool StoreSchema::isName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // Plain ASCII ranges, unlike std::isalpha, give the same answer in every locale.
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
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

StoreSchema& StoreSchema::add(StoreClass cls) {
  if (!isName(cls.name)) throw std::invalid_argument("store class name '" + cls.name + "' is not a name");
  if (find(cls.name)) throw std::invalid_argument("store class " + cls.name + " is listed twice");
  for (size_t i = 0; i < cls.fields.size(); ++i) {
    const std::string& n = cls.fields[i].name;
    if (!isName(n) || isOwnName(n))
      throw std::invalid_argument("field '" + n + "' of store class " + cls.name + " is not a field name");
    // Comparing with earlier fields only is enough: every pair meets once, when its later member
    // is reached.
    for (size_t k = 0; k < i; ++k)
      if (cls.fields[k].name == n) throw std::invalid_argument("field " + n + " of " + cls.name + " is listed twice");
  }
  for (const auto& index : cls.compoundIndexes) {
    if (index.size() < 2) throw std::invalid_argument("a compound index of " + cls.name + " needs two fields");
    for (const std::string& n : index)
      if (!cls.field(n)) throw std::invalid_argument("a compound index of " + cls.name + " names no field " + n);
  }
  // Reached only when nothing threw, so a refused class leaves the schema as it was. Growing the
  // vector can move its elements, so pointers from find() must not be kept across add().
  classes_.push_back(std::move(cls));
  return *this;
}

const StoreClass* StoreSchema::find(std::string_view className) const {
  for (const StoreClass& c : classes_)
    if (c.name == className) return &c;
  return nullptr;
}

std::optional<std::string> StoreSchema::check(const StoreRecord& record) const {
  const StoreClass* cls = find(record.className());
  if (!cls) return "unknown class '" + record.className() + "'";
  // A new record has an empty id, which isObjectId() refuses, hence the isNew() test first.
  if (!record.isNew() && !isObjectId(record.objectId())) return "malformed record id";
  for (const std::string& name : record.changed()) {
    const StoreField* f = cls->field(name);
    if (!f) return unknownField(*cls, name);
    // get() cannot be null here, since set() stores a value for every name in changed().
    const StoreValue& v = *record.get(name);
    if (!fits(f->type, v)) return "field " + name + " of " + cls->name + " takes a " + typeName(f->type);
    if (!finite(v)) return "field " + name + " of " + cls->name + " takes a finite number";
    if (!validUtf8(v)) return "field " + name + " of " + cls->name + " is not UTF-8 text";
  }
  for (const auto& [name, amount] : record.increments()) {
    const StoreField* f = cls->field(name);
    if (!f) return unknownField(*cls, name);
    if (f->type != StoreFieldType::Integer) return "field " + name + " of " + cls->name + " is not an integer";
  }
  return std::nullopt;
}

std::optional<std::string> StoreSchema::check(const StoreQuery& query) const {
  const StoreClass* cls = find(query.className());
  if (!cls) return "unknown class '" + query.className() + "'";
  for (size_t i = 0; i < query.filters().size(); ++i) {
    const auto& [name, value] = query.filters()[i];
    // Two filters on one field are refused even when their values agree.
    for (size_t k = 0; k < i; ++k)
      if (query.filters()[k].first == name) return "two filters on " + name;
    const auto type = typeOf(*cls, name);
    if (!type) return unknownField(*cls, name);
    if (!fits(*type, value) || !finite(value) || !validUtf8(value))
      return "filter on " + name + " of " + cls->name + " needs a " + typeName(*type);
  }
  if (!query.order().empty() && !typeOf(*cls, query.order())) return unknownField(*cls, query.order());
  // 0 and 1000 pass, 1001 does not; a query that set no limit counts as 100.
  if (query.limit() < 0 || query.limit() > StoreQuery::kMaxLimit)
    return "limit must be 0 to " + std::to_string(StoreQuery::kMaxLimit);
  if (query.skip() < 0) return "skip must not be negative";
  return std::nullopt;
}

}  // namespace zop
