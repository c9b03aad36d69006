#!/usr/bin/env bash
# A checkout made with core.autocrlf=true (as on Windows) has the same bytes
# as one made without it, file for file (.gitattributes), so it builds the
# same release. Checks the committed sources: two clones of the repository
# at its HEAD. And tools/release.sh refuses a checkout with uncommitted
# changes, a changed file or a new one, before it builds anything.
# Sources that are no git checkout are skipped (status 77).
# Usage: release_checkout.sh <source-dir> <work-dir>
set -euo pipefail
status=0
fail() { echo "FAIL: $*"; status=1; }
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "$source_dir is no git checkout: nothing to check"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
git -c core.autocrlf=true clone --quiet "$source_dir" "$work/crlf"
git -c core.autocrlf=false clone --quiet "$source_dir" "$work/lf"
if ! diff -rq -x .git "$work/lf" "$work/crlf" >"$work/diff.log"; then
  head -n 20 "$work/diff.log"
  fail "with core.autocrlf=true $(wc -l <"$work/diff.log") files have other bytes"
fi

# release.sh in a checkout with uncommitted changes: it stops, saying so,
# and makes no release.
clone=$work/lf
for change in "echo changed >>README.md" "echo new >notes.txt"; do
  git -C "$clone" checkout --quiet -- . && git -C "$clone" clean --quiet -fdx
  (cd "$clone" && eval "$change")
  if (cd "$clone" && bash tools/release.sh) >"$work/release.log" 2>&1; then
    fail "release.sh went ahead with uncommitted changes ($change)"
  else
    grep -q "uncommitted changes" "$work/release.log" ||
      { cat "$work/release.log"; fail "release.sh's refusal does not say why ($change)"; }
  fi
  [[ -e $clone/dist || -e $clone/build ]] && fail "release.sh refused but left $(cd "$clone" && ls -d dist build 2>/dev/null)"
done

[[ $status == 0 ]] && { echo "the checkout's bytes and release.sh's refusal checked"; rm -rf "$work"; }
exit $status
