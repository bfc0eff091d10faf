/*
 * Builds the presentation parts, gives each to the host to own and publishes plain pointers to
 * them in the world's services. The order follows the constructors: the display comes first, then
 * the renderer that takes it, then the interface that takes both. A headless host gets the same
 * parts, with a flag turned off for the device and the sound.
 */
#include "app/Presentation.h"

#include "app/GameHost.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Interface.h"
#include "engine/ui/SharePanel.h"

namespace zop {

PresentationServices::PresentationServices(GameHost& host)
    : device(host.records(), host.dataFolder(), !host.options().headless) {}

void addPresentation(GameHost& host) {
  const bool headless = host.options().headless;
  auto& services = host.own(std::make_unique<PresentationServices>(host));
  auto& renderer = host.own(std::make_unique<Renderer>(host.assets(), services.display));
  auto& ui = host.own(std::make_unique<Interface>(renderer, services.display));
  auto& audio = host.own(std::make_unique<AudioSystem>(host.assets(), host.records(), !headless));
  renderer.loadSettings();

  Services& s = host.world().services();
  s.display = &services.display;
  s.device = &services.device;
  s.renderer = &renderer;
  s.ui = &ui;
  s.audio = &audio;

  // The handler keeps a reference to the renderer, so it relies on the host's ownership of it.
  services.device.setCaptureHandler(
      [&renderer](const std::filesystem::path& file, std::function<void(bool)> done) {
        renderer.requestCapture(file, std::move(done));
      });
  // A desktop has no share sheet: the share panel stands in. Headless shares are only recorded.
  if (!headless) {
    World& world = host.world();
    // Read once here and copied into the handler, so a share needs no asset lookup.
    std::string link = SharePanel::configuredLink(host.assets());
    services.device.setShareHandler(
        [&world, link](const ShareRequest& r) { SharePanel::open(world, "SharePanel", r, link); });
  }
}

}  // namespace zop
