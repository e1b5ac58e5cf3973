#!/usr/bin/env bash
# Benchmarks of soranowa-render, whole processes from start to exit, every figure a
# ratio to a base build (the build a change starts from) measured in the same run.
# Every case runs once per round for both builds and the rounds interleave the cases
# (rotating their order), so a busy machine slows all of them alike; figures are
# medians of the per-round ratios.
#   kit          both versions with the cover, 600 dpi PDF, default layers   within 0.70 x base
#   kit-all      the same with every layer on (Milky Way included)           within 0.60 x base
#   preview      the preview PNG (656 px square, defaults)             within 1.5 x the floor
#   floor        only what the preview must do: offscreen start with the sheets' fonts,
#                one text, a 656 px PNG written the preview's way (bench/FloorProgram.cpp)
#   gui          the preview command in-process and a frame of the assembled view
#                (tests/shell/bench), both builds: not slower than the base
#   large-png    (LARGE=1) 50 cm at 1200 dpi, both versions with the cover, PNG: within
#                0.25 x base, peak memory within 1 GiB, the same pixels as the base's
#   all-places   (ALL_PLACES=1) every municipality's A4 kit (both versions, cover,
#                guide) with --all-places: within 20 s, every file a valid PDF
# Usage: scripts/bench.sh [rounds]   (default 20)
#   BASE_BIN     the base build's soranowa-render (and BASE_ASSEMBLED its bench_assembled);
#                without it BASE_REV (default main) is built in build-bench-base
#   BUILD_DIR    build directory (default build-bench); BENCH_BUILD_TYPE (default Release)
#   LARGE=1, LARGE_RUNS (default 1); ALL_PLACES=1;  DATA_DIR another folder holding DATA/
#   NINJA_JOBS   parallel build jobs (default: ninja's own)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
BUILD_TYPE=${BENCH_BUILD_TYPE:-Release}
ROUNDS=${1:-20}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

configure() { # source dir, build dir, extra options
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DSORANOWA_TOOLS=OFF "${@:3}" >/dev/null
}
configure "$ROOT" "$BUILD_DIR" -DSORANOWA_TESTS=ON -DSORANOWA_BENCH=ON
ninja ${NINJA_JOBS:+-j "$NINJA_JOBS"} -C "$BUILD_DIR" soranowa-render soranowa-floor bench_assembled >/dev/null
BIN=$BUILD_DIR/shell/cli/soranowa-render
FLOOR=$BUILD_DIR/bench/soranowa-floor
ASSEMBLED=$BUILD_DIR/tests/shell/bench_assembled

if [ -z "${BASE_BIN:-}" ]; then
  BASE_REV=${BASE_REV:-main}
  BASE_SRC=$ROOT/build-bench-base/src
  rm -rf "$BASE_SRC"
  mkdir -p "$BASE_SRC"
  git -C "$ROOT" archive "$BASE_REV" | tar -x -C "$BASE_SRC"
  configure "$BASE_SRC" "$ROOT/build-bench-base/build" -DSORANOWA_TESTS=ON
  ninja ${NINJA_JOBS:+-j "$NINJA_JOBS"} -C "$ROOT/build-bench-base/build" soranowa-render bench_assembled >/dev/null
  BASE_BIN=$ROOT/build-bench-base/build/shell/cli/soranowa-render
  BASE_ASSEMBLED=$ROOT/build-bench-base/build/tests/shell/bench_assembled
fi
BASE_ASSEMBLED=${BASE_ASSEMBLED:-}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Without it every Qt start warns, in every run.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$OUT/runtime}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cd "${DATA_DIR:-$ROOT}"

export BIN BASE_BIN FLOOR ASSEMBLED BASE_ASSEMBLED OUT ROUNDS
export LARGE=${LARGE:-0} LARGE_RUNS=${LARGE_RUNS:-1} ALL_PLACES=${ALL_PLACES:-0}

python3 - <<'PY'
import os, re, statistics, subprocess, sys, time, zlib

