#!/usr/bin/env bash
# Signs one Windows program file in place with osslsigncode (Authenticode,
# SHA-256), with the certificate and key that KALVORO_SIGN_CERT and
# KALVORO_SIGN_KEY name (PEM files); KALVORO_SIGN_PASS_FILE, when set, names
# a file holding the key's password. The signing time is SOURCE_DATE_EPOCH,
# so the same key signs the same file to the same bytes.
# Usage: tools/release-sign.sh <file.exe>
# (tools/release-package.sh calls it; makensis calls it for the uninstaller.)
set -euo pipefail
file=$1
: "${KALVORO_SIGN_CERT:?}" "${KALVORO_SIGN_KEY:?}" "${SOURCE_DATE_EPOCH:?}"
pass=()
[[ -n ${KALVORO_SIGN_PASS_FILE:-} ]] && pass=(-readpass "$KALVORO_SIGN_PASS_FILE")
signed=$file.signed
rm -f "$signed"
osslsigncode sign -certs "$KALVORO_SIGN_CERT" -key "$KALVORO_SIGN_KEY" "${pass[@]}" \
  -h sha256 -n Kalvoro -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$signed" >/dev/null
mv -f "$signed" "$file"
