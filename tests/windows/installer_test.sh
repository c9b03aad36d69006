#!/usr/bin/env bash
# The installer under Wine, as a user or an administrator runs it, in a
# fresh prefix of its own:
#   user       installs the earlier version into C:\Kalvoro-old, then into
#              the default folder (the first folder goes), then this
#              version over it in place: one uninstall entry (HKCU), the
#              program file the tested one
#   all-users  installs the signed release with /AllUsers: Program Files,
#              the common Start menu, HKLM; the installed program and
#              uninstaller carry the test certificate's signature
# Both install silently (/S), check the uninstall entry's values and the
# shortcut, start the program through its shortcut (its window shows), run
# the entry's QuietUninstallString and check that every file (outside the
# temp folders) and every registry entry naming the program is gone.
# Usage: installer_test.sh user|all-users <prefix-dir> <release files (release_files.sh)>
#          <shortcut_start.exe> <tested kalvoro.exe>
# KALVORO_WINE names Wine's loader.
set -euo pipefail
mode=$1
prefix=$(realpath -m "$2")
files=$(realpath "$3")
starter=$(realpath "$4")
tested=$(realpath "$5")
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
wine=${KALVORO_WINE:?}
status=0
fail() { echo "FAIL: $*"; status=1; }

bash "$tools/wine-prefix.sh" "$prefix" >/dev/null
trap 'bash "$tools/wine-prefix.sh" "$prefix" stop' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all
# winemenubuilder would mirror the Start-menu shortcut into the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
log=$prefix.test.log
: >"$log"

