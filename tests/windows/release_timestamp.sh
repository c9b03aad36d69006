#!/usr/bin/env bash
# Signing with RFC 3161 time stamps (KALVORO_SIGN_TIMESTAMP_URL), against a
# time-stamp authority of the test's own on 127.0.0.1 (tsa_server.py: openssl
# ts behind a small HTTP server, started and stopped here):
#   - the release is signed and stamped: the program file, the uninstaller
#     and the setup (three stamps), and the build record says so;
#   - their signatures verify (osslsigncode verify) a month after the
#     signing certificate has expired, where an unstamped one does not;
#   - an authority that fails the uninstaller's stamp alone stops the
#     release: no file is written (the uninstaller is not shipped unstamped);
#   - an authority that is not there stops the signing, the file unchanged.
# Usage: release_timestamp.sh <kalvoro.exe> <its link map> <version> <work-dir> <host-build-dir>
# (tests/windows/release_test_setup.sh)
source "$(dirname "$0")/release_test_setup.sh"
mkdir -p "$work/keys"

# The code-signing certificate, valid for two days, and the authority's.
keys=$work/keys
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Kalvoro test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/cert.pem" >"$keys/log" 2>&1
openssl req -x509 -newkey rsa:2048 -sha256 -days 3650 -nodes -subj "/CN=Kalvoro test time stamps" \
  -addext "extendedKeyUsage=critical,timeStamping" -keyout "$keys/tsa-key.pem" -out "$keys/tsa.pem" \
  >>"$keys/log" 2>&1
echo 01 >"$keys/serial"
cat >"$keys/tsa.cnf" <<EOF
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $keys/serial
crypto_device = builtin
signer_cert = $keys/tsa.pem
certs = $keys/tsa.pem
signer_key = $keys/tsa-key.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
EOF
export KALVORO_SIGN_CERT=$keys/cert.pem KALVORO_SIGN_KEY=$keys/key.pem

# start_authority <dir> <requests to refuse>: sets $url and $authority (its process).
authority=""
stop_authority() {
  [[ -n $authority ]] || return 0
  kill "$authority" 2>/dev/null || true
  wait "$authority" 2>/dev/null || true
  authority=""
}
trap stop_authority EXIT
start_authority() {
  mkdir -p "$1"
  python3 "$here/tsa_server.py" "$keys/tsa.cnf" "$1" "$2" 2>"$1/server.log" &
  authority=$!
  # Listening once it has written its port: a limit that only tells a hang.
  local tries=0
  until [[ -s $1/port ]]; do
    kill -0 "$authority" 2>/dev/null || { cat "$1/server.log"; echo "the time-stamp authority did not start"; exit 1; }
    ((++tries < 600)) || { echo "the time-stamp authority did not listen within a minute"; exit 1; }
    sleep 0.1
  done
  url=http://127.0.0.1:$(cat "$1/port")/
}
# Verified as Windows would a month after the certificate expired.
later=$(($(date +%s) + 32 * 86400))
verify_later() {
  osslsigncode verify -CAfile "$keys/cert.pem" -TSA-CAfile "$keys/tsa.pem" -time "$later" -in "$1" \
    >"$work/verify.log" 2>&1
}

# The stamped release.
start_authority "$work/authority" -
KALVORO_SIGN_TIMESTAMP_URL=$url package "$version" "$work/stamped" >"$work/stamped.log" 2>&1 ||
  { cat "$work/stamped.log"; fail "the stamped release was not made"; }
stop_authority
stamps=$(wc -l <"$work/authority/stamped" 2>/dev/null || echo 0)
[[ $stamps == 3 ]] || fail "$stamps time stamps were given, not 3 (program file, uninstaller, setup)"
grep -qx "signed: yes, with osslsigncode .*, time-stamped" "$work/stamped/BUILD-RECORD.txt" ||
  fail "the build record does not say the release is time-stamped"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$work/stamped/$name-win64.zip")
for file in "$work/unpacked/$name/kalvoro.exe" "$work/stamped/$name-setup.exe"; do
  if verify_later "$file"; then
    grep -q "Timestamp Server Signature verification: ok" "$work/verify.log" ||
      { cat "$work/verify.log"; fail "$(basename "$file"): no verified time stamp"; }
  else
    cat "$work/verify.log"
    fail "$(basename "$file")'s signature does not outlive its certificate"
  fi
done
# Without a stamp, the same signature dies with the certificate.
cp "$tested" "$work/unstamped.exe"
bash "$tools/release-sign.sh" "$work/unstamped.exe"
verify_later "$work/unstamped.exe" && fail "an unstamped signature verifies after its certificate expired"

# An authority that fails the second request, the uninstaller's (the
# program file's is the first, the setup's the third): the release fails.
start_authority "$work/failing" 2
if KALVORO_SIGN_TIMESTAMP_URL=$url package "$version" "$work/half" >"$work/half.log" 2>&1; then
  fail "a release was made although the uninstaller's time stamp failed"
fi
stop_authority
[[ -e $work/half ]] && fail "files were written although the uninstaller's time stamp failed: $(ls "$work/half")"
grep -q "cannot sign" "$work/half.log" || { cat "$work/half.log"; fail "the failed release does not say what failed"; }

# No authority at the URL (the last one's port, now closed).
cp "$tested" "$work/nobody.exe"
KALVORO_SIGN_TIMESTAMP_URL=$url bash "$tools/release-sign.sh" "$work/nobody.exe" >"$work/nobody.log" 2>&1 &&
  fail "signing succeeded without its time stamp"
cmp -s "$work/nobody.exe" "$tested" || fail "a failed signing changed the file"

[[ $status == 0 ]] && echo "time-stamped signing checked: $work"
exit $status
