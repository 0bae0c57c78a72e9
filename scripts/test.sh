#!/usr/bin/env bash
# Builds and runs every test: a release build, an ASan+UBSan build, then the
# libFuzzer targets (clang) for a few seconds each on their seed corpora.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-5}

scripts/setup.sh

# Headless: no display and no sound card.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

# Runs CTest in a build folder; on a failure it prints the failed tests' output
# once more at the end, where a log's tail shows it.
run_tests() {
  local dir=$1
  (cd "$dir" && ctest --output-on-failure -j"$JOBS") && return 0
  echo "== output of the failed tests"
  awk '/^[0-9]+\/[0-9]+ Testing: /{block=""} {block=block $0 "\n"} /^Test Failed/{printf "%s", block}' \
    "$dir/Testing/Temporary/LastTest.log" | grep -v '^\[ *\(RUN\|OK\) *\]' | tail -n 200
  return 1
}

run_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

echo "== release build"
run_build build -DCMAKE_BUILD_TYPE=Release
run_tests build

echo "== ASan+UBSan build"
run_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_SANITIZE=ON
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tests build-asan

echo "== fuzz targets (clang, libFuzzer)"
CC=clang CXX=clang++ run_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_FUZZ=ON
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets were built" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  name=${name#fuzz_}
  seeds="$ROOT/fuzz/corpus/$name"
  if [[ ! -d $seeds ]] || [[ -z $(ls -A "$seeds") ]]; then
    echo "fuzz target $name has no seed corpus in fuzz/corpus/$name" >&2
    exit 1
  fi
  work=$(mktemp -d)
  echo "-- fuzz $name (${FUZZ_SECONDS}s)"
  (cd "$work" && "$ROOT/$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 \
    -timeout=20 -print_final_stats=0 "$work" "$seeds" >"$work/log" 2>&1) || {
    tail -n 60 "$work/log" >&2
    echo "fuzz target $name failed" >&2
    exit 1
  }
  rm -rf "$work"
done
echo "== all tests passed"
