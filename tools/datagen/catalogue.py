"""KOSEI.DAT (stars), SEIZA.DAT (figures and great triangles) and MILKYWAY.DAT."""
import bisect
import math

import sky

STAR_CAPACITY = 1050
FIGURE_CAPACITY = 200
MILKY_WAY_CAPACITY = 200
COMPLETE_TO_MAG = 4.5      # every star of class 4 or brighter (4.5 rounds to 4)
MATCH_TOLERANCE = 0.2      # degrees between a figure vertex and its catalogue star
POLE_EXCLUSION = 5.5       # degrees: sprays near the opposite pole overflow 16 bits

GREAT_TRIANGLES = [        # HIP numbers, drawn as a closed dashed triangle
    ('夏の大三角', (91262, 102098, 97649)),   # Vega, Deneb, Altair
    ('冬の大三角', (27989, 32349, 37279)),    # Betelgeuse, Sirius, Procyon
    ('春の大三角', (69673, 65474, 57632)),    # Arcturus, Spica, Denebola
]


class Star:
    def __init__(self, hip, mag, ra, dec):
        self.hip, self.mag, self.ra, self.dec = hip, mag, ra % 360.0, dec
        self.number = 0
        self.ra_text = sky.ra_text(self.ra)
        self.dec_text = sky.dec_text(dec)
        # The position the program reads back, for page predictions.
        self.ra_rad = sky.parse_ra(self.ra_text)
        self.dec_rad = sky.parse_dec(self.dec_text)

    @property
    def klass(self):
        return sky.magnitude_class(float('%.2f' % self.mag))

    def xy(self, all_sky, r=1.0):
        return sky.disc_xy(self.ra_rad, self.dec_rad, all_sky, r)


def load_stars(src):
    stars = []
    for f in sky.load_json(src, 'stars.6.json')['features']:
        ra, dec = f['geometry']['coordinates']
        stars.append(Star(int(f['id']), float(f['properties']['mag']), ra, dec))
    stars.sort(key=lambda s: (s.mag, s.hip))
    return stars


class StarIndex:
    """Finds the star at a polyline vertex: exact position first, else the nearest
    star within MATCH_TOLERANCE (a few vertices differ in the last digits)."""

    def __init__(self, stars):
        self.stars = stars
        self.exact = {}
        for s in stars:
            self.exact.setdefault(self.key(s.ra, s.dec), s)
        self.by_hip = {s.hip: s for s in stars}
        self.by_dec = sorted(stars, key=lambda s: (s.dec, s.hip))
        self.decs = [s.dec for s in self.by_dec]

    @staticmethod
    def key(ra, dec):
        return (round(ra % 360.0, 3), round(dec, 3))

    def find(self, ra, dec):
        s = self.exact.get(self.key(ra, dec))
        if s:
            return s
        lo = bisect.bisect_left(self.decs, dec - MATCH_TOLERANCE)
        hi = bisect.bisect_right(self.decs, dec + MATCH_TOLERANCE)
        near = [(sky.separation((t.ra, t.dec), (ra, dec)), t.hip, t) for t in self.by_dec[lo:hi]]
        near = [n for n in near if n[0] <= MATCH_TOLERANCE]
        return min(near)[2] if near else None


def polylines(features, index):
    """[(feature id, [[Star, ...], ...])] with vertices matched; unmatched vertices
    split the polyline."""
    out = []
    for f in features:
        chains = []
        for line in f['geometry']['coordinates']:
            chain = []
            for ra, dec in line:
                s = index.find(ra, dec)
                if s is None:
                    if len(chain) > 1:
                        chains.append(chain)
                    chain = []
                    continue
                if not chain or chain[-1] is not s:
                    chain.append(s)
            if chain:
                chains.append(chain)
        out.append((f['id'], chains))
    return out


def select_catalogue(all_stars, required, optional):
    """Stars to mag 4.5, the required figure stars, then the optional ones while room
    remains, then the brightest of the rest; numbered 1..N brightest first."""
    chosen = {s.hip: s for s in all_stars if s.mag <= COMPLETE_TO_MAG}
    for s in required:
        chosen[s.hip] = s
    assert len(chosen) <= STAR_CAPACITY, len(chosen)
    for group in optional:
        new = [s for s in group if s.hip not in chosen]
        if len(chosen) + len(new) <= STAR_CAPACITY:
            for s in new:
                chosen[s.hip] = s
    for s in all_stars:
        if len(chosen) >= STAR_CAPACITY:
            break
        chosen.setdefault(s.hip, s)
    stars = sorted(chosen.values(), key=lambda s: (s.mag, s.hip))
    for i, s in enumerate(stars, 1):
        s.number = i
    return stars


