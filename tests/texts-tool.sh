#!/usr/bin/env bash
# `kitout texts` on a scratch copy of the game's table:
#   texts-tool.sh KITOUT CONTENT_DIR
# 1. The table exported as CSV, imported back and exported as JSON gives the JSON export it started
#    from, and the asset file is the same after a JSON import of that export.
# 2. A CSV with a text a spreadsheet must keep (quotes, commas, a new line, right-to-left text)
#    round-trips through import and export.
# 3. Broken files (CSV quoting, invalid JSON, a tag twice) are refused with their place, exit 1, and
#    leave the asset byte for byte as it was.
set -u
kitout="$1"; content="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
mkdir -p "$work/content"; cp -r "$content/Localization" "$work/content/"
asset="$work/content/Localization/LocalizationData.asset.json"
fail() { echo "texts-tool: $*" >&2; exit 1; }
run() { "$kitout" texts "$1" --content-dir "$work/content" "${@:2}"; }

run export --format json --out "$work/start.json" || fail "json export"
run export --format csv --out "$work/start.csv" || fail "csv export"
run import "$work/start.csv" >/dev/null || fail "csv import"
run export --format json --out "$work/again.json" || fail "json export after csv import"
cmp -s "$work/start.json" "$work/again.json" || fail "the csv round trip changed the table"
cp "$asset" "$work/asset.before"
run import "$work/start.json" >/dev/null || fail "json import"
cmp -s "$asset" "$work/asset.before" || fail "the json round trip changed the asset file"

printf 'Tags,English (9),Hebrew (13)\r\nq,"Say ""hi"", then\ngo","\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d, \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d"\r\n' > "$work/tricky.csv"
run import "$work/tricky.csv" >/dev/null || fail "tricky import"
run export --format csv > "$work/tricky.out" || fail "tricky export"
# Hebrew (13) is a new language after English and Spanish; the tag's texts come in its own order.
printf 'Tags,English (9),Espa\xc3\xb1ol (10),Hebrew (13)\r\nq,"Say ""hi"", then\ngo","\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d, \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d"\r\n' > "$work/tricky.expected"
cmp -s "$work/tricky.out" "$work/tricky.expected" || { diff "$work/tricky.out" "$work/tricky.expected"; fail "tricky round trip"; }

cp "$asset" "$work/asset.before"
printf 'Tags,English (9)\nok,Fine\nbad,"never closed\n' > "$work/broken.csv"
printf '[\n {"Tags": "a", "English (9)": "A"},\n {"Tags": "b" "English (9)": "B"}\n]\n' > "$work/broken.json"
printf '[{"Tags": "a", "English (9)": "A"}, {"Tags": "a", "English (9)": "B"}]' > "$work/twice.json"
printf 'Tags,English (9)\na,A\nb,"B\nB"\na,again\n' > "$work/twice.csv"
check() {  # FILE REGEX
  out=$(run import "$1" 2>&1); rc=$?
  [ "$rc" = 1 ] || fail "$1: exit code $rc, expected 1"
  printf '%s\n' "$out" | grep -Eq -- "$2" || fail "$1: output '$out' does not match $2"
  cmp -s "$asset" "$work/asset.before" || fail "$1: the asset changed"
}
check "$work/broken.csv" "broken.csv: line 3: a quoted cell is not closed; the table is unchanged"
check "$work/broken.json" "broken.json: line 3: syntax error"
check "$work/twice.json" "twice.json#/1/Tags: the tag 'a' occurs twice"
check "$work/twice.csv" "twice.csv: line 5: the tag 'a' occurs twice"
check "$work/missing.csv" "missing.csv: "
echo "texts-tool: ok"
