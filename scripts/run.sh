#!/usr/bin/env bash
# Builds the program and starts it from the build tree (DATA/ and help/ are copied beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/shell/gui/soranowa "$@"
