#!/usr/bin/env bash
# Runs every test: the plain build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== includes between layers"
/usr/bin/python3 scripts/check-layers.py --quiet

scripts/install-deps.sh

jobs=$(nproc)
# Each phase says when it starts (seconds since the run began), so that a slow one shows.
phase() { echo "== $1 (at ${SECONDS}s)"; }
fuzz_seconds=${FUZZ_SECONDS:-30}

phase "plain build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
phase "plain tests"
ctest --test-dir build -j "$jobs" --output-on-failure

phase "sanitizer build"
CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DOSTREVAN_SANITIZE=ON -DOSTREVAN_FUZZ=ON >/dev/null
cmake --build build-san -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Caches that fontconfig, Pango and GTK keep for the process's life (the file says which).
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "sanitizer tests"
ctest --test-dir build-san -j "$jobs" --output-on-failure

phase "fuzz targets (${fuzz_seconds}s each)"
scripts/fuzz.sh build-san "$fuzz_seconds"
phase "done"
