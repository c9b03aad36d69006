#!/usr/bin/env bash
# The shipped program file stays lean: at most 150 KB stripped. A library
# built with exceptions, a thread-safe static or a stray std::string pulls
# the C++ runtime's exception and thread machinery back in and shows here
# first (tools/size-map.sh tells where the bytes went).
# Usage: check_size.sh <kalvoro.exe>
set -euo pipefail
limit=$((150 * 1024))
size=$(stat -c %s "$1")
echo "$1: $size bytes (limit $limit)"
((size <= limit)) || { echo "FAIL: the program file is over the limit"; exit 1; }
