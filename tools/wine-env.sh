# Sourced by the scripts that run Wine; sets `wine` (Wine's loader) and
# `wineserver`. The loader is $KALVORO_WINE when that is set (the test run
# passes it), else the one the windows build found: cmake/mingw-w64-x86_64.cmake
# looks for it and keeps it in the build's CMake cache as KALVORO_WINE, so
# its place is written down there and nowhere else. KALVORO_BUILD_DIR selects
# another configured cross build than the preset's build/windows.
if [[ -z ${KALVORO_WINE:-} ]]; then
  kalvoro_cache=${KALVORO_BUILD_DIR:-$(dirname "${BASH_SOURCE[0]}")/../build/windows}/CMakeCache.txt
  KALVORO_WINE=$(sed -n 's/^KALVORO_WINE:FILEPATH=//p' "$kalvoro_cache" 2>/dev/null || true)
fi
if [[ ! -x ${KALVORO_WINE:-} ]]; then
  echo "Wine's loader not found: configure the windows preset first (cmake --preset windows)" \
    "or set KALVORO_WINE" >&2
  exit 1
fi
export KALVORO_WINE
wine=$KALVORO_WINE
wineserver=$(dirname "$wine")/wineserver
