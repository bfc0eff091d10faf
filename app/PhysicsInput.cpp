#include "app/PhysicsInput.h"

#include "app/GameHost.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld.h"

namespace zop {

void addPhysicsAndInput(GameHost& host) {
  auto& physics = host.own(std::make_unique<PhysicsWorld>());
  host.world().services().physics = &physics;

  Input& input = host.input();
  input.setRecords(&host.records());
  input.load(host.assets());
  // Headless, every device is a script's: nothing reads the machine's own.
  if (host.options().headless) return;
  auto& devices = host.own(std::make_unique<SdlInput>(input));
  host.addEventListener([&devices](const void* event) { devices.handle(event); });
}

}  // namespace zop
