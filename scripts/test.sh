#!/usr/bin/env bash
# Builds everything of a preset and runs all tests with CTest.
# The preset is the first argument, or $KITOUT_PRESET, or release; further arguments go to ctest,
# for example: scripts/test.sh release -R Lifecycle
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${KITOUT_PRESET:-release}"
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then preset="$1"; shift; fi
./scripts/build.sh "$preset"
ctest --preset "$preset" -j "${KITOUT_JOBS:-$(nproc)}" "$@"
