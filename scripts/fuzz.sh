#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in build-fuzz (clang 14, address and
# undefined-behaviour sanitizers) and runs each for a bounded time, seeded with the
# shipped data files. Any crash, sanitizer report, leak or hang (an input taking
# longer than 10 s) fails the script. The targets run in parallel, one a processor.
#   scripts/fuzz.sh [seconds per target, default 20]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-20}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" \
    -DSORANOWA_FUZZ=ON -DSORANOWA_TOOLS=OFF -DSORANOWA_TESTS=ON >/dev/null
targets="FieldReader StarFile MilkyWayFile FigureFile NameFile PlaceFile PositionText SeriesFile PdfJoin"
ninja -C "$build" $(for t in $targets; do printf 'fuzz_%s ' "$t"; done) >/dev/null

seed_for() {
    case "$1" in
        StarFile) echo KOSEI.DAT ;;
        MilkyWayFile) echo MILKYWAY.DAT ;;
        FigureFile) echo "SEIZA.DAT SEISHUKU.DAT" ;;
        NameFile) echo "NAME.DAT HOSHIMEI.DAT" ;;
        PlaceFile) echo IDOKEIDO.DAT ;;
        SeriesFile) echo "VENUSU.DAT SATURNW.DAT" ;;
        PdfJoin) echo page.pdf ;; # one page as QPdfWriter writes it: a rectangle, a line, a title with brackets
        *) echo "NAME.DAT KOSEI.DAT" ;;
    esac
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target: seeded corpus, bounded run, its log kept; prints its outcome line.
run_target() {
    t=$1
    corpus="$work/$t"
    mkdir -p "$corpus"
    for f in $(seed_for "$t"); do
        # Seeds: the head of each shipped file (the fuzzer grows and mutates them),
        # or a file of tests/fuzz/seeds whole.
        if [ -e "$root/tests/fuzz/seeds/$f" ]; then
            cp "$root/tests/fuzz/seeds/$f" "$corpus/$f"
        else
            head -c 4000 "$root/DATA/$f" >"$corpus/$f"
        fi
    done
    # A crashing input is written as $work/<target>-crash-<hash> (its log names it).
    if (cd "$work" && "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$t-" "$corpus" >"$work/$t.log" 2>&1); then
        echo "fuzz_$t: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$') runs)"
    else
        echo "fuzz_$t: FAILED" >"$work/$t.failed"
    fi
}

# The targets run side by side, as many at a time as there are processors, so each
# has a processor of its own for its whole time (the same seconds of fuzzing as one
# after another, in a fraction of the wall time).
slots=$(nproc)
running=0
for t in $targets; do
    if [ "$running" -ge "$slots" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$t" &
    running=$((running + 1))
done
wait

status=0
for t in $targets; do
    if [ -e "$work/$t.failed" ]; then
        cat "$work/$t.failed" >&2
        tail -40 "$work/$t.log" >&2
        status=1
    fi
done
exit $status
