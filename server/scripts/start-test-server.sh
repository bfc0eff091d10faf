#!/usr/bin/env bash
# Starts the tests' throw-away server on loopback: PostgreSQL 15, Redis and one Parse Server.
#   start-test-server.sh STATE_DIR PARSE_PORT PG_PORT [REDIS_PORT]
# REDIS_PORT defaults to PG_PORT + 1. stop-test-server.sh STATE_DIR ends them and removes
# STATE_DIR. The rate limits are loose enough for a whole test run from one address; the tests
# of the limits themselves start instances of their own.
set -euo pipefail
[ $# -eq 3 ] || [ $# -eq 4 ] || { echo "usage: $0 STATE_DIR PARSE_PORT PG_PORT [REDIS_PORT]" >&2; exit 2; }
export ZOP_RATE_WRITES=${ZOP_RATE_WRITES:-1000000}
export ZOP_RATE_QUERIES=${ZOP_RATE_QUERIES:-1000000}
export ZOP_RATE_CLAIMS=${ZOP_RATE_CLAIMS:-1000000}
exec "$(dirname "$0")/start-test-cluster.sh" "$1" "$3" "${4:-$(($3 + 1))}" "$2"
