#!/usr/bin/env bash
# Builds everything and runs every check: the unit and widget tests (with a CUPS PDF
# queue for the real print path), the data regeneration check, the readers and the
# render path under the sanitizers, the fuzzers and the Debian package (built with its
# own tests, then unpacked and run as another user).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh

# A PDF queue already running belongs to whoever set it up (another run on the same
# machine may be printing to it): use it, and leave it running.
cups_started=""
if lpstat -p PDF >/dev/null 2>&1; then
  echo "using the PDF queue already running"
elif [ -x scripts/cups-test-printer.sh ]; then
  scripts/cups-test-printer.sh start && cups_started=1
fi
stop_cups() { [ -n "$cups_started" ] && scripts/cups-test-printer.sh stop || true; }
trap stop_cups EXIT

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

FIT_PLANETS=build/tools/planets/fit_planets PLACE_TEST=build/tests/test_data scripts/check-data.sh
scripts/sanitize.sh
scripts/fuzz.sh
scripts/package-check.sh
echo "all checks passed"
