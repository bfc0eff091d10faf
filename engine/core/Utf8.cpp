/*
 * Measures, checks, repairs and cuts UTF-8 text. The strict functions walk the string with
 * wellFormedLength, whose 0 ends codePoints early and makes repaired substitute one byte; the
 * lenient ones go by lead patterns and continuation bytes alone. No state is kept between calls,
 * and the views from first and last point into the caller's text.
 */
#include "engine/core/Utf8.h"

namespace zop::utf8 {

std::size_t wellFormedLength(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead == 0xE0) n = 3, lo = 0xA0;               // no overlongs
  else if (lead == 0xED) n = 3, hi = 0x9F;               // no surrogates
  else if (lead >= 0xE1 && lead <= 0xEF) n = 3;
  else if (lead == 0xF0) n = 4, lo = 0x90;               // no overlongs
  else if (lead >= 0xF1 && lead <= 0xF3) n = 4;
  else if (lead == 0xF4) n = 4, hi = 0x8F;               // nothing above U+10FFFF
  else return 0;
  // The size test comes first so that at(i + 1) stays inside the text. E0 80 80 gives 0 here,
  // because after E0 the second byte must be at least A0.
  if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (!continues(at(i + k))) return 0;
  return n;
}

std::optional<std::size_t> codePoints(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const std::size_t n = wellFormedLength(s, i);
    if (n == 0) return std::nullopt;
    i += n;
  }
  return count;
}

bool valid(std::string_view s) { return codePoints(s).has_value(); }

std::optional<std::string> repaired(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t n = wellFormedLength(s, i);
    if (n == 0) break;
    i += n;
  }
  if (i == s.size()) return std::nullopt;
  std::string out(s.substr(0, i));
  while (i < s.size()) {
    const std::size_t n = wellFormedLength(s, i);
    // Stepping one byte keeps good text right after a broken lead: C3 28 becomes U+FFFD followed
    // by "(", since 28 is tried again as a lead of its own.
    if (n == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::size_t patternLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) return 1;
  for (std::size_t k = 1; k < len; ++k)
    if (!continues(static_cast<unsigned char>(s[i + k]))) return 1;
  return len;
}

std::size_t charBytes(std::string_view s, std::size_t at) {
  std::size_t n = 1;
  while (at + n < s.size() && continues(static_cast<unsigned char>(s[at + n]))) ++n;
  return n;
}

std::size_t characters(std::string_view s) {
  std::size_t n = 0;
  for (const unsigned char c : s)
    if (!continues(c)) ++n;
  return n;
}

std::string_view first(std::string_view s, std::size_t n) {
  // The count is compared before it grows, so the loop breaks on starting byte n+1 and the
  // continuation bytes of character n are kept.
  std::size_t chars = 0, end = 0;
  for (; end < s.size(); ++end)
    if (!continues(static_cast<unsigned char>(s[end])) && chars++ == n) break;
  return s.substr(0, end);
}

std::string_view last(std::string_view s, std::size_t n) {
  std::size_t start = s.size(), kept = 0;
  while (start > 0 && kept < n) {
    --start;
    if (!continues(static_cast<unsigned char>(s[start]))) ++kept;
  }
  return s.substr(start);
}

}  // namespace zop::utf8
