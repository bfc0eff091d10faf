#pragma once
// A one-line text entry. A click or Submit starts editing: typed text (the keyboard's, an IME's
// composed Japanese, or a headless script's) goes in, Backspace takes the last character out,
// Enter ends editing and makes its call with the text (unless `arg` is set); Escape ends it too.
#include <string>

#include "engine/ui/Selectable.h"

namespace zop {

class InputField : public Selectable {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  ///< characters, not bytes; 0: none
  int fontSize = 40;
  Color textColor{0.1f, 0.1f, 0.15f, 1};
  Color placeholderColor{0.45f, 0.45f, 0.5f, 1};
  Color backgroundColor{1, 1, 1, 1};

  bool editing() const { return editing_; }
  void SetText(std::string t);
  /// Adds typed UTF-8 text within the limit; "\b" removes a character, "\r" or "\n" ends editing.
  void type(std::string_view utf8);
  void backspace();
  void beginEdit() { if (interactable) editing_ = true; }
  /// Ends editing; `commit` makes the call.
  void endEdit(bool commit);
  void submit() override;

  static void reflect(Reflector<InputField>& r) {
    reflectCommon(r);
    r.field("text", &InputField::text)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("fontSize", &InputField::fontSize)
        .field("textColor", &InputField::textColor)
        .field("placeholderColor", &InputField::placeholderColor)
        .field("backgroundColor", &InputField::backgroundColor)
        .call("SetText", &InputField::SetText);
  }

 private:
  bool editing_ = false;
};

}  // namespace zop
