#!/usr/bin/env bash
# Builds the release files of the checked-out commit into dist/ (replaced on
# each run; git ignores it), installing what it needs first (as root, via
# apt-get). The last line of its output is that folder.
#
# The program file it packs is the windows preset's build/windows/app/kalvoro.exe:
# the very file that `ctest --preset windows` (tools/test.sh) tests. Every
# build of it has the same bytes (no time stamp in its header, no build
# paths in it), so a release rebuilt from the same commit elsewhere is the
# same too; the test release_reproducible shows both.
#
# SOURCE_DATE_EPOCH, the time written into the zip, defaults to the commit's
# time. With KALVORO_SIGN_CERT and KALVORO_SIGN_KEY naming PEM files the
# program, the uninstaller and the setup are signed (tools/release-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target kalvoro

# The project() version, as the configured build has it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
[[ -n $version ]] || { echo "no project version in build/windows/CMakeCache.txt" >&2; exit 1; }
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "not a git checkout: set SOURCE_DATE_EPOCH (the commit time)" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
if [[ -n $(git status --porcelain --untracked-files=no 2>/dev/null) ]]; then
  echo "warning: the checkout has uncommitted changes; this release is not the commit's" >&2
fi

bash tools/release-package.sh build/windows/app/kalvoro.exe "$version" dist
cat dist/SHA256SUMS
echo "$root/dist"
