#pragma once
// The installation's owner secret: it lets the online server tell this copy of the game's
// records from those of other players who share a player ID. Made once, when the first record
// is saved to a server, and kept in the preference store; never shown or logged.
#include <string>
#include <string_view>

namespace zop {
class PreferenceStore;
}

namespace zop::online {

/// Preference key of the secret (string).
inline constexpr std::string_view kOwnerSecretKey = "OnlineOwnerSecret";

/// The stored secret; one is made (32 random bytes in base64url, 43 characters) and stored
/// when there is none or what is stored is not one.
std::string ownerSecret(PreferenceStore& prefs);

}  // namespace zop::online
