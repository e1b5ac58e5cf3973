"""IDOKEIDO.DAT: the 47 prefectures in order, each followed by its municipalities,
with the office coordinates as fixed-position text."""
import csv
import os

TITLE = '全国市区町村の位置 (役所・役場の経度と緯度 世界測地系)'


def coord_text(lng, lat):
    """E135°45′30.5″N35°00′36.0″: longitude degrees at characters 2-4, minutes 6-7,
    seconds 9-12; latitude degrees 15-16, minutes 18-19, seconds 21-24. Seconds are
    rounded to a tenth, with the carry into minutes and degrees."""
    def dms(v, width):
        tenths = round(v * 36000)
        d, rest = divmod(tenths, 36000)
        m, s = divmod(rest, 600)
        return '%0*d°%02d′%02d.%d″' % (width, d, m, s // 10, s % 10)
    return 'E' + dms(lng, 3) + 'N' + dms(lat, 2)


def read_csv(path):
    with open(path, encoding='utf-8-sig', newline='') as f:
        return list(csv.DictReader(f))


def build(src):
    prefs = read_csv(os.path.join(src, 'places', 'prefjp-utf8.csv'))
    towns = read_csv(os.path.join(src, 'places', 'localgovjp-utf8.csv'))
    lines = [TITLE]
    for pref in sorted(prefs, key=lambda r: int(r['pid'])):
        pid = int(pref['pid'])
        # Field 4 of a prefecture row is replaced by the count when read; field 5 is
        # ignored there but shows the prefectural office.
        lines.append('%d,%s,%s,%s,%s' % (pid, pref['lgcode'], pref['pref'], pref['prefkana'],
                                         coord_text(float(pref['lng']), float(pref['lat']))))
        for town in (t for t in towns if int(t['pid']) == pid):   # source order
            # "札幌市 中央区" is listed as a user expects it: 札幌市中央区.
            name = town['city'].replace(' ', '')
            kana = town['citykana'].replace(' ', '')
            lines.append('%d,%s,%s,%s,%s' % (pid, town['lgcode'], name, kana,
                                             coord_text(float(town['lng']), float(town['lat']))))
    for line in lines:
        assert '"' not in line and line.count(',') in (0, 4), line
    return lines
