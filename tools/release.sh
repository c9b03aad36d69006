#!/usr/bin/env bash
# Builds the release files of the checked-out commit into dist/ (replaced on
# each run; git ignores it), installing what it needs first (as root, via
# apt-get). The last line of its output is that folder.
# Usage: tools/release.sh [--allow-dirty]
#
# It refuses a checkout with uncommitted changes (tracked or new files): such
# a release would not be the commit's. --allow-dirty builds it anyway, and
# its build record says so. Sources that are no git checkout (an export)
# need KALVORO_SOURCE_COMMIT, the commit they are, and SOURCE_DATE_EPOCH.
#
# Everything is built in a fresh build tree (removed afterwards): the
# windows preset's configuration of the program, and the build machine's
# kalvoro_readme_examples (tools/readme), which gives the read-me the rows'
# worked examples. Every build of the program has the same bytes (no time
# stamp in its header, no build paths in it), so the kalvoro.exe it packs is
# the one `ctest --preset windows` tests in build/windows/ (it says whether
# that one is there and the same), and a release rebuilt from the same
# commit elsewhere is the same too; the test release_reproducible shows both,
# and tools/rebuild-compare.sh checks a published release.
#
# SOURCE_DATE_EPOCH, the time written into the zip, defaults to the commit's
# time. With KALVORO_SIGN_CERT and KALVORO_SIGN_KEY naming PEM files the
# program, the uninstaller and the setup are signed, time-stamped when
# KALVORO_SIGN_TIMESTAMP_URL names a time-stamp authority
# (tools/release-package.sh).
set -euo pipefail
allow_dirty=0
case ${1:-} in
  "") ;;
  --allow-dirty) allow_dirty=1 ;;
  *) echo "usage: $0 [--allow-dirty]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
root=$PWD

# The source: a clean checkout of a commit, unless told otherwise.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  commit=$(git rev-parse HEAD)
  source="git commit $commit"
  if [[ -n $(git status --porcelain 2>/dev/null) ]]; then
    if ((allow_dirty)); then
      echo "warning: the checkout has uncommitted changes; this release is not the commit's" >&2
      source="$source, with uncommitted changes"
    else
      git status --short >&2
      echo "the checkout has uncommitted changes (above): commit them, or give --allow-dirty" >&2
      exit 1
    fi
  fi
  : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
else
  [[ -n ${KALVORO_SOURCE_COMMIT:-} && -n ${SOURCE_DATE_EPOCH:-} ]] || {
    echo "not a git checkout: set KALVORO_SOURCE_COMMIT (the commit these sources are) and SOURCE_DATE_EPOCH (its time)" >&2
    exit 1
  }
  source="git commit $KALVORO_SOURCE_COMMIT (an export, not a checkout)"
fi
export SOURCE_DATE_EPOCH

bash tools/deps.sh windows
mkdir -p build
tree=$(mktemp -d "$root/build/release.XXXXXX")
trap 'rm -rf "$tree"' EXIT

# The program, as the windows preset configures it, in the fresh tree.
cmake --preset windows -B "$tree/windows" >"$tree/configure.log" 2>&1 ||
  { cat "$tree/configure.log" >&2; exit 1; }
cmake --build "$tree/windows" --target kalvoro
# The project() version, as the configured build has it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/windows/CMakeCache.txt")
[[ -n $version ]] || { echo "no project version in the build's CMakeCache.txt" >&2; exit 1; }

# The read-me's worked examples, from the build machine's build of them.
bash tools/release-examples.sh "$tree/host" "$tree/examples"

bash tools/release-package.sh --exe "$tree/windows/app/kalvoro.exe" --map "$tree/windows/app/kalvoro.map" \
  --examples "$tree/examples" --version "$version" --source "$source" --out dist

tested=build/windows/app/kalvoro.exe
if [[ ! -f $tested ]]; then
  echo "note: no tested program file in build/windows/: run the windows preset's tests on this commit" >&2
elif cmp -s "$tested" "$tree/windows/app/kalvoro.exe"; then
  echo "kalvoro.exe has the same bytes as the tested $tested"
else
  echo "warning: kalvoro.exe differs from $tested: build and test the windows preset on this commit" >&2
fi
cat dist/SHA256SUMS
echo "$root/dist"
