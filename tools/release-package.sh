#!/usr/bin/env bash
# Packs a built kalvoro.exe into the release files, in <out-dir>:
#   Kalvoro-<version>-win64.zip   the folder Kalvoro-<version>/ with
#                                 kalvoro.exe, README.txt and
#                                 THIRD-PARTY-NOTICES.txt
#   Kalvoro-<version>-setup.exe   the installer (packaging/windows/kalvoro.nsi)
#   BUILD-RECORD.txt              the source and the versions of the Debian
#                                 packages that shape these bytes
#   SHA256SUMS                    sha256sum's lines for the three
# Usage: tools/release-package.sh --exe <kalvoro.exe> --map <its link map>
#          --examples <worked examples> --version <a.b.c.d> --source <text> --out <out-dir>
#   --examples  the rows' worked examples that the read-me shows
#               (tools/release-examples.sh writes them)
#   --source    what the build record names as the source, e.g. "git commit 1234abcd..."
# tools/release.sh calls it with the program file it builds; the tests call
# it with the program file they test.
#
# <out-dir> is created, or may hold the files of an earlier release, which
# are replaced; anything else in it stops the script, which deletes nothing
# but release files.
#
# SOURCE_DATE_EPOCH (required) is the time written into the zip. With
# KALVORO_SIGN_CERT and KALVORO_SIGN_KEY set, kalvoro.exe is signed before it
# is packed, then the uninstaller and the setup (tools/release-sign.sh, which
# also reads KALVORO_SIGN_PASS_FILE and KALVORO_SIGN_TIMESTAMP_URL).
#
# The same inputs give the same bytes, from any folder, at any time, in any
# time zone, under any umask and any user: the zip lists its entries in a
# fixed order, with fixed times (as UTC), modes and no owner (zip -X), the
# installer stores no file times, and the build record holds neither paths
# nor times.
set -euo pipefail
usage() {
  echo "usage: $0 --exe <kalvoro.exe> --map <kalvoro.map> --examples <file> --version <a.b.c.d> --source <text> --out <dir>" >&2
  exit 2
}
exe="" map="" examples="" version="" source="" out=""
while (($#)); do
  (($# >= 2)) || usage
  case $1 in
    --exe) exe=$2 ;;
    --map) map=$2 ;;
    --examples) examples=$2 ;;
    --version) version=$2 ;;
    --source) source=$2 ;;
    --out) out=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[[ -n $exe && -n $map && -n $examples && -n $version && -n $source && -n $out ]] || usage
for file in "$exe" "$map" "$examples"; do
  [[ -f $file ]] || { echo "no such file: $file" >&2; exit 2; }
done
exe=$(realpath "$exe")
map=$(realpath "$map")
examples=$(realpath "$examples")
out=$(realpath -m "$out")
tools=$(cd "$(dirname "$0")" && pwd)
packaging=$tools/../packaging/windows
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH (the commit time, in seconds since 1970)}"
[[ $version =~ ^[0-9]+(\.[0-9]+){3}$ ]] || { echo "version must be a.b.c.d, not '$version'" >&2; exit 2; }
umask 022
export TZ=UTC LC_ALL=C

# The release's file names, here alone: the installer and the tests take
# them from the files this script writes.
name=Kalvoro-$version
zip_file=$name-win64.zip
setup=$name-setup.exe
record=BUILD-RECORD.txt
is_release_file() {
  [[ $1 == SHA256SUMS || $1 == "$record" || $1 =~ ^Kalvoro-[0-9.]+-(win64\.zip|setup\.exe)$ ]]
}

# The out folder: new, or an earlier release's (its files go); never
# anything else.
if [[ -e $out || -L $out ]]; then
  [[ -d $out && ! -L $out ]] || { echo "$out is not a folder" >&2; exit 2; }
  for file in "$out"/* "$out"/.[!.]* "$out"/..?*; do
    [[ -e $file || -L $file ]] || continue
    is_release_file "$(basename "$file")" && [[ -f $file && ! -L $file ]] ||
      { echo "$out holds $(basename "$file"), which is no release file: give an empty or new folder" >&2; exit 2; }
  done
fi

sign=""
if [[ -n ${KALVORO_SIGN_CERT:-} || -n ${KALVORO_SIGN_KEY:-} ]]; then
  [[ -f ${KALVORO_SIGN_CERT:-} && -f ${KALVORO_SIGN_KEY:-} ]] ||
    { echo "KALVORO_SIGN_CERT and KALVORO_SIGN_KEY must both name PEM files" >&2; exit 2; }
  sign=$tools/release-sign.sh
elif [[ -n ${KALVORO_SIGN_TIMESTAMP_URL:-} ]]; then
  echo "KALVORO_SIGN_TIMESTAMP_URL is set but nothing is signed: set KALVORO_SIGN_CERT and KALVORO_SIGN_KEY" >&2
  exit 2
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name"
cp "$exe" "$stage/$name/kalvoro.exe"
[[ -n $sign ]] && bash "$sign" "$stage/$name/kalvoro.exe"

# The program file's own version information gives the copyright line and
# the publisher (app/kalvoro.rc holds them).
version_info() {
  wrestool -x --raw --type=16 "$stage/$name/kalvoro.exe" | python3 "$tools/release-version-info.py" "$1"
}
copyright=$(version_info LegalCopyright)
publisher=$(version_info CompanyName)
# The main window's class, from the window table: the installer and the
# uninstaller look for a running Kalvoro by it.
window_class=$(sed -nE 's/.*kWindowClass = fixed\("([^"]+)"\).*/\1/p' "$tools/../model/window_definition.h")
[[ -n $window_class ]] || { echo "release-package: no window class in model/window_definition.h" >&2; exit 1; }

