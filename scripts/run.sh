#!/usr/bin/env bash
# Builds the player (only the program and its demo card, quietly) and
# starts it. With no argument it opens the demo card image that the build
# made (build/src/app/demo-card.img, listed in the drive table beside it);
# an argument names a card device or a card image.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build=${XH_BUILD_DIR:-$top/build}
mkdir -p "$build"
log="$build/run-build.log"
if ! { cmake -S "$top" -B "$build" -DXH_SANITIZE="${XH_SANITIZE:-OFF}" &&
       cmake --build "$build" -j"$(nproc)" --target xhplay; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Building the player failed; the log is $log" >&2
  exit 1
fi
export XH_DRIVE_TABLE=${XH_DRIVE_TABLE:-$build/src/app/demo-drives.txt}
exec "$build/src/app/xhplay" "$@"
