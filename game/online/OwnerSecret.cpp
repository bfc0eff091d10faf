/*
 * Returns the stored secret when it is well formed; otherwise encodes 32 fresh bytes six bits at a
 * time and stores the text, so later calls find it.
 */
#include "game/online/OwnerSecret.h"

#include <random>

#include "engine/platform/PreferenceStore.h"

namespace zop::online {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool isSecret(std::string_view s) {
  if (s.size() < 32 || s.size() > 128) return false;
  return s.find_first_not_of(kAlphabet) == std::string_view::npos;
}

}  // namespace

std::string ownerSecret(PreferenceStore& prefs) {
  std::string secret = prefs.getString(kOwnerSecretKey, "");
  if (isSecret(secret)) return secret;
  // From the system's entropy, not the game's seeded draws: replays must not repeat it.
  std::random_device entropy;
  unsigned char bytes[32];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(entropy());
  secret.clear();
  unsigned bits = 0;
  int have = 0;
  for (unsigned char b : bytes) {
    // At most 4 bits are left over from the byte before, so 12 are pending at most; older bits
    // shift out unused.
    bits = (bits << 8) | b;
    have += 8;
    while (have >= 6) {
      have -= 6;
      secret += kAlphabet[(bits >> have) & 63];
    }
  }
  // 256 bits give 42 whole characters and leave 4 bits, which are padded with two zeros into the
  // 43rd.
  if (have > 0) secret += kAlphabet[(bits << (6 - have)) & 63];
  prefs.setString(kOwnerSecretKey, secret);
  return secret;
}

}  // namespace zop::online
