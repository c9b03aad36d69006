#!/usr/bin/env bash
# The installer and the uninstaller under Wine, as a user or an administrator
# runs them, each mode in a fresh prefix of its own. Every run's exit status
# is checked.
#   user       installs the earlier version into C:\Kalvoro-old and again
#              without /D= (it stays there), then this version with /D= the
#              default folder (the earlier folder goes): one uninstall entry
#              (HKCU), the program file the tested one
#   all-users  installs the signed release with /AllUsers: Program Files,
#              the common Start menu, HKLM; the installed program and
#              uninstaller carry the test certificate's signature
#   running    with Kalvoro running, or its file held open, neither the
#              installer nor the uninstaller changes anything, silent or
#              interactive; Retry goes on once it is closed, and the wizard
#              proposes the installed folder
#   places     per-user over all-users and back, the rights check seeing a
#              standard user (silent: 740; interactive: elevated through
#              runas), and a move whose earlier uninstaller fails
# user and all-users check the uninstall entry's values and the shortcut,
# start the program through its shortcut (its window shows), run the entry's
# QuietUninstallString and check that every file (outside the temp folders)
# and every registry entry naming the program is gone; running and places
# end the same way.
# Usage: installer_test.sh user|all-users|running|places <prefix-dir>
#          <release files (release_files.sh)> <shortcut_start.exe>
#          <installer_drive.exe> <tested kalvoro.exe>
# KALVORO_WINE names Wine's loader.
set -euo pipefail
mode=$1
prefix=$(realpath -m "$2")
files=$(realpath "$3")
starter=$(realpath "$4")
drive=$(realpath "$5")
tested=$(realpath "$6")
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

# run <program> <arguments...>: under Wine, its output to the log (for
# reg.exe; the installers go through expect, which checks their status).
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
    # A missing export must not read as "nothing names the program". Right
    # after wineboot a start of reg.exe now and then fails ("Application
    # could not be started", tools/wine-fonts.sh): such a start writes no
    # file and is tried again, a few times; a failed read still fails.
    local try
    for try in 1 2 3 4 5; do
      run reg export "$hive" "$prefix.$hive.reg" /y && [[ -s $prefix.$hive.reg ]] && break
      echo "reg export $hive: try $try wrote no file" >>"$log"
      sleep 0.5
    done
    [[ -s $prefix.$hive.reg ]] || { echo "reg export $hive failed"; return 1; }
    iconv -f UTF-16LE -t UTF-8 "$prefix.$hive.reg" | tr -d '\r' | grep -i kalvoro || true
  done
}
files_now >"$prefix.files-before"
registry_naming_program >"$prefix.registry-before" || fail "cannot read the registry"
[[ -s $prefix.registry-before ]] && fail "the fresh prefix names the program already"

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
user_dir=$(out cmd /c echo '%LOCALAPPDATA%')\\Programs\\Kalvoro
user_menu=$(out cmd /c echo '%APPDATA%')'\Microsoft\Windows\Start Menu\Programs'
machine_dir=$(out cmd /c echo '%ProgramFiles%')\\Kalvoro
machine_menu=$(out cmd /c echo '%ProgramData%')'\Microsoft\Windows\Start Menu\Programs'
older=$(echo "$files"/older/Kalvoro-0.0.0.1-setup.exe)
newer=$(echo "$files"/unsigned/Kalvoro-*-setup.exe)
version=$(basename "$newer" | sed -E 's/^Kalvoro-(.*)-setup\.exe$/\1/')
# Exit statuses the installer and the uninstaller document.
running=32
needs_admin=740
incomplete=1603

