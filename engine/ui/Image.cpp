/*
 * Registers Image by name; Interface reads its fields and draws it.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::Image, "Image")
