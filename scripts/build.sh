#!/usr/bin/env bash
# Configures and builds everything. XH_BUILD_DIR picks the build folder
# (default build/); XH_SANITIZE=ON builds with address and UB sanitizers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build=${XH_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DXH_SANITIZE="${XH_SANITIZE:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
