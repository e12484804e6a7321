#!/usr/bin/env bash
# The executable against read-only stores, as a user whom file permissions bind (as root, it drops to
# nobody with setpriv):
#   readonly-store.sh KITOUT CONTENT_DIR
# 1. `data show` on a read-only folder holding a cleanly closed store reads it and creates nothing.
# 2. A run with a read-only keyvalue.sqlite in a writable folder says at once that it cannot store.
set -u
kitout="$1"; content="$2"
work=$(mktemp -d); trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "readonly-store: needs setpriv to drop root"; exit 77; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # nobody must reach the binary and the content; copy what is needed into the scratch folder.
  cp "$kitout" "$work/kitout"; chmod 755 "$work/kitout"; kitout="$work/kitout"
  cp -r "$content" "$work/content"; chmod -R a+rX "$work/content"; content="$work/content"
fi
fail() { echo "readonly-store: $*" >&2; exit 1; }

mkdir "$work/ro" "$work/rofile"
for d in ro rofile; do
  "$kitout" --data-dir "$work/$d" --content-dir "$content" --seconds 0.1 >/dev/null 2>&1 || fail "setting up $d"
done
[ "${#as_user[@]}" = 0 ] || chown -R 65534 "$work/ro" "$work/rofile"
chmod 555 "$work/ro"
chmod 444 "$work/rofile/keyvalue.sqlite"

before=$(ls -A "$work/ro")
out=$("${as_user[@]}" "$kitout" data show --data-dir "$work/ro" 2>&1); rc=$?
printf '%s\n' "$out"
[ "$rc" = 0 ] || fail "data show on a read-only folder exited with $rc"
printf '%s\n' "$out" | grep -q "Key-value store (keyvalue.sqlite): 0 keys" || fail "data show did not read the store"
[ "$(ls -A "$work/ro")" = "$before" ] || fail "data show created files: $(ls -A "$work/ro")"

out=$("${as_user[@]}" "$kitout" --data-dir "$work/rofile" --content-dir "$content" --seconds 0.1 2>&1)
printf '%s\n' "$out"
printf '%s\n' "$out" | grep -q "Key-value store: cannot open, this run keeps its values in memory only: .*keyvalue.sqlite: the file is read-only" \
  || fail "a read-only store file was not reported at open"
exit 0
