#!/bin/sh
# Regenerates the shipped data files into a temporary folder and compares them byte
# for byte with DATA/. Exits non-zero when a file differs or is missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$root/tools/datagen/generate.py" --out "$tmp" "$@" 2>"$tmp/log" || { cat "$tmp/log" >&2; exit 1; }
status=0
for f in IDOKEIDO.DAT KOSEI.DAT SEIZA.DAT NAME.DAT SEISHUKU.DAT HOSHIMEI.DAT MILKYWAY.DAT; do
    if ! cmp -s "$tmp/$f" "$root/DATA/$f"; then
        echo "check-data: DATA/$f differs from a fresh generation" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "check-data: the 7 generated files match DATA/"
exit $status
