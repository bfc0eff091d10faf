/*
 * Converts between course text and the grid, row by row from the bottom, so character i is the
 * cell at column i % width, row i / width.
 */
#include "game/course/CourseFormat.h"

namespace course {

Grid read(std::string_view text) {
  Grid g;
  const int width = text.size() == static_cast<size_t>(kShortLength) ? kShortWidth : kWidth;
  const size_t cells = static_cast<size_t>(kWidth) * kRows;
  for (size_t i = 0; i < text.size() && i < cells; ++i) {
    // Any byte is accepted: a code below '0' or past the template table simply builds nothing.
    int32_t code = static_cast<int32_t>(static_cast<unsigned char>(text[i])) - '0';
    g.set(static_cast<int>(i % width), static_cast<int>(i / width), code);
  }
  return g;
}

std::string write(const Grid& grid) {
  std::string out;
  out.reserve(kFullLength);
  // The last index, 12000, gives column 0 of row 40, the background; the rest of that row is not
  // written.
  for (int i = 0; i < kFullLength; ++i)
    out.push_back(static_cast<char>(grid.at(i % kWidth, i / kWidth) + '0'));
  return out;
}

std::string cut(std::string_view text) {
  if (text.size() == static_cast<size_t>(kShortLength)) return std::string(text);
  std::string out;
  out.reserve(kShortLength);
  // 3899 is the last index of 13 rows of 300, and 20 characters are kept from each: 13 x 20 = 260.
  for (size_t i = 0; i < text.size() && i <= 3899; ++i)
    if (i % kWidth < static_cast<size_t>(kShortWidth)) out.push_back(text[i]);
  return out;
}

std::string slotKey(std::string_view prefix, int slot) { return std::string(prefix) + std::to_string(slot); }

std::string cellName(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace course
