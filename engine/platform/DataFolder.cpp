/*
 * Picks the data folder from three candidates in turn: the caller's override, SDL's per-user
 * folder, then one under the current folder. A path that could not be created is still returned,
 * so callers must expect writes there to fail.
 */
#include "engine/platform/DataFolder.h"

#include <SDL2/SDL.h>

#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace zop {
namespace {

namespace fs = std::filesystem;

std::string shown(const fs::path& p) {
  const std::u8string u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

fs::path ensureFolder(fs::path folder) {
  // With an error code the call reports failure instead of throwing; a folder that already exists
  // is no error.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) logParts("Data folder: could not create ", shown(folder), ": ", ec.message());
  return folder;
}

// SDL's path is UTF-8 with a trailing separator; paths here carry neither quirk.
fs::path fromSdl(const char* utf8) {
  const std::string text(utf8);
  fs::path folder(std::u8string(text.begin(), text.end()));
  // A trailing separator leaves the filename empty: "/a/b/" becomes its parent "/a/b", while the
  // root "/" stays as it is.
  if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path())
    folder = folder.parent_path();
  return folder;
}

}  // namespace

fs::path dataFolder(const std::optional<fs::path>& override) {
  if (override) return ensureFolder(override->empty() ? fs::path(".") : *override);
  // SDL_GetPrefPath creates the folder itself and needs no SDL_Init.
  if (char* pref = SDL_GetPrefPath("Zop", "ZopsAdventure")) {
    fs::path folder = fromSdl(pref);
    SDL_free(pref);
    return folder;
  }
  logParts("Data folder: no per-user folder (", SDL_GetError(), "); using ./zop-data");
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ensureFolder((ec ? fs::path(".") : here) / "zop-data");
}

}  // namespace zop
