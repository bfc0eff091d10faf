#pragma once
// Opens and closes an animated settings panel through its animator's "Enable".
#include "engine/core/Reflect.h"
#include "engine/render/Animator.h"

class SettingUI final : public zop::Component {
 public:
  zop::CompRef<zop::Animator> anim;
  void start() override;
  void StringArgFunction(int a);
  static void reflect(zop::Reflector<SettingUI>& r) {
    r.field("anim", &SettingUI::anim).call("StringArgFunction", &SettingUI::StringArgFunction);
  }
};
