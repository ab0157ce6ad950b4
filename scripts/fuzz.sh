#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (libFuzzer with address and undefined
# sanitizers, a clang build of their libraries) into XH_FUZZ_DIR (default
# build-fuzz), makes a seed corpus with the recorder simulator and runs each
# target for XH_FUZZ_SECONDS seconds (default 45). Any finding (crash,
# sanitizer report, leak, hang, memory blow-up) fails the script.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${XH_FUZZ_DIR:-build-fuzz}
case "$out" in /*) ;; *) out="$top/$out" ;; esac
seconds=${XH_FUZZ_SECONDS:-45}

targets=(avi_reader_pc avi_reader_slot appended_chunks card_blocks card_reader side_data
         mjpeg_frame snapshot settings_files bmp_reader dialog_template)

CC=${XH_FUZZ_CC:-clang} CXX=${XH_FUZZ_CXX:-clang++} \
  cmake -S "$top" -B "$out" -DXH_FUZZ=ON -DXH_BUILD_TESTS=OFF -DXH_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="-O1 -g" -DCMAKE_CXX_FLAGS="-O1 -g" >/dev/null
cmake --build "$out" -j"$(nproc)" --target "${targets[@]}" >/dev/null

# Seeds are made fresh each run; what the fuzzer finds stays in its corpus.
rm -rf "$out/seeds"
"$top/tools/recorder-sim/recorder-sim" fuzz-seeds "$out/seeds"

status=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts"
  echo "fuzz: $t for ${seconds}s"
  if ! "$out/fuzz/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=131072 \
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
