#pragma once
// What differs between builds (desktop, phone, debug, beta, the version shown, the debug player
// name, the store page link), read once from build.json, which the build writes from its options.
#include <string>

namespace zop {
class AssetStore;
}

struct BuildSettings {
  bool desktop = true;
  bool phone = false;
  bool phoneWithAdverts = false;
  bool debug = false;
  bool beta = false;
  std::string version = "0.0.0";
  std::string debugPlayerName = "ZOPDB";
  std::string storePageUrl;

  /// The settings of this build; read from build.json the first time (built-in values when the
  /// file is missing or damaged, with a log line).
  static const BuildSettings& get(zop::AssetStore& assets);
  /// Forgets what was read (tests switch builds).
  static void reset();
  /// Replaces the settings (tests).
  static void override(const BuildSettings& s);
};
