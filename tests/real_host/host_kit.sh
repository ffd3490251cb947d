#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What every real-host test starts with, sourced after it has set
# `test_name`: its messages, a work folder, and the processes it starts,
# each stopped (newest first) however the test ends.

say() { echo "$test_name: $*"; }
fail() {
  say "FAILED: $*"
  exit 1
}

work=$(mktemp -d "/tmp/sorvik-${test_name%%_*}.XXXXXX")
started=()
stop_all() {
  local pid i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    pid=${started[i]}
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 143' TERM INT

# Polls a command every tenth of a second for up to $1 seconds.
within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
