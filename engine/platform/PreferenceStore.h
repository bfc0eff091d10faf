#pragma once
// The persistent key/value store behind every saved setting and progress value.
//
// Sets only change memory; flush() writes the whole store to disk atomically, keeping the
// previous good file as "<file>.bak". Each write goes through a temporary file of its own
// ("<file>.tmp-<process>-<n>"), so two writers never rename each other's half-written file
// into place. A damaged file is never overwritten: load() logs it, renames it to
// "<file>.damaged-<N>" (first free N) and falls back to the backup, else to an empty store.
// With saving off the store reads its files and never writes, renames or removes one.
// Main thread only.
//
// File: JSON {"format":"zop-preferences","version":1,"checksum":"<hex>","entries":{...}},
// each entry {"i":int} | {"f":number} | {"s":string}; the checksum is FNV-1a 64 over the
// compact dump of "entries", so edits and bit flips that still parse are caught. Floats are
// finite: older files' "nan", "inf" and "-inf" texts are dropped on reading.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace zop {

class PreferenceStore final {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Entries = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  /// Makes an empty store backed by `file`; touches nothing on disk.
  explicit PreferenceStore(std::filesystem::path file);

  /// Replaces memory with the file's entries (or its backup's, when the file is damaged or
  /// missing); returns true when the entries came from a good file, false on defaults.
  bool load();

  /// The int under `key`, or `def` when absent or holding another type.
  int getInt(std::string_view key, int def) const;
  /// The float under `key`, or `def` when absent or holding another type.
  float getFloat(std::string_view key, float def) const;
  /// The string under `key`, or `def` when absent or holding another type.
  std::string getString(std::string_view key, std::string_view def) const;
  /// As getString, cut to its first `maxChars` characters (code points, never half of one).
  std::string getString(std::string_view key, std::string_view def, std::size_t maxChars) const;

  /// Stores an int under `key` in memory, replacing any value of any type.
  void setInt(std::string_view key, int value);
  /// Stores a float under `key` in memory, replacing any value of any type; NaN and the
  /// infinities are refused (logged), leaving the key as it was.
  void setFloat(std::string_view key, float value);
  /// Stores a string under `key` in memory; invalid UTF-8 is replaced by U+FFFD (logged).
  void setString(std::string_view key, std::string_view value);

  /// Whether `key` holds a value of any type.
  bool has(std::string_view key) const;
  /// Removes `key` from memory; absent keys are ignored.
  void remove(std::string_view key);

  /// Whether memory holds changes the file does not.
  bool dirty() const { return dirty_; }
  /// Writes the store to disk now (its folder must exist); on failure (saving off included)
  /// logs, keeps memory and returns false.
  [[nodiscard]] bool flush();
  /// flush() when dirty(); returns true when nothing needed writing.
  [[nodiscard]] bool flushIfDirty();
  /// Makes the sets of `change` and writes the store: they reach the disk together or, when
  /// the write fails, memory goes back to what it held before. Returns whether they were written.
  [[nodiscard]] bool commit(const std::function<void(PreferenceStore&)>& change);

  /// Saving off: flush() writes nothing and fails, and load() leaves damaged files where they
  /// are; for a second copy of the game on the same data folder.
  void setSavingOff(bool off) { savingOff_ = off; }
  bool savingOff() const { return savingOff_; }
  /// Removes temporary files that an interrupted write left beside the file; only for the one
  /// process that writes the folder.
  void removeLeftoverTemporaries();

  /// The backing file.
  const std::filesystem::path& file() const { return file_; }
  /// Every entry, for tools and tests.
  const Entries& entries() const { return entries_; }

 private:
  void put(std::string_view key, Value value);
  bool prepareMainForReplace();

  std::filesystem::path file_;
  Entries entries_;
  bool dirty_ = false;
  bool savingOff_ = false;
  bool savingOffLogged_ = false;
  // True once the main file on disk is known to be one of ours in good shape, so it may
  // become the backup; anything else found there is evidence and gets set aside instead.
  bool mainKnownGood_ = false;
};

}  // namespace zop
