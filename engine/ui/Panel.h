#pragma once
// A part of the interface that shows and hides (its entity's active flag), so buttons can open
// and close it by name: {"component": "Panel", "method": "Show"}.
#include "engine/core/Reflect.h"

namespace zop {

class Panel : public Component {
 public:
  void Show() { entity().setActive(true); }
  void Hide() { entity().setActive(false); }
  void SetVisible(bool on) { entity().setActive(on); }
  void ToggleVisible() { entity().setActive(!entity().activeSelf()); }
  bool visible() const { return entity().activeSelf(); }

  static void reflect(Reflector<Panel>& r) {
    r.call("Show", &Panel::Show).call("Hide", &Panel::Hide).call("SetVisible", &Panel::SetVisible)
        .call("ToggleVisible", &Panel::ToggleVisible);
  }
};

}  // namespace zop
