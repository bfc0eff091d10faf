/*
 * Reads the build settings on first use and keeps them in one cache for the whole process. The
 * first get parses the file, later calls return the cached copy, and override fills the cache
 * without reading. Defaults used for a missing file are cached too, so the file is not looked for
 * again until reset.
 */
#include "game/frame/BuildSettings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/AssetStore.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"

namespace {
std::optional<BuildSettings>& cached() {
  static std::optional<BuildSettings> s;
  return s;
}

BuildSettings read(zop::AssetStore& assets) {
  BuildSettings s;
  auto path = assets.find("build.json");
  if (!path) {
    zop::log("build.json not found; using the desktop defaults");
    return s;
  }
  try {
    auto doc = zop::parseJson(zop::readFile(*path), path->string());
    // A missing key or a value of another type leaves the default in place, so "debug": 1 does not
    // switch debug on.
    auto flag = [&](const char* key, bool& out) {
      if (doc.contains(key) && doc[key].is_boolean()) out = doc[key].get<bool>();
    };
    auto text = [&](const char* key, std::string& out) {
      if (doc.contains(key) && doc[key].is_string()) out = doc[key].get<std::string>();
    };
    flag("desktop", s.desktop);
    flag("phone", s.phone);
    flag("phoneWithAdverts", s.phoneWithAdverts);
    flag("debug", s.debug);
    flag("beta", s.beta);
    text("version", s.version);
    text("debugPlayerName", s.debugPlayerName);
    text("storePageUrl", s.storePageUrl);
  } catch (const zop::LoadError& e) {
    zop::logParts(e.what(), "; using the desktop defaults");
  }
  return s;
}
}  // namespace

// The reference points into the cache, so it must not be kept across reset.
const BuildSettings& BuildSettings::get(zop::AssetStore& assets) {
  if (!cached()) cached() = read(assets);
  return *cached();
}

void BuildSettings::reset() { cached().reset(); }
void BuildSettings::override(const BuildSettings& s) { cached() = s; }
