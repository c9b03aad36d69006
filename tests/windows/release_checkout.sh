#!/usr/bin/env bash
# A checkout made with core.autocrlf=true (as on Windows) has the same bytes
# as one made without it, file for file (.gitattributes), so it builds the
# same release. Checks the committed sources: two clones of the repository
# at its HEAD. Sources that are no git checkout are skipped (status 77).
# Usage: release_checkout.sh <source-dir> <work-dir>
set -euo pipefail
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "$source_dir is no git checkout: nothing to check"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
git -c core.autocrlf=true clone --quiet "$source_dir" "$work/crlf"
git -c core.autocrlf=false clone --quiet "$source_dir" "$work/lf"
if diff -rq -x .git "$work/lf" "$work/crlf" >"$work/diff.log"; then
  echo "a checkout with core.autocrlf=true has the same bytes"
  rm -rf "$work"
else
  head -n 20 "$work/diff.log"
  echo "FAIL: with core.autocrlf=true $(wc -l <"$work/diff.log") files have other bytes"
  exit 1
fi
