#!/usr/bin/env bash
# The release files packed from the tested program file (tools/release-package.sh),
# checked on the build machine, and kept for the installer tests:
#   <out>/unsigned/  the release as tools/release.sh makes it
#   <out>/older/     the same program as an earlier version (0.0.0.1), to upgrade from
#   <out>/signed/    the release signed with a throwaway certificate, <out>/ca.pem
# Usage: release_files.sh <kalvoro.exe> <version> <out-dir>
set -euo pipefail
tested=$(realpath "$1")
version=$2
out=$(realpath -m "$3")
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
status=0
fail() { echo "FAIL: $*"; status=1; }

rm -rf "$out"
mkdir -p "$out"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1700000000}
name=Kalvoro-$version
bash "$tools/release-package.sh" "$tested" "$version" "$out/unsigned"
bash "$tools/release-package.sh" "$tested" 0.0.0.1 "$out/older"

# A throwaway code-signing certificate (its own CA) and a key with a password.
keys=$out/keys
mkdir -p "$keys"
echo "throwaway-$RANDOM$RANDOM" >"$keys/pass"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Kalvoro test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$out/ca.pem" \
  -passout "file:$keys/pass" >"$keys/openssl.log" 2>&1
KALVORO_SIGN_CERT=$out/ca.pem KALVORO_SIGN_KEY=$keys/key.pem KALVORO_SIGN_PASS_FILE=$keys/pass \
  bash "$tools/release-package.sh" "$tested" "$version" "$out/signed"

# The files, and their sums.
for kind in unsigned signed; do
  dir=$out/$kind
  listing=$(cd "$dir" && ls)
  [[ $listing == "$name-setup.exe"$'\n'"$name-win64.zip"$'\n'SHA256SUMS ]] ||
    fail "$kind: the release holds $(echo $listing)"
  (cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "$kind: SHA256SUMS does not match"
  [[ $(cut -d' ' -f3 "$dir/SHA256SUMS" | sort | tr '\n' ' ') == "$name-setup.exe $name-win64.zip " ]] ||
    fail "$kind: SHA256SUMS does not name the zip and the setup"
done

# The zip: one folder with the program and the read-me, in this order.
zip=$out/unsigned/$name-win64.zip
entries=$(cmake -E tar tf "$zip")
[[ $entries == "$name/README.txt"$'\n'"$name/kalvoro.exe" ]] || fail "the zip holds: $(echo $entries)"
unpacked=$out/unpacked
mkdir -p "$unpacked/unsigned" "$unpacked/signed"
(cd "$unpacked/unsigned" && cmake -E tar xf "$zip")
(cd "$unpacked/signed" && cmake -E tar xf "$out/signed/$name-win64.zip")
# What ships is what was tested.
cmp "$unpacked/unsigned/$name/kalvoro.exe" "$tested" || fail "the zip's kalvoro.exe is not the tested one"

# The read-me: UTF-8 with a byte-order mark, CRLF line ends only, the
# version and the system it needs.
readme=$unpacked/unsigned/$name/README.txt
[[ $(head -c 3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "README.txt has no UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
lines=$(wc -l <"$readme")
crlf=$(grep -c $'\r$' "$readme" || true)
[[ $lines -gt 0 && $crlf == "$lines" ]] || fail "README.txt: $crlf of $lines lines end in CRLF"
[[ $(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ') == 0d0a ]] || fail "README.txt's last line has no CRLF"
for text in "Kalvoro $version" "64 位" "Windows Vista" 计算距离 计算尺寸 计算长高 删除这个文件夹; do
  grep -qF -- "$text" "$readme" || fail "README.txt does not say \"$text\""
done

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
