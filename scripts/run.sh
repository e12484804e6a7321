#!/usr/bin/env bash
# Builds and runs the game. With no display it runs headless (autoplay); arguments go to kitout.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release --target kitout >&2
exec ./build/release/kitout "$@"
