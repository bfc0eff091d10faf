#pragma once
// Courses as text on the clipboard: the current slot's course string whole or as its short
// 260-character corner, and a pasted string stored into the paste slot or the current slot as
// it is (the builders read any text safely). The paste box takes the text from the clipboard
// or from typing into its field.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class NoukinEditShare final : public zop::Component {
 public:
  std::string コースデータ;
  std::string コースデータ二百六十;
  int b = 10000;                          ///< the slot SaveEdit writes: the paste slot
  zop::CompRef<zop::InputField> pasteField;
  zop::CompRef<zop::Text> message;        ///< says what the last operation did
  std::string reloadScene;                ///< loaded after SaveEditt, so the editor shows the paste

  void SaveEdit(std::string a);
  void SaveEditt(std::string a);
  void NoukinShare();
  void NoukinShareOne();
  // The paste box
  void PasteFromClipboard();
  void SavePasteToSlot();
  void SavePasteHere();

  static void reflect(zop::Reflector<NoukinEditShare>& r) {
    r.field("コースデータ", &NoukinEditShare::コースデータ)
        .field("コースデータ二百六十", &NoukinEditShare::コースデータ二百六十)
        .field("b", &NoukinEditShare::b)
        .field("pasteField", &NoukinEditShare::pasteField)
        .field("message", &NoukinEditShare::message)
        .field("reloadScene", &NoukinEditShare::reloadScene)
        .call("SaveEdit", &NoukinEditShare::SaveEdit)
        .call("SaveEditt", &NoukinEditShare::SaveEditt)
        .call("NoukinShare", &NoukinEditShare::NoukinShare)
        .call("NoukinShareOne", &NoukinEditShare::NoukinShareOne)
        .call("PasteFromClipboard", &NoukinEditShare::PasteFromClipboard)
        .call("SavePasteToSlot", &NoukinEditShare::SavePasteToSlot)
        .call("SavePasteHere", &NoukinEditShare::SavePasteHere);
  }

 private:
  void say(const std::string& text);
  std::string pasted() const;
};
