#!/usr/bin/env bash
# Cold start to the first drawn frame: `kitout play --offscreen --frames 1`, timed as a whole process
# (start, content, the Menu, one frame drawn, quit), each run on a new data folder as a first launch.
# Prints every run and the median; exits 1 when the median is over the budget.
#   bench/cold-start.sh [KITOUT] [RUNS] [BUDGET_SECONDS]
set -u
kitout="${1:-$(dirname "$0")/../build/release/kitout}"
runs="${2:-5}"
budget="${3:-0.5}"
[ -x "$kitout" ] || { echo "cold-start: no executable at $kitout (build first, or pass its path)" >&2; exit 2; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
times=()
for i in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  SDL_RENDER_DRIVER=software "$kitout" play --offscreen --frames 1 --data-dir "$work/data-$i" >"$work/out-$i" 2>&1
  rc=$?
  end=$(date +%s%N)
  [ "$rc" = 0 ] || { cat "$work/out-$i" >&2; echo "cold-start: run $i exited with $rc" >&2; exit 1; }
  t=$(( (end - start) / 1000 ))  # microseconds
  times+=("$t")
  printf 'run %d: %d.%06d s\n' "$i" $((t / 1000000)) $((t % 1000000))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : int((v[NR/2] + v[NR/2+1]) / 2)}')
printf 'cold start median of %d runs: %d.%06d s (budget %s s)\n' "$runs" $((median / 1000000)) $((median % 1000000)) "$budget"
awk -v m="$median" -v b="$budget" 'BEGIN {exit (m / 1e6 <= b) ? 0 : 1}'
