#!/usr/bin/env bash
# Where the bytes of kalvoro.exe go, from the link map that the program's
# link writes beside it (app/CMakeLists.txt: -Wl,-Map). Prints the file
# size, the bytes of each output section, then the bytes by library and,
# within each library, by object file, largest first.
#
# Usage: tools/size-map.sh [build dir, default the windows preset's build/windows] [objects per library, default 8]
# The map describes the last link; build first:
#   cmake --build --preset windows --target kalvoro && tools/size-map.sh
set -euo pipefail
case ${1:-} in
  -h | --help)
    sed -n '2,9s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  -*) echo "usage: $0 [build dir] [objects per library]" >&2; exit 2 ;;
esac
build=${1:-$(dirname "$0")/../build/windows}
top=${2:-8}
map=$build/app/kalvoro.map
exe=$build/app/kalvoro.exe
[[ -f $map && -f $exe ]] || { echo "no $map or $exe: build the kalvoro target first" >&2; exit 1; }

python3 - "$map" "$exe" "$top" <<'PY'
import collections, os, re, signal, sys

signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet when piped into head

map_path, exe_path, top = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = open(map_path, encoding="utf-8", errors="replace").read().splitlines()
start = next(i for i, l in enumerate(lines) if l.startswith("Linker script and memory map"))

# Output sections that take no room in the file, or none once stripped.
def counted(section):
    return not (section.startswith(".bss") or section.startswith(".debug")
                or section.startswith(".stab") or section.startswith(".tls$ZZZ"))

def owner(path):
    """(library, object) of an input file as the map names it."""
    m = re.match(r"(.*?)\((.*)\)$", path)
    if m:
        return os.path.basename(m.group(1)), m.group(2)
    base = os.path.basename(path)
    if base.endswith(".res"):
        return "resources (" + base + ")", base
    if path == "dll stuff" or path.startswith("linker stubs"):
        return "linker", path
    return "objects outside archives", base

out_section = None
by_section = collections.Counter()
by_library = collections.Counter()
by_object = collections.defaultdict(collections.Counter)
pending = None  # an input section name on a line of its own
for line in lines[start + 1:]:
    m = re.match(r"^(\.\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)", line)
    if m and not line.startswith(" "):
        out_section = m.group(1)
        continue
    m = re.match(r"^(\.\S+)\s*$", line)
    if m and not line.startswith(" "):
        out_section = m.group(1)
        continue
    m = re.match(r"^ (\S+)\s*$", line)
    if m and not m.group(1).startswith("*"):
        pending = m.group(1)
        continue
    m = re.match(r"^ (\S+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
    if m and (m.group(1) or pending) and out_section:
        name = m.group(1) or pending
        pending = None
        if name.startswith("*"):
            continue
        size = int(m.group(2), 16)
        if size == 0 or not counted(out_section):
            continue
        library, obj = owner(m.group(3).strip())
        by_section[out_section] += size
        by_library[library] += size
        by_object[library][obj] += size
        continue
    pending = None

file_size = os.path.getsize(exe_path)
total = sum(by_library.values())
print(f"{os.path.basename(exe_path)}: {file_size:,} bytes in the file; "
      f"{total:,} bytes of input sections, {file_size - total:,} of headers and alignment")
print()
print("By output section:")
for section, size in by_section.most_common():
    print(f"  {size:>9,}  {section}")
print()
print("By library, then by object (largest first):")
for library, size in by_library.most_common():
    print(f"  {size:>9,}  {library}")
    objects = by_object[library].most_common()
    for obj, osize in objects[:top]:
        print(f"  {'':>9}  {osize:>9,}  {obj}")
    if len(objects) > top:
        rest = sum(s for _, s in objects[top:])
        print(f"  {'':>9}  {rest:>9,}  ({len(objects) - top} more)")
PY
