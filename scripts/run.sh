#!/usr/bin/env bash
# Builds and plays the game: `kitout play` (the Menu, then levels) in a window where there is a
# display. Where there is none, the same frames are drawn offscreen while the autoplay bot plays the
# first levels (a minute of game through scripted taps, drags and keys), with a screenshot every second
# in build/screenshots. Arguments, when given, go to kitout instead (for example
# `./scripts/run.sh --seconds 2` for the headless demo run).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release --target kitout >&2
if [ $# -gt 0 ]; then
  exec ./build/release/kitout "$@"
fi
demo=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # A minute of the 60 Hz offscreen clock, played by the bot.
  demo=(--frames 3600 --autoplay)
fi
exec ./build/release/kitout play --screenshot-every 1 --screenshot-dir build/screenshots "${demo[@]}"
