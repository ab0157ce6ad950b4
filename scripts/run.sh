#!/usr/bin/env bash
# Builds the player and starts it. With no argument it opens a demo card
# image made here; an argument names a card device or a card image.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
build=${XH_BUILD_DIR:-$top/build}
exec "$build/src/app/xhplay" "$@"
