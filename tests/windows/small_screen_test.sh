#!/usr/bin/env bash
# The program on a screen smaller than its window: a 600 x 199 Xvfb screen
# of its own, with a Wine prefix made on it, and scale_test's small-screen
# case. Usage: small_screen_test.sh <wine> <prefix-dir> <scale_test.exe>
# (KALVORO_EXE names the program).
set -euo pipefail
if [[ -z ${KALVORO_SMALL_SCREEN:-} ]]; then
  export KALVORO_SMALL_SCREEN=1
  exec xvfb-run -a -s "-screen 0 600x199x24" bash "$0" "$@"
fi
wine=$1
export KALVORO_WINE=$wine  # for the prefix scripts
prefix=$2
driver=$3
tools=$(dirname "$0")/../../tools
# Made on this display: a prefix's server stays bound to the display it
# was made on.
bash "$tools/wine-prefix.sh" "$prefix" >/dev/null
trap 'bash "$tools/wine-prefix.sh" "$prefix" stop' EXIT
# Wine's output goes to a file, never a pipe (see wine-prefix.sh).
status=0
WINEPREFIX=$prefix WINEDEBUG=-all "$wine" "$driver" --gtest_filter='SmallScreen.*' \
  >"$prefix.test.log" 2>&1 </dev/null || status=$?
cat "$prefix.test.log"
# The case must have run: a skip (the screen held the window) is no pass.
grep -q '^\[       OK \] SmallScreen\.' "$prefix.test.log" || { echo "FAIL: the case did not pass"; exit 1; }
exit "$status"
