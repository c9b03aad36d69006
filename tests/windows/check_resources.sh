#!/usr/bin/env bash
# Reads the program file's resources with icoutils' wrestool and icotool (on
# the build machine, not under Wine): one group icon holding five square
# 32-bit images of 128, 96, 64, 48 and 32 pixels, a version resource in
# Chinese (Simplified) and the application manifest.
# Usage: check_resources.sh <kalvoro.exe> <version, as "1.0.0.0">
set -euo pipefail
exe=$1
version=$2
status=0
fail() { echo "FAIL: $*"; status=1; }

listing=$(wrestool -l "$exe")
echo "$listing"

groups=$(grep -c -- '--type=14 ' <<<"$listing" || true)
[[ $groups == 1 ]] || fail "expected one group icon, found $groups"
grep -q -- '--type=14 --name=1 ' <<<"$listing" || fail "the group icon is not resource 1 (KALVORO_ICON)"

# icotool reads PNG images by seeking in its input: a file, not a pipe.
icon=$(mktemp)
trap 'rm -f "$icon"' EXIT
wrestool -x --type=14 --name=1 "$exe" >"$icon"
images=$(icotool -l "$icon" | sed -E 's/--index=[0-9]+ //')
echo "$images"
expected=""
for size in 128 96 64 48 32; do
  expected+="--icon --width=$size --height=$size --bit-depth=32 --palette-size=0"$'\n'
done
[[ "$images"$'\n' == "$expected" ]] || fail "icon images differ from the five 32-bit squares 128..32"

# The version resource: language 0x0804 = 2052, and its strings (UTF-16).
grep -q -- '--type=16 --name=1 --language=2052 ' <<<"$listing" || fail "no version resource in 0x0804"
strings=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -c '[:print:]' '\n' | grep -v '^$' || true)
for text in StringFileInfo 080404b0 FileVersion "$version" ProductVersion FileDescription \
    ProductName Comments Kalvoro VarFileInfo Translation; do
  grep -qx -- "$text" <<<"$strings" || fail "version resource lacks \"$text\""
done
# The publisher's fields, each with its value on the next line.
while IFS='|' read -r key value; do
  grep -A1 -x -- "$key" <<<"$strings" | tail -n 1 | grep -qx -- "$value" ||
    fail "version resource lacks $key \"$value\""
done <<'FIELDS'
CompanyName|Kalvoro
LegalCopyright|Copyright (C) Kalvoro
OriginalFilename|kalvoro.exe
InternalName|kalvoro
FIELDS
# The application manifest (resource 1 of type 24): per-monitor DPI
# awareness with its fallback, the supported systems, the version, and no
# common-controls dependency.
manifest=$(wrestool -x --raw --type=24 --name=1 "$exe" 2>/dev/null || true)
for text in '>PerMonitorV2, PerMonitor<' '>true/pm<' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
    "version=\"$version\""; do
  grep -qF -- "$text" <<<"$manifest" || fail "the manifest lacks $text"
done
grep -qi 'Microsoft.Windows.Common-Controls' <<<"$manifest" && fail "the manifest asks for common controls 6"
exit $status
