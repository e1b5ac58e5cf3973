#!/usr/bin/env python3
"""Generates the program's sky and place data files from the raw sources.

    tools/datagen/generate.py --out DATA [--src ../shared/data]

Writes IDOKEIDO.DAT KOSEI.DAT SEIZA.DAT NAME.DAT SEISHUKU.DAT HOSHIMEI.DAT
MILKYWAY.DAT as CP932 text with CRLF line ends. The output depends only on the
sources: running it again gives byte-identical files. A summary goes to stderr.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue  # noqa: E402
import edo  # noqa: E402
import layout  # noqa: E402
import names  # noqa: E402
import places  # noqa: E402
import sky  # noqa: E402

DEFAULT_SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'shared', 'data')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', required=True, help='folder to write the .DAT files into')
    ap.add_argument('--src', default=DEFAULT_SRC, help='raw source folder (places/, sky/)')
    args = ap.parse_args()
    src, out = args.src, args.out
    os.makedirs(out, exist_ok=True)
    log = lambda *a: print(*a, file=sys.stderr)

    place_lines = places.build(src)
    sky.write_dat(os.path.join(out, 'IDOKEIDO.DAT'), place_lines)
    log('IDOKEIDO.DAT: %d municipalities' % (len(place_lines) - 1 - 47))

    all_stars = catalogue.load_stars(src)
    full_index = catalogue.StarIndex(all_stars)
    figures = catalogue.polylines(sky.load_json(src, 'constellations.lines.json')['features'], full_index)
    required = [s for _, chains in figures for chain in chains for s in chain]
    required += [full_index.by_hip[h] for _, hips in catalogue.GREAT_TRIANGLES for h in hips]
    stars = catalogue.select_catalogue(all_stars, required, edo.mansion_stars(src, full_index))
    index = catalogue.StarIndex(stars)
    sky.write_dat(os.path.join(out, 'KOSEI.DAT'), catalogue.star_lines(stars))
    log('KOSEI.DAT: %d stars, faintest %.2f' % (len(stars), max(s.mag for s in stars)))

    const_names = {f['id']: f['properties']['ja'] for f in sky.load_json(src, 'constellations.json')['features']}
    seiza = catalogue.figure_lines(figures, const_names, index)
    sky.write_dat(os.path.join(out, 'SEIZA.DAT'), seiza)
    chains = [c for _, cs in figures for c in cs if len(c) > 1]
    lost = [l for c in chains for l in catalogue.lost_segments(c)]
    log('SEIZA.DAT: %d figure lines; segments beyond R/3: %d all-sky, %d southern' % (
        sum(1 for l in seiza if not l.startswith(':')), sum(1 for l in lost if l[0]), sum(1 for l in lost if not l[0])))

    labels = names.build(src, stars, figures, index)
    overlaps = layout.place(labels, stars, chains)
    sky.write_dat(os.path.join(out, 'NAME.DAT'), layout.name_lines(labels))
    log('NAME.DAT: %d labels, %d still touching something' % (len(labels), overlaps))

    edo_lines, edo_labels, edo_chains = edo.build(src, stars, index)
    sky.write_dat(os.path.join(out, 'SEISHUKU.DAT'), [':二十八宿とその他の星官'] + edo_lines)
    overlaps = layout.place(edo_labels, stars, edo_chains)
    sky.write_dat(os.path.join(out, 'HOSHIMEI.DAT'), layout.name_lines(edo_labels))
    log('SEISHUKU.DAT: %d lines; HOSHIMEI.DAT: %d labels, %d still touching something' % (
        len(edo_lines), len(edo_labels), overlaps))

    mw = catalogue.milky_way_points(src)
    sky.write_dat(os.path.join(out, 'MILKYWAY.DAT'), mw)
    log('MILKYWAY.DAT: %d points' % len(mw))


if __name__ == '__main__':
    main()
