#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build,
# the address/undefined-sanitizer build, and the fuzz targets over their seed corpora.
set -euo pipefail
cd "$(dirname "$0")"
./install.sh
jobs=$(nproc)
status=0
failed=()
phases=()

# Each phase's wall time and the CPU time of everything it started, printed as it ends and again
# at the very end, so a slow phase shows in any CI log.
times_file=$(mktemp)
# The tests' temporary folders lie in memory where the machine has a memory file system: a test's
# sample data are some 1,900 links that it makes and removes again, and its saves are written and
# synced, which on the disk's journalled file system cost the kernel twice the time (an enemy
# program took 18 CPU-s there and 11 in memory).
test_tmp=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  test_tmp=$(mktemp -d /dev/shm/tb-tests.XXXXXX) || test_tmp=""
fi
trap 'rm -f "$times_file"; [ -z "$test_tmp" ] || rm -rf "$test_tmp"' EXIT
# Sets cpu_seconds to the user and system seconds of all finished children of this shell. `times`
# runs in this shell itself: in a pipe or a command substitution it would report a subshell's.
read_cpu_seconds() {
  times > "$times_file"
  cpu_seconds=$(awk 'END {
    s = 0
    for (i = 1; i <= NF; i++) { split($i, ms, "m"); sub("s", "", ms[2]); s += ms[1] * 60 + ms[2] }
    printf "%.2f", s }' "$times_file")
}
phase() {
  local name="$1" start cpu_start line
  shift
  start=$(date +%s.%N)
  read_cpu_seconds
  cpu_start=$cpu_seconds
  "$@"
  read_cpu_seconds
  line=$(awk -v n="$name" -v s="$start" -v e="$(date +%s.%N)" -v cs="$cpu_start" -v ce="$cpu_seconds" \
    'BEGIN { printf "%-18s %6.0f s wall %7.0f s CPU", n, e - s, ce - cs }')
  echo "== $line"
  phases+=("$line")
}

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

# Runs one build's tests; a failure is noted for the end and the script goes on.
run_tests() {
  local dir="$1"
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" || note_failures "$dir"
}

# One build's tests run while another build compiles; the tests' output follows once both are
# done. The release tests leave cores idle much of the time (the script tests play the real game
# at its own frame rate and wait on it), which the build fills: on two cores the two took 13
# minutes together where one after the other they had taken 21. The tests take half the cores,
# so that the two together stay within the memory the build alone needs.
tests_beside_build() {
  local tests="$1" build="$2" runner rc=0
  ctest --test-dir "$tests" --output-on-failure -j "$(( (jobs + 1) / 2 ))" >"$tests/test-output.txt" 2>&1 &
  runner=$!
  if ! cmake --build "$build" -j "$jobs" >"$build/build-output.txt" 2>&1; then
    kill "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    tail -n 100 "$build/build-output.txt"
    echo "the build in $build failed; its whole output is in $build/build-output.txt"
    exit 1
  fi
  wait "$runner" || rc=$?
  cat "$tests/test-output.txt"
  [ "$rc" -eq 0 ] || note_failures "$tests"
}

# A test program's shards each pay its set-up again (under the sanitizers the enemy program took
# 49 CPU-s as fifteen shards and 30 as one process): the fewer the cores, the fewer shards they
# can run side by side, so the larger each shard, from 40 cases on sixteen cores to 320 on two.
shard_cases=$(( 40 * 16 / jobs ))
[ "$shard_cases" -ge 40 ] || shard_cases=40
# The layout check is cheap (seconds) and names every file that differs; the tests still run after it.
format_check() {
  tools/check-format.sh || { status=1; failed+=("format: tools/check-format.sh --fix formats the files it names"); }
}
phase "format check" format_check
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_TEST_CASES_PER_SHARD="$shard_cases" >/dev/null
[ -z "$test_tmp" ] || export TMPDIR="$test_tmp"
phase "release build" build_quietly build -j "$jobs"

# Line tables are all a sanitizer report needs; full debug information only slows the build.
# The sanitized build is compiled by clang: its instrumented code takes a third of the time
# gcc's does to compile, and the release build above already covers gcc. The engine and game
# are optimised lightly: unoptimised instrumented code runs the game's tests up to three times
# slower, which costs far more than the optimiser's share of the build.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTB_SANITIZE=ON -DTB_TEST_CASES_PER_SHARD="$shard_cases" >/dev/null
echo "== tests (release build), beside the sanitized build"
phase "release tests and sanitized build" tests_beside_build build build-asan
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
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
phase "sanitized tests" run_tests build-asan
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

if [ -d fuzz ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTB_FUZZ=ON -DTB_BUILD_BENCH=OFF >/dev/null
  phase "fuzz build" build_quietly build-fuzz -j "$jobs"
  echo "== fuzz targets over their corpora"
  phase "fuzz runs" run_tests build-fuzz -L fuzz
fi
echo "== time of each phase"
printf '%s\n' "${phases[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed tests"
  printf '%s\n' "${failed[@]}"
fi
exit $status
