#!/usr/bin/env bash
# Stops what start-test-cluster.sh (or start-test-server.sh) STATE_DIR started and removes
# STATE_DIR:
#   stop-test-cluster.sh STATE_DIR
# Safe to run again, and on the leftovers of a killed run.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 STATE_DIR" >&2; exit 2; }
state=$(realpath -m "$1")
pgbin=/usr/lib/postgresql/15/bin

[ -e "$state" ] || exit 0
# Only ever remove a folder that the start script made.
if [ ! -f "$state/.zop-test-server" ]; then
  [ -z "$(ls -A "$state")" ] && { rmdir "$state"; exit 0; }
  echo "stop-test-cluster: $state was not made by start-test-cluster.sh; leaving it" >&2
  exit 1
fi

# True when pid is alive and its command line names this state folder (pids get reused).
ours() { [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -qF -- "$state"; }

stop_pid() {
  local pid=$1
  ours "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do ours "$pid" || return 0; sleep 0.2; done
  kill -KILL "$pid" 2>/dev/null || true
}

# The Parse Server instances first, then what they use.
for f in "$state"/parse*.pid "$state"/redis.pid; do
  [ -f "$f" ] && stop_pid "$(cat "$f")"
done

# The database may live in a folder of its own (see start-test-cluster.sh).
pgroot=$state
if [ -f "$state/pg-root" ]; then
  pgroot=$(cat "$state/pg-root")
  [ -f "$pgroot/.zop-test-server" ] || pgroot=$state
fi
if [ -f "$pgroot/pg/postmaster.pid" ]; then
  as_pg=()
  [ "$(id -u)" = 0 ] && as_pg=(runuser -u postgres --)
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgroot/pg" -m fast -w -t 20 stop >/dev/null 2>&1 ||
    { pid=$(head -n 1 "$pgroot/pg/postmaster.pid")
      [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$pgroot" && kill -KILL "$pid"; } || true
fi

[ "$pgroot" = "$state" ] || rm -rf -- "$pgroot"
rm -rf -- "$state"
