#!/bin/sh
# Builds the readers and the render path with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize and runs their tests there: the
# settings rows, the data readers, the planet series, the disc layers, the surfaces
# and output files, and soranowa-render end to end (the sanitized binary). Any report
# fails the script.
#   scripts/sanitize.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitize"
# float-cast-overflow is not part of GCC's "undefined" set; a NaN or huge value
# converted to an integer is one of the faults this build is meant to catch.
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DSORANOWA_TOOLS=OFF -DSORANOWA_TESTS=ON >/dev/null
tests="core data astro disc platform shell_cli"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
ninja -C "$build" -j "$jobs" soranowa-render $(for t in $tests; do printf 'test_%s ' "$t"; done) >/dev/null

# Leaks are the fuzzers' business (the readers run there with leak checks); the
# toolkit's font caches live until exit by design.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$root"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$jobs" -R "^($(echo $tests | tr ' ' '|'))\$"
