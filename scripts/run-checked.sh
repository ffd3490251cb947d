#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checked runs of `make test`: the threaded tests (state hand-off, with
# setProcessing on the main thread and two mailbox writers at once; the
# torture host; the CLAP host, with a flush from the main thread while
# blocks run; the CLAP panel's edit queue) under ThreadSanitizer, every
# native test under AddressSanitizer and UndefinedBehaviorSanitizer (the
# torture host among them), each fuzz target for a bounded time, and the
# native bundle host under valgrind's memcheck.
# Any report fails the run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
fuzz_seconds=${SORVIK_FUZZ_SECONDS:-20}
status=0

configure() { cmake --preset "$1" >/dev/null || status=1; }

echo "== ThreadSanitizer: state hand-off between threads, torture host, CLAP host, the CLAP panel's edit queue"
configure linux-tsan
if cmake --build --preset linux-tsan -j "$jobs" --target stress_test torture_host clap_host_test clap_adapter_test; then
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --preset linux-tsan -R 'StateHandOff|EditQueue|^torture$|^clap_host$' || status=1
else
  status=1
fi

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: native tests"
configure linux-asan
if cmake --build --preset linux-asan -j "$jobs"; then
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    ctest --preset linux-asan -j "$jobs" || status=1
else
  status=1
fi

echo "== libFuzzer: ${fuzz_seconds}s per target"
configure linux-fuzz
targets=(fuzz_processor_state fuzz_controller_state fuzz_param_text fuzz_process fuzz_preset_file fuzz_midi_file)
if cmake --build --preset linux-fuzz -j "$jobs" --target "${targets[@]}"; then
  for t in "${targets[@]}"; do
    work=$(mktemp -d)
    # Kept inputs, and those the build writes from the tests' own tables.
    for seeds in tests/fuzz/corpus/$t build/fuzz/tests/fuzz/seeds/$t; do
      [ -d "$seeds" ] && cp -r "$seeds/." "$work/"
    done
    if ASAN_OPTIONS="detect_leaks=0" build/fuzz/tests/fuzz/$t -max_total_time="$fuzz_seconds" \
         -print_final_stats=1 -artifact_prefix="build/fuzz/$t-" "$work" 2>build/fuzz/$t.log; then
      echo "$t: $(grep -E 'stat::number_of_executed_units' build/fuzz/$t.log | awk '{print $2}') runs, clean"
    else
      echo "$t: FAILED (see build/fuzz/$t.log and build/fuzz/$t-*)"
      tail -40 build/fuzz/$t.log
      status=1
    fi
    rm -rf "$work"
  done
else
  status=1
fi

echo "== Valgrind memcheck: the native bundle host"
configure linux
if cmake --build --preset linux -j "$jobs" --target bundle_host_test Sorvik; then
  if valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
       build/linux/tests/module/bundle_host_test "$root/build/linux/Sorvik.vst3/Contents/x86_64-linux/Sorvik.so" \
       >build/linux/memcheck.log 2>&1; then
    echo "bundle_host_test: $(grep -E 'ERROR SUMMARY' build/linux/memcheck.log | sed 's/^==[0-9]*== //')"
  else
    echo "bundle_host_test: memcheck FAILED (see build/linux/memcheck.log)"
    tail -60 build/linux/memcheck.log
    status=1
  fi
else
  status=1
fi
exit $status
