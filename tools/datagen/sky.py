"""Shared helpers of the data generators: the disc geometry the program uses, the
position text forms of the star files, sphere arithmetic and file output.

Angles are degrees unless a name says otherwise. The program computes with the
fifteen-digit pi below, so the generators do too when they predict page positions.
"""
import json
import math
import os

PI = 3.14159265358979          # the program's pi (not math.pi)
PREVIEW_R = 272                # 8 cm star field on the 15-twips-per-pixel preview
NAME_CELL = 5                  # label cell height h for the default name size 4 (80 / 15 rounded)
SPREAD_LIMIT = 1.0 / 3.0       # figure segments need a horizontal spread below R/3


def load_json(src, name):
    with open(os.path.join(src, 'sky', name), encoding='utf-8') as f:
        return json.load(f)


def ra_text(ra_deg):
    """HHMMSS with the seconds rounded; 24h wraps to 000000."""
    total = round((ra_deg % 360.0) / 15.0 * 3600.0)
    total %= 24 * 3600
    return '%02d%02d%02d' % (total // 3600, total // 60 % 60, total % 60)


def dec_text(dec_deg):
    """sDDMM with the minutes rounded; the sign is always written (a blank would be
    skipped by the reader as a leading blank and shift the columns)."""
    minutes = round(abs(dec_deg) * 60.0)
    sign = '-' if dec_deg < 0 and minutes > 0 else '+'
    return '%s%02d%02d' % (sign, minutes // 60, minutes % 60)


def parse_ra(text):
    """Right ascension in radians as the program reads HHMMSS."""
    return PI * ((int(text[0:2]) + int(text[2:4]) / 60 + int(text[4:6]) / 60 / 60) / 12)


def parse_dec(text):
    sign = -1 if text[0] == '-' else 1
    return PI * ((int(text[1:3]) + int(text[3:5]) / 60) * sign / 180)


def disc_xy(ra_rad, dec_rad, all_sky, r=1.0):
    """Offsets (x, y) from the disc centre; the page point is (centre - x, centre - y)."""
    if all_sky:
        f = 0.5 - dec_rad / PI
        return r * f * math.cos(ra_rad), r * f * math.sin(ra_rad)
    f = 0.5 + dec_rad / PI
    return r * f * math.cos(-ra_rad), r * f * math.sin(-ra_rad)


def unit(ra_deg, dec_deg):
    a, d = math.radians(ra_deg), math.radians(dec_deg)
    return (math.cos(d) * math.cos(a), math.cos(d) * math.sin(a), math.sin(d))


def separation(p, q):
    """Angle in degrees between two (ra, dec) positions in degrees."""
    u, v = unit(*p), unit(*q)
    dot = max(-1.0, min(1.0, sum(a * b for a, b in zip(u, v))))
    return math.degrees(math.acos(dot))


def mean_position(points):
    x = y = z = 0.0
    for p in points:
        u = unit(*p)
        x, y, z = x + u[0], y + u[1], z + u[2]
    n = math.sqrt(x * x + y * y + z * z)
    return (math.degrees(math.atan2(y, x)) % 360.0, math.degrees(math.asin(z / n)))


def magnitude_class(mag):
    """The star's class as the program rounds it: halves to even."""
    return round(mag)


def write_dat(path, lines):
    """CP932 text with CRLF line ends; fails on a character CP932 lacks."""
    data = ''.join(line + '\r\n' for line in lines).encode('cp932')
    with open(path, 'wb') as f:
        f.write(data)
