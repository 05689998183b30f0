# -*- coding: utf-8 -*-
"""The layout label lists "Resource1x/Layout/Layout_german.lst" and "Layout.lst" (English):
the places of places.py as SLST labels, written by the label list tool (tools/labellist).

A label's glyphs grow with the camera height (their size is a share of the view), so a name
covers a stretch of the globe that grows with the height too:
- Names of areas are laid out by the globe itself (text flag 0x800) from their first character
  eastwards, which stays where the file puts it. One start fits one height only, so each name
  is written once per band of heights, its start placed so that the name is centred on its
  place within the band, and kept clear of the date line up to the band's top.
- River names follow a path (text flag 0x400) over which the globe spreads the letters, however
  long it is: per band of heights the path is the stretch of the river's course (places.py)
  that the name fills at the band's top. Below 820 km the name is written straight along the
  river at the middle of the stretch (laid out like the names of areas, turned to the river's
  direction).
- Towns start with the map dot (glyph 158) on the town and are right wherever the name ends; a
  town too close to the date line to write its name eastwards ends with the dot instead
  (right-aligned layout, flags 0x1800).
The globe's reader turns every lower bound up to 400 into 0 and raises it by the upper bound
(to 200 above 800, to 100 above 400), so the heights up to 820 km are one band, which keeps
the lowest height of its kind. A place's lowest band is the one the place search finds (it
flies to twice the label's lower bound and highlights it there, so that band spans at least
that); the other bands' texts start with a blank, which the search's prefix match skips and
the globe draws as nothing."""

import math
import os

import fonts
import labellist
import places

ROOT = "Resource1x/Layout"
FONT_NORMAL, FONT_SEA, FONT_RIVER, FONT_ITALIC = 0, 1, 2, 12
RECTS = {FONT_NORMAL: "Rect-Arial.bin", FONT_SEA: "Rect-Arial-0-italic.bin",
         FONT_RIVER: "Rect-Font-Rivers.bin", FONT_ITALIC: "Rect-Arial-0-italic.bin"}

# Pixels the label manager widens the glyphs of each font by when it loads them: the wider of
# the physical and the satellite font of a pair (0/5, 1/7, 2/8, 12/13), which keeps names
# clear of the date line in either look, and their mean, by which a name is centred within
# a few pixels in either look.
GROW = {FONT_NORMAL: 8, FONT_SEA: 8, FONT_RIVER: 8, FONT_ITALIC: 10}
LAYOUT_GROW = {FONT_NORMAL: 6, FONT_SEA: 8, FONT_RIVER: 4, FONT_ITALIC: 9}
# A river path holds the name's glyphs as the satellite look (the default) draws them, unwidened;
# the physical look widens its glyph boxes by clear margins only, so the letters' ink keeps
# the same spacing there.
PATH_GROW = 0

FLAG_RELAYOUT = 0x800
FLAG_RIGHT = 0x1800
FLAG_PATH = 0x400
FLAG_CENTRED = 0x20000
DOT = "\x9e"  # the map dot of the label fonts
REF_DISTANCE = 12800.0  # the camera height of the whole-globe view, the highest it goes
HIDDEN = " "  # leads the texts of the bands the place search is not to list

# Upper over lower bound of the bands above the lowest: within a band a name's centre moves
# by at most a tenth of its length, and a river name's letters spread apart by at most this.
BAND_RATIO = 1.5
RIVER_BAND_RATIO = 1.25
# Top of the band that holds the heights up to 400 km (see above).
LOW_BAND_TOP = 820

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


def shown_lower(lower, upper):
    """The lower bound the globe's reader makes of stored bounds."""
    if lower <= 400:
        lower = 0
    if upper > 800:
        return max(lower, 200)
    if upper > 400:
        return max(lower, 100)
    return lower


