"""SEISHUKU.DAT and HOSHIMEI.DAT: the traditional asterisms of period star maps, the
twenty-eight mansions first, with their names in traditional kanji."""
import os
import re

import catalogue
import sky
from layout import Label
from names import CONSTELLATION_OFFSETS, near_stars

MANSIONS = '角亢氐房心尾箕斗牛女虚危室壁奎娄胃昴毕觜参井鬼柳星张翼轸'   # in their traditional order
LABEL_CAPACITY = 200
KANJI_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'kanji.tsv')


def load_kanji():
    table = {}
    with open(KANJI_TABLE, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            simplified, traditional = line.rstrip('\n').split('\t')
            table[simplified] = traditional
    return table


def display_name(name):
    """Drops the source's disambiguation in parentheses: 杵(箕宿) is written 杵."""
    return re.sub(r'\(.*?\)', '', name)


def order(features):
    """The mansions in their order, then the other asterisms in the source's order."""
    rank = {}
    for f in features:
        name = f['properties']['name']
        if len(name) == 2 and name[1] == '宿' and name[0] in MANSIONS:
            rank[f['id']] = MANSIONS.index(name[0])
    mansions = sorted((f for f in features if f['id'] in rank), key=lambda f: rank[f['id']])
    assert len(mansions) == len(MANSIONS)
    return mansions + [f for f in features if f['id'] not in rank]


def build(src, stars, index):
    kanji = load_kanji()
    features = order(sky.load_json(src, 'constellations.cn.json')['features'])
    lines_by_id = {f['id']: f for f in sky.load_json(src, 'constellations.lines.cn.json')['features']}
    held = {s.hip for s in stars}
    figure_lines, labels, chains_all = [], [], []
    for f in features:
        if len(labels) >= LABEL_CAPACITY:
            break
        coords = [p for line in lines_by_id[f['id']]['geometry']['coordinates'] for p in line]
        matched = [index.find(ra, dec) for ra, dec in coords]
        # Only asterisms whose every star the catalogue holds.
        if any(m is None or m.hip not in held for m in matched):
            continue
        (_, chains), = catalogue.polylines([lines_by_id[f['id']]], index)
        members = [s for chain in chains for s in chain]
        name = kanji[f['properties']['name']]
        text = display_name(name)
        try:
            text.encode('cp932')
        except UnicodeEncodeError:
            continue
        drawn = [c for c in chains if len(c) > 1]
        if drawn:
            if len(figure_lines) >= catalogue.FIGURE_CAPACITY:
                continue
            # All pieces of one asterism on one line; an empty token breaks the chain.
            figure_lines.append('--'.join('-'.join(str(s.number) for s in c) for c in drawn))
            chains_all.extend(drawn)
        ra, dec = f['geometry']['coordinates']
        target = (ra % 360.0, dec)
        labels.append(Label(text, min(s.klass for s in members), target, near_stars(stars, target),
                            CONSTELLATION_OFFSETS, 0.5))
    assert all(',' not in l for l in figure_lines)
    return figure_lines, labels, chains_all


def mansion_stars(src, index):
    """Stars of the twenty-eight mansions, so the catalogue can make room for them."""
    features = order(sky.load_json(src, 'constellations.cn.json')['features'])[:len(MANSIONS)]
    lines_by_id = {f['id']: f for f in sky.load_json(src, 'constellations.lines.cn.json')['features']}
    out = []
    for f in features:
        (_, chains), = catalogue.polylines([lines_by_id[f['id']]], index)
        out.append([s for chain in chains for s in chain])
    return out
