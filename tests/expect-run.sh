#!/usr/bin/env bash
# Runs a command and checks both its exit code and its output (stdout and stderr together):
#   expect-run.sh EXPECTED_EXIT_CODE REGEX COMMAND [ARGS...]
set -u
expected="$1"; regex="$2"; shift 2
out=$("$@" 2>&1); rc=$?
printf '%s\n' "$out"
if [ "$rc" != "$expected" ]; then echo "expect-run: exit code $rc, expected $expected" >&2; exit 1; fi
if ! printf '%s\n' "$out" | grep -Eq -- "$regex"; then echo "expect-run: output does not match: $regex" >&2; exit 1; fi
exit 0
