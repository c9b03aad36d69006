#!/usr/bin/env python3
# Prints one string of a Windows program file's version information, read
# from its VS_VERSIONINFO resource on standard input (as
# `wrestool -x --raw --type=16 <file.exe>` gives it), e.g. LegalCopyright.
# Exits with status 1 when the resource has no such string.
# Usage: wrestool -x --raw --type=16 kalvoro.exe | python3 tools/release-version-info.py LegalCopyright
import struct
import sys


def nodes(data, start, end):
    """The version information's nodes from start to end: (key, value, children, end)."""
    while start + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, start)
        if length == 0:
            return
        key_end = start + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[start + 6:key_end].decode("utf-16-le")
        value = (key_end + 2 + 3) & ~3
        # Text values count UTF-16 units, binary ones bytes.
        size = value_length * 2 if kind == 1 else value_length
        yield key, data[value:value + size], value + size, start + length
        start = (start + length + 3) & ~3


def find(data, wanted, start, end, depth):
    """VS_VERSION_INFO > StringFileInfo > one string table > the strings."""
    for key, value, children, node_end in nodes(data, start, end):
        if depth == 3:
            if key == wanted:
                return value.decode("utf-16-le").rstrip("\0")
            continue
        found = find(data, wanted, (children + 3) & ~3, node_end, depth + 1)
        if found is not None:
            return found
    return None


def main():
    data = sys.stdin.buffer.read()
    text = find(data, sys.argv[1], 0, len(data), 0)
    if text is None:
        sys.exit(f"release-version-info: no {sys.argv[1]} in the version information")
    print(text)


main()
