/*
 * Turns course strings into a grid of cell codes and back. `read` takes a character's value minus
 * '0' as the code and picks the row width from the length: 260 characters are rows of 20, other
 * lengths rows of 300. `write` gives the full 12001-character form and `cut` the 260-character
 * one. The tests put marker characters at telling indices and look them up by (x, y).
 */
#include <gtest/gtest.h>

#include "game/course/CourseFormat.h"

namespace {

using namespace course;

std::string fullOf(char fill, char background) { return std::string(12000, fill) + background; }

TEST(CourseFormat, ReadsTheFullFormRowByRowFromTheBottom) {
  std::string s = fullOf('0', '2');
  s[0] = '1';             // (0, 0)
  s[299] = '3';           // (299, 0)
  s[300] = ':';           // (0, 1): code 10
  s[12000 - 1] = '9';     // (299, 39)
  Grid g = read(s);
  EXPECT_EQ(g.at(0, 0), 1);
  EXPECT_EQ(g.at(299, 0), 3);
  EXPECT_EQ(g.at(0, 1), 10);
  EXPECT_EQ(g.at(299, 39), 9);
  EXPECT_EQ(g.background(), 2);
  EXPECT_EQ(read(s.substr(0, 12000)).background(), 0) << "without its last character: background 0";
}

TEST(CourseFormat, ShortFormFillsTheLowerLeftCorner) {
  std::string s(260, '0');
  s[0] = '4';
  s[19] = '5';   // (19, 0)
  s[20] = '6';   // (0, 1)
  s[259] = '7';  // (19, 12)
  Grid g = read(s);
  EXPECT_EQ(g.at(0, 0), 4);
  EXPECT_EQ(g.at(19, 0), 5);
  EXPECT_EQ(g.at(0, 1), 6);
  EXPECT_EQ(g.at(19, 12), 7);
  EXPECT_EQ(g.at(20, 0), 0);
  EXPECT_EQ(g.background(), 0);
  std::string saved = write(g);
  ASSERT_EQ(saved.size(), 12001u);
  // Character 259 in rows of 20 is character 19 + 12 * 300 = 3619 in rows of 300.
  EXPECT_EQ(saved[19 + 12 * 300], '7');
  EXPECT_EQ(saved[20], '0');
  EXPECT_EQ(read(saved), g);
}

TEST(CourseFormat, OtherLengthsAreThreeHundredWide) {
  Grid g = read(std::string(261, '1'));
  EXPECT_EQ(g.at(260, 0), 1);
  EXPECT_EQ(g.at(261, 0), 0);
  EXPECT_EQ(g.at(0, 1), 0);
  EXPECT_EQ(read(""), Grid{}) << "an empty string is an empty course";
  EXPECT_EQ(write(Grid{}), std::string(12001, '0'));
}

TEST(CourseFormat, CutGivesBackTheLowerLeftBlock) {
  std::string s = fullOf('0', '3');
  // Neighbouring cells differ, so a wrong row width shows: (0, 1) holds '1' but (20, 0) holds '0'.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) s[y * 300 + x] = static_cast<char>('0' + (x + y) % 10);
  std::string shortForm = cut(s);
  ASSERT_EQ(shortForm.size(), 260u);
  Grid a = read(s), b = read(shortForm);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(b.at(x, y), a.at(x, y)) << x << "," << y;
  EXPECT_EQ(cut(shortForm), shortForm) << "a short string is taken whole";
  EXPECT_EQ(cut("123"), "123");
}

TEST(CourseFormat, OddCharactersStayInTheGridAndOverlongStringsStopAtItsEnd) {
  std::string s = fullOf('0', '0');
  s[5] = '/';  // code -1: builds nothing, but is kept
  s[6] = '\xff';
  Grid g = read(s);
  EXPECT_EQ(g.at(5, 0), -1);
  // The character counts as unsigned; as a signed char it would give -1 - 48 = -49.
  EXPECT_EQ(g.at(6, 0), 255 - 48);
  EXPECT_EQ(write(g)[5], '/');
  // Cell (299, 40) is index 12299, so row 40 takes cells too, although a full string has only its
  // background there.
  Grid big = read(std::string(50000, '1'));
  EXPECT_EQ(big.at(299, 40), 1) << "the whole grid is filled, the rest ignored";
}

TEST(CourseFormat, KeysAndCellNames) {
  EXPECT_EQ(slotKey("Make", 3), "Make3");
  EXPECT_EQ(slotKey("MakeName", 10006), "MakeName10006");
  EXPECT_EQ(cellName(12, 3), "12,3");
  EXPECT_EQ(cellName(5, 0), "5,0");
  EXPECT_TRUE(isOnlineSlot(10000));
  EXPECT_FALSE(isOnlineSlot(9999));
}

}  // namespace
