#!/usr/bin/env bash
# Builds and plays the game: `kitout play` (the Menu, then levels) in a window where there is a
# display. Where there is none, the same frames are drawn offscreen and a short scripted demo plays
# (Play, the Police card, a little steering by drag), with a screenshot every second in
# build/screenshots. Arguments, when given, go to kitout instead (for example
# `./scripts/run.sh --seconds 2` for the headless demo run).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release --target kitout >&2
if [ $# -gt 0 ]; then
  exec ./build/release/kitout "$@"
fi
demo=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # Taps and drags in logical points of the 540 x 960 screen, at frames of the 60 Hz offscreen clock.
  demo=(--frames 1200 --tap 270,680@20 --tap 390,630@200
        --drag 270,800\>180,800@250+20 --drag 270,800\>360,800@330+20 --drag 270,800\>200,800@420+20
        --drag 270,800\>340,800@520+20 --drag 270,800\>220,800@640+20)
fi
exec ./build/release/kitout play --screenshot-every 1 --screenshot-dir build/screenshots "${demo[@]}"
