#pragma once

namespace zop {

class GameHost;

/// Adds the physics world and the input devices to the host: the Box2D world as a service, the
/// bindings of input.json, rumble records, and on a desktop the SDL keyboard, mouse, touch,
/// pads, sensors and Joy-Cons.
void addPhysicsAndInput(GameHost& host);

}  // namespace zop
