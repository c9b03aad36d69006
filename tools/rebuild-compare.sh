#!/usr/bin/env bash
# Rebuilds the release of a commit and compares it with a given release
# folder (a published dist/: the zip, the setup, BUILD-RECORD.txt and
# SHA256SUMS): it clones this repository at that commit into a temporary
# folder, runs that commit's tools/release.sh there (a fresh build tree),
# and compares the two with tools/release-compare.sh, which names each file
# that differs and the tool versions that explain it.
# Usage: tools/rebuild-compare.sh <commit> <release-dir>
# Status: 0 when the rebuild has the same bytes, 1 when it differs or cannot
# be built, 2 on a usage error. The clone is removed afterwards.
set -euo pipefail
(($# == 2)) && [[ -d $2 ]] || { echo "usage: $0 <commit> <release-dir>" >&2; exit 2; }
commit=$1
release=$(realpath "$2")
tools=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$tools" rev-parse --show-toplevel)
full=$(git -C "$repo" rev-parse --verify --quiet "$commit^{commit}") ||
  { echo "no commit $commit in $repo" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone --quiet --no-checkout "$repo" "$work/source"
git -C "$work/source" -c advice.detachedHead=false checkout --quiet "$full"
echo "rebuilding $full in $work/source"
(cd "$work/source" && bash tools/release.sh) >"$work/release.log" 2>&1 ||
  { tail -n 30 "$work/release.log" >&2; echo "the rebuild of $full failed" >&2; exit 1; }
bash "$tools/release-compare.sh" "$release" "$work/source/dist"
