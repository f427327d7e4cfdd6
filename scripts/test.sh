#!/usr/bin/env bash
# Runs every test: the plain build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== includes between layers"
/usr/bin/python3 tests/scripts/check_layers_test.py
/usr/bin/python3 scripts/check-layers.py --quiet

scripts/install-deps.sh

jobs=$(nproc)

# The tests write and flush many small files (every rewrite syncs its file before the rename),
# and on a disk those flushes took most of some tests' time. A memory-backed folder keeps them
# checks of our code rather than of the disk; /dev/shm is one on Debian, used when it has room
# (the largest fixtures are some hundred megabytes). The folder is always a fresh one of mode
# 1777, as /tmp, also when TMPDIR names one: some tests run a step as another user, who must
# reach their files.
tmp_base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt $((4 * 1024 * 1024)) ]; then
  tmp_base=/dev/shm
fi
TMPDIR=$(mktemp -d "$tmp_base/ostrevan-tests.XXXXXX")
chmod 1777 "$TMPDIR"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# Each phase says when it starts (seconds since the run began), so that a slow one shows.
phase() { echo "== $1 (at ${SECONDS}s)"; }
# CTest starts the tests it knows to be long first, from the times of its last run in the build
# folder; a fresh build folder has none, and a long test started last set the end of the run.
# tests/test-costs.txt holds the longest tests' times (seconds under the sanitizers, whose order
# is the plain run's too), the seed of a folder without its own.
seed_test_costs() {
  local costs=$1/Testing/Temporary/CTestCostData.txt
  if [ ! -s "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    cp tests/test-costs.txt "$costs"
  fi
}
fuzz_seconds=${FUZZ_SECONDS:-20}

# A test that runs past five times its cost (tests/test-costs.txt, at least two minutes) fails;
# the rest, each under a second, fail after two minutes (a loaded machine is slow, not stuck).
test_timeout=120

phase "plain build"
# No debug information for the code under test here: nothing reads it, and it is a tenth of the
# build. (The test sources keep their line tables.) A warning in the project's own code fails it.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREVAN_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" >/dev/null
cmake --build build -j "$jobs"
# The sanitizer build runs beside the plain tests, at a lower priority: the tests wait on
# programs, servers and timers as much as on the processors, and the build fills the gaps. Its
# output follows the tests'.
# Set before the build, which lists each test program's tests as it links it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Caches that fontconfig, Pango and GTK keep for the process's life (the file says which).
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "sanitizer build (beside the plain tests)"
mkdir -p build-san
san_log=build-san/build.log
# In a process group of its own, so that a stop of this script ends the whole build.
setsid bash -c 'CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DOSTREVAN_WERROR=ON -DOSTREVAN_SANITIZE=ON -DOSTREVAN_FUZZ=ON >/dev/null &&
  nice -n 10 cmake --build build-san -j "$1"' _ "$jobs" >"$san_log" 2>&1 &
san_build=$!
trap 'kill -- "-$san_build" 2>/dev/null || true; rm -rf "$TMPDIR"' EXIT

phase "plain tests"
seed_test_costs build
set +e
ctest --test-dir build -j "$jobs" --timeout "$test_timeout" --output-on-failure 2>&1 |
  tee build/plain-tests.log
plain=${PIPESTATUS[0]}
keep_failed() {
  rm -f "build/$1-failed.txt"
  if [ -s build/Testing/Temporary/LastTestsFailed.log ]; then
    cp build/Testing/Temporary/LastTestsFailed.log "build/$1-failed.txt"
  fi
}
keep_failed plain

# The screen tests take "now" from a fixed test clock. Run again with the process clock moved to
# another day (libfaketime, the monotonic clocks left alone), a date that leaks into a picture or
# a text from the real clock fails here rather than on the day after its golden was made.
phase "screen tests on another date"
faketime_lib=$(dpkg -L libfaketime | grep -m1 '/libfaketimeMT\.so\.1$')
FAKETIME="@2031-02-28 23:59:30" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime_lib" \
  ctest --test-dir build -L screen -j "$jobs" --timeout "$test_timeout" --output-on-failure
dated=$?
[ "$dated" -ne 0 ] && keep_failed dated

wait "$san_build"
built=$?
set -e
phase "sanitizer build done"
# The build's progress lines say nothing when it passed; a failed build shows its whole log.
if [ "$built" -eq 0 ]; then
  echo "sanitizer build: $(grep -c '^\[' "$san_log") steps, passed"
else
  cat "$san_log"
fi
# The failed tests' names again, last, where the end of a long log shows them.
failed_tests() {
  if [ -s "build/$1-failed.txt" ]; then
    echo "failed in $2:"
    sed 's/^/  /' "build/$1-failed.txt"
  fi
}
# The end of each failed test's output in the plain run (CTest prints it after the test's line).
failed_output() {
  awk '/\*\*\*(Failed|Timeout|Exception)/ { on = 1; n = 0; print; next }
       on && (/^ *Start +[0-9]+:/ || /^ *[0-9]+\/[0-9]+ Test +#/) { on = 0 }
       on && n < 40 { print; n++ }' build/plain-tests.log
}
if [ "$plain" -ne 0 ] || [ "$dated" -ne 0 ] || [ "$built" -ne 0 ]; then
  if [ "$plain" -ne 0 ]; then
    failed_output
    failed_tests plain "the plain tests"
  fi
  [ "$dated" -ne 0 ] && failed_tests dated "the screen tests on another date"
  echo "plain tests: exit $plain, screen tests on another date: exit $dated, sanitizer build: exit $built"
  exit 1
fi
phase "sanitizer tests"
seed_test_costs build-san
ctest --test-dir build-san -j "$jobs" --timeout "$test_timeout" --output-on-failure

phase "fuzz targets (${fuzz_seconds}s each)"
scripts/fuzz.sh build-san "$fuzz_seconds"
phase "done"
