#pragma once
// UTF-8 text in two strengths. Stored text must be well formed (JSON and the online stores
// carry nothing else), so it is checked or repaired strictly. Text on its way into a field or
// onto the screen may be broken; it is counted and cut by the shapes of its bytes alone, so a
// stray byte never costs more than itself.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zop::utf8 {

/// What a broken byte becomes in repaired text: U+FFFD.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// Whether `c` continues a sequence (10xxxxxx) rather than starting a character.
constexpr bool continues(unsigned char c) { return (c & 0xC0) == 0x80; }

// --- well-formed text ---

/// Bytes of the well-formed sequence at s[i] (no overlong form, surrogate or code point past
/// U+10FFFF), or 0 when none starts there. Needs i < s.size().
std::size_t wellFormedLength(std::string_view s, std::size_t i);
/// Whether all of `s` is well formed.
bool valid(std::string_view s);
/// Code points of well-formed text; nothing when it is broken.
std::optional<std::size_t> codePoints(std::string_view s);
/// `s` with each byte outside a well-formed sequence replaced by U+FFFD; nothing when it is
/// well formed already (the common case, so nothing is copied).
std::optional<std::string> repaired(std::string_view s);

// --- text by the shapes of its bytes ---

/// Bytes of the sequence at s[i] by its lead byte's pattern: 2 to 4 when the lead asks for
/// that many and continuation bytes follow, else 1. Needs i < s.size().
std::size_t patternLength(std::string_view s, std::size_t i);
/// Bytes from s[at] up to the next byte that starts a character. Needs at < s.size().
std::size_t charBytes(std::string_view s, std::size_t at);
/// Characters, counted by the bytes that start one (every byte but a continuation byte).
std::size_t characters(std::string_view s);
/// The start of `s` before its (n+1)th starting byte: its first `n` characters whole.
std::string_view first(std::string_view s, std::size_t n);
/// The end of `s` from its nth starting byte from the end; all of `s` when it has fewer.
std::string_view last(std::string_view s, std::size_t n);

}  // namespace zop::utf8