def geometric(lower, top, ratio):
    """Heights from lower to top in steps of at most ratio."""
    if top <= lower:
        return [lower]
    n = max(1, int(math.ceil(math.log(top / lower) / math.log(ratio) - 1e-9)))
    step = (top / lower) ** (1.0 / n)
    return [int(round(lower * step ** i)) for i in range(n)] + [int(top)]


def height_bands(lower, upper, top=None, ratio=BAND_RATIO):
    """The bands of heights one place is written for, lowest first: (stored lower, stored
    upper, lowest and highest height shown). top: the highest height to cover (the kind's
    upper bound, at most the whole-globe view)."""
    top = min(upper, REF_DISTANCE) if top is None else top
    if lower <= 400:
        first_top = min(upper, LOW_BAND_TOP)
        bands = [(lower, first_top, shown_lower(lower, first_top), first_top)]
    else:
        # The search's flight to twice the lower bound lands in this band.
        first_top = min(upper, int(math.ceil(2.25 * lower)))
        bands = [(lower, first_top, lower, min(first_top, top))]
    if first_top < top:
        edges = geometric(first_top, top, ratio)
        bands += [(a, b, a, b) for a, b in zip(edges, edges[1:])]
    if bands[-1][1] < upper and bands[-1][3] >= top:
        # Above the highest view nothing changes: the top band keeps the kind's upper bound.
        bands[-1] = bands[-1][:1] + (upper,) + bands[-1][2:]
    return bands


def layout_distance(low, high):
    """The height a band's layout is made for: where a name is as far off its place at the
    band's lower end as at its upper end, relative to its length there."""
    return 2.0 * low * high / (low + high) if low > 0 else float(high)


def grown(raw, grow):
    """Glyph widths as the globe takes them after widening the rectangles."""
    return [w + grow for w in raw]


def glyph_widths(widths, text):
    return [widths[c] for c in text.encode("latin-1")]


def pixel_offsets(widths, text):
    """Each character's centre in pixels from the first one's, as the globe lays them out."""
    w = glyph_widths(widths, text)
    out = [0.0]
    for prev, code in zip(w, w[1:]):
        out.append(out[-1] + prev / 2 + code / 2)
    return out


def visible_middle(widths, text):
    """Middle of the text without its leading blanks, in pixels from the first character's
    centre."""
    w = glyph_widths(widths, text)
    offsets = pixel_offsets(widths, text)
    first = len(text) - len(text.lstrip(HIDDEN))
    return (offsets[first] - w[first] / 2 + offsets[-1] + w[-1] / 2) / 2


def area_label(text, kind, lon, lat, widths, band, search):
    """A name laid out along its latitude and centred on the point at the band's layout
    height, kept between the date lines at the band's top."""
    font, category, size, _, _ = KINDS[kind]
    widest = grown(widths[font], GROW[font])
    widths = grown(widths[font], LAYOUT_GROW[font])
    stored_lower, stored_upper, low, high = band
    if not search:
        text = HIDDEN + text
    stretch = 1.0 / max(abs(math.cos(math.radians(lat))), 1e-9)
    scale = real_size(size, layout_distance(low, high)) * stretch
    offsets = pixel_offsets(widths, text)
    first = lon - visible_middle(widths, text) * scale
    # The name grows eastwards from its first character up to the band's top.
    top_scale = real_size(size, high) * stretch
    w = glyph_widths(widest, text)
    west = w[0] / 2 * top_scale
    east = (pixel_offsets(widest, text)[-1] + w[-1] / 2) * top_scale
    if west + east >= 360.0:
        raise ValueError("label %r does not fit between the date lines" % text)
    first = min(max(first, -180.0 + west), 180.0 - east)
    lons = [first + o * scale for o in offsets]
    # Above the highest view the top band's name grows on: its upper bound ends where the name
    # would cross the date line.
    fits = int(high * (180.0 - first) / east)
    stored_upper = min(stored_upper, max(fits, high))
    return {"text": text, "flags": FLAG_RELAYOUT | FLAG_CENTRED, "font": font, "size": size,
            "size2": 0.0, "lower": stored_lower, "upper": stored_upper, "ref": REF_DISTANCE,
            "spacing": 0, "category": category, "chars": [[v, lat, 0.0] for v in lons],
            "path": []}


