#!/usr/bin/env bash
# The release files packed from the tested program file (tools/release-package.sh),
# checked on the build machine, and kept for the installer tests:
#   <out>/unsigned/  the release as tools/release.sh makes it
#   <out>/older/     the same program as an earlier version (0.0.0.1), to upgrade from
#   <out>/signed/    the release signed with a throwaway certificate, <out>/ca.pem
# Also: the notices against the link map, the guard of the out folder, and
# the comparison of a release with a rebuild (tools/release-compare.sh).
# Usage: release_files.sh <kalvoro.exe> <its link map> <version> <out-dir> <host-build-dir>
# (tests/windows/release_test_setup.sh)
source "$(dirname "$0")/release_test_setup.sh"
out=$work
package "$version" "$out/unsigned"
package 0.0.0.1 "$out/older"

# A throwaway code-signing certificate (its own CA) and a key with a password.
keys=$out/keys
mkdir -p "$keys"
echo "throwaway-$RANDOM$RANDOM" >"$keys/pass"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Kalvoro test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$out/ca.pem" \
  -passout "file:$keys/pass" >"$keys/openssl.log" 2>&1
KALVORO_SIGN_CERT=$out/ca.pem KALVORO_SIGN_KEY=$keys/key.pem KALVORO_SIGN_PASS_FILE=$keys/pass \
  package "$version" "$out/signed"

