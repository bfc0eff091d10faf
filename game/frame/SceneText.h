#pragma once
// The text element a component shows its words in: on its own entity, else on a child.
#include "engine/core/Entity.h"
#include "engine/ui/Text.h"

inline zop::Text* sceneText(zop::Entity& e) {
  if (auto* t = e.get<zop::Text>()) return t;
  for (auto* c : e.transform().children())
    if (auto* t = c->entity().get<zop::Text>()) return t;
  return nullptr;
}

inline void showText(zop::Entity& e, const std::string& words) {
  if (auto* t = sceneText(e)) t->text = words;
}
