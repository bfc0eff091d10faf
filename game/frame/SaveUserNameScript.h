/*
 * Copies an input field's text into name and the preferences when the reflected Namechange() is
 * called; with no field assigned, both keep their old values.
 */
#pragma once
// Stores the name typed on the settings screen.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/InputField.h"

class SaveUserNameScript final : public zop::Component {
 public:
  std::string name;
  zop::CompRef<zop::InputField> inputField;
  void Namechange();
  static void reflect(zop::Reflector<SaveUserNameScript>& r) {
    r.field("name", &SaveUserNameScript::name)
        .field("inputField", &SaveUserNameScript::inputField)
        .call("Namechange", &SaveUserNameScript::Namechange);
  }
};
