#!/usr/bin/env bash
# Configures and builds one CMake preset (default: release). Used by run.sh, test.sh and CI.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"; shift || true
./scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
jobs="${KITOUT_JOBS:-$(nproc)}"
cmake --build --preset "$preset" -j "$jobs" "$@"
