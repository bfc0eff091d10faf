#include "game/course/CourseProPreview.h"

#include "engine/core/ComponentRegistry.h"
#include "game/course/CourseFormat.h"

void CourseProPreview::SendBlockData(int X, int Y, int BlockData) {
  // Fed before the sketch has drawn once (the preview starts as the panel opens): make room.
  if (block.empty()) block.assign(kColumns, std::vector<int>(kRows, 0));
  if (X < 0 || X >= kColumns || Y < 0 || Y >= kRows) return;
  block[X][Y] = BlockData;
}

void CourseProPreview::Setup() {
  size(600, 80);
  axisMode(0);
  scale(1);
  // Codes sent before the first draw stay: the table is only made when there is none.
  if (block.empty()) block.assign(kColumns, std::vector<int>(kRows, 0));
}

void CourseProPreview::Draw() {
  rect(0, 0, 100, 100);
  if (block.empty()) return;
  for (int x = 0; x < course::kWidth; ++x)
    for (int y = 0; y < course::kHeight; ++y)
      if (block[x][y] != 0) {
        fill(0, 255);
        rect(static_cast<float>(x), static_cast<float>(y), 2, 2);
      }
  // The frame rectangle takes the fill that is current when the next draw begins; left black,
  // it would hide the first hundred columns from the second frame on.
  fill(255);
}

ZOP_COMPONENT(CourseProPreview)
