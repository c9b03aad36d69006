#!/usr/bin/env bash
# Compares a release (a published dist/ folder) with a rebuild of it, file
# by file, and the zip entry by entry. It names each file that differs and,
# where the two build records give a tool that shapes that file another
# version, that tool and both versions.
# Usage: tools/release-compare.sh <release-dir> <rebuilt-dir>
# Status: 0 when every file is the same, 1 when any differs or is missing,
# 2 on a usage error. tools/rebuild-compare.sh rebuilds and calls it.
set -euo pipefail
(($# == 2)) && [[ -d $1 && -d $2 ]] || { echo "usage: $0 <release-dir> <rebuilt-dir>" >&2; exit 2; }
release=$(realpath "$1")
rebuilt=$(realpath "$2")
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The package versions a build record lists ("<package> <version>" lines).
versions() {
  [[ -f $1/BUILD-RECORD.txt ]] && grep -E '^[a-z0-9][a-z0-9+.-]+ [^ ]+$' "$1/BUILD-RECORD.txt" || true
}
declare -A was=() now=()
while read -r package version; do was[$package]=$version; done < <(versions "$release")
while read -r package version; do now[$package]=$version; done < <(versions "$rebuilt")

# The packages whose version can change a file's bytes.
program_tools="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-base
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev mingw-w64-common zlib1g-dev cmake ninja-build"
host_compilers=$(printf '%s\n' "${!was[@]}" "${!now[@]}" | grep -E '^(g\+\+|clang)' | grep -v mingw | sort -u | tr '\n' ' ')
tools_of() {
  case $1 in
    kalvoro.exe) echo "$program_tools $host_compilers" ;;
    README.txt) echo "$host_compilers" ;;
    THIRD-PARTY-NOTICES.txt) echo "gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev nsis" ;;
    *.zip) echo "zip $program_tools $host_compilers nsis" ;;
    *setup.exe) echo "nsis nsis-common icoutils $program_tools $host_compilers" ;;
    *) printf '%s\n' "${!was[@]}" "${!now[@]}" | sort -u ;;
  esac
}
explain() {
  local package said=0
  for package in $(tools_of "$1"); do
    [[ ${was[$package]:-none} != "${now[$package]:-none}" ]] || continue
    echo "    $package ${was[$package]:-(not listed)} in the release, ${now[$package]:-(not listed)} in the rebuild"
    said=1
  done
  ((said)) || echo "    (the build records list the same versions of the tools that make it)"
}

signed=0
grep -qx 'signed: yes.*' "$release/BUILD-RECORD.txt" 2>/dev/null && signed=1

for name in $({ ls -A "$release"; ls -A "$rebuilt"; } | sort -u); do
  if [[ ! -f $release/$name || ! -f $rebuilt/$name ]]; then
    echo "missing: $name (only in the $([[ -f $release/$name ]] && echo release || echo rebuild))"
    status=1
  elif cmp -s "$release/$name" "$rebuilt/$name"; then
    echo "same:    $name"
  else
    echo "differs: $name"
    status=1
    explain "$name"
    if [[ $name == *.zip ]]; then
      mkdir -p "$work/release" "$work/rebuilt"
      (cd "$work/release" && cmake -E tar xf "$release/$name")
      (cd "$work/rebuilt" && cmake -E tar xf "$rebuilt/$name")
      for entry in $({ (cd "$work/release" && find . -type f); (cd "$work/rebuilt" && find . -type f); } | sort -u); do
        entry=${entry#./}
        if [[ ! -f $work/release/$entry || ! -f $work/rebuilt/$entry ]]; then
          echo "  missing in the zip: $entry"
        elif ! cmp -s "$work/release/$entry" "$work/rebuilt/$entry"; then
          echo "  differs in the zip: $entry"
          explain "$(basename "$entry")" | sed 's/^/  /'
          if [[ $entry == */kalvoro.exe ]] && ((signed)) &&
            osslsigncode remove-signature -in "$work/release/$entry" -out "$work/stripped.exe" >/dev/null 2>&1 &&
            cmp -s "$work/stripped.exe" "$work/rebuilt/$entry"; then
            echo "    (the same once the release's signature is removed)"
          fi
        fi
      done
    elif [[ $name == *setup.exe ]] && ((signed)); then
      echo "    (the release is signed: its setup and the uninstaller in it differ by their signatures)"
    fi
  fi
done
exit $status
