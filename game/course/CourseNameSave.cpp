/*
 * Keeps one slot's name in step between the preference store, the entity and the label. start()
 * fills the entity name from the store, a stored change replaces it, and show() draws the label
 * from it.
 */
#include "game/course/CourseNameSave.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SavingOffNotice.h"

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
  PreferenceStore& store = world().prefs();
  // A name that did not reach the disk is not taken: the slot keeps the name it shows.
  if (store.commit([&](PreferenceStore& s) { savekeys::setCourseName(s, DataNumber, f->text); })) {
    entity().setName(f->text);
  } else if (Text* t = message.get()) {
    t->text = "コース名を " + std::string(SavingOffNotice::notSaved(store));
  }
  // Runs after a failed commit too: the entity name is then still the old one, so the label shows
  // what the slot really holds.
  show();
}

ZOP_COMPONENT(CourseNameSave)
