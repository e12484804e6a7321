#!/usr/bin/env bash
# Builds and runs the benchmarks (release). Arguments go to kitout_bench (e.g. --benchmark_filter=Engine).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release --target kitout_bench >&2
exec ./build/release/bench/kitout_bench "$@"