# A Unix path as Wine's Z: drive sees it.
zpath() { echo "Z:${1//\//\\}"; }
# background <program> <arguments, one string>: runs it under the driver,
# which reads its whole exit status (Wine's loader keeps one byte), while
# the test answers an interactive run; expect_background <status> checks
# that status.
background() {
  local program=$1
  [[ $program == /* ]] && program=$(zpath "$program")
  "$wine" "$drive" run "$program" "$2" </dev/null >"$prefix.background" 2>>"$log" &
  background_pid=$!
  background_what="$(basename "${1//\\//}") $2"
}
expect_background() {
  local got
  wait "$background_pid" || true
  got=$(tr -d '\r' <"$prefix.background" | sed -n 's/^status //p')
  echo "$background_what: exit status ${got:-none}" >>"$log"
  [[ $got == "$1" ]] || fail "$background_what: exit status '${got:-none}', not $1"
}
# expect <status> <program> <arguments, one string>: runs it to its end and
# checks its exit status.
expect() {
  background "$2" "$3"
  expect_background "$1"
}
# drive <mode> <arguments...>: the driver; its output to the log and to
# $prefix.drive; fails the test when it fails.
drive() {
  local rc=0
  "$wine" "$drive" "$@" </dev/null >"$prefix.drive-raw" 2>>"$log" || rc=$?
  tr -d '\r' <"$prefix.drive-raw" >"$prefix.drive"
  cat "$prefix.drive" >>"$log"
  [[ $rc == 0 ]] || { cat "$prefix.drive"; fail "installer_drive $*"; return 1; }
}
entry_value() { out reg query "$1\\$uninstall_key\\Kalvoro" /v "$2" | sed -nE "s/^ +$2 +REG_[A-Z_]+ +(.*)$/\1/p"; }
has_entry() { out reg query "$1\\$uninstall_key\\Kalvoro" >/dev/null 2>&1; }
# What the installer and the uninstaller may change: every path naming the
# program outside the temp folders, with its bytes, and both entries.
state() {
  (cd "$prefix/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune -o \
    -ipath '*kalvoro*' -print | LC_ALL=C sort | while read -r path; do
      if [[ -f $path ]]; then echo "$path $(sha256sum <"$path" | cut -c1-16)"; else echo "$path"; fi
    done)
  # The keys and values only: reg's message for a missing key comes now on
  # one stream, now on the other.
  { out reg query "HKCU\\$uninstall_key\\Kalvoro" || true
    out reg query "HKLM\\$uninstall_key\\Kalvoro" || true; } 2>/dev/null | grep -E '^(HKEY_| )' || true
}
unchanged() { state | diff "$prefix.state" - >&2 || fail "$1 changed what was installed"; }
# hold_file <Windows path>: another process (the driver, no window to find)
# holds the file open, until release_file.
held() { grep -q held "$prefix.hold"; }
hold_file() {
  rm -f "$prefix/drive_c/release"
  "$wine" "$drive" hold "$1" 'C:\release' </dev/null >"$prefix.hold" 2>>"$log" &
  hold_pid=$!
  wait_for 60 held || fail "the program file is not held"
}
release_file() {
  touch "$prefix/drive_c/release"
  wait "$hold_pid" || fail "the file holder failed"
  rm "$prefix/drive_c/release"
}

# One installation, named by one entry in $hive: its files, shortcut and
# values, the program started through the shortcut.
check_installation() {
  local dir=$1 menu=$2 hive=$3 other_hive
  [[ $hive == HKCU ]] && other_hive=HKLM || other_hive=HKCU
  local dir_unix lnk entries entry size expected_kb
  dir_unix=$(unix_path "$dir")
  lnk="$menu\\Kalvoro.lnk"
  [[ -f $dir_unix/kalvoro.exe && -f $dir_unix/uninstall.exe ]] || fail "not installed into $dir"
  [[ -f $(unix_path "$lnk") ]] || fail "no shortcut $lnk"
  # The notices, next to the program, as the zip has them (unpacked by the
  # release files' test).
  cmp "$dir_unix/THIRD-PARTY-NOTICES.txt" "$files"/unpacked/unsigned/Kalvoro-*/THIRD-PARTY-NOTICES.txt ||
    fail "THIRD-PARTY-NOTICES.txt is not installed next to the program"

  # One uninstall entry naming the program, in the matching hive only, with
  # every value Programs and Features reads.
  entries=$(out reg query "$hive\\$uninstall_key" /s | grep -c '^ *DisplayName .*Kalvoro$' || true)
  [[ $entries == 1 ]] || fail "$entries uninstall entries in $hive"
  has_entry "$other_hive" && fail "an uninstall entry in $other_hive too"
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
QuietUninstallString|"$dir\\uninstall.exe" /S _?=$dir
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
  return 0
}

# The registered quiet uninstall, which returns when it is done; a copy of
# the uninstaller in %TEMP% removes uninstall.exe and the folder a moment
# after. Then nothing names the program.
uninstall_all() {
  local hive=$1 dir quiet
  dir=$(entry_value "$hive" InstallLocation)
  quiet=$(entry_value "$hive" QuietUninstallString)
  if [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
    expect 0 "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
  else
    fail "QuietUninstallString '$quiet' is not a quoted path with switches"
  fi
  has_entry "$hive" && fail "the uninstall entry stays after the uninstall"
  gone() { [[ ! -e $(unix_path "$dir") ]]; }
  wait_for 30 gone || fail "the uninstaller left $dir"
  files_now >"$prefix.files-after"
  diff "$prefix.files-before" "$prefix.files-after" || fail "files or folders differ from before the installation"
  registry_naming_program >"$prefix.registry-after" || fail "cannot read the registry"
  [[ -s $prefix.registry-after ]] && { cat "$prefix.registry-after"; fail "registry entries name the program"; }
  return 0
}

case $mode in
user)
  # The earlier version, into a folder of its own; again without /D=, which
  # upgrades it there; then this version into the default folder, which
  # moves it.
  expect 0 "$older" '/S /D=C:\Kalvoro-old'
  [[ -f $prefix/drive_c/Kalvoro-old/kalvoro.exe ]] || fail "the earlier version is not installed"
  [[ $(entry_value HKCU DisplayVersion) == 0.0.0.1 ]] || fail "the earlier version has no uninstall entry"
  expect 0 "$older" /S
  [[ $(entry_value HKCU InstallLocation) == 'C:\Kalvoro-old' ]] || fail "an upgrade without /D= left its folder"
  [[ -e $(unix_path "$user_dir") ]] && fail "an upgrade without /D= made a second copy in $user_dir"
  expect 0 "$newer" "/S /D=$user_dir"
  [[ -e $prefix/drive_c/Kalvoro-old ]] && fail "installing into another folder left the earlier one behind"
  check_installation "$user_dir" "$user_menu" HKCU
  cmp "$(unix_path "$user_dir")/kalvoro.exe" "$tested" || fail "the installed kalvoro.exe is not the tested one"
  uninstall_all HKCU
  ;;
all-users)
  signed=$(echo "$files"/signed/Kalvoro-*-setup.exe)
  expect 0 "$signed" '/AllUsers /S'
  check_installation "$machine_dir" "$machine_menu" HKLM
  for file in kalvoro.exe uninstall.exe; do
    osslsigncode verify -CAfile "$files/ca.pem" -in "$(unix_path "$machine_dir")/$file" >>"$log" 2>&1 ||
      fail "the installed $file is not signed by the test certificate"
  done
  uninstall_all HKLM
  ;;
running)
  dir='C:\Kalvoro-old'
  quiet="/S _?=$dir"
  expect 0 "$older" "/S /D=$dir"
  drive start "$dir\\kalvoro.exe"
  state >"$prefix.state"
  # Silent, both stop at once.
  expect $running "$newer" /S
  unchanged "the silent upgrade with Kalvoro running"
  expect $running "$dir\\uninstall.exe" "$quiet"
  unchanged "the silent uninstall with Kalvoro running"
  # Interactive, both ask; Cancel stops them.
  background "$newer" ""
  drive answer "Kalvoro 正在运行" 2 && grep -q 重试 "$prefix.drive" || fail "the installer's message offers no Retry"
  expect_background $running
  background "$dir\\uninstall.exe" "_?=$dir"
  drive answer "Kalvoro 正在运行" 2
  expect_background $running
  unchanged "the interactive runs cancelled with Kalvoro running"
  # Retry, once the program is closed, goes on; the wizard proposes the
  # folder the program is in.
  background "$newer" ""
  drive answer "Kalvoro 正在运行" 4 --close-first
  drive wizard && grep -qxF "edit: $dir" "$prefix.drive" ||
    fail "the directory page does not propose $dir: $(grep edit: "$prefix.drive")"
  expect_background 0
  drive close && grep -qx 'closed 0' "$prefix.drive" || fail "the wizard left Kalvoro running"
  [[ $(entry_value HKCU DisplayVersion) == "$version" ]] || fail "Retry did not upgrade"
  cmp "$prefix/drive_c/Kalvoro-old/kalvoro.exe" "$tested" || fail "the upgraded kalvoro.exe is not the tested one"

  # A program file held open by another process (no window to find): the
  # upgrade and the uninstall fail with it, the entry stays.
  hold_file "$dir\\kalvoro.exe"
  state >"$prefix.state"
  expect $incomplete "$older" /S
  unchanged "the upgrade over a file in use"
  expect $incomplete "$dir\\uninstall.exe" "$quiet"
  unchanged "the uninstall of a file in use"
  # Interactive, the installer asks; Retry, once the file is free, goes on.
  background "$newer" ""
  drive wizard --until 无法写入
  release_file
  drive answer 无法写入 4
  drive wizard
  expect_background 0
  cmp "$prefix/drive_c/Kalvoro-old/kalvoro.exe" "$tested" || fail "Retry did not install the tested kalvoro.exe"
  uninstall_all HKCU
  ;;
