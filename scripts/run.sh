#!/usr/bin/env bash
# Builds the program and starts it from the repository, where DATA/ lies.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/shell/gui/soranowa "$@"
