#!/usr/bin/env bash
# The release, built twice from scratch by tools/release.sh: from two copies
# of the sources at different paths (each release in a fresh build tree of
# its own), under different umasks and time zones, at different times. Both
# give the same SHA256SUMS, the same files, build record included, as
# tools/release-compare.sh finds too, and the zip's kalvoro.exe is the
# tested one.
# Usage: release_reproducible.sh <source-dir> <work-dir> <tested kalvoro.exe>
set -euo pipefail
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
tested=$(realpath "$3")
status=0
fail() { echo "FAIL: $*"; status=1; }

# The commit's time and name when the sources are a git checkout, as
# release.sh takes them; the copies are exports, not checkouts.
epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 1700000000)
commit=$(git -C "$source_dir" rev-parse HEAD 2>/dev/null || echo unknown)
[[ -n $(git -C "$source_dir" status --porcelain 2>/dev/null) ]] && commit="$commit with uncommitted changes"

rm -rf "$work"
# The copies are no git checkouts, even inside one.
export GIT_CEILING_DIRECTORIES=$work
copies=("$work/a" "$work/second/with a longer path")
for copy in "${copies[@]}"; do
  mkdir -p "$copy"
  tar -C "$source_dir" --exclude=./build --exclude=./dist --exclude=./out --exclude=./.git -cf - . |
    tar -C "$copy" -xf -
done

# release <copy> <umask> <TZ>: the last line of its output names dist/.
release() {
  local copy=$1 log=$1.log
  (cd "$copy" && umask "$2" && TZ=$3 SOURCE_DATE_EPOCH=$epoch KALVORO_SOURCE_COMMIT=$commit \
    bash tools/release.sh) >"$log" 2>&1 ||
    { tail -n 30 "$log"; fail "tools/release.sh failed in $copy"; return 1; }
  [[ $(tail -n 1 "$log") == "$copy/dist" ]] || fail "release.sh's last line is not $copy/dist"
}
start=$SECONDS
release "${copies[0]}" 0022 UTC
echo "first release: $((SECONDS - start)) s"
start=$SECONDS
release "${copies[1]}" 0077 CST-8
echo "second release: $((SECONDS - start)) s"
[[ $status == 0 ]] || exit 1

one=${copies[0]}/dist
two=${copies[1]}/dist
cat "$one/SHA256SUMS"
cmp "$one/SHA256SUMS" "$two/SHA256SUMS" || fail "the two releases' SHA256SUMS differ"
diff -r "$one" "$two" || fail "the two releases differ"
bash "$source_dir/tools/release-compare.sh" "$one" "$two" || fail "release-compare.sh finds the two releases differ"
grep -qxF "source: git commit $commit (an export, not a checkout)" "$one/BUILD-RECORD.txt" ||
  fail "the build record does not name the source: $(grep '^source' "$one/BUILD-RECORD.txt")"
# The fresh build trees are gone.
ls -d "${copies[@]/%//build}"/release.* 2>/dev/null && fail "release.sh left its build tree"

# What ships is what was tested.
zip=$(echo "$one"/Kalvoro-*-win64.zip)
unpacked=$work/unpacked
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
cmp "$unpacked"/Kalvoro-*/kalvoro.exe "$tested" || fail "the release's kalvoro.exe is not the tested one"

# The build trees are large; the logs stay.
[[ $status == 0 ]] && rm -rf "${copies[@]}" "$unpacked"
exit $status
