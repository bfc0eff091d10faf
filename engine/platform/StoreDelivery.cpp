/*
 * Optionally waits for the store, then delivers its finished results.
 */
#include "engine/platform/StoreDelivery.h"

#include "engine/platform/ObjectStore.h"

namespace zop {

void StoreDelivery::beginFrame(World&) {
  if (wait_) store_.waitIdle();
  store_.deliver();
}

}  // namespace zop
