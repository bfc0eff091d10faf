/*
 * Turns pointer and key input into calls on the course manager, once per frame and only while the
 * manager does not block input. A press on the course opens a gesture that stays open in `down_`
 * until the button is released; the tool in use at the press decides whether it paints a stroke or
 * selects a range. Pointer positions go from canvas to world to cell through the manager's camera,
 * so nothing is painted without one. Leaving asks through a panel when the manager reports unsaved
 * edits.
 */
#include "game/course/CourseEditTools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Interface.h"
#include "game/course/CourseEditView.h"
#include "game/course/CourseMakeManager.h"

using namespace zop;

// The canvas point is scaled to screen pixels before the camera converts it. Without a camera this
// returns false and leaves `out` untouched.
bool CourseEditTools::worldAt(const CourseMakeManager& m, Vec2 canvas, Vec2& out) {
  const Entity* camEntity = m.mainCamera.get();
  const Camera* cam = camEntity ? camEntity->get<Camera>() : nullptr;
  if (!cam) return false;
  out = cam->screenToWorld(canvas * CanvasScaler::scale(cam->screenSize()));
  return true;
}

// Writes the cell even when it lies outside the course and returns false; a drag relies on that to
// clamp to the edge.
bool CourseEditTools::cellAt(const CourseMakeManager& m, Vec2 canvas, int& cx, int& cy) const {
  Vec2 w;
  if (!worldAt(m, canvas, w)) return false;
  // Cells are centred on whole units.
  cx = static_cast<int>(std::lround(w.x));
  cy = static_cast<int>(std::lround(w.y));
  return cx >= 0 && cx < course::kWidth && cy >= 0 && cy < course::kHeight;
}

bool CourseEditTools::overInterface(Vec2 p) const {
  const Interface* ui = world().services().ui;
  if (!ui) return false;
  if (ui->selectableAt(p)) return true;
  for (const EntityRef& a : uiAreas)
    if (const Entity* e = a.get(); e && e->active() && ui->rectOf(*e).contains(p)) return true;
  return false;
}

// Runs before painting, so a press with Space held never reaches the pen.
bool CourseEditTools::pan(CourseMakeManager& m) {
  const Input& in = world().input();
  Entity* camEntity = m.mainCamera.get();
  const Vec2 p = in.pointer();
  Vec2 grabbed;
  if (!camEntity || !worldAt(m, p, grabbed)) return false;
  if (in.pointerPressed() && in.keyHeld("space") && !overInterface(p)) {
    panning_ = true;
    panFrom_ = grabbed;
    return true;
  }
  if (!panning_) return false;
  // The release frame still belongs to the pan, hence true.
  if (!in.pointerHeld() || in.pointerReleased()) {
    panning_ = false;
    return true;
  }
  // The grabbed point stays under the pointer.
  const Vec3 c = camEntity->transform().position();
  // Grabbed at world x 10 with the pointer now over 12, the camera moves by -2 and 10 is under the
  // pointer again. `panFrom_` therefore stays valid for the whole drag.
  camEntity->transform().setPosition({c.x + panFrom_.x - grabbed.x, c.y + panFrom_.y - grabbed.y, c.z});
  return true;
}

void CourseEditTools::pointer(CourseMakeManager& m) {
  const Input& in = world().input();
  const Vec2 p = in.pointer();
  int cx = 0, cy = 0;
  if (!down_ && pan(m)) return;
  if (in.pointerPressed() && !overInterface(p) && cellAt(m, p, cx, cy)) {
    down_ = true;
    // Kept for the whole press, so changing the tool halfway does not change how the gesture ends.
    rangeDrag_ = rangeTool;
    // The manager anchors a range at its cursor, so the cursor has to reach the pressed cell
    // first.
    m.MoveCursorTo(cx, cy);
    if (rangeDrag_) m.UIsecchidown();
    else m.PaintCell(cx, cy);
    lastX_ = cx;
    lastY_ = cy;
    return;
  }
  if (!down_) return;
  if (in.pointerHeld() && !in.pointerReleased()) {
    // The result is ignored on purpose: a drag that leaves the course goes on along its nearest
    // edge cell.
    cellAt(m, p, cx, cy);
    cx = std::clamp(cx, 0, course::kWidth - 1);
    cy = std::clamp(cy, 0, course::kHeight - 1);
    if (cx == lastX_ && cy == lastY_) return;
    if (!rangeDrag_) {
      // Every cell on the line from the last one, so a fast drag leaves no gaps.
      const int steps = std::max(std::abs(cx - lastX_), std::abs(cy - lastY_));
      // Starts at 1 because the last cell is already painted. From (2, 5) to (6, 7) there are 4
      // steps: (3, 6), (4, 6), (5, 7), (6, 7).
      for (int i = 1; i <= steps; ++i)
        m.PaintCell(lastX_ + static_cast<int>(std::lround(static_cast<float>((cx - lastX_) * i) / static_cast<float>(steps))),
                    lastY_ + static_cast<int>(std::lround(static_cast<float>((cy - lastY_) * i) / static_cast<float>(steps))));
    }
    m.MoveCursorTo(cx, cy);
    lastX_ = cx;
    lastY_ = cy;
    return;
  }
  down_ = false;
  if (rangeDrag_) m.UIsecchiup();
  else m.EndStroke();
}

void CourseEditTools::shortcuts(CourseMakeManager& m) {
  const Input& in = world().input();
  const bool ctrl = in.keyHeld("left ctrl") || in.keyHeld("right ctrl");
  const bool shift = in.keyHeld("left shift") || in.keyHeld("right shift");
  CourseEditView* v = view.get();
  // With Ctrl held the plain keys below are skipped.
  if (ctrl) {
    if (in.keyPressed("z")) shift ? m.Redo() : m.Undo();
    if (in.keyPressed("y")) m.Redo();
    if (in.keyPressed("s")) m.SaveStage();
    return;
  }
  if (v && (in.keyPressed("-") || in.keyPressed("keypad -"))) v->ZoomOut();
  if (v && (in.keyPressed("=") || in.keyPressed("keypad +"))) v->ZoomIn();
  if (v && in.keyPressed("g")) v->ToggleGrid();
  if (in.keyPressed("p")) SetPen();
  if (in.keyPressed("r")) SetRange();
  for (int code = 0; code <= 9; ++code)
    if (in.keyPressed(std::to_string(code))) m.BlockChange(code);
  if (in.keyPressed("escape")) Back();
}

void CourseEditTools::update() {
  CourseMakeManager* m = manager.get();
  if (!m) return;
  if (m->inputBlocked()) {
    // The release may not be seen while input is blocked, so the stroke is closed here.
    if (down_ && !rangeDrag_) m->EndStroke();
    down_ = false;
    return;
  }
  pointer(*m);
  shortcuts(*m);
}

// Without unsaved edits, or without a panel to ask with, this leaves at once.
void CourseEditTools::Back() {
  CourseMakeManager* m = manager.get();
  if (m && m->unsaved()) {
    if (Entity* panel = leavePanel.get()) {
      panel->setActive(true);
      return;
    }
  }
  LeaveWithoutSaving();
}

void CourseEditTools::SaveAndLeave() {
  if (CourseMakeManager* m = manager.get()) {
    m->SaveStage();
    // A save that failed keeps the player here, where the message says so.
    if (m->unsaved()) return Stay();
  }
  LeaveWithoutSaving();
}

void CourseEditTools::LeaveWithoutSaving() { world().scenes().load(leaveScene); }

void CourseEditTools::Stay() {
  if (Entity* panel = leavePanel.get()) panel->setActive(false);
}

ZOP_COMPONENT(CourseEditTools)
