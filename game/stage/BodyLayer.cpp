/*
 * Turns a layer name into its number and sets that on the entity; a negative number means the name
 * is unknown.
 */
#include "game/stage/BodyLayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

using namespace zop;

void BodyLayer::SetLayer(const std::string& name) {
  int layer = layerByName(name);
  if (layer < 0) {
    logParts("BodyLayer: '", entity().name(), "' asks for the unknown layer '", name, "'");
    return;
  }
  entity().setLayer(layer);
}

ZOP_COMPONENT(BodyLayer)
