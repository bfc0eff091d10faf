#pragma once
// What several benchmarks share: wall-clock micros, and two costs measured in the same
// iterations (ours, and the baseline it is held against), reported as means and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace zop::bench {

using Clock = std::chrono::steady_clock;

/// The process's resident memory in megabytes (0 where /proc is missing).
inline double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

inline double micros(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

class Paired {
 public:
  /// Counters named `<mine>_<unit>`, `<base>_<unit>` and "ratio"; unit "us" or "ms".
  Paired(std::string mine, std::string base, std::string unit = "us")
      : mine_(mine + "_" + unit), base_(base + "_" + unit), scale_(unit == "ms" ? 1000 : 1) {}
  /// One iteration's two figures, in micros; the iteration's own (manual) time is the first.
  void add(benchmark::State& state, double mine, double base) {
    mineSum_ += mine;
    baseSum_ += base;
    state.SetIterationTime(mine * 1e-6);
  }
  void report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    state.counters[mine_] = mineSum_ / n / scale_;
    state.counters[base_] = baseSum_ / n / scale_;
    state.counters["ratio"] = mineSum_ / baseSum_;
  }

 private:
  std::string mine_, base_;
  double scale_;
  double mineSum_ = 0, baseSum_ = 0;
};

}  // namespace zop::bench
