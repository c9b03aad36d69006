# Sourced by the release tests that pack the tested program file, called as
#   <test>.sh <kalvoro.exe> <its link map> <version> <work-dir> <host-build-dir>
#   <host-build-dir>: where the build machine's kalvoro_readme_examples is built
# Sets tested, map, version, work (emptied), host, here, tools, name,
# examples (the read-me's worked examples, built into <work-dir>), status
# and fail; package <version> <out> [more options] packs the tested file.
set -euo pipefail
tested=$(realpath "$1")
map=$(realpath "$2")
version=$3
work=$(realpath -m "$4")
host=$(realpath -m "$5")
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools" && pwd)
status=0
fail() { echo "FAIL: $*"; status=1; }

rm -rf "$work"
mkdir -p "$work"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1700000000}
name=Kalvoro-$version
examples=$work/examples
bash "$tools/release-examples.sh" "$host" "$examples"
package() {
  local v=$1 dir=$2
  shift 2
  bash "$tools/release-package.sh" --exe "$tested" --map "$map" --examples "$examples" --version "$v" \
    --source "git commit 0123456789abcdef (test)" --out "$dir" "$@"
}
