#!/bin/bash
# missing_resource.sh SENDORA WORKSPACE
# sendora on a copy of the sample workspace whose English resource file is gone: it shows
# "You are missing the file <full path> which\nis ESSENTIAL to this program" and ends with
# exit code 1 before any window exists.
set -u
prog=$(realpath "$1") workspace=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$workspace" "$work/ws"
rm "$work/ws/efile/resource/efile.rse"
(cd "$work/ws/efile" && TAX_TOOLKIT=headless exec "$prog") > "$work/out" 2>&1
code=$?
cat "$work/out"
[ "$code" -eq 1 ] || { echo "FAIL: exit code $code, expected 1"; exit 1; }
path="$work/ws/efile\\resource\\efile.rse"
printf 'You are missing the file %s which\nis ESSENTIAL to this program\n' "$path" > "$work/expected"
grep -qxF -f <(head -1 "$work/expected") "$work/out" && grep -qxF "is ESSENTIAL to this program" "$work/out" ||
  { echo "FAIL: expected:"; cat "$work/expected"; exit 1; }
echo "missing resource file reported with its full path; exit code 1"
