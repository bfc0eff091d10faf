/*
 * Passes a text and the store page link to the device's share call, either at once or from a
 * routine that waits first; without a device service nothing happens.
 */
#include "game/share/ShareSheet.h"

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/frame/BuildSettings.h"

namespace share {

void openShareSheet(zop::World& world, const std::string& text) {
  if (zop::Device* d = world.services().device) d->share({text, BuildSettings::get(world.assets()).storePageUrl, ""});
}

zop::Routine shareSoon(zop::World& world, std::function<std::string()> compose) {
  co_await zop::endOfFrame();
  // Composed before the second wait, so figures that change during it do not reach the message.
  const std::string text = compose();
  co_await zop::seconds(1);
  openShareSheet(world, text);
}

}  // namespace share
