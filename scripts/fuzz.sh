#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for SECONDS (default 120).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
ZOP_FUZZ=1 scripts/install-deps.sh
seconds=${1:-120}
shift || true
# No "function" check: clang 14 copies its prologue word into a coroutine's resume and destroy
# clones, where it still points at the ramp; with coverage each clone gets its own section and the
# assembler cannot write that offset ("Cannot represent a difference across sections").
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOP_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined" \
  -DZOP_BUILD_TESTS=OFF -DZOP_BUILD_BENCH=OFF
cmake --build build/fuzz --target fuzz
# The play target draws what it loads; the pictures come from an ordinary build (the test or
# play command's).
for b in build/test build/release build/dev; do
  if [ -z "${ZOP_ASSETS:-}" ] && [ -d "$b/assets/art" ]; then export ZOP_ASSETS="$PWD/$b/assets"; fi
done
[ -n "${ZOP_ASSETS:-}" ] || echo "fuzz: no generated assets (run scripts/test.sh first); fuzz_play draws without pictures"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(cd build/fuzz/fuzz && ls fuzz_* | grep -v '\.'))
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  seeds=()
  [ -d "fuzz/seeds/${t#fuzz_}" ] && seeds=("fuzz/seeds/${t#fuzz_}")
  echo "== $t for ${seconds}s"
  "build/fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=10 "build/fuzz/corpus/$t" "${seeds[@]}"
done
