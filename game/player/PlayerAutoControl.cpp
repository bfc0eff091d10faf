#include "game/player/PlayerAutoControl.h"

#include "engine/core/ComponentRegistry.h"
#include "game/player/Player.h"

namespace {
// A script whose lists are shorter than its event count sends rest (no move, no demo) there.
template <class T>
T at(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T{};
}
}  // namespace

void PlayerAutoControl::update() {
  // One event waits at a time, so each delay counts from the event before it.
  if (countt < EventNumber && countt == count) {
    schedule("SendToPlayer", at(EventTime, countt));
    ++countt;
  }
}

void PlayerAutoControl::SendToPlayer() {
  if (Player* p = player.get())
    p->DemoMove(at(DEMOLRkey, count), at(dash, count), at(jump, count), at(DEMOON, count));
  ++count;
}

void PlayerAutoControl::Send() {
  if (Player* p = player.get()) p->DemoMove(0, false, false, false);
}

ZOP_COMPONENT(PlayerAutoControl)
