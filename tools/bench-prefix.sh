# Sourced by the measuring scripts under Wine (startup-bench.sh,
# longtext-bench.sh) once $build names a configured cross build: sets
# `wine` (tools/wine-env.sh) and a Wine prefix kept in the build for these
# measurements (window settings and fonts made once; its server runs until
# the script ends), and `win`, which turns a Linux path into Wine's Z: drive.
KALVORO_BUILD_DIR=$build source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
prefix=$build/bench-prefix
export WINEPREFIX=$prefix WINEDEBUG=-all
[[ -f $prefix/system.reg ]] || bash "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$prefix" >/dev/null
trap 'bash tools/wine-prefix.sh "$prefix" stop' EXIT

win() { local p=$1; echo "Z:${p//\//\\}"; }
