/*
 * Registers TileLayer under the name that mapEntities writes into its component data.
 */
#include "engine/core/TileLayer.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::TileLayer, "TileLayer")
