/*
 * Keeps a typed key/value map in memory and mirrors it to one checksummed JSON file. load() fills
 * the map from the main file or, failing that, from its ".bak" copy; after that the setters go
 * through put(), which changes the map and the dirty flag but not the disk. flush() turns the
 * whole map into text, forces it into a temporary file, moves the current main file out of the way
 * and renames the new one into place. Reading reports trouble as a ReadResult, so load() can
 * choose between setting a file aside and trying the backup. mainKnownGood_ carries what load() or
 * flush() learned about the main file to the next replacement.
 */
#include "engine/platform/PreferenceStore.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zop {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Value = PreferenceStore::Value;
using Entries = PreferenceStore::Entries;

constexpr std::string_view kFormat = "zop-preferences";
// parse() wants exactly this number. A file with any other version, older or newer, is handled as
// damaged, so raising it without also reading the old form would set existing stores aside.
constexpr int kVersion = 1;
// Far above any real store (a full course string is a few tens of kB); bigger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Bounds the search in setAside(), which gives up with a log line when all these names are taken.
constexpr int kMaxSetAsideNames = 100000;

// u8string() gives UTF-8 on each platform, while string() on Windows would go through the narrow
// code page. The copy is needed because char8_t text does not convert to std::string.
std::string shown(const fs::path& p) {
  const std::u8string u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

// Appends to the full name instead of replacing the extension: "prefs.json" with ".bak" gives
// "prefs.json.bak". The result stays in the same folder, which the renames rely on.
fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Hashes the compact dump of the entries, not the bytes of the file, so indentation does not
// matter. The json object keeps its keys sorted, so the result does not depend on the order of the
// unordered map it was filled from.
std::string checksumOf(const json& entries) {
  const std::string text = entries.dump(-1, ' ', false, json::error_handler_t::replace);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a 64
  for (const unsigned char c : text) {
    // The xor comes before the multiplication, and the product wraps modulo 2^64. Changing either
    // step would make existing files fail their checksum.
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Sixteen digits and the terminator. The zero padding matters because parse() compares checksums
  // as text.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// Wraps the value in an object with one member whose name is its type. Without the tag a reload
// could not tell a stored int from a stored float.
json encode(const Value& value) {
  json out = json::object();
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    out["i"] = *i;
  } else if (const auto* f = std::get_if<float>(&value)) {
    // Widening to double is exact, so the cast back in decode() gives the same float: 0.1f is
    // written as about 0.10000000149 and returns unchanged.
    out["f"] = static_cast<double>(*f);  // finite: sets and reads let no other float in
  } else {
    out["s"] = std::get<std::string>(value);
  }
  return out;
}

// The value of one entry; nullopt with `problem` set when it is not one.
std::optional<Value> decode(const json& entry, std::string& problem) {
  // The size test also makes begin() valid below, and it refuses an entry that carries two tags.
  if (!entry.is_object() || entry.size() != 1) {
    problem = "not one typed value";
    return std::nullopt;
  }
  const std::string& tag = entry.begin().key();
  const json& v = entry.begin().value();
  if (tag == "i" && v.is_number_integer()) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // The JSON library keeps non-negative integers as unsigned, so each kind is compared in its
    // own type. Read as signed, 18446744073709551615 would turn into -1 and pass; compared as
    // unsigned it is over 2147483647 and refused.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t{hi}
                                             : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
    if (fits) return Value(static_cast<std::int32_t>(v.get<std::int64_t>()));
    problem = "int out of range";
    return std::nullopt;
  }
  if (tag == "f" && v.is_string()) {
    // Older files kept NaN and the infinities as text; no reader has a use for them.
    problem = "not a finite number";
    return std::nullopt;
  }
  if (tag == "f" && v.is_number()) {
    const double d = v.get<double>();
    // Checked while still a double, because converting a value outside float's range is undefined.
    // 1e39 is finite as a double but over the float maximum of about 3.4e38, so it is refused.
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
      return Value(static_cast<float>(d));
    problem = "float out of range";
    return std::nullopt;
  }
  if (tag == "s" && v.is_string()) return Value(v.get<std::string>());
  // Reached by unknown tags and by known tags over the wrong JSON type: {"i":"5"} gives the
  // problem text "i" holding string.
  problem = "\"" + tag + "\" holding " + v.type_name();
  return std::nullopt;
}

// Missing and Damaged are kept apart because a damaged file is evidence to set aside, while a
// missing one leaves nothing to keep. The entries are filled for Good, the problem text for
// Damaged.
struct ReadResult {
  enum class State { Missing, Good, Damaged } state = State::Missing;
  Entries entries;
  std::string problem;
};

ReadResult damaged(std::string problem) {
  return {ReadResult::State::Damaged, {}, std::move(problem)};
}

// Checks the envelope first (format, version, checksum) and decodes entries only when all of it
// holds. A bad envelope condemns the whole file; a bad entry costs just that entry.
ReadResult parse(const fs::path& file, const std::string& text) {
  // A real file nests three levels deep; refusing deeper ones keeps hostile input from
  // recursing through the checksum dump.
  bool tooDeep = false;
  const json::parser_callback_t limitDepth = [&](int depth, json::parse_event_t event, json&) {
    const bool opens = event == json::parse_event_t::object_start ||
                       event == json::parse_event_t::array_start;
    // The root opens at depth 0, the entries object at 1 and each entry at 2, so depth 3 is the
    // first one refused. Once set, the flag makes each later callback refuse as well.
    if (opens && depth > 2) tooDeep = true;
    return !tooDeep;
  };
  const json doc = json::parse(text, limitDepth, /*allow_exceptions=*/false);
  // Tested before the other results, since a refusal by the callback also changes what the parser
  // returns and would otherwise be reported as some other fault.
  if (tooDeep) return damaged("nested too deeply");
  if (doc.is_discarded()) return damaged("not valid JSON");
  if (!doc.is_object()) return damaged("not a JSON object");
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_string() ||
      format->get_ref<const std::string&>() != kFormat)
    return damaged("not a preference file");
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer()) return damaged("no format version");
  if (*version != kVersion) return damaged("format version " + version->dump() + " is not ours");
  const auto checksum = doc.find("checksum");
  const auto body = doc.find("entries");
  if (checksum == doc.end() || !checksum->is_string()) return damaged("no checksum");
  if (body == doc.end() || !body->is_object()) return damaged("no entries object");
  // The parsed entries are dumped again and hashed the way serialize() did it, so both sides must
  // keep the same dump settings.
  if (checksumOf(*body) != checksum->get_ref<const std::string&>())
    return damaged("checksum mismatch");

  ReadResult result{ReadResult::State::Good, {}, {}};
  for (const auto& [key, entry] : body->items()) {
    std::string problem;
    // A dropped entry leaves the result Good and does not make the store dirty, so it stays in the
    // file until some later flush() rewrites it.
    if (auto value = decode(entry, problem)) {
      result.entries.emplace(key, std::move(*value));
    } else {
      logParts("Preferences: dropped entry \"", key, "\" of ", shown(file), " (", problem, ")");
    }
  }
  return result;
}

