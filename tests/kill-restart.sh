#!/usr/bin/env bash
# The saved data survives the game being killed at any moment:
#   kill-restart.sh KITOUT CONTENT_DIR
# A scripted session on the Menu (language, two upgrades bought, the settings window, the sound
# switch) is first played to the end of each tap in turn, which gives every state the saved data can
# be in. Then the whole session is started again and killed with SIGKILL at a few moments: each time
# `data show` must read the folder cleanly and find exactly one of those states (never a mix, e.g.
# money spent without the upgrade), and a restart on that folder must read it without complaint and
# keep it.
set -u
kitout="$1"; content="$2"
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "kill-restart: $*" >&2; exit 1; }
export SDL_RENDER_DRIVER=software
taps=(270,800@20 270,370@40 270,456@60 110,50@80 270,440@110 270,800@130)
frames=(20 40 60 80 110 130)

play() {  # play FOLDER FRAMES TAPS...
  local folder="$1" n="$2"; shift 2
  local args=()
  for t in "$@"; do args+=(--tap "$t"); done
  "$kitout" play --offscreen --content-dir "$content" --data-dir "$folder" --frames "$n" "${args[@]}"
}
state() { "$kitout" data show --data-dir "$1" 2>&1 | grep -v '^Data folder: '; return "${PIPESTATUS[0]}"; }

# Every state: nothing yet, the store opened with nothing committed, and after each tap's frame.
states=("$(printf 'Saved player record (gameData.sv): none\nKey-value store (keyvalue.sqlite): none')"
        "$(printf 'Saved player record (gameData.sv): none\nKey-value store (keyvalue.sqlite): 0 keys')")
for j in $(seq 0 ${#taps[@]}); do
  folder="$work/reference-$j"
  last=$(( j == 0 ? 1 : ${frames[j-1]} + 5 ))
  play "$folder" "$last" "${taps[@]:0:j}" >/dev/null 2>&1 || fail "reference run $j failed"
  states+=("$(state "$folder")") || fail "data show failed on reference $j"
done
[ "${states[2]}" != "${states[-1]}" ] || fail "the taps changed nothing; the session no longer reaches its buttons"

tapArgs=()
for t in "${taps[@]}"; do tapArgs+=(--tap "$t"); done
seen=()
# Kills at a few moments into the session; "last" waits (at most 30 s) until the whole session is on
# disk while the game still runs, so what is saved never waits for a quit.
for delay in 0.02 0.08 0.15 0.25 last; do
  folder="$work/killed-$delay"
  # Started directly (not through a function's subshell) so that the kill reaches the game itself.
  "$kitout" play --offscreen --content-dir "$content" --data-dir "$folder" --frames 100000 "${tapArgs[@]}" >/dev/null 2>&1 &
  pid=$!
  if [ "$delay" = last ]; then
    for _ in $(seq 600); do
      [ "$(state "$folder")" = "${states[-1]}" ] && break
      sleep 0.05
    done
  else
    sleep "$delay"
  fi
  kill -KILL "$pid" 2>/dev/null || fail "the session had ended before it was killed at $delay s"
  wait "$pid" 2>/dev/null
  pid=""
  now=$(state "$folder") || fail "data show after a kill at $delay s failed: $now"
  match=-1
  for i in "${!states[@]}"; do [ "$now" = "${states[$i]}" ] && match=$i; done
  [ "$match" -ge 0 ] || fail "after a kill at $delay s the saved data is in no state of the session:
$now"
  seen+=("$match")
  out=$(play "$folder" 3 2>&1) || fail "the restart after a kill at $delay s failed: $out"
  if printf '%s\n' "$out" | grep -Eiq 'could not be read|damaged|cannot open|error'; then
    fail "the restart after a kill at $delay s complained: $out"
  fi
  after=$(state "$folder") || fail "data show after the restart failed"
  # The restart keeps what was saved (a first launch only adds the device's language).
  if [ "$match" -ge 2 ] && [ "$after" != "$now" ]; then
    fail "the restart after a kill at $delay s changed the saved data:
$now
---
$after"
  fi
done
[ "${seen[-1]}" = $(( ${#states[@]} - 1 )) ] || fail "the end of the session was not on disk while the game ran"
echo "kill-restart: states reached when killed: ${seen[*]} (of 0..$(( ${#states[@]} - 1 )))"
