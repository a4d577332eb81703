#!/usr/bin/env bash
# Builds and runs every test: once as built for use, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded tests once more with ThreadSanitizer.
# Any failing test or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
ctest_jobs=$(( jobs > 8 ? 8 : jobs ))

run_ctest() {
    local dir=$1; shift
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$ctest_jobs" "$@"
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_odr_violation=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# A full run takes about 12 GB of disk besides the compiler cache; say what there is, so a
# run that stops for want of it is plain to see.
df -h . | tail -n 1 | awk '{print "== Free disk: " $4 " of " $2 " =="}'

echo "== Build and test =="
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$jobs"
run_ctest build/test

echo "== AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTAVIRRO_SANITIZE=address,undefined -DTAVIRRO_BENCH=OFF
cmake --build build/asan -j"$jobs"
run_ctest build/asan

echo "== ThreadSanitizer =="
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIRRO_SANITIZE=thread -DTAVIRRO_BENCH=OFF
cmake --build build/tsan -j"$jobs" --target tsan_tests
run_ctest build/tsan -L tsan
