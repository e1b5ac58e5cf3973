#!/usr/bin/env bash
# Times whole runs of soranowa-render (process start to exit):
#   1. the full all-layer preview of one disc, written as PNG;
#   2. both versions' discs and covers at 600 dpi, written as one PDF (four sheets).
# Uses hyperfine when installed, else a loop timed with date +%s%N.
# Usage: scripts/bench.sh [runs]   (BUILD_DIR overrides the build directory)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
RUNS=${1:-20}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORANOWA_TESTS=OFF -DSORANOWA_TOOLS=OFF >/dev/null
ninja -C "$BUILD_DIR" soranowa-render >/dev/null
BIN=$(find "$BUILD_DIR" -name soranowa-render -type f -perm -u+x | head -1)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The build copies DATA/ beside the program; the working folder does not matter.
cd "$OUT"

LAYERS=(--set showMilkyWay=1 --set showConstellationLines=1 --set showConstellationNames=1
        --set showGreatTriangles=1 --set showRaLines=1 --set showDecCircles=1 --set showEquator=1
        --set showEcliptic=1 --set showVenus=1 --set showMars=1 --set showJupiter=1 --set showSaturn=1
        --set faintestMagnitude=5)
PREVIEW=("$BIN" --sheets allsky --target preview "${LAYERS[@]}" -o "$OUT/preview.png")
PRINT=("$BIN" --sheets both --cover --target printer --dpi 600 "${LAYERS[@]}" -o "$OUT/sheets.pdf")

# Fail loudly before timing if a render does not succeed.
"${PREVIEW[@]}"
"${PRINT[@]}"

quote() { printf '%q ' "$@"; }

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs "$RUNS" \
    -n "preview, one all-layer disc (png)" "$(quote "${PREVIEW[@]}")" \
    -n "600 dpi pdf, both discs and covers" "$(quote "${PRINT[@]}")"
else
  time_it() {
    local name=$1; shift
    local best=999999999999 total=0
    for _ in $(seq "$RUNS"); do
      local t0 t1
      t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
      local d=$(( (t1 - t0) / 1000 ))
      total=$(( total + d )); (( d < best )) && best=$d
    done
    printf '%-40s mean %6.1f ms  best %6.1f ms  (%d runs)\n' "$name" \
      "$(echo "$total / $RUNS / 1000" | bc -l)" "$(echo "$best / 1000" | bc -l)" "$RUNS"
  }
  time_it "preview, one all-layer disc (png)" "${PREVIEW[@]}"
  time_it "600 dpi pdf, both discs and covers" "${PRINT[@]}"
fi
