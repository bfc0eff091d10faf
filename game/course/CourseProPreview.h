#pragma once
// The mini-map of a course: a sketch that draws every non-empty cell as a black dot, fed one
// cell at a time by CoursePreview. Cells it is never told about keep their earlier code.
#include <vector>

#include "engine/ui/Sketch.h"

class CourseProPreview final : public zop::Sketch {
 public:
  static constexpr int kColumns = 500, kRows = 100;  ///< room beyond the 300 x 40 a course uses
  /// Codes by cell, kColumns x kRows, x-major; made by Setup.
  std::vector<std::vector<int>> block;

  /// Stores `BlockData` (a block code) at (X, Y); a cell outside the table is dropped.
  void SendBlockData(int X, int Y, int BlockData);
  void Setup();
  void Draw();

  void setup() override { Setup(); }
  void draw() override { Draw(); }

  static void reflect(zop::Reflector<CourseProPreview>& r) {
    r.call("Setup", &CourseProPreview::Setup).call("Draw", &CourseProPreview::Draw);
  }
};
