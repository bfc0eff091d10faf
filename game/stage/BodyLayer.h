#pragma once
// Lets an animation change its entity's physics layer: an animation event calls "SetLayer" with
// a layer name, so a gate turns passable on the frame its opening looks finished.
#include <string>

#include "engine/core/Reflect.h"

class BodyLayer final : public zop::Component {
 public:
  /// Moves the entity to the named layer; an unknown name is logged and changes nothing.
  void SetLayer(const std::string& name);

  static void reflect(zop::Reflector<BodyLayer>& r) { r.call("SetLayer", &BodyLayer::SetLayer); }
};
