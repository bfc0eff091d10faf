/*
 * Passes one slot's course name between the preference store, the entity's name, the input field
 * and the label. The label reads the entity's name, so both entry points set that before calling
 * show.
 */
#include "game/course/CourseNameSave.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void CourseNameSave::show() {
  if (Text* t = CourseName.get()) t->text = "コース名:" + entity().name();
}

void CourseNameSave::start() {
  const PreferenceStore& store = world().prefs();
  DataNumber = savekeys::makeData(store);
  entity().setName(savekeys::courseName(store, DataNumber));
  if (InputField* f = inputField.get()) f->SetText(entity().name());
  show();
}

void CourseNameSave::CourseNamechange() {
  const InputField* f = inputField.get();
  if (!f) return;
  entity().setName(f->text);
  PreferenceStore& store = world().prefs();
  // Writes to the slot number read in start; a slot chosen later is not followed until start runs
  // again.
  savekeys::setCourseName(store, DataNumber, f->text);
  store.flush();
  show();
}

ZOP_COMPONENT(CourseNameSave)
