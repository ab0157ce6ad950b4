#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
build=${XH_BUILD_DIR:-$top/build}
cd "$build"
ctest -j"$(nproc)" --output-on-failure --timeout 600
