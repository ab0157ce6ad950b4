#!/usr/bin/env bash
# Builds the AVI fuzz targets (libFuzzer with address and undefined
# sanitizers, clang directly, not the CMake build) into XH_FUZZ_DIR
# (default build-fuzz), makes a seed corpus with the recorder simulator and
# runs each target for XH_FUZZ_SECONDS seconds (default 45). Any finding
# (crash, sanitizer report, leak, hang, memory blow-up) fails the script.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${XH_FUZZ_DIR:-build-fuzz}
case "$out" in /*) ;; *) out="$top/$out" ;; esac
seconds=${XH_FUZZ_SECONDS:-45}
cxx=${XH_FUZZ_CXX:-clang++}
jobs=$(nproc)

targets=(avi_reader_pc avi_reader_slot appended_chunks card_blocks)
sources=(
  src/media/avi/AVIDec.cpp src/media/avi/AVIEnc.cpp src/media/avi/MediaFormat.cpp
  src/media/avi/XHAviHeader.cpp src/media/avi/RecordingCodec.cpp src/media/avi/XHAVICodec.cpp
  src/media/avi/XHCardAVICodec.cpp
  src/platform/base/Trace.cpp src/platform/base/UserFolders.cpp
)
flags=(-std=c++20 -g -O1 -Wall -Wextra -fno-omit-frame-pointer
       -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$top/src" -I"$top/tests" -I"$top/fuzz")

mkdir -p "$out/obj"
objects=()
for s in "${sources[@]}"; do
  o="$out/obj/$(echo "$s" | tr / _).o"
  "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$top/$s" -o "$o" &
  objects+=("$o")
done
wait
for t in "${targets[@]}"; do
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$top/fuzz/$t.cpp" "${objects[@]}" -o "$out/$t" &
done
wait
for t in "${targets[@]}"; do [ -x "$out/$t" ] || { echo "fuzz: $t did not build" >&2; exit 1; }; done

# Seeds are made fresh each run; what the fuzzer finds stays in its corpus.
rm -rf "$out/seeds"
"$top/tools/recorder-sim/recorder-sim" fuzz-seeds "$out/seeds"

status=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts"
  echo "fuzz: $t for ${seconds}s"
  if ! "$out/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=131072 \
       -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" \
       "$out/corpus/$t" "$out/seeds/$t" > "$out/$t.log" 2>&1; then
    echo "fuzz: $t found a problem (log $out/$t.log, inputs $out/artifacts/):" >&2
    tail -n 40 "$out/$t.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$out/$t.log" | tail -n 2 || true
  fi
done
exit $status
