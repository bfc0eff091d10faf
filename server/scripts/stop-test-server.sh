#!/usr/bin/env bash
# Stops what start-test-server.sh STATE_DIR started and removes STATE_DIR:
#   stop-test-server.sh STATE_DIR
exec "$(dirname "$0")/stop-test-cluster.sh" "$@"
