#!/usr/bin/env bash
# Long-text comparison under Wine: one long text in an input box of
# kalvoro.exe against the same text in plain_edit.exe (one standard edit
# box, a button and a result box, nothing of the program's own), with and
# without ES_CENTER, the input boxes' font and the skin. For each: the time
# WM_SETTEXT takes, a real click into the box, a real click on the button
# that reads it, and BM_CLICK (tools/longtext/longtext_driver.cpp). Times
# in ms; the program answers no other message meanwhile.
#
# Usage: tools/longtext-bench.sh [characters] [clicks] [digits|letters]
#        (default 40000 3 digits)
# KALVORO_BUILD_DIR selects a configured cross build (default: the
# `windows` preset's build/windows, configured and built here).
# Without $DISPLAY it runs itself again under xvfb-run.
set -euo pipefail
# Paths given relative to the caller's folder, resolved before the cd.
self=$(realpath "$0")  # run again under Xvfb (tools/bench-setup.sh)
[[ -z ${KALVORO_BUILD_DIR:-} ]] || KALVORO_BUILD_DIR=$(realpath -m "$KALVORO_BUILD_DIR")
cd "$(dirname "$self")/.."
characters=${1:-40000}
clicks=${2:-3}
kind=${3:-digits}

bench_targets=(kalvoro plain_edit longtext_driver)
source tools/bench-setup.sh
kalvoro=$(win "$build/app/kalvoro.exe")
plain=$(win "$build/tools/longtext/plain_edit.exe")

echo "Wine $("$wine" --version 2>/dev/null), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
out=$build/longtext-bench.txt
run() {
  local label=$1
  shift
  # Wine's output goes to a file, never a pipe (its services inherit it).
  "$wine" "$build/tools/longtext/longtext_driver.exe" "$@" >"$out" 2>"$out.err" || {
    grep -v '^[0-9a-f]*:' "$out.err" >&2
    exit 1
  }
  printf '%-34s %s\n' "$label" "$(cat "$out")"
}
run "kalvoro.exe" kalvoro "$characters" "$kind" "$clicks" "$kalvoro"
run "plain, ES_CENTER, input box font" plain "$characters" "$kind" "$clicks" "$plain" centre font
run "plain, the same with the skin" plain "$characters" "$kind" "$clicks" "$plain" centre font skin
run "plain, left, input box font" plain "$characters" "$kind" "$clicks" "$plain" font
run "plain, ES_CENTER, system font" plain "$characters" "$kind" "$clicks" "$plain" centre
run "plain, left, system font" plain "$characters" "$kind" "$clicks" "$plain"
