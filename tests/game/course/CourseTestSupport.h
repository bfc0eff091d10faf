#pragma once
// Course strings and scenes for the builder and preview tests: a course is written cell by cell
// into a 12001-character string, and tiny templates stand for the blocks.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "game/course/CourseFormat.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

/// A full course string with the given cells set (code + '0') and the background code.
inline std::string courseString(const std::map<std::pair<int, int>, int>& cells, int background = 0) {
  std::string s(course::kFullLength, '0');
  for (auto& [xy, code] : cells) s[static_cast<size_t>(xy.second) * course::kWidth + xy.first] = static_cast<char>('0' + code);
  s.back() = static_cast<char>('0' + background);
  return s;
}

class CourseFixture : public GameFixture {
 protected:
  /// Writes templates/<name>.json: an empty entity of that name.
  void templ(const std::string& name, const std::string& components = "[]") {
    std::filesystem::create_directories(temp.path() / "assets" / "templates");
    std::ofstream(temp.path() / "assets" / "templates" / (name + ".json"))
        << "{\"name\":\"" << name << "\",\"components\":" << components << "}";
  }
  /// Stores `text` as the course of `slot` and makes it the current slot.
  void storeCourse(int slot, const std::string& text) {
    prefs().setInt("MakeData", slot);
    prefs().setString(course::slotKey("Make", slot), text);
  }
  /// Loads `name` (already written) from the empty room the game started in.
  void enter(const std::string& name) {
    world().scenes().load(name);
    frames(2);  // the load happens at the end of the first frame, the screen starts in the next
  }
  Entity* cell(int x, int y) { return world().find(course::cellName(x, y)); }
};

}  // namespace zop::test
