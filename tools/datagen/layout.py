"""Label placement: for every label choose its anchor star, one of the eight
placement codes and the offset, so that on the default preview disc (R = 272, name
size 4, cell height 5 px) labels overlap neither each other nor the stars, stay on
the disc and lie near where they belong.

The label box follows the program's geometry exactly: each character counts as a
square of side h, the offsets of the eight codes in the label's own frame (b along
the circle of declination toward decreasing right ascension, u toward the north
pole), each page offset rounded separately. Boxes are rasterised to whole pixels and
compared cell by cell; everything is deterministic.
"""
import math

import sky

C45 = math.cos(math.radians(45))
CODES = ('R', 'TR', 'T', 'TL', 'L', 'BL', 'B', 'BR')
R = sky.PREVIEW_R
H = sky.NAME_CELL

W_LABEL = 60.0      # per pixel shared with another label (one-pixel margin included)
W_STAR = 12.0       # per pixel over a drawn star
W_OWN = 40.0        # per pixel over the label's own star
W_LINE = 1.5        # per pixel over a figure line
W_OUTSIDE = 500.0   # per pixel beyond the star field
RIM_MARGIN = 2      # pixels kept free inside the rim (the date ring starts there)


def star_page(star, all_sky):
    """Page offset from the centre where the program draws the star (centre - x)."""
    x, y = star.xy(all_sky, R)
    return -x, -y


def frame(alpha, all_sky):
    if all_sky:
        return (-math.sin(alpha), math.cos(alpha)), (math.cos(alpha), math.sin(alpha))
    return (-math.sin(alpha), -math.cos(alpha)), (-math.cos(alpha), math.sin(alpha))


def offsets(code, length, gap):
    """(Xo, Yo) of the text cell's top-left corner, as the name layer computes it."""
    lh = length * H
    return {
        'R': (gap, H / 2),
        'TR': (gap * C45, H + gap * C45),
        'T': (-lh / 2, H + gap),
        'TL': (-lh - gap * C45, H + gap * C45),
        'L': (-(lh + gap), H / 2),
        'BL': (-lh - gap * C45, -gap * C45),
        'B': (-lh / 2, -gap),
        'BR': (gap * C45, -gap * C45),
    }[code]


def box(anchor, code, offset, length, all_sky):
    """Corner (page, relative to the centre) and the two page directions of the box."""
    x, y = anchor.xy(all_sky, R)
    k, m = round(x), round(y)
    gap = round(offset * R / 400)
    xo, yo = offsets(code, length, gap)
    b, u = frame(anchor.ra_rad, all_sky)
    o = round(xo * b[0] + yo * u[0])
    t = round(xo * b[1] + yo * u[1])
    return (o - k, t - m), b, u


def box_cells(corner, b, u, length):
    """Pixels whose centres lie inside the box: s along b in [0, len*h], v against u
    in [0, h]."""
    lh = length * H
    pts = [corner, (corner[0] + lh * b[0], corner[1] + lh * b[1]),
           (corner[0] + lh * b[0] - H * u[0], corner[1] + lh * b[1] - H * u[1]),
           (corner[0] - H * u[0], corner[1] - H * u[1])]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    cells = []
    for i in range(math.floor(min(xs)), math.ceil(max(xs)) + 1):
        for j in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            dx, dy = i + 0.5 - corner[0], j + 0.5 - corner[1]
            s = dx * b[0] + dy * b[1]
            v = -(dx * u[0] + dy * u[1])
            if 0 <= s <= lh and 0 <= v <= H:
                cells.append((i, j))
    return cells


def centre_of(corner, b, u, length):
    lh = length * H
    return (corner[0] + lh / 2 * b[0] - H / 2 * u[0], corner[1] + lh / 2 * b[1] - H / 2 * u[1])


def disc_cells(cx, cy, radius):
    out = []
    for i in range(math.floor(cx - radius) - 1, math.ceil(cx + radius) + 2):
        for j in range(math.floor(cy - radius) - 1, math.ceil(cy + radius) + 2):
            if (i + 0.5 - cx) ** 2 + (j + 0.5 - cy) ** 2 <= (radius + 0.5) ** 2:
                out.append((i, j))
    return out


class Obstacles:
    """Pixels of the drawn stars (faintest magnitude 5) and figure lines of one disc."""

    def __init__(self, stars, chains, all_sky):
        self.star = {}
        for s in stars:
            if s.klass > 5:
                continue
            px, py = star_page(s, all_sky)
            radius = round(R / 400 * (6 - s.klass))
            for c in disc_cells(round(px), round(py), radius + 1):
                self.star[c] = s.number
        self.line = set()
        for chain in chains:
            for a, b in zip(chain, chain[1:]):
                ax, ay = star_page(a, all_sky)
                bx, by = star_page(b, all_sky)
                if abs(ax - bx) >= R * sky.SPREAD_LIMIT:
                    continue
                n = int(math.hypot(bx - ax, by - ay) * 2) + 1
                for k in range(n + 1):
                    f = k / n
                    self.line.add((math.floor(ax + f * (bx - ax)), math.floor(ay + f * (by - ay))))


