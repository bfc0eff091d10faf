/*
 * Holds a record's values beside two lists of what the next save must send: fields set outright
 * and steps to add to counters. set and increment fill those lists, the typed getters read through
 * get, and applySaved empties the lists after a save that succeeded.
 */
#include "engine/platform/StoreRecord.h"

#include <random>

#include "engine/platform/StoreResult.h"

namespace zop {

const char* storeErrorKindName(StoreErrorKind kind) {
  switch (kind) {
    case StoreErrorKind::BadRequest: return "bad request";
    case StoreErrorKind::Refused: return "refused";
    case StoreErrorKind::NotFound: return "not found";
    case StoreErrorKind::Network: return "network";
    case StoreErrorKind::Server: return "server";
    case StoreErrorKind::BadAnswer: return "bad answer";
    case StoreErrorKind::Storage: return "storage";
  }
  return "error";
}

// Fills the fields directly instead of through set, so changed_ stays empty and hasChanges() is
// false for a loaded record.
StoreRecord StoreRecord::stored(std::string className, std::string objectId, std::optional<StoreDate> createdAt,
                                std::optional<StoreDate> updatedAt, Fields fields) {
  StoreRecord r(std::move(className));
  r.objectId_ = std::move(objectId);
  r.createdAt_ = createdAt;
  r.updatedAt_ = updatedAt;
  r.fields_ = std::move(fields);
  return r;
}

void StoreRecord::set(std::string_view field, StoreArg arg) {
  auto it = fields_.find(field);
  if (it == fields_.end()) it = fields_.emplace(std::string(field), std::move(arg.value)).first;
  else it->second = std::move(arg.value);
  changed_.emplace(field);
  // A value set outright replaces steps still waiting: a step of 2 followed by a set to 5 sends 5,
  // not 7.
  if (auto inc = increments_.find(field); inc != increments_.end()) increments_.erase(inc);
}

void StoreRecord::increment(std::string_view field, std::int64_t amount) {
  // A record the store has never seen holds nothing to add to.
  if (isNew() && !changed_.contains(field)) {
    set(field, amount);
    return;
  }
  // A value not yet sent takes the step itself: set to 5 and then stepped by 2, the field sends 7
  // and increments_ stays empty.
  if (changed_.contains(field)) {
    // The lookup needs no end() test, because set puts a name into fields_ before it enters
    // changed_ and no method takes fields out.
    if (auto* n = std::get_if<std::int64_t>(&fields_.find(field)->second)) {
      *n += amount;
      return;
    }
  }
  // Steps add up to one amount, so two steps of 1 wait as a single 2. fields_ is left alone: get
  // returns the old value until applySaved brings the store's.
  auto it = increments_.find(field);
  if (it == increments_.end()) increments_.emplace(std::string(field), amount);
  else it->second += amount;
}

// The pointer leads into the map, so it survives adding other fields, but not the record itself.
const StoreValue* StoreRecord::get(std::string_view field) const {
  auto it = fields_.find(field);
  return it == fields_.end() ? nullptr : &it->second;
}

std::string StoreRecord::getString(std::string_view field, std::string_view def) const {
  const StoreValue* v = get(field);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

// Nothing is converted: a field holding the double 3.0 gives `def` here, while getNumber reads
// both kinds.
std::int64_t StoreRecord::getInt(std::string_view field, std::int64_t def) const {
  const StoreValue* v = get(field);
  const auto* n = v ? std::get_if<std::int64_t>(v) : nullptr;
  return n ? *n : def;
}

double StoreRecord::getNumber(std::string_view field, double def) const {
  const StoreValue* v = get(field);
  if (!v) return def;
  if (const auto* d = std::get_if<double>(v)) return *d;
  if (const auto* n = std::get_if<std::int64_t>(v)) return static_cast<double>(*n);
  return def;
}

bool StoreRecord::getBool(std::string_view field, bool def) const {
  const StoreValue* v = get(field);
  const auto* b = v ? std::get_if<bool>(v) : nullptr;
  return b ? *b : def;
}

std::optional<StoreDate> StoreRecord::getDate(std::string_view field) const {
  const StoreValue* v = get(field);
  const auto* d = v ? std::get_if<StoreDate>(v) : nullptr;
  return d ? std::optional<StoreDate>(*d) : std::nullopt;
}

std::string StoreRecord::newRequestId() {
  // From the system's entropy: the game's seeded draws repeat in every replay.
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (int i = 0; i < 4; ++i) {
    std::uint32_t bits = entropy();
    // Takes four bits at a time, lowest first, so a draw of 0x1F becomes "f1000000"; four draws
    // make the 32 digits.
    for (int k = 0; k < 8; ++k, bits >>= 4) id += kHex[bits & 15];
  }
  return id;
}

void StoreRecord::applySaved(const SaveResult& result) {
  if (!result.ok()) return;
  requestId_.clear();
  objectId_ = result.objectId;
  // An update leaves result.createdAt at its default, which must not overwrite the known creation
  // time.
  if (result.created) createdAt_ = result.createdAt;
  updatedAt_ = result.updatedAt;
  for (const auto& [name, value] : result.counters) fields_.insert_or_assign(name, value);
  changed_.clear();
  increments_.clear();
}

}  // namespace zop