def area_labels(text, kind, lon, lat, widths):
    _, _, _, lower, upper = KINDS[kind]
    bands = height_bands(lower, upper)
    return [area_label(text, kind, lon, lat, widths, band, i == 0)
            for i, band in enumerate(bands)]


def town_label(text, kind, lon, lat, widths):
    """A town's name behind the map dot on the town (or before it, near the date line)."""
    font, category, size, lower, upper = KINDS[kind]
    widths = grown(widths[font], GROW[font])
    reference = min(upper, REF_DISTANCE)
    stretch = 1.0 / max(abs(math.cos(math.radians(lat))), 1e-9)
    scale = real_size(size, reference) * stretch
    flags = FLAG_RELAYOUT | FLAG_CENTRED
    text = DOT + text
    lons = [lon + o * scale for o in pixel_offsets(widths, text)]
    if lons[-1] > 180.0:
        text = text[1:] + DOT
        flags = FLAG_RIGHT | FLAG_CENTRED
        # Right-aligned: the dot stays on the town, the name runs westwards from it.
        offsets = pixel_offsets(widths, text)
        lons = [lon + (o - offsets[-1]) * scale for o in offsets]
    if lons[0] < -180.0 or lons[-1] > 180.0:
        raise ValueError("label %r does not fit between the date lines" % text)
    if len(lons) > 1:
        # The name grows with the height from its fixed end: the upper bound ends where it
        # would cross the date line.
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


class Curve:
    """A river stretch as the globe draws path text: the Bezier curve of the control points
    (longitude, latitude), measured along the ground in degrees of a great circle."""
    SAMPLES = 2000

    def __init__(self, points):
        self.points = [tuple(p) for p in points]
        self.t = [k / (self.SAMPLES - 1) for k in range(self.SAMPLES)]
        self.samples = [self.at(t) for t in self.t]
        self.arc = [0.0]
        for (x0, y0), (x1, y1) in zip(self.samples, self.samples[1:]):
            c = math.cos(math.radians((y0 + y1) / 2))
            self.arc.append(self.arc[-1] + math.hypot((x1 - x0) * c, y1 - y0))
        self.length = self.arc[-1]

    def at(self, t):
        pts = list(self.points)
        while len(pts) > 1:
            pts = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
                   for a, b in zip(pts, pts[1:])]
        return pts[0]

    def t_at(self, s):
        """The curve parameter at a ground distance from its start."""
        s = min(max(s, 0.0), self.length)
        for k in range(1, self.SAMPLES):
            if self.arc[k] >= s:
                a, b = self.arc[k - 1], self.arc[k]
                f = (s - a) / (b - a) if b > a else 0.0
                return self.t[k - 1] + f * (self.t[k] - self.t[k - 1])
        return 1.0

    def part(self, t0, t1):
        """Control points of the piece between two parameters (de Casteljau)."""
        def split(pts, t):
            left, right = [], []
            while pts:
                left.append(pts[0])
                right.insert(0, pts[-1])
                pts = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
                       for a, b in zip(pts, pts[1:])]
            return left, right
        head, _ = split(list(self.points), t1)
        _, piece = split(head, t0 / t1 if t1 > 0 else 0.0)
        return piece

    def direction(self, t):
        """Direction of travel at a parameter, in degrees counter-clockwise from east."""
        (x0, y0), (x1, y1) = self.at(max(0.0, t - 1e-4)), self.at(min(1.0, t + 1e-4))
        return math.degrees(math.atan2(y1 - y0, (x1 - x0) * math.cos(math.radians(y0))))


