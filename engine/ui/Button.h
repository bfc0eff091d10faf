#pragma once
// A button: a click, or Submit while it has the focus, makes its call and then every call of
// `onClick`, in order.
#include <vector>

#include "engine/ui/Selectable.h"

namespace zop {

class Button : public Selectable {
 public:
  std::vector<UiCall> onClick;

  void submit() override { Click(); }
  /// Does what a click does (when interactable).
  void Click();

  static void reflect(Reflector<Button>& r) {
    reflectCommon(r);
    r.field("onClick", &Button::onClick).call("Click", &Button::Click);
  }
};

}  // namespace zop
