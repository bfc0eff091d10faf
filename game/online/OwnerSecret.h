#pragma once
// The installation's owner secret: it lets the online server tell this copy of the game's
// records and claims from those of other installations. Made once, when the first record is
// saved to a server, and kept in its own file in the data folder that only the player's account
// may read; never shown or logged. Older versions kept it in the preference store: it moves
// from there into the file at the first start.
#include <filesystem>
#include <string>
#include <string_view>

namespace zop {
class PreferenceStore;
}

namespace zop::online {

/// Preference key where older versions kept the secret (string).
inline constexpr std::string_view kOwnerSecretKey = "OnlineOwnerSecret";

/// Whether `s` has the form of a secret.
bool isOwnerSecret(std::string_view s);

/// Moves a secret the preferences still hold into `file` (the key goes only once the file holds
/// it). Makes nothing when there is none.
void moveOwnerSecret(PreferenceStore& prefs, const std::filesystem::path& file);

/// The secret in `file`; one is made (32 random bytes in base64url, 43 characters) and written
/// when there is none or what is there is not one. When the file cannot be written the secret
/// is kept in the preferences instead, so it is not lost, and moved at a later start.
std::string ownerSecret(PreferenceStore& prefs, const std::filesystem::path& file);

}  // namespace zop::online