def river_labels(text, points, widths, names):
    """A river's name per band of heights: straight below 820 km, above along the piece of the
    stretch it fills at the band's top, as far up as the whole stretch holds the longest of its
    names (the same bands in every language)."""
    font, category, size, lower, upper = KINDS["river"]
    along = grown(widths[font], PATH_GROW)
    widths = grown(widths[font], LAYOUT_GROW[font])
    curve = Curve(points)
    middle = curve.length / 2
    full = HIDDEN + text
    full_px = sum(glyph_widths(along, full))
    # The height at which the longest name with its blank fills the whole stretch.
    longest = max(sum(glyph_widths(along, HIDDEN + name)) for name in names)
    fits = int(curve.length / (longest * real_size(size, 1.0)))
    top = max(min(upper, fits), LOW_BAND_TOP)
    bands = height_bands(lower, min(upper, top), top, RIVER_BAND_RATIO)
    out = []
    for i, (stored_lower, stored_upper, low, high) in enumerate(bands):
        label = {"font": font, "size": size, "size2": 0.0, "lower": stored_lower,
                 "upper": stored_upper, "ref": REF_DISTANCE, "spacing": 0,
                 "category": category}
        if i == 0:
            # Straight along the river, centred on the stretch's middle at the layout height.
            t = curve.t_at(middle)
            mlon, mlat = curve.at(t)
            angle = curve.direction(t)
            scale = real_size(size, layout_distance(low, high))
            a = math.radians(angle)
            offsets = pixel_offsets(widths, text)
            back = visible_middle(widths, text) * scale
            chars = []
            for o in offsets:
                g = o * scale - back
                lat = mlat + g * math.sin(a)
                lon = mlon + g * math.cos(a) / math.cos(math.radians(lat))
                chars.append([lon, lat, angle])
            label.update({"text": text, "flags": FLAG_RELAYOUT | FLAG_CENTRED, "chars": chars,
                          "path": []})
        else:
            scale = real_size(size, high)
            length = full_px * scale
            lead = sum(glyph_widths(along, HIDDEN)) * scale
            start = middle - (length - lead) / 2 - lead
            t0, t1 = curve.t_at(start), curve.t_at(start + length)
            piece = curve.part(t0, t1)
            (lon0, lat0), (lon1, lat1) = piece[0], piece[-1]
            n = len(full)
            chars = [[lon0 + (lon1 - lon0) * (k + 0.5) / n, lat0 + (lat1 - lat0) * (k + 0.5) / n,
                      0.0] for k in range(n)]
            label.update({"text": full, "flags": FLAG_PATH, "chars": chars,
                          "path": [list(p) for p in piece]})
        out.append(label)
    return out


def layout_labels(language, widths):
    """Every label of one language (0 German, 1 English) in drawing order: large areas first.
    widths: per font the glyph widths of its rect file."""
    name = 2 + language
    out = []
    for kind, rows in (("continent", places.CONTINENTS), ("ocean", places.OCEANS),
                       ("sea", places.SEAS)):
        for p in rows:
            out += area_labels(p[name], kind, p[0], p[1], widths)
    for p in places.STATES:
        out += area_labels(p[name], "large state" if p[4] else "state", p[0], p[1], widths)
    for p in places.LANDSCAPES:
        out += area_labels(p[name], "landscape", p[0], p[1], widths)
    for r in places.RIVERS:
        out += river_labels(r[1 + language], r[0], widths, r[1:3])
    out += [town_label(p[name], "capital", p[0], p[1], widths) for p in places.CAPITALS]
    out += [town_label(p[name], "city", p[0], p[1], widths) for p in places.CITIES]
    return out


def write_labels(out_dir):
    """Needs the label fonts' rect files (fonts.py) in out_dir."""
    widths = {}
    for font, name in RECTS.items():
        widths[font] = [x1 - x0 for x0, _, x1, _ in
                        fonts.read_int_rects(os.path.join(out_dir, fonts.LAYOUT, name))]
    folder = os.path.join(out_dir, ROOT)
    os.makedirs(folder, exist_ok=True)
    for language, file_name in ((0, "Layout_german.lst"), (1, "Layout.lst")):
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(labellist.write(layout_labels(language, widths), 259))
