/*
 * Gathers the server settings in two layers, then validates the merged result. readFile supplies
 * the values from disk, readParseSettings lays non-empty environment values over them, and the
 * checks run last so that they cover both sources alike. An empty optional from readParseSettings
 * sends the caller to the embedded store.
 */
#include "engine/platform/ParseSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace zop {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct FileSettings {
  std::string serverUrl, applicationId, clientKey;
  std::optional<double> timeout;
};

// nullopt means the file was rejected as a whole and the reason logged; a missing file gives empty
// settings without a message. In both cases the environment can still supply a complete
// configuration.
std::optional<FileSettings> readFile(const fs::path& file) {
  std::error_code ec;
  // With an error code exists() does not throw; a path that cannot be examined counts as missing.
  if (!fs::exists(file, ec)) return FileSettings{};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    logParts(kOnlineSettingsFileName, ": cannot be read; its settings are ignored");
    return std::nullopt;
  }
  const json doc = json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    logParts(kOnlineSettingsFileName, ": not a JSON object; its settings are ignored");
    return std::nullopt;
  }
  FileSettings out;
  for (auto [key, target] : {std::pair{"serverUrl", &out.serverUrl}, std::pair{"applicationId", &out.applicationId},
                             std::pair{"clientKey", &out.clientKey}}) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    if (!it->is_string()) {
      logParts(kOnlineSettingsFileName, ": ", key, " must be text; its settings are ignored");
      return std::nullopt;
    }
    *target = it->get<std::string>();
  }
  if (auto it = doc.find("timeoutSeconds"); it != doc.end()) {
    // A bad timeout costs just itself: 0 or 601 is logged and the default stays, while the other
    // settings are kept.
    if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 600) {
      logParts(kOnlineSettingsFileName, ": timeoutSeconds must be a number of seconds (0 to 600); using the default");
    } else {
      out.timeout = it->get<double>();
    }
  }
  return out;
}

}  // namespace

std::optional<ParseSettings> readParseSettings(const fs::path& dataFolder, const EnvLookup& env) {
  const std::optional<FileSettings> file = readFile(dataFolder / std::string(kOnlineSettingsFileName));
  ParseSettings s;
  if (file) {
    s.serverUrl = file->serverUrl;
    s.applicationId = file->applicationId;
    s.clientKey = file->clientKey;
    if (file->timeout) s.timeoutSeconds = *file->timeout;
  }
  auto fromEnv = [&env](const char* name, std::string& target) {
    // Calling an empty std::function would throw, so no lookup means no overrides.
    if (!env) return;
    // A variable set to "" leaves the file's value in place, so it cannot be used to clear a
    // setting.
    if (const char* v = env(name); v && *v) target = v;
  };
  fromEnv("ZOP_PARSE_URL", s.serverUrl);
  fromEnv("ZOP_PARSE_APP_ID", s.applicationId);
  fromEnv("ZOP_PARSE_CLIENT_KEY", s.clientKey);

  if (s.serverUrl.empty()) return std::nullopt;
  while (!s.serverUrl.empty() && s.serverUrl.back() == '/') s.serverUrl.pop_back();
  const bool web = s.serverUrl.rfind("http://", 0) == 0 || s.serverUrl.rfind("https://", 0) == 0;
  // The backend appends "/classes/..." to this URL; after a '?' or '#' that path would land in the
  // query or fragment.
  if (!web || s.serverUrl.find_first_of(" \t\r\n?#") != std::string::npos) {
    log("Online settings: the server URL must be an http:// or https:// address; using the embedded store");
    return std::nullopt;
  }
  // Both values are put into HTTP header lines, where a line break would start another header. The
  // unsigned char lets bytes from 0x80 up pass.
  auto plain = [](const std::string& v) {
    for (unsigned char c : v)
      if (c < 0x20 || c == 0x7F) return false;
    return true;
  };
  if (!plain(s.applicationId) || !plain(s.clientKey)) {
    log("Online settings: the application id or client key holds control characters; using the embedded store");
    return std::nullopt;
  }
  if (s.applicationId.empty()) {
    log("Online settings: a server URL is set but no application id; using the embedded store");
    return std::nullopt;
  }
  return s;
}

}  // namespace zop
