# -*- coding: utf-8 -*-
"""The layout label lists "Resource1x/Layout/Layout_german.lst" and "Layout.lst" (English):
the places of places.py as SLST labels, written by the label list tool (tools/labellist).

Labels other than the river names are laid out by the globe itself (text flag 0x800, from the
first character on); the positions stored for their characters are that layout as seen from
the whole-globe view (or the label's upper bound when lower), kept clear of the date line, and
the upper bound ends where the growing label would cross it.
River names follow a path (text flag 0x400). Towns start with the map dot (glyph 158) on the
town; a town too close to the date line to write its name eastwards ends with the dot instead
(right-aligned layout, flags 0x1800)."""

import math
import os

import fonts
import labellist
import places

ROOT = "Resource1x/Layout"
FONT_NORMAL, FONT_SEA, FONT_RIVER, FONT_ITALIC = 0, 1, 2, 12
RECTS = {FONT_NORMAL: "Rect-Arial.bin", FONT_SEA: "Rect-Arial-0-italic.bin",
         FONT_RIVER: "Rect-Font-Rivers.bin", FONT_ITALIC: "Rect-Arial-0-italic.bin"}

# Pixels the label manager widens the glyphs of each font by when it loads them, the wider of
# the physical and the satellite font of a pair (0/5, 1/7, 2/8, 12/13).
GROW = {FONT_NORMAL: 8, FONT_SEA: 8, FONT_RIVER: 8, FONT_ITALIC: 10}

FLAG_RELAYOUT = 0x800
FLAG_RIGHT = 0x1800
FLAG_PATH = 0x400
FLAG_CENTRED = 0x20000
DOT = "\x9e"  # the map dot of the label fonts
REF_DISTANCE = 12800.0  # the camera height of the whole-globe view

# Per kind: font, category, size, lower and upper camera distance (km).
KINDS = {
    "continent": (FONT_NORMAL, places.CAT_CONTINENT, 0.035, 6000, 30000),
    "ocean": (FONT_SEA, places.CAT_SEA, 0.028, 2500, 30000),
    "sea": (FONT_SEA, places.CAT_SEA, 0.022, 400, 6000),
    "large state": (FONT_NORMAL, places.CAT_STATE, 0.024, 1500, 16000),
    "state": (FONT_NORMAL, places.CAT_STATE, 0.020, 300, 7000),
    "capital": (FONT_NORMAL, places.CAT_CAPITAL, 0.018, 0, 6000),
    "city": (FONT_NORMAL, places.CAT_CITY, 0.016, 0, 3000),
    "landscape": (FONT_ITALIC, places.CAT_LANDSCAPE, 0.020, 600, 9000),
    "river": (FONT_RIVER, places.CAT_WATER, 0.018, 0, 4000),
}


def real_size(size, distance):
    """The glyph scale the globe uses at a camera distance (degrees of latitude per pixel)."""
    return distance / 90.0 * size / 50.0 * 1.2


def lon_width(widths, code, scale, lat):
    """A glyph's width in degrees of longitude at a latitude, as the globe's layout takes it."""
    a = abs(math.cos(math.radians(lat)))
    return widths[code] * scale / (a if a > 0 else 1.0)


def forward_positions(text, widths, scale, lon, lat):
    """Character longitudes as the globe lays them out from the first one eastwards."""
    codes = text.encode("latin-1")
    lons = [lon]
    for prev, code in zip(codes, codes[1:]):
        lons.append(lons[-1] + lon_width(widths, code, scale, lat) / 2
                    + lon_width(widths, prev, scale, lat) / 2)
    return lons


