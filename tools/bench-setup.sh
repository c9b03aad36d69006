# Sourced, without arguments, by the measuring scripts under Wine
# (startup-bench.sh, longtext-bench.sh) from the repository's root, after
# they set `bench_targets` to the cross-built programs they run and `self`
# to their own full path:
# - without $DISPLAY, runs the calling script ($self) again under xvfb-run;
# - sets `build`, the cross build to use: $KALVORO_BUILD_DIR, or the
#   `windows` preset's build/windows, configured here; and builds the targets;
# - sets `wine` (tools/wine-env.sh) and a Wine prefix kept in the build for
#   these measurements (window settings and fonts made once; its server runs
#   until the script ends);
# - defines `win`, which turns a Linux path into Wine's Z: drive.
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a bash "$self" "$@"
fi

build=${KALVORO_BUILD_DIR:-}
if [[ -z $build ]]; then
  build=$PWD/build/windows
  cmake --preset windows >/dev/null
fi
cmake --build "$build" --target "${bench_targets[@]}" >/dev/null

KALVORO_BUILD_DIR=$build source tools/wine-env.sh
prefix=$build/bench-prefix
export WINEPREFIX=$prefix WINEDEBUG=-all
[[ -f $prefix/system.reg ]] || bash tools/wine-prefix.sh "$prefix" >/dev/null
trap 'bash tools/wine-prefix.sh "$prefix" stop' EXIT

win() { local p=$1; echo "Z:${p//\//\\}"; }
