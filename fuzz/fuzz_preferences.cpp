// Feeds arbitrary bytes to the preference loader as the file on disk. Besides never
// crashing, whatever it accepts must survive a save and a reload unchanged.
// The first byte picks the mode: even, the rest is the file as it is; odd, the rest is the
// "entries" object alone, wrapped in a header with a correct checksum so that mutations
// reach the entry decoder instead of stopping at the checksum.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder for the whole run, removed at exit.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    zop::setLogToStderr(false);
    std::random_device random;
    path = fs::temp_directory_path() / ("zop-fuzz-prefs-" + std::to_string(random()));
    fs::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& folder() {
  static const ScratchFolder scratch;
  return scratch.path;
}

std::string withChecksum(std::string_view body) {
  const auto entries = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!entries.is_object()) return std::string(body);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a 64, as the store writes it
  for (const unsigned char c : entries.dump()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return R"({"format":"zop-preferences","version":1,"checksum":")" + std::string(hex) +
         R"(","entries":)" + std::string(body) + "}";
}

void clear(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

bool same(const zop::PreferenceStore::Value& a, const zop::PreferenceStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return std::isnan(*f) ? std::isnan(g)
                          : std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = folder();
  clear(dir);
  const fs::path file = dir / "preferences.json";
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const std::string bytes =
      (data[0] & 1) ? withChecksum(input.substr(1)) : std::string(input.substr(1));
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  zop::PreferenceStore store(file);
  store.load();
  (void)store.getInt("LEVEL", 0);
  (void)store.getFloat("Gyro", 1.0f);
  (void)store.getString("NAME", "Zop");
  for (const auto& [key, value] : store.entries()) (void)store.has(key);

  store.setInt("fuzz", 1);
  if (!store.flush()) std::abort();
  zop::PreferenceStore reread(file);
  if (!reread.load() || reread.entries().size() != store.entries().size()) std::abort();
  for (const auto& [key, value] : store.entries()) {
    const auto it = reread.entries().find(key);
    if (it == reread.entries().end() || !same(it->second, value)) std::abort();
  }
  return 0;
}
