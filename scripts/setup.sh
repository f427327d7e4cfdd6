#!/usr/bin/env bash
# Fresh machine: install what the project needs, then build everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# The sample display file, and the viewer started on it: detached on the desktop, or, with no
# display, headless writing its window to build/samples/sample.png (which must then exist).
mkdir -p build/samples
build/tests/app/sample/ost_make_sample build/samples/sample.tsd
if [ -n "${DISPLAY:-}" ] && [ -z "${OSTREVAN_HEADLESS_PNG:-}" ]; then
  setsid build/app/program/Ostrevan "$PWD/build/samples/sample.tsd" </dev/null >/dev/null 2>&1 &
else
  rm -f build/samples/sample.png
  OSTREVAN_HEADLESS_PNG="${OSTREVAN_HEADLESS_PNG:-$PWD/build/samples/sample.png}" \
    build/app/program/Ostrevan "$PWD/build/samples/sample.tsd"
  test -s "${OSTREVAN_HEADLESS_PNG:-build/samples/sample.png}"
fi