# Texts for Windows users: UTF-8 with a byte-order mark and CRLF line ends,
# which Notepad shows right on every Windows version, whatever line ends
# the input has.
windows_text() {
  printf '\xef\xbb\xbf'
  sed -e 's/\r$//' -e 's/$/\r/'
}

# The read-me: its @KEY@ fields filled with the version, the copyright
# line, the publisher, the zip's and the setup's names and the rows' worked
# examples (GBK, as the tests have them). Every field must be known and
# every value used.
{
  printf 'VERSION\t%s\nCOPYRIGHT\t%s\nPUBLISHER\t%s\nZIP\t%s\nSETUP\t%s\n' "$version" "$copyright" \
    "$publisher" "$zip_file" "$setup"
  iconv -f GBK -t UTF-8 "$examples"
} >"$stage/fields"
awk -F '\t' '
  FNR == NR { value[$1] = $2; used[$1] = 0; next }
  {
    line = $0; text = ""
    while (match(line, /@[A-Za-z_.]+@/)) {
      key = substr(line, RSTART + 1, RLENGTH - 2)
      if (!(key in value)) { print "README.txt: unknown field @" key "@" > "/dev/stderr"; bad = 1 }
      text = text substr(line, 1, RSTART - 1) value[key]; used[key] = 1
      line = substr(line, RSTART + RLENGTH)
    }
    print text line
  }
  END {
    for (key in used) if (!used[key]) { print "README.txt does not show " key > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$stage/fields" "$packaging/README.txt" | windows_text >"$stage/$name/README.txt" ||
  { echo "cannot fill in packaging/windows/README.txt" >&2; exit 1; }

# The third-party notices of what the link put into the program file.
bash "$tools/release-notices.sh" "$map" "$version" "$stage/notices"
windows_text <"$stage/notices" >"$stage/$name/THIRD-PARTY-NOTICES.txt"

chmod 0755 "$stage/$name"
chmod 0644 "$stage/$name"/*
touch -h -d "@$SOURCE_DATE_EPOCH" "$stage/$name" "$stage/$name"/*

# The release is made in the stage, and goes into the out folder once whole.
made=$stage/out
mkdir -p "$made"
(cd "$stage" && zip -q -X -D -9 "$made/$zip_file" "$name/README.txt" "$name/THIRD-PARTY-NOTICES.txt" \
  "$name/kalvoro.exe")

# The installer shows the program's own icon.
wrestool -x --type=14 --name=1 "$stage/$name/kalvoro.exe" >"$stage/kalvoro.ico"
# Run in the folder it writes to, so that OUTFILE is the setup's bare name, which
# the installer's version information gives as its original file name.
(cd "$made" && makensis -NOCD -V2 -INPUTCHARSET UTF8 -DVERSION="$version" \
  -DPROGRAM="$stage/$name/kalvoro.exe" -DNOTICES="$stage/$name/THIRD-PARTY-NOTICES.txt" \
  -DCOPYRIGHT="$copyright" -DWINDOW_CLASS="$window_class" -DICON="$stage/kalvoro.ico" -DOUTFILE="$setup" ${sign:+-DSIGN="$sign"} \
  "$packaging/kalvoro.nsi") >"$stage/makensis.log" 2>&1 || { cat "$stage/makensis.log" >&2; exit 1; }
[[ -n $sign ]] && bash "$sign" "$made/$setup"

# The build record: what made these bytes, without paths or times.
package_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || { echo "release-package: $1 is not installed" >&2; return 1; }
}
{
  echo "Kalvoro $version build record"
  echo "source: $source"
  if [[ -n $sign ]]; then
    signer=$(package_version osslsigncode)
    echo "signed: yes, with osslsigncode $signer${KALVORO_SIGN_TIMESTAMP_URL:+, time-stamped}"
  else
    echo "signed: no"
  fi
  echo "Debian packages that shape the release's bytes ($(dpkg --print-architecture)):"
  # The cross compiler, its runtime and the linker; the Windows headers and
  # runtime; the build machine's compiler and zlib (the icon, the read-me's
  # examples); the build; the installer, the zip and the icon tools.
  host_cxx=$(dpkg-query -S "$(realpath "$(command -v c++)")" | head -n 1)
  host_cxx=${host_cxx%%: *}
  for package in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-base \
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev mingw-w64-common "${host_cxx%%:*}" zlib1g-dev \
    cmake ninja-build nsis nsis-common zip icoutils; do
    package_version=$(package_version "$package")
    echo "$package $package_version"
  done | sort -u
} >"$made/$record"

(cd "$made" && sha256sum "$record" "$setup" "$zip_file" >SHA256SUMS)

mkdir -p "$out"
for file in "$out"/*; do
  [[ -e $file ]] && rm -f -- "$file"
done
mv "$made"/* "$out/"