places)
  # For all users; then, seen as a standard user, a silent per-user install
  # stops with 740 and changes nothing.
  expect 0 "$older" '/AllUsers /S'
  state >"$prefix.state"
  expect $needs_admin "$newer" '/TestStandardUser /S'
  unchanged "a silent install over all users' installation without rights"
  # Interactive, it asks for elevation (runas), which upgrades all users'
  # installation where it is.
  background "$newer" /TestStandardUser
  drive wizard && grep -qxF "edit: $machine_dir" "$prefix.drive" ||
    fail "the elevated wizard does not propose $machine_dir: $(grep edit: "$prefix.drive")"
  expect_background 0
  [[ $(entry_value HKLM DisplayVersion) == "$version" ]] || fail "the elevated run did not upgrade all users' installation"
  has_entry HKCU && fail "a per-user install over all users' one added a second entry"
  [[ -e $(unix_path "$user_dir") || -e $(unix_path "$user_menu\\Kalvoro.lnk") ]] &&
    fail "a per-user install over all users' one added a second copy or shortcut"
  # Its uninstaller, seen as a standard user: silent, 740; interactive (as
  # Settings starts it), elevated through runas, it removes the installation.
  state >"$prefix.state"
  expect $needs_admin "$machine_dir\\uninstall.exe" "/TestStandardUser /S _?=$machine_dir"
  unchanged "a silent uninstall of all users' installation without rights"
  background "$machine_dir\\uninstall.exe" /TestStandardUser
  drive wizard
  expect_background 0
  gone() { [[ ! -e $(unix_path "$machine_dir") ]] && ! has_entry HKLM; }
  wait_for 30 gone || fail "the elevated uninstaller left $machine_dir or its entry"

  # Per-user; then for all users over it: the per-user installation goes
  # (without rights: 740 first, nothing changed).
  expect 0 "$older" '/S /D=C:\Kalvoro-user'
  state >"$prefix.state"
  expect $needs_admin "$newer" '/TestStandardUser /AllUsers /S'
  unchanged "a silent all-users install without rights"
  expect 0 "$newer" '/AllUsers /S'
  { [[ -e $prefix/drive_c/Kalvoro-user || -e $(unix_path "$user_menu\\Kalvoro.lnk") ]] || has_entry HKCU; } &&
    fail "an all-users install left the per-user installation"
  check_installation "$machine_dir" "$machine_menu" HKLM

  # A move whose earlier uninstaller fails (its program file held open):
  # the setup stops with it and changes nothing.
  hold_file "$machine_dir\\kalvoro.exe"
  state >"$prefix.state"
  expect $incomplete "$newer" '/S /D=C:\Kalvoro-moved'
  unchanged "a move whose earlier uninstaller fails"
  [[ -e $prefix/drive_c/Kalvoro-moved ]] && fail "a move whose earlier uninstaller fails made the new folder"
  # The elevated run's failure (Cancel on its message) is the first run's
  # exit status.
  background "$newer" /TestStandardUser
  drive wizard --until 无法写入
  drive answer 无法写入 2
  expect_background $incomplete
  unchanged "a cancelled elevated upgrade"
  release_file
  uninstall_all HKLM
  ;;
*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac

[[ $status == 0 ]] && echo "installed, upgraded and removed ($mode)"
exit $status
