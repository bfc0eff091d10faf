#pragma once
// Joins an object store to the frame: its finished results reach their callbacks at the start
// of each frame, on the main thread, before any physics step or update. Entities destroyed in
// earlier frames are gone by then, so a guarded callback never meets a freed component.
#include "engine/core/Subsystem.h"

namespace zop {

class ObjectStore;

class StoreDelivery final : public Subsystem {
 public:
  /// `waitEachFrame`: first wait for everything sent so far (headless runs are replays: a
  /// result must arrive on the same frame every time).
  StoreDelivery(ObjectStore& store, bool waitEachFrame) : store_(store), wait_(waitEachFrame) {}
  void beginFrame(World&) override;

 private:
  ObjectStore& store_;
  bool wait_;
};

}  // namespace zop
