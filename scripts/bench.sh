#!/usr/bin/env bash
# Benchmarks of soranowa-render against its targets, whole process from start to exit.
# Every case runs once per round and the rounds interleave the cases (and the floor
# program), so a busy machine slows all of them alike; figures are medians.
#   kit          both versions with the cover, 600 dpi PDF, default layers   within 40 ms
#   kit-all      the same with every layer on (Milky Way included)           within 80 ms
#   preview      the preview PNG (656 px square, defaults)         within 1.1 x the floor
#   floor        a minimal Qt program: offscreen start, the two faces, one text, a
#                656 px PNG (bench/FloorProgram.cpp)
#   gui-preview  the preview command in-process, 8 cm, every layer     within 30 ms
#   large-png, large-pdf  (LARGE=1 only) 50 cm at 1200 dpi, both versions with the
#                cover: peak memory within 1 GiB; a few runs only, they are heavy
# Usage: scripts/bench.sh [rounds]   (default 20)
#   BUILD_DIR  build directory (default build-bench, a Release build)
#   LARGE=1    also run the 50 cm jobs, LARGE_RUNS times (default 1)
#   DATA_DIR   another folder holding DATA/
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
ROUNDS=${1:-20}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORANOWA_TESTS=OFF -DSORANOWA_TOOLS=OFF \
  -DSORANOWA_BENCH=ON >/dev/null
ninja -C "$BUILD_DIR" soranowa-render soranowa-floor soranowa-preview-bench >/dev/null
BIN=$BUILD_DIR/shell/cli/soranowa-render
FLOOR=$BUILD_DIR/bench/soranowa-floor
INPROC=$BUILD_DIR/bench/soranowa-preview-bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Without it every Qt start warns, in every run.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$OUT/runtime}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# DATA/ is found below the working directory.
cd "${DATA_DIR:-$ROOT}"

LAYERS="--set showMilkyWay=1 --set showConstellationLines=1 --set showConstellationNames=1
        --set showGreatTriangles=1 --set showRaLines=1 --set showDecCircles=1 --set showEquator=1
        --set showEcliptic=1 --set showVenus=1 --set showMars=1 --set showJupiter=1 --set showSaturn=1
        --set faintestMagnitude=5"
LARGE_JOB="--sheets both --cover --set radiusCm=50 --target printer --dpi 1200"

export BIN FLOOR OUT LAYERS LARGE_JOB ROUNDS
export LARGE=${LARGE:-0} LARGE_RUNS=${LARGE_RUNS:-1}
GUI_PREVIEW=$("$INPROC" "$ROUNDS")
export GUI_PREVIEW

python3 - <<'PY'
import os, statistics, subprocess, sys, time

env = os.environ
bin_, floor, out = env["BIN"], env["FLOOR"], env["OUT"]
layers = env["LAYERS"].split()
MIB = 1 << 20

cases = {
    "floor":   [floor, f"{out}/floor.png"],
    "preview": [bin_, "-o", f"{out}/preview.png"],
    "kit":     [bin_, "--sheets", "both", "--cover", "--dpi", "600", "-o", f"{out}/kit.pdf"],
    "kit-all": [bin_, "--sheets", "both", "--cover", "--dpi", "600", *layers, "-o", f"{out}/kit-all.pdf"],
}

def run(argv):
    """Wall time in seconds and peak resident memory in bytes of one whole run."""
    t0 = time.perf_counter()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    t = time.perf_counter() - t0
    if status != 0:
        sys.exit(f"failed ({status}): {' '.join(argv)}")
    return t, usage.ru_maxrss * 1024  # ru_maxrss is in KiB on Linux

# One untimed run each: fails loudly and warms the file cache.
for argv in cases.values():
    run(argv)
times = {k: [] for k in cases}
peaks = {k: 0 for k in cases}
rounds = int(env["ROUNDS"])
order = list(cases)
for r in range(rounds):
    # Rotate the order so no case always runs right after the same neighbour.
    for k in order[r % len(order):] + order[:r % len(order)]:
        t, m = run(cases[k])
        times[k].append(t)
        peaks[k] = max(peaks[k], m)

med = {k: statistics.median(v) for k, v in times.items()}
ratios = {k: statistics.median(t / f for t, f in zip(times[k], times["floor"])) for k in cases}

print(f"{rounds} interleaved rounds; median (fastest) whole-process time, peak memory")
print(f"{'case':<12} {'median':>9} {'fastest':>9} {'peak':>9} {'/floor':>7}  target")
targets = {"kit": ("40 ms", med["kit"] <= 0.040), "kit-all": ("80 ms", med["kit-all"] <= 0.080),
           "preview": ("1.1 x floor", ratios["preview"] <= 1.1), "floor": ("", None)}
for k in cases:
    label, ok = targets[k]
    verdict = "" if ok is None else ("met" if ok else "NOT met")
    print(f"{k:<12} {med[k]*1e3:8.1f}ms {min(times[k])*1e3:8.1f}ms {peaks[k]/MIB:7.0f}MiB {ratios[k]:7.2f}"
          f"  {label} {verdict}")
print(f"preview / floor: {ratios['preview']:.3f} (median of per-round ratios)")

gui_med, gui_min = map(float, env["GUI_PREVIEW"].split())
print(f"{'gui-preview':<12} {gui_med:8.1f}ms {gui_min:8.1f}ms {'':>9} {'':>7}  30 ms in-process "
      f"{'met' if gui_med <= 30 else 'NOT met'}")

if env["LARGE"] == "1":
    large = env["LARGE_JOB"].split()
    for name, ext in (("large-png", "png"), ("large-pdf", "pdf")):
        res = [run([bin_, *large, "-o", f"{out}/large.{ext}"]) for _ in range(int(env["LARGE_RUNS"]))]
        for f in os.listdir(out):
            if f.startswith("large"):
                os.remove(os.path.join(out, f))
        t = statistics.median(r[0] for r in res)
        peak = max(r[1] for r in res)
        print(f"{name:<12} {t:8.2f}s  {'':>9} {peak/MIB:7.0f}MiB {'':>7}  1 GiB peak "
              f"{'met' if peak <= 1 << 30 else 'NOT met'}")
PY
