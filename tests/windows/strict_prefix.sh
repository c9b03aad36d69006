#!/usr/bin/env bash
# A Wine prefix with two conditions that Windows users meet and Wine's
# defaults hide, for scale_test at a given DPI:
# - a 61-pixel title bar (WindowMetrics CaptionHeight -900, in twips as
#   Windows keeps it: an enlarged title-bar text size or a classic or
#   high-contrast theme make such captions), which leaves the client area
#   lower than the controls reach;
# - "宋体" mapped to the proportional WenQuanYi Zen Hei, wider than the
#   monospaced face of the other prefixes: like 宋体 bold on Windows, which
#   is emboldened synthetically and about a pixel wider per glyph, it makes
#   the arrows wider than their labels.
# Usage: strict_prefix.sh <prefix-dir> <dpi> | <prefix-dir> stop
set -euo pipefail
tools=$(dirname "$0")/../../tools
bash "$tools/wine-prefix.sh" "$@"
[[ ${2:-} == stop ]] && exit 0

source "$tools/wine-env.sh"
export WINEPREFIX=$(realpath -m "$1") WINEDEBUG=-all LANG=C.UTF-8
log=$WINEPREFIX.log
"$wine" reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v CaptionHeight /t REG_SZ /d -900 /f \
  </dev/null >>"$log" 2>&1
for face in '宋体' 'SimSun'; do
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
    /d 'WenQuanYi Zen Hei' /f </dev/null >>"$log" 2>&1
done
echo "strict conditions set: $WINEPREFIX"
