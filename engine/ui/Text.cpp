/*
 * Registers Text under the name that data uses.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::Text, "Text")