// Turns exceptions met while reading, such as running out of memory, into a Damaged result, so
// load() has one kind of failure to deal with.
ReadResult readFile(const fs::path& file) {
  try {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // The type is looked at before the error code, because a file that is simply absent may set
    // the code too and would then pass for damaged.
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return damaged("cannot inspect: " + ec.message());
    if (!fs::is_regular_file(status)) return damaged("not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return damaged("cannot size: " + ec.message());
    if (size > kMaxFileBytes) return damaged("too large");
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that shrank after it was sized fails here. An empty file passes this read and is then
    // refused by parse() as invalid JSON.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size)))
      return damaged("cannot read");
    return parse(file, text);
  } catch (const std::exception& e) {
    return damaged(std::string("unexpected error: ") + e.what());
  }
}

// Renames a damaged file to the first free "<file>.damaged-<N>", never over earlier evidence.
bool setAside(const fs::path& file) {
  for (int n = 1; n <= kMaxSetAsideNames; ++n) {
    const fs::path target = withSuffix(file, ".damaged-" + std::to_string(n));
    std::error_code ec;
    // symlink_status() does not follow links, so a dangling link counts as a taken name. The check
    // matters because a POSIX rename silently replaces its target. With ".damaged-1" and
    // ".damaged-2" present, the file becomes ".damaged-3".
    const fs::file_status status = fs::symlink_status(target, ec);
    if (status.type() != fs::file_type::not_found) {
      if (ec) break;
      continue;
    }
    fs::rename(file, target, ec);
    if (ec) {
      logParts("Preferences: could not set ", shown(file), " aside: ", ec.message());
      return false;
    }
    logParts("Preferences: kept the damaged file as ", shown(target));
    return true;
  }
  logParts("Preferences: no free name to set ", shown(file), " aside");
  return false;
}

// Ignores errors on purpose: a temporary file that cannot be removed takes space, but load() does
// not read it.
void removeQuietly(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

// Shared by temporaryFor() and removeLeftoverTemporaries(); if the two differed, leftovers would
// no longer be found.
constexpr std::string_view kTemporaryMark = ".tmp-";

// A temporary name no other write uses: this process's token and the write's number.
fs::path temporaryFor(const fs::path& file) {
  // Drawn once per process. The first draw fills the upper 32 bits and the second the lower ones.
  static const std::uint64_t token = [] {
    std::random_device rd;
    return (std::uint64_t{rd()} << 32) ^ rd();
  }();
  static std::uint64_t writes = 0;
  // Room for 16 hex digits, a dash, up to 20 decimal digits and the terminator, 38 characters in
  // all.
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, "%016llx-%llu", static_cast<unsigned long long>(token),
                static_cast<unsigned long long>(++writes));
  return withSuffix(file, std::string(kTemporaryMark) + suffix);
}

// Writes `text` to `file` and forces it to the disk before returning.
bool writeDurably(const fs::path& file, const std::string& text, std::string& problem) {
#ifdef _WIN32
  const int fd = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                        _S_IREAD | _S_IWRITE);
#else
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
#endif
  // From here on, a failure may leave a partly written file behind; flush() removes it.
  if (fd < 0) {
    problem = std::generic_category().message(errno);
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  // A write may take fewer bytes than it was given, so the loop advances by what was really
  // written. Pieces of at most 1 MiB keep the count within unsigned on Windows; 2.5 MiB of text
  // needs at least three rounds.
  while (ok && done < text.size()) {
    const std::size_t chunk = std::min<std::size_t>(text.size() - done, 1u << 20);
#ifdef _WIN32
    const auto wrote = _write(fd, text.data() + done, static_cast<unsigned>(chunk));
#else
    const auto wrote = ::write(fd, text.data() + done, chunk);
    // A signal interrupted the call before it wrote anything, so the same piece is tried again.
    if (wrote < 0 && errno == EINTR) continue;
#endif
    ok = wrote > 0;
    if (ok) done += static_cast<std::size_t>(wrote);
  }
#ifdef _WIN32
  ok = ok && _commit(fd) == 0;
  if (!ok) problem = std::generic_category().message(errno);
  ok = _close(fd) == 0 && ok;
#else
  // The data must be on the disk before flush() renames the file; otherwise a power cut could
  // leave the final name on incomplete contents.
  ok = ok && ::fsync(fd) == 0;
  // Taken before close(), which may change errno.
  if (!ok) problem = std::generic_category().message(errno);
  // close() stands first so that the descriptor is released even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
#endif
  // Covers the case where close() alone failed and no text was kept yet.
  if (!ok && problem.empty()) problem = std::generic_category().message(errno);
  return ok;
}

// Makes the renames in `folder` durable. POSIX only: Windows offers no way to flush a folder.
void syncFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
  // A bare file name has an empty parent path, which means the current folder. Failures are
  // ignored because the renames have already taken place.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#endif
}

