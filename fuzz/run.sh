#!/usr/bin/env bash
# Runs the fuzz targets, JOBS of them side by side (default 3), each once on every kept input
# longer than its -max_len and then for a fixed time on a working copy of its corpus; fit for a
# CI step.
#   fuzz/run.sh [BUILD_DIR] [SECONDS] [TARGET...]   (defaults: build-fuzz, 25 per target, all)
# The build directory is made with clang when it does not exist yet; building comes before the
# timed runs and is not counted in SECONDS. A run ends with a non-zero status on a crash, a leak,
# a sanitizer report, an input slower than 10 s or one past 2 GB, and leaves that input in
# BUILD_DIR/fuzz-artifacts/TARGET/. Each working corpus grows in BUILD_DIR/fuzz-corpus/TARGET/;
# fuzz/corpus/TARGET/ is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-25}
shift $(( $# < 2 ? $# : 2 ))

# One line per target: its name (fuzz_NAME.cpp, fuzz/corpus/NAME/), then its own libFuzzer options.
targets=(
  "xml_import -max_len=65536 -dict=fuzz/xml.dict"
  "unzip -max_len=16384"
  "profile -max_len=8192"
  "ini_stream -max_len=8192"
  "json_ini -max_len=8192"
  "numbers -max_len=256"
  "rtf -max_len=4096"
  "rich_text -max_len=4096"
  "style_and_version -max_len=4096"
  "graphics -max_len=8192"
  "bitmap -max_len=4096"
  "driver_replies -max_len=4096"
  "property_documents -max_len=4096"
  "window_messages -max_len=4096"
)

chosen=()
for line in "${targets[@]}"; do
  name=${line%% *}
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then chosen+=("$line"); fi
done
if [ ${#chosen[@]} -eq 0 ]; then
  echo "no such fuzz target: $*" >&2
  exit 2
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZENTA_FUZZ=ON -DZENTA_TESTS=OFF -DZENTA_BENCH=OFF -DZENTA_SANITIZE=ON -DZENTA_WERROR=ON \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DCMAKE_SHARED_LINKER_FLAGS=-shared-libsan -DCMAKE_EXE_LINKER_FLAGS=-shared-libsan
fi
# The sanitizer runtime is shared (the add-in and the platform are shared libraries); the build's
# own generator programs need it as well as the fuzz targets.
export LD_LIBRARY_PATH="$(clang -print-resource-dir)/lib/linux${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
build_targets=()
for line in "${chosen[@]}"; do build_targets+=(--target "fuzz_${line%% *}"); done
cmake --build "$build" "${build_targets[@]}" -j "${JOBS:-3}"

run_target() {
  local line=$1 name options work artifacts max_len large input
  read -r name options <<<"$line"
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$work" "$artifacts"
  # The timed run cuts every input to -max_len: the kept inputs longer than that run once first,
  # whole, so that what only a large input shows (a read cut at its limit) is seen.
  max_len=$(sed -n 's/.*-max_len=\([0-9]*\).*/\1/p' <<<"$options")
  large=()
  for input in "fuzz/corpus/$name"/*; do
    if [ -f "$input" ] && [ -n "$max_len" ] && [ "$(stat -c %s "$input")" -gt "$max_len" ]; then large+=("$input"); fi
  done
  if [ ${#large[@]} -gt 0 ]; then
    echo "== fuzz_$name once on each of ${#large[@]} large input(s)"
    # shellcheck disable=SC2086
    ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      timeout --signal=INT --kill-after=10 $((10 * ${#large[@]} + 30)) \
      "$build/bin/fuzz_$name" -timeout=10 -rss_limit_mb=2048 ${options//-max_len=$max_len/} \
      -artifact_prefix="$artifacts/" "${large[@]}" || return $?
  fi
  cp -n "fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
  echo "== fuzz_$name for ${seconds}s"
  # A hard stop a little after the fuzzer's own limit, should loading the corpus or the last
  # input hang; libFuzzer counts its time from its start.
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    timeout --signal=INT --kill-after=10 $((seconds + 30)) \
    "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $options \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" || return $?
}

# The targets run side by side, JOBS at a time (each for its SECONDS on a processor of its own);
# each one's output is kept apart and shown whole when it ends, in the targets' order.
logs="$build/fuzz-logs"
mkdir -p "$logs"
for line in "${chosen[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-3}" ]; do wait -n || true; done
  name=${line%% *}
  rm -f "$logs/$name.status"
  ( set +e; run_target "$line" >"$logs/$name.log" 2>&1; echo $? >"$logs/$name.status" ) &
done
wait
failed=()
for line in "${chosen[@]}"; do
  name=${line%% *}
  cat "$logs/$name.log"
  status=$(cat "$logs/$name.status" 2>/dev/null || echo "none")
  if [ "$status" != 0 ]; then failed+=("fuzz_$name (status $status)"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
