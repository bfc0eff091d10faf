#pragma once
// The editor's mouse and keyboard beyond the cursor keys: a click moves the cursor to the
// clicked cell and paints it, a drag paints on (the pen) or selects a rectangle to fill (the
// range tool), a drag with Space held moves the view; shortcuts for undo, redo, save, zoom, grid, tool and block; and the way out,
// which asks first when there are unsaved edits.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

class CourseMakeManager;
class CourseEditView;

class CourseEditTools final : public zop::Component {
 public:
  zop::CompRef<CourseMakeManager> manager;
  zop::CompRef<CourseEditView> view;
  /// Interface areas (tool bars, panels) where a click is not a paint.
  std::vector<zop::EntityRef> uiAreas;
  bool rangeTool = false;          ///< false: the pen
  zop::EntityRef leavePanel;       ///< "save before leaving?"
  std::string leaveScene = "TitleEditDataSelect";

  void update() override;
  void SetPen() { rangeTool = false; }
  void SetRange() { rangeTool = true; }
  void Back();
  void SaveAndLeave();
  void LeaveWithoutSaving();
  void Stay();

  static void reflect(zop::Reflector<CourseEditTools>& r) {
    r.field("manager", &CourseEditTools::manager)
        .field("view", &CourseEditTools::view)
        .field("uiAreas", &CourseEditTools::uiAreas)
        .field("rangeTool", &CourseEditTools::rangeTool)
        .field("leavePanel", &CourseEditTools::leavePanel)
        .field("leaveScene", &CourseEditTools::leaveScene)
        .call("SetPen", &CourseEditTools::SetPen)
        .call("SetRange", &CourseEditTools::SetRange)
        .call("Back", &CourseEditTools::Back)
        .call("SaveAndLeave", &CourseEditTools::SaveAndLeave)
        .call("LeaveWithoutSaving", &CourseEditTools::LeaveWithoutSaving)
        .call("Stay", &CourseEditTools::Stay);
  }

 private:
  void pointer(CourseMakeManager& m);
  void shortcuts(CourseMakeManager& m);
  /// The world point under a canvas point, through the editor's camera.
  static bool worldAt(const CourseMakeManager& m, zop::Vec2 canvas, zop::Vec2& out);
  /// The cell under a canvas point, through the editor's camera.
  bool cellAt(const CourseMakeManager& m, zop::Vec2 canvas, int& cx, int& cy) const;
  bool overInterface(zop::Vec2 canvas) const;
  /// Space held: a drag moves the view instead of painting. True while it has the pointer.
  bool pan(CourseMakeManager& m);

  bool down_ = false;      ///< a press on the course is being held
  bool rangeDrag_ = false;  ///< that press selects a range
  int lastX_ = 0, lastY_ = 0;
  bool panning_ = false;
  zop::Vec2 panFrom_;  ///< the world point grabbed
};
