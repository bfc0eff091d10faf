/*
 * Resets the save through savekeys, then loads the SaveDelete scene; on failure the player stays
 * here and the wording depends on whether the store has saving off.
 */
#include "game/frame/SaveDateEraser.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

void SaveDateEraser::StringArgFunction() {
  if (!zop::savekeys::applySaveDeletion(world().prefs())) {
    if (zop::Text* t = message.get())
      t->text = world().prefs().savingOff() ? "ほかの ゾップが うごいているため 消去できません"
                                            : "セーブデータを 消去できませんでした";
    return;
  }
  zop::log("Delete");
  world().scenes().load("SaveDelete");
}

ZOP_COMPONENT(SaveDateEraser)
