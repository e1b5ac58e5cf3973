#!/bin/sh
# Regenerates the shipped data files into a temporary folder and compares them byte
# for byte with DATA/. Exits non-zero when a file differs or is missing.
# With FIT_PLANETS set to the built fitting tool, the twelve planet series are refitted
# too (about a minute, alongside the catalogue generation).
# With PLACE_TEST set to the built data test program, its comparison of the place table
# with the raw place source runs too; there a missing source is a failure, not a skip.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fit_pid=""
if [ -n "${FIT_PLANETS:-}" ]; then
    mkdir "$tmp/planets"
    "$FIT_PLANETS" "$tmp/planets" >"$tmp/fit.log" 2>&1 &
    fit_pid=$!
fi
python3 "$root/tools/datagen/generate.py" --out "$tmp" "$@" 2>"$tmp/log" || { cat "$tmp/log" >&2; exit 1; }
status=0
if [ -n "$fit_pid" ]; then
    if ! wait "$fit_pid"; then
        cat "$tmp/fit.log" >&2
        echo "check-data: the planet fitting tool failed" >&2
        exit 1
    fi
    for planet in VENUS MARS JUPITER SATURN; do
        for c in U V W; do
            if ! cmp -s "$tmp/planets/$planet$c.DAT" "$root/DATA/$planet$c.DAT"; then
                echo "check-data: DATA/$planet$c.DAT differs from a fresh fit" >&2
                status=1
            fi
        done
    done
    [ $status -eq 0 ] && echo "check-data: the 12 planet series match DATA/"
fi
for f in IDOKEIDO.DAT KOSEI.DAT SEIZA.DAT NAME.DAT SEISHUKU.DAT HOSHIMEI.DAT MILKYWAY.DAT; do
    if ! cmp -s "$tmp/$f" "$root/DATA/$f"; then
        echo "check-data: DATA/$f differs from a fresh generation" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "check-data: the 7 generated files match DATA/"
if [ -n "${PLACE_TEST:-}" ]; then
    if (cd "$root" && SORANOWA_SOURCE="$root" SORANOWA_DATA_DIR="$root" SORANOWA_PLACE_SOURCE="$root/../shared/data/places" \
            "$PLACE_TEST" --gtest_filter=ShippedData.PlaceTableMatchesItsSource >"$tmp/place.log" 2>&1) &&
        grep -q '^\[  PASSED  \] 1 test' "$tmp/place.log"; then
        echo "check-data: the place table matches its source"
    else
        cat "$tmp/place.log" >&2
        status=1
    fi
fi
exit $status
