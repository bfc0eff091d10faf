#pragma once
// The one source of random draws, so a seed makes a run exact.
#include <cstdint>
#include <random>
#include <string>

namespace zop {

class Random {
 public:
  explicit Random(uint64_t seed = std::random_device{}()) : engine_(seed), seed_(seed) {}
  void reseed(uint64_t seed) { engine_.seed(seed); seed_ = seed; }
  uint64_t seed() const { return seed_; }
  /// With a fixed seed, every scene starts its draws afresh from that seed and its own name, so
  /// a stage plays the same whether it is loaded directly or reached through a door.
  void fixPerScene(bool on) { perScene_ = on; }
  void sceneStarts(const std::string& name) {
    if (!perScene_) return;
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    engine_.seed(seed_ ^ h);
  }
  /// A whole number in [lo, hi) (lo when the range is empty).
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
  }
  /// A number in [lo, hi].
  float range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(engine_);
  }
  /// A number in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
  uint64_t seed_;
  bool perScene_ = false;
};

}  // namespace zop
