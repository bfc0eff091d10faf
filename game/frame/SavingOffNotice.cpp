/*
 * Sets the entity's text once at start, clearing it when saving works so that words left there
 * vanish, and picks the wording for failed saves.
 */
#include "game/frame/SavingOffNotice.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/frame/SceneText.h"

void SavingOffNotice::start() {
  showText(entity(), world().prefs().savingOff() ? std::string(kNotice) : std::string());
}

std::string_view SavingOffNotice::notSaved(const zop::PreferenceStore& store) {
  return store.savingOff() ? "ほかの ゾップが うごいているため 保存できません" : "保存できませんでした";
}

ZOP_COMPONENT(SavingOffNotice)
