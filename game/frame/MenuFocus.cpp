/*
 * Moves focus to the Selectable on the same entity, and does nothing when the interface or control
 * is missing or not interactable.
 */
#include "game/frame/MenuFocus.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Selectable.h"

using namespace zop;

void MenuFocus::activated() {
  if (onOpen) Focus();
}

void MenuFocus::Focus() {
  Interface* ui = world().services().ui;
  auto* control = get<Selectable>();
  if (ui && control && control->interactable) ui->focus(control);
}

ZOP_COMPONENT(MenuFocus)