env = os.environ
new, base, floor, out = env["BIN"], env["BASE_BIN"], env["FLOOR"], env["OUT"]
MIB = 1 << 20
LAYERS = ("showMilkyWay=1 showConstellationLines=1 showConstellationNames=1 showGreatTriangles=1 showRaLines=1 "
          "showDecCircles=1 showEquator=1 showEcliptic=1 showVenus=1 showMars=1 showJupiter=1 showSaturn=1 "
          "faintestMagnitude=5").split()
KIT = ["--sheets", "both", "--cover", "--dpi", "600"]
ALL = [a for s in LAYERS for a in ("--set", s)]

def load():
    return open("/proc/loadavg").read().split()[0]

def run(argv):
    """Wall time in seconds and peak resident memory in bytes of one whole run."""
    t0 = time.perf_counter()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    t = time.perf_counter() - t0
    if status != 0:
        sys.exit(f"failed ({status}): {' '.join(argv)}")
    return t, usage.ru_maxrss * 1024  # ru_maxrss is in KiB on Linux

cases = {"floor": [floor, f"{out}/floor.png"]}
for name, args in (("preview", []), ("kit", KIT), ("kit-all", KIT + ALL)):
    ext = "png" if name == "preview" else "pdf"
    cases[name] = [new, *args, "-o", f"{out}/{name}.{ext}"]
    cases[name + "@base"] = [base, *args, "-o", f"{out}/{name}-base.{ext}"]

print(f"load average at the start: {load()} on {os.cpu_count()} cores")
for argv in cases.values():  # one untimed run each: fails loudly and warms the file cache
    run(argv)
times = {k: [] for k in cases}
order = list(cases)
rounds = int(env["ROUNDS"])
for r in range(rounds):
    for k in order[r % len(order):] + order[:r % len(order)]:
        times[k].append(run(cases[k])[0])

def ratio(a, b):
    return statistics.median(x / y for x, y in zip(times[a], times[b]))

print(f"{rounds} interleaved rounds; medians of whole-process wall times, ratios of the same rounds")
print(f"{'case':<10} {'new':>9} {'base':>9} {'new/base':>9}  target")
results = []
for name, target in (("kit", 0.70), ("kit-all", 0.60)):
    q = ratio(name, name + "@base")
    results.append(q <= target)
    print(f"{name:<10} {statistics.median(times[name])*1e3:8.1f}ms {statistics.median(times[name+'@base'])*1e3:8.1f}ms"
          f" {q:9.3f}  {target} x base {'met' if q <= target else 'NOT met'}")
q = ratio("preview", "preview@base")
print(f"{'preview':<10} {statistics.median(times['preview'])*1e3:8.1f}ms {statistics.median(times['preview@base'])*1e3:8.1f}ms"
      f" {q:9.3f}")
pf, pfb = ratio("preview", "floor"), ratio("preview@base", "floor")
print(f"{'floor':<10} {statistics.median(times['floor'])*1e3:8.1f}ms")
print(f"preview / floor: {pf:.3f} (base {pfb:.3f}); target 1.5 {'met' if pf <= 1.5 else 'NOT met'}")

# The in-process figures of both builds, alternately.
if env.get("BASE_ASSEMBLED"):
    pat = re.compile(r"preview command ([\d.]+) ms.*\(([\d.]+) ms a frame\)")
    gui = {"new": [], "base": []}
    for r in range(5):
        for who, prog in (("new", env["ASSEMBLED"]), ("base", env["BASE_ASSEMBLED"]))[:: 1 if r % 2 else -1]:
            m = pat.search(subprocess.run([prog], capture_output=True, text=True, check=True).stdout)
            gui[who].append((float(m.group(1)), float(m.group(2))))
    for i, what in enumerate(("gui preview", "frame")):
        n = statistics.median(g[i] for g in gui["new"])
        b = statistics.median(g[i] for g in gui["base"])
        print(f"{what:<12} new {n:.2f} ms, base {b:.2f} ms, new/base {n / b:.3f} {'met' if n <= b * 1.05 else 'NOT met'}"
              " (not slower, 5 % noise)")

