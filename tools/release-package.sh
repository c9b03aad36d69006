#!/usr/bin/env bash
# Packs a built kalvoro.exe into the release files, in <out-dir> (emptied
# first):
#   Kalvoro-<version>-win64.zip   the folder Kalvoro-<version>/ with
#                                 kalvoro.exe and README.txt
#   Kalvoro-<version>-setup.exe   the installer (packaging/windows/kalvoro.nsi)
#   SHA256SUMS                    sha256sum's lines for the two
# Usage: tools/release-package.sh <kalvoro.exe> <version> <out-dir>
# tools/release.sh calls it with the windows preset's program file; the
# tests call it with the program file they test.
#
# SOURCE_DATE_EPOCH (required) is the time written into the zip. With
# KALVORO_SIGN_CERT and KALVORO_SIGN_KEY set, kalvoro.exe is signed before it
# is packed, then the uninstaller and the setup (tools/release-sign.sh).
#
# The same inputs give the same bytes, from any folder, at any time, in any
# time zone, under any umask and any user: the zip lists its entries in a
# fixed order, with fixed times (as UTC), modes and no owner (zip -X), and
# the installer stores no file times.
set -euo pipefail
exe=$(realpath "$1")
version=$2
out=$(realpath -m "$3")
tools=$(cd "$(dirname "$0")" && pwd)
packaging=$tools/../packaging/windows
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH (the commit time, in seconds since 1970)}"
[[ $version =~ ^[0-9]+(\.[0-9]+){3}$ ]] || { echo "version must be a.b.c.d, not '$version'" >&2; exit 2; }
umask 022
export TZ=UTC LC_ALL=C

sign=""
if [[ -n ${KALVORO_SIGN_CERT:-} || -n ${KALVORO_SIGN_KEY:-} ]]; then
  [[ -f ${KALVORO_SIGN_CERT:-} && -f ${KALVORO_SIGN_KEY:-} ]] ||
    { echo "KALVORO_SIGN_CERT and KALVORO_SIGN_KEY must both name PEM files" >&2; exit 2; }
  sign=$tools/release-sign.sh
fi

name=Kalvoro-$version
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name"
cp "$exe" "$stage/$name/kalvoro.exe"
[[ -n $sign ]] && bash "$sign" "$stage/$name/kalvoro.exe"
# The read-me: UTF-8 with a byte-order mark and CRLF line ends, which
# Notepad shows right on every Windows version.
{
  printf '\xef\xbb\xbf'
  sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$packaging/README.txt"
} >"$stage/$name/README.txt"
chmod 0755 "$stage/$name"
chmod 0644 "$stage/$name"/*
touch -h -d "@$SOURCE_DATE_EPOCH" "$stage/$name" "$stage/$name"/*

rm -rf "$out"
mkdir -p "$out"
zip_file=$name-win64.zip
setup=$name-setup.exe
(cd "$stage" && zip -q -X -D -9 "$out/$zip_file" "$name/README.txt" "$name/kalvoro.exe")

# The installer shows the program's own icon.
wrestool -x --type=14 --name=1 "$stage/$name/kalvoro.exe" >"$stage/kalvoro.ico"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPROGRAM="$stage/$name/kalvoro.exe" \
  -DICON="$stage/kalvoro.ico" -DOUTFILE="$out/$setup" ${sign:+-DSIGN="$sign"} \
  "$packaging/kalvoro.nsi" >"$stage/makensis.log" 2>&1 || { cat "$stage/makensis.log" >&2; exit 1; }
[[ -n $sign ]] && bash "$sign" "$out/$setup"

(cd "$out" && sha256sum "$setup" "$zip_file" >SHA256SUMS)
