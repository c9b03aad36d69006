#!/usr/bin/env bash
# Signs one Windows program file in place with osslsigncode (Authenticode,
# SHA-256), with the certificate and key that KALVORO_SIGN_CERT and
# KALVORO_SIGN_KEY name (PEM files); KALVORO_SIGN_PASS_FILE, when set, names
# a file holding the key's password. The signing time is SOURCE_DATE_EPOCH,
# so the same key signs the same file to the same bytes.
# With KALVORO_SIGN_TIMESTAMP_URL naming an RFC 3161 time-stamp authority,
# each signature carries its time stamp, so it stays valid after the
# certificate expires (the stamp makes each signing's bytes differ). A time
# stamp that cannot be had stops the signing: nothing goes out without one
# when one was asked for.
# Usage: tools/release-sign.sh <file.exe>
# (tools/release-package.sh calls it; makensis calls it for the uninstaller.)
set -euo pipefail
file=$1
: "${KALVORO_SIGN_CERT:?}" "${KALVORO_SIGN_KEY:?}" "${SOURCE_DATE_EPOCH:?}"
pass=()
[[ -n ${KALVORO_SIGN_PASS_FILE:-} ]] && pass=(-readpass "$KALVORO_SIGN_PASS_FILE")
stamp=()
[[ -n ${KALVORO_SIGN_TIMESTAMP_URL:-} ]] && stamp=(-ts "$KALVORO_SIGN_TIMESTAMP_URL")
signed=$file.signed
rm -f "$signed"
log=$(osslsigncode sign -certs "$KALVORO_SIGN_CERT" -key "$KALVORO_SIGN_KEY" "${pass[@]}" "${stamp[@]}" \
  -h sha256 -n Kalvoro -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$signed" 2>&1) || {
  echo "$log" >&2
  echo "release-sign: cannot sign $file" >&2
  rm -f "$signed"
  exit 1
}
mv -f "$signed" "$file"
