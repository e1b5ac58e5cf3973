#!/bin/sh
# Builds the readers and the render path with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize and runs their tests there: the
# settings rows, the data readers, the planet series, the disc layers, the surfaces
# and output files, and soranowa-render end to end (the sanitized binary). Then the
# render and surface tests with ThreadSanitizer in build-tsan: the versions of a kit
# drawn side by side, the pages painted on threads of their own. Any report fails
# the script.
#   scripts/sanitize.sh         (JOBS: parallel build and test jobs, default the cores up to 8)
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
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
ninja -C "$build" -j "$jobs" soranowa-render $(for t in $tests; do printf 'test_%s ' "$t"; done) >/dev/null

# Leaks are the fuzzers' business (the readers run there with leak checks); the
# toolkit's font caches live until exit by design.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$root"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$jobs" -R "^($(echo $tests | tr ' ' '|'))\$"

# The toolkit is not built with the sanitizer: reports that lie wholly in its
# libraries are suppressed (tests/tsan.supp); ours, between the drawing threads and
# the pages', are not. A test that starts a process (poppler's tools, a forked writer)
# leaves the sanitizer's view of locks unreliable after it, so only tests that start
# none run here: the pipeline's and the kit's render tests (the versions side by side,
# a part drawn again, a failing one), the page threads and deflate, and 600 dpi kits
# of soranowa-render.
tsan="$root/build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DSORANOWA_TOOLS=OFF -DSORANOWA_TESTS=ON >/dev/null
ninja -C "$tsan" -j "$jobs" soranowa-render test_render test_platform >/dev/null
# allocator_may_return_null=1: the memory tests ask for more than there is.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:allocator_may_return_null=1:suppressions=$root/tests/tsan.supp"
export QT_QPA_PLATFORM=offscreen SORANOWA_DATA_DIR="$root"
"$tsan/tests/test_render" --gtest_filter='LaterPart.*:RenderSheets.*:Kit.*'
"$tsan/tests/platform/test_platform" --gtest_filter='SerialThread.*:PdfDeflate.*'
kit=$(mktemp -d)
trap 'rm -rf "$kit"' EXIT
layers=""
for l in showMilkyWay showConstellationLines showConstellationNames showGreatTriangles showRaLines \
         showDecCircles showEquator showEcliptic showVenus showMars showJupiter showSaturn; do
  layers="$layers --set $l=1"
done
for extra in "" "$layers" "$layers --page A4"; do
  # The labels left out are told on stderr too: a report is shown only when it fails.
  "$tsan/shell/cli/soranowa-render" --sheets both --cover --dpi 600 $extra -o "$kit/kit.pdf" >/dev/null 2>"$kit/err" ||
    { cat "$kit/err"; exit 1; }
done
