#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build,
# the address/undefined-sanitizer build, and the fuzz targets over their seed corpora.
set -euo pipefail
cd "$(dirname "$0")"
./install.sh
jobs=$(nproc)
status=0

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
echo "== tests (release build)"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1

# Line tables are all a sanitizer report needs; full debug information only slows the build.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DTB_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests (address and undefined sanitizers)"
ASAN_OPTIONS="detect_leaks=1" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1

if [ -d fuzz ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTB_FUZZ=ON -DTB_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  echo "== fuzz targets over their corpora"
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs" || status=1
fi
exit $status
