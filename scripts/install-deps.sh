#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need. Safe to run again:
# it asks apt only for what is missing, and refreshes the package lists at most once.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcli11-dev
  libsqlite3-dev libcurl4-openssl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xdg-utils
  xvfb xauth xdotool
  sox
  postgresql-15 redis-server
)
# The online server's tests run PostgreSQL 15, Redis (the shared rate limits) and a Node.js of
# their own; Debian's npm only installs that. A machine that already has an npm of its own keeps it.
command -v npm >/dev/null || packages+=(nodejs npm)
# Fuzzing uses clang's libFuzzer; its runtime is only a recommendation of clang, so name it.
if [ "${ZOP_FUZZ:-0}" = 1 ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
# A fresh machine has empty package lists; refresh once, and again only if an install fails on stale lists.
if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -E '^(lock|partial|auxfiles)$' || true)" ]; then
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
