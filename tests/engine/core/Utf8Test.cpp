// Well-formed UTF-8 as the stores need it, and the byte-shape counting that fields and text
// drawing use on text that may be broken.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Utf8.h"

namespace zop::test {
namespace {

// A std::string, so that the rows below can join several copies with +.
const std::string kR(utf8::kReplacement);

// Each byte that belongs to no well-formed sequence becomes one replacement, so a broken
// three-byte form gives three of them, not one. The rows sit on both sides of the limits: ED 9F BF
// is U+D7FF and passes, ED A0 80 is U+D800 and fails; F4 8F BF BF is U+10FFFF and passes, F4 90 80
// 80 is one past it.
TEST(Utf8Test, KnowsWellFormedTextAndRepairsTheRest) {
  const struct {
    const char* what;
    // Some literals are split, as in "\xFF" "b", because a hex escape swallows every hex digit
    // after it.
    std::string text;
    std::optional<std::size_t> codePoints;  // nothing: broken
    std::string repaired;                   // what a broken text becomes
  } cases[] = {
      {"empty", "", 0, ""},
      {"two-, three- and four-byte characters", "é ゾップ 😀", 7, ""},
      {"the last code point", "\xF4\x8F\xBF\xBF", 1, ""},
      {"the last one before the surrogates", "\xED\x9F\xBF", 1, ""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, kR + kR + kR + kR},
      {"a lead byte no sequence has", "a\xF5\x80\x80\x80", std::nullopt, "a" + kR + kR + kR + kR},
      {"an overlong NUL", "\xC0\x80", std::nullopt, kR + kR},
      {"an overlong two-byte form", "\xC1\xBF", std::nullopt, kR + kR},
      {"an overlong three-byte form", "\xE0\x9F\xBF", std::nullopt, kR + kR + kR},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", std::nullopt, kR + kR + kR + kR},
      {"a surrogate", "\xED\xA0\x80", std::nullopt, kR + kR + kR},
      {"a lone continuation byte", "\x80", std::nullopt, kR},
      {"a sequence cut short by the end", "ゾ\xE3\x83", std::nullopt, "ゾ" + kR + kR},
      {"a sequence cut short by a letter", "\xC3" "A", std::nullopt, kR + "A"},
      {"a bad byte between good ones", "aé\xFF" "b", std::nullopt, "aé" + kR + "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty text has the value 0, which is not the same as no value: only broken text gives none.
    EXPECT_EQ(utf8::codePoints(c.text), c.codePoints);
    EXPECT_EQ(utf8::valid(c.text), c.codePoints.has_value());
    const auto repaired = utf8::repaired(c.text);
    if (c.codePoints) {
      EXPECT_FALSE(repaired) << "well-formed text is not copied";
    } else {
      ASSERT_TRUE(repaired);
      EXPECT_EQ(*repaired, c.repaired);
      EXPECT_TRUE(utf8::valid(*repaired));
    }
  }
}

// Here nothing is refused. In these rows a character is counted at each byte that is not a
// continuation byte.
TEST(Utf8Test, CountsBrokenTextByItsBytesShapes) {
  const struct {
    const char* what;
    std::string text;
    // patternLength falls back to 1 when the sequence its lead byte announces is incomplete, while
    // charBytes takes in the continuation bytes that follow. E3 83 at the end therefore gives 1
    // and 2.
    std::size_t characters, patternLength, charBytes;  // the last two at the first byte
  } cases[] = {
      {"a letter", "ab", 2, 1, 1},
      {"a four-byte character", "😀!", 2, 4, 4},
      // The patterns alone: forms the stores refuse still hold together.
      {"an overlong NUL", "\xC0\x80", 1, 2, 2},
      {"a surrogate", "\xED\xA0\x80", 1, 3, 3},
      {"a lead byte past U+10FFFF", "\xF5\x80\x80\x80", 1, 4, 4},
      {"a lead byte of five", "\xF8\x80\x80\x80", 1, 1, 4},
      {"a sequence cut short by the end", "\xE3\x83", 1, 1, 2},
      {"a sequence cut short by a letter", "\xE3\x83" "a", 2, 1, 2},
      {"continuation bytes with no lead", "\x80\x80" "a", 1, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8::characters(c.text), c.characters);
    EXPECT_EQ(utf8::patternLength(c.text, 0), c.patternLength);
    EXPECT_EQ(utf8::charBytes(c.text, 0), c.charBytes);
  }
}

TEST(Utf8Test, CutsAtCharacterBoundaries) {
  const struct {
    const char* what;
    std::string text;
    // Counted in characters, not bytes: 2 of "ゾップ" keeps 6 of its 9 bytes.
    std::size_t n;
    std::string first, last;
  } cases[] = {
      {"none", "ゾップ", 0, "", ""},
      {"some", "ゾップ", 2, "ゾッ", "ップ"},
      {"more than there are", "ゾップ", 5, "ゾップ", "ゾップ"},
      {"a four-byte character whole", "a😀b", 2, "a😀", "😀b"},
      {"stray continuation bytes at the start go with the first character", "\x80\x80" "ab", 1, "\x80\x80" "a", "b"},
      {"a sequence cut short at the end stays one character", "ab\xE3\x83", 1, "a", "\xE3\x83"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8::first(c.text, c.n), c.first);
    // last counts from the end but cuts at the same boundaries, so a stray byte is never parted
    // from its character.
    EXPECT_EQ(utf8::last(c.text, c.n), c.last);
  }
}

}  // namespace
}  // namespace zop::test
