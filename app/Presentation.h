#pragma once
// Joins the presentation to a GameHost: display and device services, the renderer, the
// interface and sound. Headless hosts get the same parts with no window and no sound device.
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Display.h"

namespace zop {

class GameHost;

/// Keeps the display and device services for the host's lifetime.
class PresentationServices final : public Subsystem {
 public:
  PresentationServices(GameHost& host);
  Display display;
  Device device;
};

/// Makes the presentation parts, joins them to the frame and to the world's services.
void addPresentation(GameHost& host);

}  // namespace zop
