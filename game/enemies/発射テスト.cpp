/*
 * Runs one routine from start that spawns shots, adding to the launcher's rotation an angle worked
 * out from four numbers.
 */
#include "game/enemies/発射テスト.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/L5Boss本体.h"

using namespace zop;

float 発射テスト::turnOf(float x, float y, float z, float w) {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-6f) return 0;
  // The formula below holds only for unit length, hence the scaling: (0, 0, 1, 1) becomes about
  // (0, 0, 0.707, 0.707) and gives 90 degrees.
  x /= n, y /= n, z /= n, w /= n;
  return std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z)) * 180 / 3.14159265f;
}

void 発射テスト::start() { startRoutine(fire()); }

Routine 発射テスト::fire() {
  while (!L5Boss本体::BOSSbreak) {
    if (bullet) world().spawn(bullet, transform().position(), transform().rotation() + turnOf(a, b, c, d));
    co_await seconds(wait);
  }
}

ZOP_COMPONENT(発射テスト)
