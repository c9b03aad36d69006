#!/usr/bin/env bash
# Writes the rows' worked examples as the read-me shows them (the output of
# tools/readme's kalvoro_readme_examples, GBK) to <out-file>, building that
# tool for the build machine in <build-dir> (configured there if it is not
# yet, with the host compiler, without the test suites).
# Usage: tools/release-examples.sh <build-dir> <out-file>
# tools/release.sh and the release tests call it.
set -euo pipefail
build=$(realpath -m "$1")
out=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVORO_BUILD_TESTS=OFF \
    >"$log" 2>&1 || { cat "$log" >&2; echo "release-examples: cannot configure $build" >&2; exit 1; }
fi
cmake --build "$build" --target kalvoro_readme_examples >"$log" 2>&1 ||
  { cat "$log" >&2; echo "release-examples: cannot build kalvoro_readme_examples" >&2; exit 1; }
"$build/tools/readme/kalvoro_readme_examples" >"$out"
