#!/usr/bin/env bash
# Builds everything and runs every check: the Debian package (built with every test
# program on the way, then unpacked and run as another user), the window tests again
# with a CUPS PDF queue for the real print path, the data regeneration check, the
# readers and the render path under the sanitizers, and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
case " ${DEB_BUILD_OPTIONS:-} " in
  *" nocheck "*) echo "test.sh: the package build runs the tests; unset nocheck in DEB_BUILD_OPTIONS" >&2; exit 1 ;;
esac
./scripts/build.sh

# A PDF queue already running belongs to whoever set it up (another run on the same
# machine may be printing to it): use it, and leave it running.
cups_started=""
if lpstat -p PDF >/dev/null 2>&1; then
  echo "using the PDF queue already running"
elif [ -x scripts/cups-test-printer.sh ]; then
  scripts/cups-test-printer.sh start && cups_started=1
fi
debs=$(mktemp -d)
stop_cups() { [ -n "$cups_started" ] && scripts/cups-test-printer.sh stop || true; }
trap 'stop_cups; rm -rf "$debs"' EXIT

export QT_QPA_PLATFORM=offscreen
# The package build runs every test program (dh_auto_test), built as the package
# ships them, with no print server and without ../shared. The same tests in build/
# would check the same things again; only the window tests, whose print tests need
# the queue (label "printer"), run here too. The place table's comparison with its
# raw source runs in check-data.sh.
scripts/build-deb.sh "$debs"
ctest --test-dir build --output-on-failure -j "$(nproc)" -L printer

FIT_PLANETS=build/tools/planets/fit_planets PLACE_TEST=build/tests/test_data scripts/check-data.sh
scripts/sanitize.sh
scripts/fuzz.sh
scripts/package-check.sh "$debs"
echo "all checks passed"