def point_label(text, kind, lon, lat, widths, centre):
    """A label laid out along its latitude: centred on the point, or starting at it. The
    upper bound is lowered where the label, which grows with the distance from its fixed end,
    would cross the date line."""
    font, category, size, lower, upper = KINDS[kind]
    widths = widths[font]
    reference = min(upper, REF_DISTANCE)
    scale = real_size(size, reference)
    flags = FLAG_RELAYOUT | FLAG_CENTRED
    if centre:
        codes = text.encode("latin-1")
        total = sum(lon_width(widths, c, scale, lat) for c in codes)
        first = lon - total / 2 + lon_width(widths, codes[0], scale, lat) / 2
        lons = forward_positions(text, widths, scale, first, lat)
        # Keep the whole label on one side of the date line.
        shift = max(0.0, -180.0 - lons[0]) - max(0.0, lons[-1] - 180.0)
        lons = [v + shift for v in lons]
    else:
        text = DOT + text
        lons = forward_positions(text, widths, scale, lon, lat)
        if lons[-1] > 180.0:
            text = text[1:] + DOT
            flags = FLAG_RIGHT | FLAG_CENTRED
            # Right-aligned: the dot stays on the town, the name runs westwards from it.
            codes = text.encode("latin-1")
            lons = [lon]
            for code, nxt in zip(reversed(codes[:-1]), reversed(codes[1:])):
                lons.insert(0, lons[0] - lon_width(widths, nxt, scale, lat) / 2
                            - lon_width(widths, code, scale, lat) / 2)
    if lons[0] < -180.0 or lons[-1] > 180.0:
        raise ValueError("label %r does not fit between the date lines" % text)
    if len(lons) > 1:
        if flags == FLAG_RIGHT | FLAG_CENTRED:
            fits = reference * (lons[-1] + 180.0) / (lons[-1] - lons[0])
        else:
            fits = reference * (180.0 - lons[0]) / (lons[-1] - lons[0])
        upper = min(upper, int(fits))
        if upper <= max(lower, 400):
            raise ValueError("label %r fits only below %d km" % (text, upper))
    return {"text": text, "flags": flags, "font": font, "size": size, "size2": 0.0,
            "lower": lower, "upper": upper, "ref": REF_DISTANCE, "spacing": 0,
            "category": category, "chars": [[v, lat, 0.0] for v in lons], "path": []}


def river_label(text, points):
    """A name written along a stretch of river: the path is the curve's control points; the
    characters start evenly spread between its ends (the globe places them on the curve)."""
    font, category, size, lower, upper = KINDS["river"]
    n = len(text)
    (lon0, lat0), (lon1, lat1) = points[0], points[-1]
    chars = [[lon0 + (lon1 - lon0) * (i + 0.5) / n, lat0 + (lat1 - lat0) * (i + 0.5) / n, 0.0]
             for i in range(n)]
    return {"text": text, "flags": FLAG_PATH, "font": font, "size": size, "size2": 0.0,
            "lower": lower, "upper": upper, "ref": REF_DISTANCE, "spacing": 0,
            "category": category, "chars": chars, "path": [list(p) for p in points]}


def layout_labels(language, widths):
    """Every label of one language (0 German, 1 English) in drawing order: large areas first."""
    name = 2 + language
    out = []
    out += [point_label(p[name], "continent", p[0], p[1], widths, True) for p in places.CONTINENTS]
    out += [point_label(p[name], "ocean", p[0], p[1], widths, True) for p in places.OCEANS]
    out += [point_label(p[name], "sea", p[0], p[1], widths, True) for p in places.SEAS]
    out += [point_label(p[name], "large state" if p[4] else "state", p[0], p[1], widths, True)
            for p in places.STATES]
    out += [point_label(p[name], "landscape", p[0], p[1], widths, True) for p in places.LANDSCAPES]
    out += [river_label(r[1 + language], r[0]) for r in places.RIVERS]
    out += [point_label(p[name], "capital", p[0], p[1], widths, False) for p in places.CAPITALS]
    out += [point_label(p[name], "city", p[0], p[1], widths, False) for p in places.CITIES]
    return out


def write_labels(out_dir):
    """Needs the label fonts' rect files (fonts.py) in out_dir."""
    widths = {}
    for font, name in RECTS.items():
        grow = GROW[font]
        widths[font] = [x1 - x0 + grow for x0, _, x1, _ in
                       fonts.read_int_rects(os.path.join(out_dir, fonts.LAYOUT, name))]
    folder = os.path.join(out_dir, ROOT)
    os.makedirs(folder, exist_ok=True)
    for language, file_name in ((0, "Layout_german.lst"), (1, "Layout.lst")):
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(labellist.write(layout_labels(language, widths), 259))
