#!/usr/bin/env bash
# Runs the fuzz target for a fixed time on a working copy of the corpus; fit for a CI step.
#   fuzz/run.sh [BUILD_DIR] [SECONDS]      (defaults: build-fuzz, 60)
# The build directory is made with clang when it does not exist yet; building comes before the
# timed run and is not counted in SECONDS. The run ends with a non-zero status on a crash, a leak,
# a sanitizer report, an input slower than 10 s or one past 2 GB, and leaves that input in
# BUILD_DIR/fuzz-artifacts/. The working corpus grows in BUILD_DIR/fuzz-corpus/; fuzz/corpus/ is
# only read.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZENTA_FUZZ=ON -DZENTA_TESTS=OFF -DZENTA_BENCH=OFF -DZENTA_SANITIZE=ON -DZENTA_WERROR=ON \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DCMAKE_SHARED_LINKER_FLAGS=-shared-libsan -DCMAKE_EXE_LINKER_FLAGS=-shared-libsan
fi
# The sanitizer runtime is shared (the add-in and the platform are shared libraries); the build's
# own generator programs need it as well as the fuzz target.
export LD_LIBRARY_PATH="$(clang -print-resource-dir)/lib/linux${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
cmake --build "$build" --target fuzz_xml_import -j "${JOBS:-3}"
work="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$work" "$artifacts"
cp -n fuzz/corpus/* "$work"/ 2>/dev/null || true
# A hard stop a little after the fuzzer's own limit, should loading the corpus or the last input
# hang; libFuzzer counts its time from its start.
ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  timeout --signal=INT --kill-after=10 $((seconds + 30)) \
  "$build/bin/fuzz_xml_import" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" -dict=fuzz/xml.dict "$work"
# The driver's handling of replies, on a pseudo-terminal: a short run of its own (the time-outs
# of the line make each input cost milliseconds).
cmake --build "$build" --target fuzz_driver_replies -j "${JOBS:-3}"
mkdir -p "$build/fuzz-corpus-driver"
ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  timeout --signal=INT --kill-after=10 60 \
  "$build/bin/fuzz_driver_replies" -max_total_time=25 -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$build/fuzz-corpus-driver" fuzz/corpus-driver
