#pragma once
// The course string: a 300 x 40 grid of block codes plus a background code, as text. One
// character per cell, code + '0'; the full form has 12001 characters (the last is the
// background), the short form 260 (the lower-left 20 x 13 corner). Depends on nothing but the
// standard library, so the editor, the builder, the previews, the clipboard and the online code
// all share it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace course {

inline constexpr int kWidth = 300;
inline constexpr int kHeight = 40;              ///< rows of blocks; row 40 only holds the background
inline constexpr int kRows = kHeight + 1;
inline constexpr int kShortWidth = 20;
inline constexpr int kShortLength = 260;        ///< 20 columns x 13 rows
inline constexpr int kFullLength = kWidth * kHeight + 1;
inline constexpr int kPasteSlot = 10000;        ///< a course the player pasted
inline constexpr int kFirstOnlineSlot = 10000;  ///< slots from here up are online slots
inline constexpr int kSearchSlot = 10006;       ///< the course found by an ID search

/// A course: cell (x, y) with x 0..299 from the left and y 0..40 from the bottom.
class Grid {
 public:
  int32_t at(int x, int y) const { return inside(x, y) ? cells_[index(x, y)] : 0; }
  void set(int x, int y, int32_t code) {
    if (inside(x, y)) cells_[index(x, y)] = code;
  }
  /// The background code, kept in cell (0, 40).
  int32_t background() const { return cells_[index(0, kHeight)]; }
  void setBackground(int32_t code) { cells_[index(0, kHeight)] = code; }
  static bool inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kRows; }
  bool operator==(const Grid&) const = default;

 private:
  static size_t index(int x, int y) { return static_cast<size_t>(y) * kWidth + x; }
  std::array<int32_t, kWidth * kRows> cells_{};
};

/// Reads a full or short string. A string of exactly 260 characters is 20 wide, any other 300
/// wide; cells no character reaches stay 0. Characters past the grid (more than 12300) are
/// ignored.
Grid read(std::string_view text);
/// The full 12001-character form of the grid.
std::string write(const Grid& grid);
/// The short 260-character form: a 260-character string whole, else the characters of columns
/// 0..19 of rows 0..12 in order.
std::string cut(std::string_view text);
/// The store key of a slot: prefix followed by the decimal number ("Make", 3 gives "Make3").
std::string slotKey(std::string_view prefix, int slot);
/// The name of the entity built for a cell: "12,3".
std::string cellName(int x, int y);
/// Whether a slot is an online slot (its details live under the "Online" keys of slot - 10000).
inline bool isOnlineSlot(int slot) { return slot >= kFirstOnlineSlot; }

}  // namespace course