def png_rows(path):
    """Rows of an unfiltered 8-bit grey or RGB PNG as (channels, bytes without the filter byte)."""
    with open(path, "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n"
        z = zlib.decompressobj()
        step = channels = None
        buf, pos = bytearray(), 0
        while True:
            n = int.from_bytes(f.read(4), "big"); kind = f.read(4); data = f.read(n); f.read(4)
            if kind == b"IHDR":
                assert data[9] in (0, 2), "neither grey nor RGB"
                channels = 1 if data[9] == 0 else 3
                step = 1 + int.from_bytes(data[:4], "big") * channels
            elif kind == b"IDAT":
                while data:
                    buf += z.decompress(data, 1 << 24)  # a bounded piece at a time
                    data = z.unconsumed_tail
                    while len(buf) - pos >= step:
                        assert buf[pos] == 0, "a filtered row"
                        yield channels, bytes(buf[pos + 1:pos + step])
                        pos += step
                    del buf[:pos]
                    pos = 0
            elif kind == b"IEND":
                return

def same_pixels(a, b):
    """Whether two PNGs (grey or RGB) hold the same pixels, row by row."""
    rows = 0
    for (ca, ra), (cb, rb) in zip(png_rows(a), png_rows(b)):
        if ca == 3:
            ca, ra, cb, rb = cb, rb, ca, ra
        if ca == cb:
            if ra != rb:
                return False
        elif not (rb[0::3] == rb[1::3] == rb[2::3] == ra):  # grey against RGB
            return False
        rows += 1
    return rows > 0

if env["LARGE"] == "1":
    large = ["--sheets", "both", "--cover", "--set", "radiusCm=50", "--target", "printer", "--dpi", "1200"]
    res = {"new": [], "base": []}
    for r in range(int(env["LARGE_RUNS"])):
        for who, prog in (("new", new), ("base", base))[:: 1 if r % 2 else -1]:
            start = load()
            res[who].append(run([prog, *large, "-o", f"{out}/large-{who}.png"]) + (start, load()))
    t = {w: statistics.median(x[0] for x in v) for w, v in res.items()}
    peak = max(x[1] for x in res["new"])
    same = all(same_pixels(f"{out}/large-new-{i}.png", f"{out}/large-base-{i}.png") for i in range(1, 5))
    loads = ", ".join(f"{x[2]}-{x[3]}" for v in res.values() for x in v)
    print(f"large-png  new {t['new']:.2f} s, base {t['base']:.2f} s, new/base {t['new']/t['base']:.3f} "
          f"(0.25: {'met' if t['new'] <= 0.25 * t['base'] else 'NOT met'}); peak {peak/MIB:.0f} MiB "
          f"(1 GiB: {'met' if peak <= 1 << 30 else 'NOT met'}); same pixels: {'yes' if same else 'NO'}; load {loads}")

if env["ALL_PLACES"] == "1":
    folder = f"{out}/all-places"
    start = load()
    t0 = time.perf_counter()
    p = subprocess.run([new, "--sheets", "both", "--cover", "--page", "A4", "--all-places", folder],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    t = time.perf_counter() - t0
    files = sorted(os.listdir(folder))
    from concurrent.futures import ThreadPoolExecutor
    def valid(f):
        info = subprocess.run(["pdfinfo", os.path.join(folder, f)], capture_output=True, text=True).stdout
        return re.search(r"^Pages:\s+5$", info, re.M) is not None
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        bad = [f for f, ok in zip(files, pool.map(valid, files)) if not ok]
    print(f"all-places {len(files)} kits in {t:.2f} s (20 s: {'met' if t <= 20 and p.returncode == 0 else 'NOT met'}), "
          f"exit {p.returncode}, {len(bad)} not a valid 5-page PDF; load {start} at the start, {load()} at the end")
PY
