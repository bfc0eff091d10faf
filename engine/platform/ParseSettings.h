#pragma once
// Where the Parse Server is and how the game introduces itself to it: settings, never built
// in. They come from "online.json" in the data folder ({"serverUrl", "applicationId",
// "clientKey", optional "timeoutSeconds"}) and from the environment (ZOP_PARSE_URL,
// ZOP_PARSE_APP_ID, ZOP_PARSE_CLIENT_KEY), which wins key by key. The client key is a secret
// of the deployment: nothing here logs it. The master key has no place in the game.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zop {

/// Name of the online settings file inside the data folder.
inline constexpr std::string_view kOnlineSettingsFileName = "online.json";

struct ParseSettings {
  std::string serverUrl;      ///< "http(s)://host[:port]/path", no trailing '/'
  std::string applicationId;
  std::string clientKey;      ///< sent as X-Parse-REST-API-Key; "" sends none
  double timeoutSeconds = 10; ///< per request, connecting included
};

/// Looks an environment variable up (nullptr when unset); tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

/// The Parse Server to use, or nullopt when none is configured. A server URL without an
/// application id, a URL that is not http(s), or an unreadable settings file is logged (which
/// setting is wrong, never a value of a key) and gives nullopt.
std::optional<ParseSettings> readParseSettings(const std::filesystem::path& dataFolder, const EnvLookup& env);

}  // namespace zop
