#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
server/scripts/install.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOP_WERROR=ON
cmake --build build/test
ctest --test-dir build/test --output-on-failure --timeout 600 -j "$(nproc)"
