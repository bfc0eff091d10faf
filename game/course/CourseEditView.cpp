/*
 * Mirrors the state of the manager and the tools into the scene each frame: camera size and
 * colour, cursor, marks, labels and read-out. It polls instead of being notified, so edits, undo
 * and a change of tool show up without a call from them. Data flows back to the course only
 * through `NextBackground`, which goes by way of the manager.
 */
#include "game/course/CourseEditView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/course/CourseEditTools.h"
#include "game/course/CourseHeroStart.h"
#include "game/course/CourseMakeManager.h"

using namespace zop;

namespace {
// A chosen code outside the list hides every mark.
void showOnly(const std::vector<EntityRef>& marks, int chosen) {
  for (size_t i = 0; i < marks.size(); ++i)
    if (Entity* e = marks[i].get()) e->setActive(static_cast<int>(i) == chosen);
}
// Looks at direct children only; the result is null when there is no button, no such child or no
// text on it.
Text* buttonLabel(Entity* button) {
  if (!button) return nullptr;
  for (Transform* child : button->transform().children())
    if (child->entity().name() == "Label") return child->entity().get<Text>();
  return nullptr;
}
}  // namespace

// With three names the codes go 0, 1, 2, 0, and a stray 7 gives 0. `ChangeBG` records the change,
// so it can be undone.
void CourseEditView::NextBackground() {
  CourseMakeManager* m = manager.get();
  if (!m || backgroundNames.empty()) return;
  const int count = static_cast<int>(backgroundNames.size());
  const int bg = m->blockXY種類->background();
  // A code from a pasted course may lie outside the table: start again from the first.
  m->ChangeBG(bg >= 0 && bg < count - 1 ? bg + 1 : 0);
}

// Keeps `zoom` a valid index into `zoomLevels`; an empty table leaves it alone.
void CourseEditView::setZoom(int level) {
  if (zoomLevels.empty()) return;
  zoom = std::clamp(level, 0, static_cast<int>(zoomLevels.size()) - 1);
}

void CourseEditView::ToggleGrid() {
  if (Entity* g = grid.get()) g->setActive(!g->activeSelf());
}

void CourseEditView::update() {
  CourseMakeManager* m = manager.get();
  if (!m) return;
  // `zoom` is a reflected field and may hold any number, so it is clamped before it is used as an
  // index.
  setZoom(zoom);
  if (Entity* camEntity = m->mainCamera.get(); camEntity && !zoomLevels.empty())
    if (auto* cam = camEntity->get<Camera>()) cam->viewHeight = zoomLevels[zoom];
  if (Entity* c = cursor.get()) {
    const float z = c->transform().position().z;
    c->transform().setPosition({static_cast<float>(m->x), static_cast<float>(m->y), z});
  }
  showOnly(blockMarks, m->生成するブロックの種類);
  if (Entity* s = startMark.get()) {
    const CourseHeroStart::Cell at = m->heroStart();
    // A start cell shows itself; the mark shows the default start, or where blocks moved it.
    s->setActive(m->kindAt(at.x, at.y) != CourseHeroStart::Kind::Start);
    const float z = s->transform().position().z;
    s->transform().setPosition({static_cast<float>(at.x), static_cast<float>(at.y), z});
  }
  // A background code outside the colour table leaves the camera's colour as it was; one outside
  // the names shows "?".
  const int bg = m->blockXY種類->background();
  if (bg >= 0 && static_cast<size_t>(bg) < backgroundColors.size())
    if (Entity* camEntity = m->mainCamera.get())
      if (auto* cam = camEntity->get<Camera>()) cam->background = backgroundColors[bg];
  if (Text* label = buttonLabel(backgroundButton.get())) {
    const std::string name = bg >= 0 && static_cast<size_t>(bg) < backgroundNames.size() ? backgroundNames[bg] : "?";
    // The last name is remembered so that the label text is rebuilt only on a change.
    if (backgroundShown_ != name) {
      backgroundShown_ = name;
      label->text = "はいけい: " + name;
    }
  }
  // Without a tools component the pen is shown as chosen.
  const bool range = tools.get() && tools.get()->rangeTool;
  if (Entity* p = penMark.get()) p->setActive(!range);
  if (Entity* r = rangeMark.get()) r->setActive(range);
  if (Text* t = readout.get()) {
    shown_ = "X " + std::to_string(m->x) + "  Y " + std::to_string(m->y);
    if (m->unsaved()) shown_ += "  ＊みほぞん";
    if (t->text != shown_) t->text = shown_;
  }
}

ZOP_COMPONENT(CourseEditView)
