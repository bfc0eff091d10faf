/*
 * Moves course strings between the slot store, the clipboard and a paste field, and reports each
 * outcome through say(). Copying reads the stored course, so edits not yet saved are not in it.
 * Pasting takes two steps: the clipboard fills the field, then one of the save calls stores the
 * field's text.
 */
#include "game/course/NoukinEditShare.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/course/CourseFormat.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SavingOffNotice.h"

using namespace zop;

namespace {
void toClipboard(World& w, const std::string& text) {
  if (Device* d = w.services().device) d->setClipboard(text);
}
}  // namespace

void NoukinEditShare::say(const std::string& text) {
  if (Text* t = message.get()) t->text = text;
}

void NoukinEditShare::SaveEdit(std::string a) {
  PreferenceStore& store = world().prefs();
  if (!store.commit([&](PreferenceStore& s) { savekeys::setCourse(s, b, a); }))
    return say(std::string(SavingOffNotice::notSaved(store)));
  say("はりつけたコースを 保存しました");
}

// Stores into the current slot, then loads reloadScene when one is named, so that screen starts
// again with the new course. A failed commit returns before the load, which leaves the screen and
// its message in place.
void NoukinEditShare::SaveEditt(std::string a) {
  PreferenceStore& store = world().prefs();
  if (!store.commit([&](PreferenceStore& s) { savekeys::setCourse(s, savekeys::makeData(s), a); }))
    return say(std::string(SavingOffNotice::notSaved(store)));
  say("このスロットに 保存しました");
  if (!reloadScene.empty()) world().scenes().load(reloadScene);
}

void NoukinEditShare::NoukinShare() {
  コースデータ = savekeys::course(world().prefs(), savekeys::makeData(world().prefs()));
  toClipboard(world(), コースデータ);
  say(コースデータ.empty() ? "保存されたコースが まだありません" : "コースを コピーしました");
}

void NoukinEditShare::NoukinShareOne() {
  コースデータ = savekeys::course(world().prefs(), savekeys::makeData(world().prefs()));
  // A string of exactly kShortLength is already in the short form and is copied whole; any other
  // goes through course::cut() first.
  if (コースデータ.size() == static_cast<size_t>(course::kShortLength)) {
    toClipboard(world(), コースデータ);
  } else {
    コースデータ二百六十 = course::cut(コースデータ);
    toClipboard(world(), コースデータ二百六十);
  }
  // Tests the stored string, not the cut one, because the message is about whether the slot holds
  // a course.
  say(コースデータ.empty() ? "保存されたコースが まだありません" : "左下の 20×13マスを コピーしました");
}

std::string NoukinEditShare::pasted() const {
  const InputField* f = pasteField.get();
  // A missing field reads as empty text, so both save calls refuse it just as they refuse an empty
  // field.
  return f ? f->text : std::string();
}

void NoukinEditShare::PasteFromClipboard() {
  const Device* d = world().services().device;
  const std::string text = d ? d->clipboard() : std::string();
  // No device counts as an empty clipboard. Either way the field keeps what it had.
  if (text.empty()) {
    say("クリップボードが からです");
    return;
  }
  if (InputField* f = pasteField.get()) f->SetText(text);
  say("クリップボードの文字を 入れました（" + std::to_string(text.size()) + "文字）");
}

void NoukinEditShare::SavePasteToSlot() {
  // Stops here so that an empty field cannot replace a stored course with nothing.
  if (pasted().empty()) {
    say("はりつける文字が ありません");
    return;
  }
  SaveEdit(pasted());
}

void NoukinEditShare::SavePasteHere() {
  if (pasted().empty()) {
    say("はりつける文字が ありません");
    return;
  }
  SaveEditt(pasted());
}

ZOP_COMPONENT(NoukinEditShare)
