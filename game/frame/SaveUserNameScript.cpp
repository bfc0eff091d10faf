#include "game/frame/SaveUserNameScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

void SaveUserNameScript::Namechange() {
  zop::InputField* field = inputField.get();
  if (!field) return;
  name = field->text;
  // A blank name is stored blank; the name display turns it into the default.
  zop::savekeys::setPlayerName(world().prefs(), name);
  zop::log(name);
}

ZOP_COMPONENT(SaveUserNameScript)
