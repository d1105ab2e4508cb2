#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build,
# the address/undefined-sanitizer build, and the fuzz targets over their seed corpora.
set -euo pipefail
cd "$(dirname "$0")"
./install.sh
jobs=$(nproc)
status=0
failed=()

# A build's step-by-step lines are kept in its folder; only a failed build shows them.
build_quietly() {
  local dir="$1"
  shift
  if ! cmake --build "$dir" "$@" > "$dir/build-output.txt" 2>&1; then
    tail -n 100 "$dir/build-output.txt"
    echo "the build in $dir failed; its whole output is in $dir/build-output.txt"
    exit 1
  fi
}

# ctest's own list of what failed scrolls out of sight behind the later builds; keep it for the end,
# each test program with the tests in it that failed (a program that crashed names none).
note_failures() {
  local log="$1/Testing/Temporary/LastTestsFailed.log"
  local output="$1/Testing/Temporary/LastTest.log"
  status=1
  if [ -f "$log" ]; then
    while read -r line; do
      local program="${line#*:}" cases=""
      if [ -f "$output" ]; then
        cases=$(awk -v program="$program" '
          /^[0-9]+\/[0-9]+ Testing: / { inside = ($3 == program) }
          inside && /^\[  FAILED  \] [^ ]+\.[^ ]+/ { sub(/ \(.*$/, "", $4); print $4 }' "$output" | sort -u | tr '\n' ' ')
      fi
      failed+=("$1: $program${cases:+: $cases}")
    done < "$log"
  fi
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
build_quietly build -j "$jobs"
echo "== tests (release build)"
ctest --test-dir build --output-on-failure -j "$jobs" || note_failures build

# Line tables are all a sanitizer report needs; full debug information only slows the build.
# The sanitized build is compiled by clang: its instrumented code takes a third of the time
# gcc's does to compile, and the release build above already covers gcc. The engine and game
# are optimised lightly: unoptimised instrumented code runs the game's tests up to three times
# slower, which costs far more than the optimiser's share of the build.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTB_SANITIZE=ON >/dev/null
build_quietly build-asan -j "$jobs"
# A fresh sanitized build has no timings of its own to start its longest programs first; the
# release run's are in the same order of size.
if [ ! -f build-asan/Testing/Temporary/CTestCostData.txt ] && [ -f build/Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p build-asan/Testing/Temporary
  cp build/Testing/Temporary/CTestCostData.txt build-asan/Testing/Temporary/
fi
echo "== tests (address and undefined sanitizers)"
# The leak checker does not follow the dynamic thread-local blocks of loaded libraries: this
# sanitizer runtime guesses their bounds from a header the C library no longer writes, and when
# a block happens to sit where the guess reads, its tracer scans a wild range and dies after
# every test has passed. What those blocks hold belongs to the GL driver, whose leaks are
# suppressed anyway.
ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" || note_failures build-asan

if [ -d fuzz ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTB_FUZZ=ON -DTB_BUILD_BENCH=OFF >/dev/null
  build_quietly build-fuzz -j "$jobs"
  echo "== fuzz targets over their corpora"
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs" || note_failures build-fuzz
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed tests"
  printf '%s\n' "${failed[@]}"
fi
exit $status
