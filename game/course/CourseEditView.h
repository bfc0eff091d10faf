#pragma once
// What the editor shows around the course: the cursor on its cell, the grid, the zoom (the
// camera's size only, so the cursor steps still move the view one unit), the column and row
// read-out with a mark while there are unsaved edits, which block, background and tool are
// chosen, and where a play of the course starts the hero.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

class CourseMakeManager;
class CourseEditTools;

class CourseEditView final : public zop::Component {
 public:
  zop::CompRef<CourseMakeManager> manager;
  zop::CompRef<CourseEditTools> tools;
  zop::EntityRef cursor;    ///< a world sprite put on the cursor cell
  zop::EntityRef grid;      ///< the grid lines over the course, shown or hidden
  zop::CompRef<zop::Text> readout;
  /// View heights in world units, nearest first; the last shows the whole course from anywhere.
  std::vector<float> zoomLevels{15, 30, 60, 340};
  int zoom = 0;
  std::vector<zop::EntityRef> blockMarks;       ///< by block code: shown on the chosen one
  std::vector<std::string> backgroundNames;     ///< by background code
  std::vector<zop::Color> backgroundColors;     ///< the camera's clear colour for each
  zop::EntityRef backgroundButton;              ///< its "Label" says which background is chosen
  zop::EntityRef penMark, rangeMark;
  /// Put on the cell the hero starts in when the course has no start cell of its own there.
  zop::EntityRef startMark;

  void update() override;
  void ZoomIn() { setZoom(zoom - 1); }
  void ZoomOut() { setZoom(zoom + 1); }
  void ToggleGrid();
  /// Chooses the next background code of the table (after the last, the first).
  void NextBackground();

  static void reflect(zop::Reflector<CourseEditView>& r) {
    r.field("manager", &CourseEditView::manager)
        .field("tools", &CourseEditView::tools)
        .field("cursor", &CourseEditView::cursor)
        .field("grid", &CourseEditView::grid)
        .field("readout", &CourseEditView::readout)
        .field("zoomLevels", &CourseEditView::zoomLevels)
        .field("zoom", &CourseEditView::zoom)
        .field("blockMarks", &CourseEditView::blockMarks)
        .field("backgroundNames", &CourseEditView::backgroundNames)
        .field("backgroundColors", &CourseEditView::backgroundColors)
        .field("backgroundButton", &CourseEditView::backgroundButton)
        .field("penMark", &CourseEditView::penMark)
        .field("rangeMark", &CourseEditView::rangeMark)
        .field("startMark", &CourseEditView::startMark)
        .call("ZoomIn", &CourseEditView::ZoomIn)
        .call("ZoomOut", &CourseEditView::ZoomOut)
        .call("ToggleGrid", &CourseEditView::ToggleGrid)
        .call("NextBackground", &CourseEditView::NextBackground);
  }

 private:
  void setZoom(int level);
  std::string shown_, backgroundShown_;
};
