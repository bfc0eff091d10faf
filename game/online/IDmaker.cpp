/*
 * Computes a player ID from the fields of a local time and keeps it in the preferences; start
 * leaves a stored ID alone.
 */
#include "game/online/IDmaker.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

namespace {
std::string twoDigits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

std::string padded(int v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", digits, v);
  return buf;
}
}  // namespace

void IDmaker::make(const LocalTime& t) {
  // For 2024-08-15 09:07:05, A is 700 + 4048 - 2100 = 2648, D is 44, E 37, B 44 and C 5.
  A = t.minute * 100 + t.year * 2 - 2100;
  D = t.month * 4 + 12;
  E = t.hour * 3 + 10;
  B = t.day * 3 - 1;
  C = t.second;
  // B can be as low as 2 and C 0, so they need the leading zero; D starts at 16 and E at 10.
  Bst = twoDigits(B);
  Cst = twoDigits(C);
  Dst = std::to_string(D);
  Est = std::to_string(E);
  ID = padded(A, 4) + "-" + Dst + Est + "-" + Bst + Cst;
}

std::string IDmaker::idFor(const LocalTime& t) {
  IDmaker m;
  m.make(t);
  return m.ID;
}

std::string IDmaker::courseId(const std::string& playerId, int slot) { return playerId + "-" + padded(slot, 4); }

void IDmaker::start() {
  PreferenceStore& store = world().prefs();
  ID = savekeys::playerId(store);
  if (ID != savekeys::kNoPlayerId) return;
  const WallClock* clock = world().services().clock;
  make(clock ? clock->now() : LocalTime{});
  savekeys::setPlayerId(store, ID);
  // Nobody asked for this write: a failure is logged, and the ID goes out at the next scene change.
  static_cast<void>(store.flush());
}

ZOP_COMPONENT(IDmaker)
