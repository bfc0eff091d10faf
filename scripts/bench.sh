#!/usr/bin/env bash
# Builds a Release tree and runs the benchmarks; arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOP_BUILD_TESTS=OFF
cmake --build build/bench --target zop_bench
exec build/bench/bench/zop_bench "$@"
