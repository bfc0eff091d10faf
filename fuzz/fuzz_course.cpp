// Arbitrary bytes as a course string (a paste, a server answer): reading, writing and cutting
// never fail, and saving a course read from its saved form gives the same text.
#include <cstdint>
#include <string_view>

#include "game/course/CourseFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  course::Grid g = course::read(text);
  std::string full = course::write(g);
  if (full.size() != static_cast<size_t>(course::kFullLength)) __builtin_trap();
  // Saving what was read is stable: reading the saved form and saving again changes nothing.
  if (course::write(course::read(full)) != full) __builtin_trap();
  std::string shortForm = course::cut(text);
  if (shortForm.size() > static_cast<size_t>(course::kShortLength)) __builtin_trap();
  return 0;
}