# run <program> <arguments...>: under Wine, its output to the log; its
# status, which for an installer means little (check files instead).
run() { "$wine" "$@" </dev/null >>"$log" 2>&1; }
# out <program> <arguments...>: its standard output, without CRs. Through a
# file: Wine's output never goes into a pipe.
out() {
  local rc=0
  "$wine" "$@" </dev/null >"$prefix.out" 2>>"$log" || rc=$?
  tr -d '\r' <"$prefix.out"
  return $rc
}
unix_path() { out winepath -u "$1"; }
# wait_for <limit in s> <command...>: polls until the command holds.
wait_for() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# The state that must come back: drive C's files and folders outside the
# temp folders, and the registry (read through reg.exe: the files on disk
# lag behind the running server).
files_now() {
  (cd "$prefix/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune -o -print) |
    LC_ALL=C sort
}
registry_naming_program() {
  local hive
  for hive in HKCU HKLM; do
    rm -f "$prefix.$hive.reg"
    # A missing export must not read as "nothing names the program".
    run reg export "$hive" "$prefix.$hive.reg" /y || true
    [[ -s $prefix.$hive.reg ]] || { echo "reg export $hive failed"; return 1; }
    iconv -f UTF-16LE -t UTF-8 "$prefix.$hive.reg" | tr -d '\r' | grep -i kalvoro || true
  done
}
files_now >"$prefix.files-before"
registry_naming_program >"$prefix.registry-before" || fail "cannot read the registry"
[[ -s $prefix.registry-before ]] && fail "the fresh prefix names the program already"

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
if [[ $mode == user ]]; then
  hive=HKCU
  other_hive=HKLM
  dir=$(out cmd /c echo '%LOCALAPPDATA%')\\Programs\\Kalvoro
  menu=$(out cmd /c echo '%APPDATA%')'\Microsoft\Windows\Start Menu\Programs'
  setup=$(echo "$files"/unsigned/Kalvoro-*-setup.exe)

  # The earlier version, into a folder of its own; then again into the
  # default folder, which moves it there.
  older=$(echo "$files"/older/Kalvoro-0.0.0.1-setup.exe)
  run "$older" /S '/D=C:\Kalvoro-old'
  [[ -f $prefix/drive_c/Kalvoro-old/kalvoro.exe ]] || fail "the earlier version is not installed"
  [[ $(out reg query "$hive\\$uninstall_key\\Kalvoro" /v DisplayVersion) == *0.0.0.1* ]] ||
    fail "the earlier version has no uninstall entry"
  run "$older" /S
  [[ -e $prefix/drive_c/Kalvoro-old ]] && fail "installing into another folder left the earlier one behind"
  # This version over it, in place.
  run "$setup" /S
else
  hive=HKLM
  other_hive=HKCU
  dir=$(out cmd /c echo '%ProgramFiles%')\\Kalvoro
  menu=$(out cmd /c echo '%ProgramData%')'\Microsoft\Windows\Start Menu\Programs'
  setup=$(echo "$files"/signed/Kalvoro-*-setup.exe)
  run "$setup" /AllUsers /S
fi
version=$(basename "$setup" | sed -E 's/^Kalvoro-(.*)-setup\.exe$/\1/')
dir_unix=$(unix_path "$dir")
lnk="$menu\\Kalvoro.lnk"

# The files and the shortcut.
[[ -f $dir_unix/kalvoro.exe && -f $dir_unix/uninstall.exe ]] || fail "not installed into $dir"
# The notices, next to the program, as the zip has them.
mkdir -p "$prefix.zip"
(cd "$prefix.zip" && cmake -E tar xf "$(echo "$files"/unsigned/Kalvoro-*-win64.zip)")
cmp "$dir_unix/THIRD-PARTY-NOTICES.txt" "$prefix.zip"/Kalvoro-*/THIRD-PARTY-NOTICES.txt ||
  fail "THIRD-PARTY-NOTICES.txt is not installed next to the program"
[[ -f $(unix_path "$lnk") ]] || fail "no shortcut $lnk"
if [[ $mode == user ]]; then
  cmp "$dir_unix/kalvoro.exe" "$tested" || fail "the installed kalvoro.exe is not the tested one"
else
  for file in kalvoro.exe uninstall.exe; do
    osslsigncode verify -CAfile "$files/ca.pem" -in "$dir_unix/$file" >>"$log" 2>&1 ||
      fail "the installed $file is not signed by the test certificate"
  done
fi

# One uninstall entry naming the program, in the matching hive only, with
# every value Programs and Features reads.
entries=$(out reg query "$hive\\$uninstall_key" /s | grep -c '^ *DisplayName .*Kalvoro$' || true)
[[ $entries == 1 ]] || fail "$entries uninstall entries in $hive"
out reg query "$other_hive\\$uninstall_key\\Kalvoro" >/dev/null 2>&1 && fail "an uninstall entry in $other_hive too"
entry=$(out reg query "$hive\\$uninstall_key\\Kalvoro" || true)
echo "$entry"
value() { sed -nE "s/^ +$1 +REG_[A-Z_]+ +(.*)$/\1/p" <<<"$entry"; }
while IFS='|' read -r key expected; do
  [[ $(value "$key") == "$expected" ]] || fail "$key is '$(value "$key")', not '$expected'"
done <<VALUES
DisplayName|Kalvoro
DisplayVersion|$version
Publisher|Kalvoro
DisplayIcon|$dir\\kalvoro.exe,0
InstallLocation|$dir
UninstallString|"$dir\\uninstall.exe"
QuietUninstallString|"$dir\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
VALUES
size=$(value EstimatedSize)
# In KB: the program file, the notices and the uninstaller.
expected_kb=$(( ($(stat -c %s "$dir_unix/kalvoro.exe") + $(stat -c %s "$dir_unix/THIRD-PARTY-NOTICES.txt") +
  $(stat -c %s "$dir_unix/uninstall.exe")) / 1024 ))
[[ -n $size ]] && (( size >= expected_kb - 2 && size <= expected_kb + 2 )) ||
  fail "EstimatedSize is '$size', not about $expected_kb KB"

# The program, started through its shortcut, shows its window.
"$wine" "$starter" "$lnk" "$dir\\kalvoro.exe" </dev/null >"$prefix.start.log" 2>&1 ||
  { cat "$prefix.start.log"; fail "the shortcut does not start the installed program"; }

# The registered quiet uninstall. The NSIS uninstaller copies itself to
# %TEMP% and returns at once: wait for what it removes.
quiet=$(value QuietUninstallString)
if [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
  run "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]}
else
  fail "QuietUninstallString '$quiet' is not a quoted path with switches"
fi
gone() { [[ ! -e $dir_unix ]] && ! out reg query "$hive\\$uninstall_key\\Kalvoro" >/dev/null 2>&1; }
wait_for 30 gone || fail "the uninstaller left $dir or its entry"
files_now >"$prefix.files-after"
diff "$prefix.files-before" "$prefix.files-after" || fail "files or folders differ from before the installation"
registry_naming_program >"$prefix.registry-after" || fail "cannot read the registry"
[[ -s $prefix.registry-after ]] && { cat "$prefix.registry-after"; fail "registry entries name the program"; }

[[ $status == 0 ]] && echo "installed, started and removed ($mode)"
exit $status
