/*
 * Takes the installation's secret from its file first, then from the preferences, and makes one
 * only when neither holds a well-formed one. A well-formed preference copy is dropped only once
 * the file holds a secret, so a failed write does not lose it.
 */
#include "game/online/OwnerSecret.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SecretFile.h"

namespace zop::online {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string makeSecret() {
  // From the system's entropy, not the game's seeded draws: replays must not repeat it.
  std::random_device entropy;
  unsigned char bytes[32];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(entropy());
  std::string secret;
  unsigned bits = 0;
  int have = 0;
  for (unsigned char b : bytes) {
    // 32 bytes are 256 bits: 42 groups of six leave 4 bits over, which the line after the loop
    // shifts left by 2 to form character 43.
    bits = (bits << 8) | b;
    have += 8;
    while (have >= 6) {
      have -= 6;
      secret += kAlphabet[(bits >> have) & 63];
    }
  }
  if (have > 0) secret += kAlphabet[(bits << (6 - have)) & 63];
  return secret;
}

std::string fromFile(const std::filesystem::path& file) {
  const auto content = readSecretFile(file);
  // Missing and malformed content both come back empty, so callers treat them alike.
  return content && isOwnerSecret(*content) ? *content : std::string();
}

}  // namespace

bool isOwnerSecret(std::string_view s) {
  if (s.size() < 32 || s.size() > 128) return false;
  return s.find_first_not_of(kAlphabet) == std::string_view::npos;
}

void moveOwnerSecret(PreferenceStore& prefs, const std::filesystem::path& file) {
  if (!prefs.has(kOwnerSecretKey)) return;
  const std::string kept = prefs.getString(kOwnerSecretKey, "");
  // A secret already in the file wins: it is the one the servers know since the move.
  if (fromFile(file).empty() && isOwnerSecret(kept) && !writeSecretFile(file, kept)) return;
  prefs.remove(kOwnerSecretKey);
  if (!prefs.flush() && !prefs.savingOff()) log("Online: the preferences could not be written after the secret moved");
}

std::string ownerSecret(PreferenceStore& prefs, const std::filesystem::path& file) {
  if (std::string secret = fromFile(file); !secret.empty()) return secret;
  std::string secret = prefs.getString(kOwnerSecretKey, "");
  if (!isOwnerSecret(secret)) secret = makeSecret();
  if (writeSecretFile(file, secret)) {
    if (prefs.has(kOwnerSecretKey)) prefs.remove(kOwnerSecretKey);
  } else {
    prefs.setString(kOwnerSecretKey, secret);
  }
  return secret;
}

}  // namespace zop::online
