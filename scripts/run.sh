#!/usr/bin/env bash
# Builds and plays the game: `kitout play` in a window where there is a display, otherwise the same
# frames drawn offscreen, with a screenshot every second in build/screenshots. Arguments, when given,
# go to kitout instead (for example `./scripts/run.sh --seconds 2` for the headless demo run).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release --target kitout >&2
if [ $# -gt 0 ]; then
  exec ./build/release/kitout "$@"
fi
exec ./build/release/kitout play --screenshot-every 1 --screenshot-dir build/screenshots
