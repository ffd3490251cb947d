#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program in a desktop session of its own: a private session bus
# and, on it, AT-SPI2's accessibility bus and registry as a desktop starts
# them (at-spi-bus-launcher; the registry started on the first call to it).
#   with-accessibility-bus.sh PROGRAM ARGS...
# The program finds both through DBUS_SESSION_BUS_ADDRESS, as on a desktop.
set -euo pipefail
work=$(mktemp -d /tmp/sorvik-a11y.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

dbus-daemon --session --nofork --print-address=3 3>"$work/address" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.05; done
[ -s "$work/address" ] || { echo "with-accessibility-bus: no session bus" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/address")
export DBUS_SESSION_BUS_ADDRESS
unset AT_SPI_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
"$@"
