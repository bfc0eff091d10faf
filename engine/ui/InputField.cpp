/*
 * Edits UTF-8 text by whole code points, so no character is ever cut in half by the limit or by
 * Backspace. Typed and pasted text goes through type(), which also obeys control characters;
 * endEdit() leaves the editing state before it fires, so the call may start a new edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::InputField, "InputField")

namespace zop {

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {
// Bytes of the code point starting at s[i]; broken sequences count one byte at a time.
size_t sequenceLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xE3 >> 4 is 0xE, so three bytes.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) return 1;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return len;
}
}  // namespace

void InputField::SetText(std::string t) {
  text = std::move(t);
  if (characterLimit > 0)
    while (utf8Length(text) > static_cast<size_t>(characterLimit)) backspace();
}

void InputField::backspace() {
  if (text.empty()) return;
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

void InputField::type(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\b') { backspace(); ++i; continue; }
    if (c == '\r' || c == '\n') {
      endEdit(true);
      return;
    }
    size_t len = sequenceLength(s, i);
    bool valid = len > 1 || static_cast<unsigned char>(c) >= 0x20;
    // A full field skips characters but keeps scanning, so a later "\b" or line feed still acts.
    bool room = characterLimit <= 0 || utf8Length(text) < static_cast<size_t>(characterLimit);
    // A lone byte of 0x80 or above belongs to a broken sequence and is dropped.
    if (valid && room && !(len == 1 && static_cast<unsigned char>(c) >= 0x80)) text.append(s.substr(i, len));
    i += len;
  }
}

void InputField::endEdit(bool commit) {
  if (!editing_) return;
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
