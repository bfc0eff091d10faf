/*
 * Edits one line of UTF-8 text a whole character at a time: typed bytes are filtered, checked
 * against the limit and appended, and ending with commit fires the call with the text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Utf8.h"

ZOP_COMPONENT_NAMED(zop::InputField, "InputField")

namespace zop {

void InputField::SetText(std::string t) {
  text = std::move(t);
  if (characterLimit > 0)
    while (utf8::characters(text) > static_cast<size_t>(characterLimit)) backspace();
}

void InputField::backspace() {
  if (text.empty()) return;
  text.erase(text.size() - utf8::last(text, 1).size());
}

void InputField::type(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\b') { backspace(); ++i; continue; }
    if (c == '\r' || c == '\n') {
      endEdit(true);
      return;
    }
    // Typed text is taken by its bytes' patterns; a stray byte is dropped alone.
    size_t len = utf8::patternLength(s, i);
    // A one-byte character passes only from 0x20 to 0x7F; the test below drops stray bytes from
    // 0x80 up.
    bool valid = len > 1 || static_cast<unsigned char>(c) >= 0x20;
    bool room = characterLimit <= 0 || utf8::characters(text) < static_cast<size_t>(characterLimit);
    if (valid && room && !(len == 1 && static_cast<unsigned char>(c) >= 0x80)) text.append(s.substr(i, len));
    i += len;
  }
}

void InputField::endEdit(bool commit) {
  if (!editing_) return;
  // Cleared before the call, so a handler that ends editing again stops at the guard above.
  editing_ = false;
  if (commit) {
    Arg a = text;
    fire(&a);
  }
}

void InputField::submit() {
  if (!interactable) return;
  if (editing_) endEdit(true);
  else beginEdit();
}

}  // namespace zop
