#!/usr/bin/env bash
# Builds kalvoro.exe (the `windows` preset: MinGW-w64 cross build) and starts
# it under Wine, installing what is missing first (as root, via apt-get).
#
# With a display ($DISPLAY set) the program simply runs until its window is
# closed. Without one it runs under Xvfb: once the window is up, a
# screenshot of the screen is saved to build/windows/kalvoro-screenshot.png
# (or $KALVORO_SCREENSHOT) and the program is closed again.
#
# When the window does not appear, it says so, shows the end of Wine's
# output, takes no screenshot and ends with exit status 1.
#
# Options: --dpi N runs it at a display scale of N DPI (96 is 100 %, 144 is
# 150 %) in a Wine prefix of its own; --window-only crops the screenshot to
# the window. docs/screenshot-150.png is made with
#   KALVORO_SCREENSHOT=$PWD/docs/screenshot-150.png bash tools/run.sh --dpi 144 --window-only
set -euo pipefail
# Paths given relative to the caller's folder, resolved before the cd: its
# own (it runs itself again under Xvfb) and the screenshot's.
self=$(realpath "$0")
[[ -z ${KALVORO_SCREENSHOT:-} ]] || KALVORO_SCREENSHOT=$(realpath -m "$KALVORO_SCREENSHOT")
cd "$(dirname "$self")/.."
root=$PWD

dpi=""
window_only=""
args=("$@")
while (($#)); do
  case $1 in
    --dpi) dpi=$2; shift 2 ;;
    --window-only) window_only=1; shift ;;
    *) echo "usage: $0 [--dpi N] [--window-only]" >&2; exit 2 ;;
  esac
done
[[ -z $dpi || $dpi =~ ^[0-9]+$ ]] || { echo "--dpi takes a number" >&2; exit 2; }

bash tools/deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target kalvoro

exe=$root/build/windows/app/kalvoro.exe
# The window's title, as the configure step read it from the window table.
title=$(<"$root/build/windows/app/window-title")
prefix=$root/build/windows/run-prefix${dpi:+-$dpi}
shot=${KALVORO_SCREENSHOT:-$root/build/windows/kalvoro-screenshot${dpi:+-$dpi}.png}
source tools/wine-env.sh
export WINEPREFIX=$prefix WINEDEBUG=-all

if [[ -n ${DISPLAY:-} && -z ${KALVORO_UNDER_XVFB:-} ]]; then
  # The prefix (fonts, window settings) is made once and kept.
  [[ -f $prefix/system.reg ]] || bash tools/wine-prefix.sh "$prefix" ${dpi:+"$dpi"} >/dev/null
  trap 'bash tools/wine-prefix.sh "$prefix" stop' EXIT
  echo "starting $exe"
  "$wine" "$exe" >"$prefix.run.log" 2>&1
  exit 0
fi

# No display: the same under a virtual X server of 1024 x 768, grown with
# the DPI asked for.
screen_width=$((1024 * ${dpi:-96} / 96))
screen_height=$((768 * ${dpi:-96} / 96))
if [[ -z ${KALVORO_UNDER_XVFB:-} ]]; then
  export KALVORO_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 ${screen_width}x${screen_height}x24" bash "$self" "${args[@]}"
fi
# xvfb-run sets DISPLAY; this part runs inside it. A prefix made on another
# display would keep a server bound to it, so it is made afresh here.
bash tools/wine-prefix.sh "$prefix" ${dpi:+"$dpi"} >/dev/null
trap 'bash tools/wine-prefix.sh "$prefix" stop' EXIT
"$wine" "$exe" >"$prefix.run.log" 2>&1 &
program=$!

# Wait until the window is on the screen: X knows it by its title and says
# when it is mapped (Wine gives each top-level window an X window of its own).
waited=0
for _ in $(seq 150); do
  xwininfo -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable' && break
  sleep 0.1
  waited=$((waited + 1))
done
if ((waited == 150)); then
  echo "the window did not appear within 15 s: no screenshot (Wine's output: $prefix.run.log)" >&2
  tail -n 20 "$prefix.run.log" >&2
  exit 1
fi
sleep 0.5  # the controls' first painting
# The screenshot.
if [[ -n $window_only ]]; then
  # The screen around the window is black, its frame is not.
  import -window root -trim +repage "$shot"
else
  import -window root "$shot"
fi
echo "screenshot saved: $shot"
# End the program: stopping the prefix's Wine server ends every
# program in it.
bash tools/wine-prefix.sh "$prefix" stop
wait "$program" 2>/dev/null || true
