"""NAME.DAT: the constellation names, the first-magnitude stars, the two clusters
and the three great triangles, placed by layout.place."""
import sky
from layout import Label

LABEL_CAPACITY = 200
FIRST_MAGNITUDE_CLASS = 1      # class 1 or brighter
COMPANION = 0.1                # degrees: a fainter star this close is one point of light
PLEIADES = 17702               # Alcyone, the cluster's brightest star
HYADES = (66.75, 15.87)        # cluster centre (degrees)
HYADES_MEMBERS = (20894, 20889, 20455, 20205, 20885)  # theta2, eps, delta1, gamma, theta1 Tau
TRIANGLE_MAGNITUDE = 99
NEAR = 14.0                    # degrees round a target where anchor stars are sought
MAX_ANCHORS = 6

CONSTELLATION_OFFSETS = (2, 4, 6, 8, 11, 14, 18, 23, 29)
STAR_OFFSETS = (3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 17)


def near_stars(stars, target, limit=MAX_ANCHORS):
    ranked = sorted(((sky.separation((s.ra, s.dec), target), s.number, s) for s in stars))
    return [s for d, _, s in ranked[:limit] if d <= NEAR] or [ranked[0][2]]


def build(src, stars, figures, index):
    labels = []
    consts = sky.load_json(src, 'constellations.json')['features']
    names = sky.load_json(src, 'starnames.json')
    # Constellations in the order of the figure file; Serpens has two parts, each
    # labelled beside its own figure.
    for feature, (cid, chains) in zip(consts, figures):
        assert feature['id'] == cid
        members = [s for chain in chains for s in chain]
        brightest = min(s.klass for s in members)
        ra, dec = feature['geometry']['coordinates']
        target = (ra % 360.0, dec)
        labels.append(Label(feature['properties']['ja'], brightest, target, near_stars(stars, target),
                            CONSTELLATION_OFFSETS, 0.5))
    # First-magnitude stars, brightest first.
    named = []
    for s in stars:
        if s.klass > FIRST_MAGNITUDE_CLASS:
            continue
        if any(t.mag < s.mag and sky.separation((t.ra, t.dec), (s.ra, s.dec)) < COMPANION for t in named):
            continue
        named.append(s)
        labels.append(Label(names[str(s.hip)]['ja'], s.klass, (s.ra, s.dec), [s], STAR_OFFSETS, 1.0, own=s))
    # The clusters: each label is worth showing once its brightest member is drawn.
    alcyone = index.by_hip[PLEIADES]
    labels.append(Label('プレアデス星団', alcyone.klass, (alcyone.ra, alcyone.dec), [alcyone], STAR_OFFSETS, 1.0,
                        own=alcyone))
    hyades = [index.by_hip[h] for h in HYADES_MEMBERS]
    labels.append(Label('ヒアデス星団', min(s.klass for s in hyades), HYADES, hyades, STAR_OFFSETS, 1.0))
    # The great triangles, labelled inside their triangle.
    from catalogue import GREAT_TRIANGLES
    for text, hips in GREAT_TRIANGLES:
        corners = [index.by_hip[h] for h in hips]
        target = sky.mean_position([(s.ra, s.dec) for s in corners])
        labels.append(Label(text, TRIANGLE_MAGNITUDE, target, near_stars(stars, target), CONSTELLATION_OFFSETS, 0.3))
    assert len(labels) <= LABEL_CAPACITY
    return labels
