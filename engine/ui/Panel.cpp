/*
 * Registers Panel under the name that data and calls use.
 */
#include "engine/ui/Panel.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::Panel, "Panel")