# The files, and their sums.
for kind in unsigned signed; do
  dir=$out/$kind
  listing=$(cd "$dir" && ls | tr '\n' ' ')
  [[ $listing == "BUILD-RECORD.txt $name-setup.exe $name-win64.zip SHA256SUMS " ]] ||
    fail "$kind: the release holds $listing"
  (cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "$kind: SHA256SUMS does not match"
  [[ $(cut -d' ' -f3 "$dir/SHA256SUMS" | sort | tr '\n' ' ') == "BUILD-RECORD.txt $name-setup.exe $name-win64.zip " ]] ||
    fail "$kind: SHA256SUMS does not name the build record, the zip and the setup"
done

# The build record: the source, the signing, and each package with its
# version; no path, so that a release built elsewhere has the same bytes.
record=$out/unsigned/BUILD-RECORD.txt
grep -qx "source: git commit 0123456789abcdef (test)" "$record" || fail "the build record does not name the source"
grep -qx "signed: no" "$record" || fail "the unsigned release's record does not say so"
grep -q "^signed: yes, with osslsigncode " "$out/signed/BUILD-RECORD.txt" || fail "the signed release's record does not say so"
for package in g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev nsis zip icoutils cmake; do
  grep -qx "$package $(dpkg-query -W -f='${Version}' "$package")" "$record" ||
    fail "the build record does not give $package's version"
done
grep -q / "$record" && fail "the build record holds a path: $(grep / "$record")"

# The zip: one folder with the read-me, the notices and the program, in this order.
zip=$out/unsigned/$name-win64.zip
entries=$(cmake -E tar tf "$zip" | tr '\n' ' ')
[[ $entries == "$name/README.txt $name/THIRD-PARTY-NOTICES.txt $name/kalvoro.exe " ]] ||
  fail "the zip holds: $entries"
unpacked=$out/unpacked
mkdir -p "$unpacked/unsigned" "$unpacked/signed"
(cd "$unpacked/unsigned" && cmake -E tar xf "$zip")
(cd "$unpacked/signed" && cmake -E tar xf "$out/signed/$name-win64.zip")
# What ships is what was tested.
cmp "$unpacked/unsigned/$name/kalvoro.exe" "$tested" || fail "the zip's kalvoro.exe is not the tested one"

# The texts for users: UTF-8 with a byte-order mark, CRLF line ends only.
for text in README.txt THIRD-PARTY-NOTICES.txt; do
  file=$unpacked/unsigned/$name/$text
  [[ $(head -c 3 "$file" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "$text has no UTF-8 byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null || fail "$text is not UTF-8"
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  [[ $lines -gt 0 && $crlf == "$lines" ]] || fail "$text: $crlf of $lines lines end in CRLF"
  grep -q $'\r\r' "$file" && fail "$text has a doubled CR"
  [[ $(tail -c 2 "$file" | od -An -tx1 | tr -d ' ') == 0d0a ]] || fail "$text's last line has no CRLF"
done

# The read-me: every field filled; the version, the program file's
# copyright line and publisher, the system it needs, the download check,
# where the notices are, and each row's worked example as the tests type
# and check it.
readme=$unpacked/unsigned/$name/README.txt
grep -n '@[A-Za-z_.]*@' "$readme" && fail "README.txt has fields left unfilled"
version_info() { wrestool -x --raw --type=16 "$1" | python3 "$tools/release-version-info.py" "$2"; }
copyright=$(version_info "$tested" LegalCopyright)
publisher=$(version_info "$tested" CompanyName)
for text in "Kalvoro $version" "$copyright" "发布者：$publisher" "64 位" "Windows Vista" \
  "certutil -hashfile $name-win64.zip SHA256" "$name-setup.exe" THIRD-PARTY-NOTICES.txt \
  计算距离 计算尺寸 计算长高 「F光圈范围/mm」 「晶片/英寸」 「投影比列」 不保存任何设置 删除这个文件夹; do
  grep -qF -- "$text" "$readme" || fail "README.txt does not say \"$text\""
done
while IFS=$'\t' read -r key value; do
  grep -qF -- "$value" "$readme" || fail "README.txt does not show $key, \"$value\""
done < <(iconv -f GBK -t UTF-8 "$examples")

# The notices name every archive and object file the link map says the link
# took from outside the build tree, and carry the runtime's licence text.
notices=$unpacked/unsigned/$name/THIRD-PARTY-NOTICES.txt
linked=$(sed -nE -e 's#^(/[^ (]+\.a)\(.*#\1#p' -e 's#^LOAD (/[^ ]+\.o)$#\1#p' "$map" | xargs -n1 basename | sort -u)
[[ -n $linked ]] || fail "the link map names no archive from outside the build tree"
for input in $linked; do
  grep -qw -- "$input" "$notices" || fail "THIRD-PARTY-NOTICES.txt does not cover $input, which the link map names"
done
for text in "Debian package mingw-w64-x86-64-dev" "License: ZPL-2.1" \
  "Redistributions in binary form must reproduce" "GCC Runtime Library Exception" NSIS; do
  grep -qF -- "$text" "$notices" || fail "THIRD-PARTY-NOTICES.txt does not say \"$text\""
done
# A map naming an archive the notices could not cover stops them: one from
# no package, one from a package whose licence nobody assessed.
zlib=$(dpkg -L zlib1g-dev | grep '/libz\.a$' | head -n 1)
doctor() { sed "0,/^Archive member included.*/s##&\n$1(member.o)#" "$map" >"$out/doctored.map"; }
for case in "/nonexistent/lib/libelsewhere.a" "$zlib"; do
  doctor "$case"
  if bash "$tools/release-notices.sh" "$out/doctored.map" "$version" "$out/doctored-notices" 2>"$out/notices.log"; then
    fail "the notices were made for a link of $case"
  else
    grep -qF -- "$case" "$out/notices.log" || fail "the notices' failure does not name $case: $(cat "$out/notices.log")"
  fi
done
doctor /nonexistent/lib/libelsewhere.a
package "$version" "$out/doctored" --map "$out/doctored.map" >/dev/null 2>&1 &&
  fail "a release was packed for a link the notices do not cover"
[[ -e $out/doctored/$name-setup.exe || -e $out/doctored/$name-win64.zip ]] &&
  fail "a release the notices do not cover left files"

# One copyright line and one file-name pattern: the setup's version
# information takes the program file's copyright line and its own name.
setup=$out/unsigned/$name-setup.exe
[[ $(version_info "$setup" LegalCopyright) == "$copyright" ]] ||
  fail "the setup's copyright line is not the program file's"
[[ $(version_info "$setup" OriginalFilename) == "$name-setup.exe" ]] ||
  fail "the setup's original file name is not its name"

# The out folder: an earlier release in it is replaced; a folder holding
# anything else is refused, and nothing in it is deleted.
package "$version" "$out/unsigned" || fail "packing over an earlier release failed"
mkdir -p "$out/busy"
echo keep >"$out/busy/notes.txt"
package "$version" "$out/busy" >"$out/busy.log" 2>&1 && fail "packing into a folder holding other files went ahead"
[[ $(cat "$out/busy/notes.txt") == keep && $(ls "$out/busy") == notes.txt ]] ||
  fail "packing into a folder holding other files changed it: $(ls "$out/busy")"
echo >"$out/plain-file"
package "$version" "$out/plain-file" >/dev/null 2>&1 && fail "packing into a file went ahead"

# Comparing a release with a rebuild: the same files pass; otherwise each
# differing file is named, with the zip's entry and the tool versions the
# build records give.
cp -r "$out/unsigned" "$out/rebuilt"
bash "$tools/release-compare.sh" "$out/unsigned" "$out/rebuilt" >"$out/compare.log" ||
  { cat "$out/compare.log"; fail "a release and its copy compare as different"; }
nsis=$(dpkg-query -W -f='${Version}' nsis)
sed -i "s/^nsis .*/nsis 99.0-1/" "$out/rebuilt/BUILD-RECORD.txt"
printf 'X' | dd of="$out/rebuilt/$name-setup.exe" bs=1 seek=4096 conv=notrunc status=none
mkdir -p "$out/rezip"
(cd "$out/rezip" && cmake -E tar xf "$zip" && echo extra >>"$name/README.txt" &&
  rm "$out/rebuilt/$name-win64.zip" && zip -q -X "$out/rebuilt/$name-win64.zip" "$name/README.txt" \
    "$name/THIRD-PARTY-NOTICES.txt" "$name/kalvoro.exe")
if bash "$tools/release-compare.sh" "$out/unsigned" "$out/rebuilt" >"$out/compare.log"; then
  fail "a changed rebuild compares as the same"
fi
for line in "differs: $name-setup.exe" "    nsis $nsis in the release, 99.0-1 in the rebuild" \
  "differs: $name-win64.zip" "  differs in the zip: $name/README.txt" "same:    SHA256SUMS"; do
  grep -qxF -- "$line" "$out/compare.log" || { cat "$out/compare.log"; fail "the comparison does not say \"$line\""; }
done
grep -qF "differs in the zip: $name/kalvoro.exe" "$out/compare.log" && fail "the comparison names an unchanged entry"

# Unsigned by default; signed, the program file, the setup (and, installed
# by installer_all_users_test, the uninstaller) verify against the
# certificate, and signing changes nothing else in the program file.
osslsigncode verify -in "$unpacked/unsigned/$name/kalvoro.exe" >"$out/verify.log" 2>&1 &&
  fail "the unsigned release's kalvoro.exe has a signature"
for file in "$unpacked/signed/$name/kalvoro.exe" "$out/signed/$name-setup.exe"; do
  osslsigncode verify -CAfile "$out/ca.pem" -in "$file" >"$out/verify.log" 2>&1 ||
    { cat "$out/verify.log"; fail "$(basename "$file") is not signed by the test certificate"; }
done
osslsigncode remove-signature -in "$unpacked/signed/$name/kalvoro.exe" -out "$out/stripped.exe" >/dev/null
cmp "$out/stripped.exe" "$tested" || fail "the signed kalvoro.exe differs from the tested one beyond its signature"

[[ $status == 0 ]] && echo "release files checked: $out"
exit $status
