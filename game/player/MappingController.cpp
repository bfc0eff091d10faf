#include "game/player/MappingController.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

const char* MappingController::prompt(int slot) {
  switch (slot) {
    case 0: return "１：ジャンプ/泳ぐ";
    case 1: return "２：攻撃";
    case 2: return "３：ダッシュ";
    default: return "割り当て完了！！";
  }
}

void MappingController::start() {
  if (Text* t = Mtext.get()) t->text = prompt(0);
}

void MappingController::update() {
  Input& in = world().input();
  if (nowMapping < kSlots) {
    for (int b = 0; b < kPadButtons && nowMapping < kSlots; ++b) {
      if (!in.pressed(std::to_string(b))) continue;
      savekeys::setMapped(world().prefs(), nowMapping, b);
      ++nowMapping;
    }
    // The pad's A and B also work the menus; while they are being assigned no control may hold
    // the focus, or pressing A would click whatever the D-pad had reached.
    if (nowMapping < kSlots)
      if (Interface* ui = world().services().ui) ui->focus(nullptr);
  }
  if (Text* t = Mtext.get()) t->text = prompt(nowMapping);
  leaveKeys();
}

void MappingController::leaveKeys() {
  // "Cancel" includes the pad's B, which may be the very button being assigned: until every
  // slot is filled only Esc leaves.
  Input& in = world().input();
  bool leave = in.keyPressed("escape") || (nowMapping >= kSlots && in.pressed("Cancel"));
  if (leave)
    if (Button* b = back.get(); b && b->entity().active()) b->Click();
}

ZOP_COMPONENT(MappingController)
