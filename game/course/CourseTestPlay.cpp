/*
 * Carries an editing session to the play screen and back through static members. begin() writes
 * the grid, cursor, chosen block and view there and loads the play screen; draftFor() hands out
 * the draft while the test play lasts; restore() gives the rest back to the editor and ends it.
 */
#include "game/course/CourseTestPlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/course/CourseEditTools.h"
#include "game/course/CourseEditView.h"
#include "game/course/CourseMakeManager.h"

using namespace zop;

bool CourseTestPlay::playing = false;
std::string CourseTestPlay::draft;
bool CourseTestPlay::fromHere = false;
int CourseTestPlay::hereX = 0;
int CourseTestPlay::hereY = 0;
float CourseTestPlay::cameraX = 0;
float CourseTestPlay::cameraY = 0;
int CourseTestPlay::kind = 0;
int CourseTestPlay::zoom = 0;

const std::string* CourseTestPlay::draftFor(const std::string& scene) {
  // Points at the static string itself, so a caller must be done with it before restore() clears
  // it.
  return playing && (scene == kEditor || scene == kPlay) ? &draft : nullptr;
}

void CourseTestPlay::begin(bool here) {
  CourseMakeManager* m = manager.get();
  if (!m) return;
  // Set along with the draft before the load below, because draftFor() answers nullptr until then.
  playing = true;
  draft = course::write(*m->blockXY種類);
  fromHere = here;
  hereX = m->x;
  hereY = m->y;
  kind = m->生成するブロックの種類;
  if (Entity* cam = m->mainCamera.get()) {
    cameraX = cam->transform().position().x;
    cameraY = cam->transform().position().y;
  }
  if (auto* view = world().findComponent<CourseEditView>()) zoom = view->zoom;
  world().scenes().load(kPlay);
}

void CourseTestPlay::restore(CourseMakeManager& editor) {
  // An editor opened in the ordinary way keeps its own cursor and view.
  if (!playing) return;
  playing = false;
  editor.x = hereX;
  editor.y = hereY;
  editor.生成するブロックの種類 = kind;
  if (Entity* cam = editor.mainCamera.get()) {
    // Only x and y were kept, so the camera's present depth stays.
    const Vec3 p = cam->transform().position();
    cam->transform().setPosition({cameraX, cameraY, p.z});
  }
  if (auto* view = editor.world().findComponent<CourseEditView>()) view->zoom = zoom;
  draft.clear();
}

void CourseTestPlay::start() {
  // Without this, a test play left by another way would still offer its old draft to the next
  // editor. It comes before the button line, which reads the flag.
  if (end) {
    playing = false;
    draft.clear();
  }
  if (Entity* b = returnButton.get()) b->setActive(playing);
}

void CourseTestPlay::update() {
  if (!playing || world().scenes().activeScene() != kPlay) return;
  if (world().input().keyPressed("escape")) BackToEditor();
}

void CourseTestPlay::BackToEditor() {
  // The flag stays set here: the editor needs it to get the draft, and restore() then clears it.
  if (playing) world().scenes().load(kEditor);
}

ZOP_COMPONENT(CourseTestPlay)
ZOP_STATIC(CourseTestPlay, playing)
ZOP_STATIC(CourseTestPlay, draft)
ZOP_STATIC(CourseTestPlay, fromHere)
ZOP_STATIC(CourseTestPlay, hereX)
ZOP_STATIC(CourseTestPlay, hereY)
ZOP_STATIC(CourseTestPlay, cameraX)
ZOP_STATIC(CourseTestPlay, cameraY)
ZOP_STATIC(CourseTestPlay, kind)
ZOP_STATIC(CourseTestPlay, zoom)
