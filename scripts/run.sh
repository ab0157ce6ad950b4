#!/usr/bin/env bash
# Builds the player and starts it. With no argument it opens the demo card
# image that the build made (build/src/app/demo-card.img, listed in the
# drive table beside it); an argument names a card device or a card image.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
build=${XH_BUILD_DIR:-$top/build}
export XH_DRIVE_TABLE=${XH_DRIVE_TABLE:-$build/src/app/demo-drives.txt}
exec "$build/src/app/xhplay" "$@"
