#pragma once
// What buttons, sliders, toggles and input fields share: they can be used with the pointer or,
// once focused, with the keyboard or a pad (arrows move the focus, Submit uses it). When used
// they make their call (target entity, component, method, arg) and tint the Image beside them
// by their state.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiRect.h"

namespace zop {

class Selectable : public Component {
 public:
  bool interactable = true;
  EntityRef target;
  std::string component;
  std::string method;
  std::string arg;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{1, 0.95f, 0.75f, 1};
  Color pressedColor{0.75f, 0.75f, 0.8f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

  bool focused() const { return focused_; }
  bool held() const { return held_; }
  /// Where it was laid out this frame.
  const CanvasRect& rect() const { return rect_; }
  void SetInteractable(bool on) { interactable = on; }
  /// The colour its Image is multiplied by now.
  Color tint() const;

  // What the interface calls; canvas points.
  virtual void submit() {}
  virtual void pointerPress(Vec2) {}
  virtual void pointerMove(Vec2) {}
  /// The pointer that pressed it let go, on it or elsewhere (before any submit).
  virtual void pointerRelease(Vec2) {}
  /// Arrow or stick while focused; true when the control used it (a slider moving).
  virtual bool navigate(int /*dx*/, int /*dy*/) { return false; }

 protected:
  /// Makes its call; `value` stands in for an empty arg.
  int fire(const Arg* value = nullptr);

  template <class T>
  static void reflectCommon(Reflector<T>& r) {
    // Members of this base, seen as members of T.
    auto m = [](auto Selectable::*p) { return static_cast<std::remove_reference_t<decltype(std::declval<T&>().*p)> T::*>(p); };
    r.field("interactable", m(&Selectable::interactable))
        .field("target", m(&Selectable::target))
        .field("component", m(&Selectable::component))
        .field("method", m(&Selectable::method))
        .field("arg", m(&Selectable::arg))
        .field("normalColor", m(&Selectable::normalColor))
        .field("highlightedColor", m(&Selectable::highlightedColor))
        .field("pressedColor", m(&Selectable::pressedColor))
        .field("disabledColor", m(&Selectable::disabledColor))
        .call("SetInteractable", static_cast<void (T::*)(bool)>(&Selectable::SetInteractable));
  }

 private:
  friend class Interface;
  CanvasRect rect_;
  bool focused_ = false, held_ = false, laidOut_ = false;
  uint64_t drawOrder_ = 0;
};

}  // namespace zop