def star_lines(stars):
    return ['%d,%s,%s,%.2f' % (s.number, s.ra_text, s.dec_text, s.mag) for s in stars]


def lost_segments(chain):
    """Segments of a chain the program cannot draw on each disc (horizontal spread of
    R/3 or more): [(all_sky, a, b)]."""
    lost = []
    for a, b in zip(chain, chain[1:]):
        for all_sky in (True, False):
            if abs(a.xy(all_sky)[0] - b.xy(all_sky)[0]) >= sky.SPREAD_LIMIT:
                lost.append((all_sky, a, b))
    return lost


def figure_lines(figures, names, index):
    """SEIZA.DAT: a comment naming each constellation, one line per polyline, then
    the three great triangles."""
    lines = []
    for cid, chains in figures:
        lines.append(':%s %s' % (cid, names[cid]))
        for chain in chains:
            if len(chain) > 1:
                lines.append('-'.join(str(s.number) for s in chain))
    lines.append(':great triangles')
    for name, hips in GREAT_TRIANGLES:
        ring = [index.by_hip[h] for h in hips]
        lines.append('=' + '-'.join(str(s.number) for s in ring + ring[:1]))
    count = sum(1 for l in lines if not l.startswith(':'))
    assert count <= FIGURE_CAPACITY, count
    assert all(',' not in l for l in lines)
    return lines


# --- Milky Way -------------------------------------------------------------------

def _rings(feature):
    for polygon in feature['geometry']['coordinates']:
        for ring in polygon:
            yield ring


class _Outline:
    """Even-odd test against the rings of one outline, by the meridian from the point
    to the north pole. The rings that wrap round the sky are closed across lon +-180,
    so an edge that jumps there is no edge on the sphere. Edges are binned by whole
    degrees of longitude to keep the test fast."""

    def __init__(self, rings):
        self.bins = {}
        for ring in rings:
            for (x1, y1), (x2, y2) in zip(ring, ring[1:]):
                if abs(x2 - x1) > 180.0 or x1 == x2:
                    continue
                for b in range(math.floor(min(x1, x2)), math.floor(max(x1, x2)) + 1):
                    self.bins.setdefault(b, []).append((x1, y1, x2, y2))

    def holds(self, ra, dec):
        lon = ra if ra <= 180.0 else ra - 360.0
        crossings = 0
        for x1, y1, x2, y2 in self.bins.get(math.floor(lon), ()):
            if (x1 > lon) == (x2 > lon):
                continue
            if y1 + (lon - x1) / (x2 - x1) * (y2 - y1) > dec:
                crossings += 1
        return crossings % 2 == 1


def milky_way_points(src):
    """Spray centres: a fine grid over the sky, each point's brightness level = the
    number of the five outlines holding it; brighter points are taken first and may
    lie closer together, so the bright clouds get more sprays."""
    levels = [_Outline(list(_rings(f))) for f in sky.load_json(src, 'mw.json')['features']]
    spacing = {1: 7.5, 2: 5.5, 3: 4.5, 4: 4.0, 5: 3.5}   # degrees between centres
    step = 1.5
    candidates = []
    dec = -90.0 + step / 2
    while dec < 90.0:
        if abs(dec) < 90.0 - POLE_EXCLUSION:
            n = max(1, int(round(360.0 * math.cos(math.radians(dec)) / step)))
            for i in range(n):
                ra = (i + 0.5) * 360.0 / n
                level = sum(1 for outline in levels if outline.holds(ra, dec))
                if level:
                    candidates.append((-level, round(ra, 6), round(dec, 6)))
        dec += step
    candidates.sort()
    chosen = []
    for neg_level, ra, dec in candidates:
        sep = spacing[-neg_level]
        if all(abs(dec - c[1]) >= min(sep, c[2]) or sky.separation((ra, dec), (c[0], c[1])) >= min(sep, c[2])
               for c in chosen):
            chosen.append((ra, dec, sep))
    chosen = chosen[:MILKY_WAY_CAPACITY]
    chosen.sort(key=lambda c: (sky.ra_text(c[0]), sky.dec_text(c[1])))
    return ['%s,%s' % (sky.ra_text(ra), sky.dec_text(dec)) for ra, dec, _ in chosen]