std::string serialize(const Entries& entries) {
  json body = json::object();
  for (const auto& [key, value] : entries) body[key] = encode(value);
  json doc = json::object();
  doc["format"] = std::string(kFormat);
  doc["version"] = kVersion;
  // Must come before body is moved into the document on the next line, or it would hash an empty
  // value.
  doc["checksum"] = checksumOf(body);
  doc["entries"] = std::move(body);
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Floats are compared by bits, so replacing 0.0f with -0.0f counts as a change although == calls
// them equal. Int 1 and float 1.0f differ by type and are not the same either.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Lookups repair keys the same way sets do, so an invalid key still finds its own entry.
template <class Map>
auto findKey(Map& entries, std::string_view key) {
  // A key that needs no repair is looked up as the view it is, without building a string.
  if (auto repaired = utf8::repaired(key)) return entries.find(*repaired);
  return entries.find(key);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

bool PreferenceStore::load() {
  // Memory is emptied first, so a load that finds no good file ends with an empty store and not
  // with the previous entries.
  entries_.clear();
  dirty_ = false;
  mainKnownGood_ = false;

  ReadResult main = readFile(file_);
  if (main.state == ReadResult::State::Good) {
    entries_ = std::move(main.entries);
    mainKnownGood_ = true;
    return true;
  }
  if (main.state == ReadResult::State::Damaged) {
    logParts("Preferences: ", shown(file_), " is damaged (", main.problem, ")");
    // The result is not needed here: if the file stays where it is, mainKnownGood_ is still false
    // and prepareMainForReplace() examines it again before the next write.
    if (!savingOff_) setAside(file_);
  }

  // Tried for a missing main file too. flush() moves the old file to ".bak" before the new one
  // takes its name, so a crash between those renames leaves only the backup.
  const fs::path backup = withSuffix(file_, ".bak");
  ReadResult old = readFile(backup);
  if (old.state == ReadResult::State::Good) {
    logParts("Preferences: restored from ", shown(backup));
    entries_ = std::move(old.entries);
    dirty_ = true;  // the main file does not hold these yet
    return true;
  }
  if (old.state == ReadResult::State::Damaged) {
    logParts("Preferences: ", shown(backup), " is damaged (", old.problem, ")");
    if (!savingOff_) setAside(backup);
  }
  // When both files are merely missing, as on a first start, nothing is logged.
  if (main.state == ReadResult::State::Damaged || old.state == ReadResult::State::Damaged)
    log("Preferences: starting from defaults");
  return false;
}

// The getters do not convert between types: a float 3.0 stored under the key makes getInt() return
// `def`.
int PreferenceStore::getInt(std::string_view key, int def) const {
  const auto it = findKey(entries_, key);
  if (it == entries_.end()) return def;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : def;
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
  const auto it = findKey(entries_, key);
  if (it == entries_.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
  const auto it = findKey(entries_, key);
  if (it == entries_.end()) return std::string(def);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void PreferenceStore::setInt(std::string_view key, int value) {
  put(key, Value(static_cast<std::int32_t>(value)));
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  // JSON has no form for these values; the library would write null, which decode() would drop on
  // the next load.
  if (!std::isfinite(value)) {
    logParts("Preferences: \"", key, "\" refused ", value, " (not a finite number)");
    return;
  }
  put(key, Value(value));
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  // Repairing now keeps memory equal to what a reload gives, since the dump would replace the bad
  // bytes in the file only.
  if (auto repaired = utf8::repaired(value)) {
    logParts("Preferences: \"", key, "\" is not valid UTF-8; bad bytes stored as U+FFFD");
    put(key, Value(std::move(*repaired)));
  } else {
    put(key, Value(std::string(value)));
  }
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def, std::size_t maxChars) const {
  // `def` is cut to `maxChars` as well when it is the one used. The view may point into the map,
  // so the text is copied on return.
  const auto it = findKey(entries_, key);
  const auto* v = it == entries_.end() ? nullptr : std::get_if<std::string>(&it->second);
  const std::string_view text = v ? std::string_view(*v) : def;
  // Stored text is valid UTF-8, so a character starts at every byte that is not 10xxxxxx.
  return std::string(utf8::first(text, maxChars));
}

bool PreferenceStore::has(std::string_view key) const {
  return findKey(entries_, key) != entries_.end();
}

void PreferenceStore::remove(std::string_view key) {
  const auto it = findKey(entries_, key);
  // Returning here keeps the store clean when there was nothing to remove.
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
}

void PreferenceStore::put(std::string_view key, Value value) {
  auto it = findKey(entries_, key);
  if (it == entries_.end()) {
    auto repaired = utf8::repaired(key);
    if (repaired) logParts("Preferences: key is not valid UTF-8; stored as \"", *repaired, "\"");
    // The key is stored in its repaired form, the one findKey() searches for, so two invalid
    // spellings with the same repair share an entry.
    entries_.emplace(repaired ? std::move(*repaired) : std::string(key), std::move(value));
    dirty_ = true;
  } else if (!sameValue(it->second, value)) {
    // Keys written every frame with the same value must not force a write each scene load.
    it->second = std::move(value);
    dirty_ = true;
  }
}

// Clears the way for the new file: a good main file becomes the backup; anything else there
// is set aside as evidence. False when the way cannot be cleared.
bool PreferenceStore::prepareMainForReplace() {
  std::error_code ec;
  // Looks at the name itself, without following a link, so a dangling link still counts as
  // something in the way.
  if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return true;
  // Happens when load() did not find a good main file or was not called; the file may also have
  // appeared since. It is read now, because only a good file may become the backup.
  if (!mainKnownGood_) {
    const ReadResult current = readFile(file_);
    if (current.state == ReadResult::State::Damaged) {
      logParts("Preferences: ", shown(file_), " is damaged (", current.problem, ")");
      // When this fails, flush() gives up and the damaged file stays untouched.
      return setAside(file_);
    }
  }
  // Replaces the previous backup. Until flush() renames the temporary file there is no main file,
  // a gap that load() bridges by reading the backup.
  fs::rename(file_, withSuffix(file_, ".bak"), ec);
  // The new file still replaces the old one atomically; only the older copy is lost.
  if (ec) logParts("Preferences: could not keep a backup of ", shown(file_), ": ", ec.message());
  return true;
}

bool PreferenceStore::flush() {
  if (savingOff_) {
    // Logged once, so that repeated attempts do not fill the log.
    if (!savingOffLogged_) logParts("Preferences: saving is off; ", shown(file_), " is left as it is");
    savingOffLogged_ = true;
    return false;
  }
  std::string text;
  try {
    text = serialize(entries_);
  } catch (const std::exception& e) {
    logParts("Preferences: could not encode the store: ", e.what());
    return false;
  }
  // A file that load() would refuse must not replace one it accepts.
  if (text.size() > kMaxFileBytes) {
    logParts("Preferences: the store would take ", text.size(), " bytes, over the ", kMaxFileBytes,
             " a file may hold; not written");
    return false;
  }
  // The temporary file lies beside the main one, so the final rename stays on one file system and
  // can be atomic.
  const fs::path tmp = temporaryFor(file_);
  std::string problem;
  if (!writeDurably(tmp, text, problem)) {
    logParts("Preferences: could not write ", shown(tmp), ": ", problem);
    removeQuietly(tmp);
    return false;
  }
  // Comes after the new text is on the disk, so a full disk or a failed write leaves the main file
  // and its backup as they were.
  if (!prepareMainForReplace()) {
    removeQuietly(tmp);
    return false;
  }
  std::error_code ec;
  fs::rename(tmp, file_, ec);
  // The old file may be the backup by now; the next load() restores from there.
  if (ec) {
    logParts("Preferences: could not replace ", shown(file_), ": ", ec.message());
    removeQuietly(tmp);
    return false;
  }
  syncFolder(file_.parent_path());
  // The file was just written from this store, so the next flush() may turn it into the backup
  // without reading it again.
  mainKnownGood_ = true;
  dirty_ = false;
  return true;
}

// With no changes it succeeds even when saving is off, because flush() is not reached.
bool PreferenceStore::flushIfDirty() { return !dirty_ || flush(); }

// Copies the whole map first, so the cost grows with the store and not with the change. Sets still
// pending from before the call are written along with it.
bool PreferenceStore::commit(const std::function<void(PreferenceStore&)>& change) {
  Entries before = entries_;
  const bool wasDirty = dirty_;
  change(*this);
  if (flush()) return true;
  entries_ = std::move(before);
  // Puts the earlier flag back instead of clearing it, so older unsaved sets are still written by
  // the next flushIfDirty().
  dirty_ = wasDirty;
  return false;
}

void PreferenceStore::removeLeftoverTemporaries() {
  if (savingOff_) return;
  const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  const std::string prefix = shown(file_.filename()) + std::string(kTemporaryMark);
  const std::string older = shown(file_.filename()) + ".tmp";  // the one name earlier versions used
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = shown(it->path().filename());
    // rfind() at position 0 is a starts-with test: "prefs.json.tmp-00ab-3" matches,
    // "prefs.json.bak" does not. The token is not compared, so the temporaries of other processes
    // match as well.
    if ((name.rfind(prefix, 0) == 0 || name == older) && it->is_regular_file(ec)) {
      logParts("Preferences: removed ", name, ", left by an interrupted write");
      removeQuietly(it->path());
    }
  }
}

}  // namespace zop
