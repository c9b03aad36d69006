#!/usr/bin/env bash
# The shipped program file stays lean: at most 150 KB stripped. A library
# built with exceptions, a thread-safe static or a stray std::string pulls
# the C++ runtime's exception and thread machinery back in and shows here
# first (tools/size-map.sh tells where the bytes went).
# And its header says it is made for Windows Vista (6.0) and later, as
# operating system and as subsystem version. A file that says 5.2 (the
# linker's default) is an older program to Vista and later, which then
# report the window frame's metrics as older systems had them.
# Usage: check_size.sh <kalvoro.exe>
set -euo pipefail
exe=$1
limit=$((150 * 1024))
size=$(stat -c %s "$exe")
echo "$exe: $size bytes (limit $limit)"
status=0
((size <= limit)) || { echo "FAIL: the program file is over the limit"; status=1; }

# Little-endian unsigned numbers of <bytes> bytes at <offset> of the file.
number() { od -An -tu"$2" -j "$1" -N "$2" "$exe" | tr -d ' '; }
pe=$(number 60 4)                        # e_lfanew: the PE signature
[[ $(od -An -c -j "$pe" -N 4 "$exe" | tr -d ' ') == 'PE\0\0' ]] ||
  { echo "FAIL: no PE header"; exit 1; }
optional=$((pe + 24))                    # after the signature and the COFF header
[[ $(number "$optional" 2) == $((0x20B)) ]] || { echo "FAIL: not a PE32+ file"; exit 1; }
os="$(number $((optional + 40)) 2).$(number $((optional + 42)) 2)"
subsystem="$(number $((optional + 48)) 2).$(number $((optional + 50)) 2)"
echo "operating system version $os, subsystem version $subsystem"
[[ $os == 6.0 ]] || { echo "FAIL: operating system version $os, not 6.0"; status=1; }
[[ $subsystem == 6.0 ]] || { echo "FAIL: subsystem version $subsystem, not 6.0"; status=1; }
exit $status