def _dilate(cells):
    out = set()
    for i, j in cells:
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                out.add((i + di, j + dj))
    return out


class Label:
    """One label to place. `anchors` are the stars it may hang on; `target` the sky
    position (degrees) its box centre should be near, `weight` how much that matters."""

    def __init__(self, text, magnitude, target, anchors, offsets, weight, own=None):
        self.text, self.magnitude, self.target = text, magnitude, target
        self.anchors, self.offsets, self.weight, self.own = anchors, offsets, weight, own
        self.length = len(text)
        self.choice = None

    def discs(self):
        """The discs the label is judged on: the all-sky disc shows the sky Japan
        sees, the southern disc its southern half."""
        out = []
        if self.target[1] > -60:
            out.append(True)
        if self.target[1] < 20:
            out.append(False)
        return out


def _target_page(target, all_sky):
    ra = sky.parse_ra(sky.ra_text(target[0]))
    dec = sky.parse_dec(sky.dec_text(target[1]))
    x, y = sky.disc_xy(ra, dec, all_sky, R)
    return -x, -y


MAX_TARGET_DISTANCE = 30.0  # px: candidates farther from the target are not considered


KEEP_NEAREST = 160   # candidates rasterised per label, nearest to the target first
KEEP_CHEAPEST = 60   # candidates kept for the search, cheapest first


def candidates(label, obstacles):
    """[(base cost, anchor number, code index, offset, anchor, code, {disc: cells})]."""
    rough = []
    seen = set()
    own = label.own.number if label.own else -1
    for anchor in label.anchors:
        for code in CODES:
            for offset in label.offsets:
                geometry, distance, key = [], 0.0, []
                for all_sky in label.discs():
                    corner, b, u = box(anchor, code, offset, label.length, all_sky)
                    c = centre_of(corner, b, u, label.length)
                    tx, ty = _target_page(label.target, all_sky)
                    distance += math.hypot(c[0] - tx, c[1] - ty)
                    geometry.append((all_sky, corner, b, u))
                    key.append((all_sky, corner, round(math.degrees(anchor.ra_rad))))
                key = tuple(key)
                if key in seen:
                    continue
                seen.add(key)
                rough.append((distance, anchor.number, CODES.index(code), offset, anchor, code, geometry))
    rough.sort(key=lambda c: c[:4])
    out = []
    for distance, number, ci, offset, anchor, code, geometry in rough[:KEEP_NEAREST]:
        base = distance * label.weight
        cells_by_disc = {}
        for all_sky, corner, b, u in geometry:
            cells = box_cells(corner, b, u, label.length)
            obs = obstacles[all_sky]
            for cell in cells:
                hit = obs.star.get(cell)
                if hit is not None:
                    base += W_OWN if hit == own else W_STAR
                if cell in obs.line:
                    base += W_LINE
                if (cell[0] + 0.5) ** 2 + (cell[1] + 0.5) ** 2 >= (R - RIM_MARGIN) ** 2:
                    base += W_OUTSIDE
            cells_by_disc[all_sky] = cells
        out.append((base, number, ci, offset, anchor, code, cells_by_disc))
    out.sort(key=lambda c: c[:4])
    return out[:KEEP_CHEAPEST]


def place(labels, stars, chains, passes=4):
    """Chooses every label's (anchor, code, offset); returns how many labels still
    share pixels (margin included) with another label."""
    obstacles = {True: Obstacles(stars, chains, True), False: Obstacles(stars, chains, False)}
    cands = [candidates(l, obstacles) for l in labels]
    for l, c in zip(labels, cands):
        assert c, 'no candidate for ' + l.text
    # Placed labels mark their cells grown by one pixel, so neighbours keep a gap.
    occupied = {True: {}, False: {}}

    def mark(cand, delta):
        for all_sky, cells in cand[6].items():
            occ = occupied[all_sky]
            for cell in _dilate(cells):
                occ[cell] = occ.get(cell, 0) + delta

    def clash(cand):
        total = 0
        for all_sky, cells in cand[6].items():
            get = occupied[all_sky].get
            total += sum(get(cell, 0) for cell in cells)
        return total

    chosen = [None] * len(labels)
    for _ in range(passes):
        changed = 0
        for i, c in enumerate(cands):
            if chosen[i] is not None:
                mark(chosen[i], -1)
            best = min(c, key=lambda cand: (cand[0] + W_LABEL * clash(cand),) + cand[1:4])
            if best is not chosen[i]:
                changed += 1
            chosen[i] = best
            mark(best, +1)
        if changed == 0:
            break
    touching = 0
    for i, cand in enumerate(chosen):
        labels[i].choice = (cand[4], cand[5], cand[3])
        mark(cand, -1)
        touching += clash(cand) > 0
        mark(cand, +1)
    return touching


def name_lines(labels):
    lines = []
    for l in labels:
        anchor, code, offset = l.choice
        assert ',' not in l.text and '"' not in l.text
        lines.append('%d,%s,%d,%d,%s' % (anchor.number, code, offset, l.magnitude, l.text))
    return lines
