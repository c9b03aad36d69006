#!/usr/bin/env bash
# Writes the third-party notices of a kalvoro.exe (UTF-8, LF line ends;
# tools/release-package.sh ships them as THIRD-PARTY-NOTICES.txt) from its
# link map: every archive member and object file the link took from outside
# the build tree, the Debian package that holds it, that package's licence
# and its copyright file, verbatim.
# Usage: tools/release-notices.sh <kalvoro.map> <version> <out-file>
#
# It stops (status 1) when the map names an input that no Debian package
# holds, or one from a package whose licence is not assessed below: the
# notices would not cover it. Assess the package's copyright file, say what
# its licence asks of a program file that carries its code, and add it to
# `licence_of`.
#
# It also checks the installer tool's licence: the installers carry the
# tool's stub, plug-ins and LZMA decoder. Its Debian copyright file puts
# them under the zlib licence (no notice required in a binary) and the LZMA
# module under the CPL with an exception for code linked with it, so it asks
# nothing of an installer. The notices say so; should the copyright file
# stop saying it, this script stops, to be assessed again.
set -euo pipefail
map=$1
version=$2
out=$3
export LC_ALL=C

# What each assessed package's licence is, as the notices name it.
licence_of() {
  case $1 in
    mingw-w64-x86-64-dev)
      echo "ZPL-2.1 (the MinGW-w64 runtime); some files public domain or under other permissive licences, listed in the copyright file below. ZPL-2.1 asks that binary redistributions reproduce its notice." ;;
    gcc-mingw-w64-x86-64-posix | g++-mingw-w64-x86-64-posix)
      echo "GPL-3.0-or-later with the GCC Runtime Library Exception 3.1 (the compiler's support library: it allows distribution of the program under terms of its own)." ;;
    *) return 1 ;;
  esac
}

package_version() { dpkg-query -W -f='${Version}' "$1"; }
# Where Debian puts every package's copyright file (Debian Policy 12.5).
copyright_of() { echo "/usr/share/doc/$1/copyright"; }

# The inputs the link took: the archives from which members were included,
# and the object files it loaded. Paths relative to the link's folder are
# the project's own, built in the build tree.
[[ -s $map ]] || { echo "release-notices: no link map at $map" >&2; exit 1; }
mapfile -t inputs < <(awk '
  /^Archive member included/ { members = 1; next }
  /^(Allocating common symbols|Discarded input sections|Memory Configuration)/ { members = 0 }
  members && /^[^ \t]/ && match($0, /^[^ \t(]+\.a\(/) { print substr($0, 1, RLENGTH - 1) }
  /^LOAD [^ \t]+\.o$/ { print $2 }
' "$map" | sort -u)
((${#inputs[@]})) || { echo "release-notices: $map lists no inputs: is it a link map?" >&2; exit 1; }

declare -A files_of=()
status=0
for input in "${inputs[@]}"; do
  [[ $input == /* ]] || continue
  path=$(realpath -m "$input")
  owner=$(dpkg-query -S "$path" 2>/dev/null | head -n 1) || owner=""
  package=${owner%%: *}
  package=${package%%:*}
  if [[ -z $owner ]]; then
    echo "release-notices: $input is in no Debian package: the notices cannot cover it" >&2
    status=1
  elif ! licence_of "$package" >/dev/null; then
    echo "release-notices: $input is from $package, whose licence is not assessed: the notices do not cover it" >&2
    status=1
  else
    files_of[$package]+=" $(basename "$input")"
  fi
done
[[ $status == 0 ]] || exit 1

# The installer tool's licence, as assessed above.
nsis_copyright=$(copyright_of nsis)
awk '/^Files: \*$/ { first = 1; next } first && /^License:/ { print $2; exit }' "$nsis_copyright" |
  grep -qx Zlib && grep -q 'Special exception for LZMA compression module' "$nsis_copyright" || {
  echo "release-notices: the nsis package's licence has changed: assess again what it asks of installers" >&2
  exit 1
}

{
  echo "Kalvoro $version 第三方声明 / Third-party notices"
  echo
  echo "kalvoro.exe 静态链接了下列第三方代码（按构建时的链接映射列出），各自的许可证见下文。"
  echo "kalvoro.exe statically links the following third-party code, as the link map of its build"
  echo "lists it; each package's copyright file follows, as Debian ships it."
  for package in $(printf '%s\n' "${!files_of[@]}" | sort); do
    echo
    echo "* Debian package $package $(package_version "$package"):"
    echo " $(tr ' ' '\n' <<<"${files_of[$package]}" | sed '/^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//')"
    echo "  Licence: $(licence_of "$package")"
  done
  echo
  echo "安装程序由 NSIS $(package_version nsis) 制作；其许可证（zlib 许可证，LZMA 解压模块为 CPL 1.0 加链接例外）"
  echo "对所制作的安装程序没有要求。"
  echo "The installer is made with NSIS $(package_version nsis); its licence (zlib, the LZMA module CPL-1.0"
  echo "with a linking exception) asks nothing of the installers made with it."
  for package in $(printf '%s\n' "${!files_of[@]}" | sort); do
    echo
    echo "======================================================================"
    echo "$package $(package_version "$package"): copyright"
    echo "======================================================================"
    echo
    cat "$(copyright_of "$package")"
  done
} >"$out"
