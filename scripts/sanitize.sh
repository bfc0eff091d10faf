#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# there, the Parse Server ones included (not part of the test command: it takes far longer).
#   scripts/sanitize.sh [CTEST ARGS...]     e.g. scripts/sanitize.sh -R Replay
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
server/scripts/install.sh
# The asset generators run sanitized during the build too, so the options hold from here on.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Its own ports, so it can run beside the ordinary test command.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DZOP_BUILD_BENCH=OFF -DZOP_TEST_PARSE_PORT=28347 -DZOP_TEST_PG_PORT=28348
cmake --build build/sanitize
# Libraries stay loaded to the end, so the leak check can see into them (see keep-loaded.c).
cc -shared -fPIC -o build/sanitize/keep-loaded.so scripts/keep-loaded.c
export LD_PRELOAD="$PWD/build/sanitize/keep-loaded.so"
export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
ctest --test-dir build/sanitize --output-on-failure --timeout 1800 -j "$(nproc)" "$@"
