# -*- coding: utf-8 -*-
"""The data server and tile server: version info, towns of a segment and the town search as
"IMSG" messages, material files, street-map, relief and aerial tiles, elevation profiles and
the outside aerial service (which checks its application id and code)."""

import math
import struct
import sys
import time
import urllib.parse

import gmttiles
import images
import imsg
import sampletowns

VERSION = 41

# The atlases the server announces: number, sort number, code, ISBN (fourth part the code),
# text, name.
ATLASES = [
    (1, 2, 623501, "978-3-00-623501-3", "Weltatlas", "Weltatlas Gesamtausgabe"),
    (2, 1, 623502, "978-3-00-623502-0", "Schulatlas", "Schulatlas Nord"),
    (3, 3, 623510, "978-3-00-623510-5", "Grundschulatlas", "Grundschulatlas"),
    (4, 4, 623517, "978-3-00-623517-4", "World atlas", "World atlas (English)"),
    (5, 5, 900100, "978-3-00-900100-6", "Beispielatlas", "Kartovia Beispielatlas"),
    # The primary-school atlases of the federal states, by the codes of the globe's state
    # choice (its catalogue answers every atlas with the sample maps).
    (6, 6, 100801, "978-3-00-100801-5", "Grundschulatlas", "Grundschulatlas Baden-Wuerttemberg"),
    (7, 7, 100802, "978-3-00-100802-2", "Grundschulatlas", "Grundschulatlas Bayern"),
    (8, 8, 100803, "978-3-00-100803-9", "Grundschulatlas", "Grundschulatlas Brandenburg/Berlin"),
    (9, 9, 100804, "978-3-00-100804-6", "Grundschulatlas", "Grundschulatlas Hamburg"),
    (10, 10, 100805, "978-3-00-100805-3", "Grundschulatlas", "Grundschulatlas Hessen"),
    (11, 11, 100806, "978-3-00-100806-0", "Grundschulatlas",
     "Grundschulatlas Mecklenburg-Vorpommern"),
    (12, 12, 100807, "978-3-00-100807-7", "Grundschulatlas", "Grundschulatlas Niedersachsen/Bremen"),
    (13, 13, 100808, "978-3-00-100808-4", "Grundschulatlas", "Grundschulatlas Nordrhein-Westfalen"),
    (14, 14, 100809, "978-3-00-100809-1", "Grundschulatlas", "Grundschulatlas Rheinland-Pfalz"),
    (15, 15, 100811, "978-3-00-100811-4", "Grundschulatlas", "Grundschulatlas Sachsen"),
    (16, 16, 100812, "978-3-00-100812-1", "Grundschulatlas", "Grundschulatlas Sachsen-Anhalt"),
    (17, 17, 100813, "978-3-00-100813-8", "Grundschulatlas", "Grundschulatlas Schleswig-Holstein"),
    (18, 18, 100814, "978-3-00-100814-5", "Grundschulatlas", "Grundschulatlas Thueringen"),
]
# Edition bundles: a code and the atlases it stands for.
BUNDLES = [(623599, [623502, 623501])]

# Town record flags (byte 30): bit 0 national capital, bit 1 capital of a state, a canton or
# a federal land; the globe's layers "nur Hauptstädte" and "nur Regionshauptstädte" show
# only towns with them.
NATIONAL_CAPITAL = 1
REGIONAL_CAPITAL = 2

TOWNS = [
    {"id": 1, "name": "Berlin", "lon": 13.405, "lat": 52.520, "height": 34.0,
     "population": 3645000, "country": "GM", "flags": NATIONAL_CAPITAL | REGIONAL_CAPITAL},
    {"id": 2, "name": "Hamburg", "lon": 9.993, "lat": 53.551, "height": 6.0,
     "population": 1841000, "country": "GM", "flags": REGIONAL_CAPITAL},
    {"id": 3, "name": "München", "lon": 11.582, "lat": 48.135, "height": 519.0,
     "population": 1472000, "country": "GM", "flags": REGIONAL_CAPITAL},
    {"id": 4, "name": "Köln", "lon": 6.960, "lat": 50.938, "height": 53.0,
     "population": 1086000, "country": "GM"},
    {"id": 5, "name": "Bad Ems", "lon": 7.713, "lat": 50.333, "height": 80.0,
     "population": 9700, "country": "GM"},
    {"id": 6, "name": "Bad Homburg", "lon": 8.618, "lat": 50.227, "height": 197.0,
     "population": 54000, "country": "GM"},
    {"id": 7, "name": "Wien", "lon": 16.373, "lat": 48.208, "height": 151.0,
     "population": 1911000, "country": "AU", "flags": NATIONAL_CAPITAL | REGIONAL_CAPITAL},
    {"id": 8, "name": "Zürich", "lon": 8.541, "lat": 47.377, "height": 408.0,
     "population": 421000, "country": "SZ", "flags": REGIONAL_CAPITAL},
    {"id": 9, "name": "Paris", "lon": 2.352, "lat": 48.857, "height": 35.0,
     "population": 2161000, "country": "FR", "flags": NATIONAL_CAPITAL},
    {"id": 10, "name": "Potsdam", "lon": 13.064, "lat": 52.391, "height": 32.0,
     "population": 182000, "country": "GM", "flags": REGIONAL_CAPITAL},
]

# The sample edition's place list adds its cities and capitals.
TOWNS += sampletowns.towns(TOWNS, NATIONAL_CAPITAL, REGIONAL_CAPITAL)

# Without GMT: overlays without lines (fully transparent), flat base tiles.
TILE_WORDS = {"osmborders": (0, 0, 0, 0), "osmlocalborders": (0, 0, 0, 0)}
JPEG_WORDS = {"hmcache": "#3a6e3a", "mergephysical": "#c8b478"}
# No Debian data for these layers.
NO_DATA_WORDS = ("osmroads", "osmtrains")


def version_info(state, host):
    if state.get("version") == "garbled":
        # What a proxy's or a web server's error page in front of the service looks like.
        return b"<html><body><h1>Wartungsarbeiten</h1>\nBitte spaeter erneut.</body></html>\n"
    lines = ["VERSION\t%d" % VERSION, "TIME\t%d" % int(time.time())]
    online, online_text = state.get("online"), "Der Server ist gerade nicht erreichbar."
    lines.append("ONLINE\t%s\t%s" % (online, online_text if online == "0" else "Server bereit"))
    for number, sort, code, isbn, text, name in ATLASES:
        lines.append("ATINF\t%d\t%d\t%d\t%s\t%s\t%s\t%s" % (number, sort, code, host, isbn,
                                                             text, name))
    for code, members in BUNDLES:
        lines.append("D2CODES\t%d\t%s" % (code, "\t".join(str(m) for m in members)))
    lines += ["CACHE\tTEXTURES\t1", "CACHE\tMAPS\t1", "CACHE\tLINES\t1",
              "OSM_SERVER\t%s" % host, "OSM_PATH\t/cgi-bin/PixmontTileCache.pl",
              "HEREMAP\t%s" % state.get("heremap")]
    return ("\n".join(lines) + "\n").encode("utf-8")


def tile_of(zoom, lon, lat):
    """Column and row of the Web-Mercator tile that holds a position at a zoom level."""
    n = 2 ** zoom
    r = math.radians(lat)
    return (int((lon + 180.0) / 360.0 * n),
            int(n * (1.0 - math.log(math.tan(r) + 1.0 / math.cos(r)) / math.pi) * 0.5))


def segment_towns(query):
    """The towns of one visible position. The globe's tile pass asks by Web-Mercator tile
    (level = zoom, xs = column, ys = row)."""
    try:
        level, xs, ys = int(query["level"][0]), int(query["xs"][0]), int(query["ys"][0])
    except (KeyError, ValueError, IndexError):
        return None
    if not 0 <= level <= 19:
        return None
    found = [t for t in TOWNS if tile_of(level, t["lon"], t["lat"]) == (xs, ys)]
    return imsg.towns_message(imsg.SEGMENT_TOWNS, found)


def town_search(text):
    """Towns whose name starts with the text, ignoring case."""
    wanted = text.casefold()
    found = [t for t in TOWNS if t["name"].casefold().startswith(wanted)] if wanted else []
    return imsg.towns_message(imsg.TOWN_SEARCH, found)


def decoded_find(raw_query):
    """The search text: percent-decoded bytes, taken as UTF-8 when they are, else Latin-1."""
    value = urllib.parse.parse_qs(raw_query, keep_blank_values=True,
                                  encoding="latin-1").get("find", [""])[0]
    data = value.encode("latin-1")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def tile(raw_query):
    """(content type, body) of a tile-cache request "?word/z/x/y.ext", or None. Roads and
    railways have no data here: (None, b"") stands for an answer without content."""
    word, _, rest = raw_query.partition("/")
    parts = rest.split("/")
    if len(parts) != 3 or not all(p.split(".")[0].isdigit() for p in parts):
        return None
    z, x, y = (int(p.split(".")[0]) for p in parts)
    if word in NO_DATA_WORDS:
        return (None, b"") if gmttiles.valid(z, x, y) else None
    if gmttiles.available() and (word in gmttiles.LOOKS or word in gmttiles.OVERLAYS):
        return _drawn(lambda: gmttiles.tile(word, z, x, y))
    if word in TILE_WORDS:
        return "image/png", images.png(256, 256, TILE_WORDS[word])
    if word in JPEG_WORDS:
        data = images.jpeg(256, 256, JPEG_WORDS[word])
        if data is None:
            return "image/png", images.png(256, 256, (100, 140, 100, 255))
        return "image/jpeg", data
    return None


def _drawn(make):
    try:
        return make()
    except (OSError, RuntimeError) as error:
        sys.stderr.write("globeserver: %s\n" % error)
        return None


# The globe takes any other type of a tile for JPEG, and an elevation grid is none.
PROFILE_TYPE = "application/3dzedore"


def profile(raw_query):
    """16 x 16 elevations, int16 little-endian: the coast-distance relief drawn from GMT's land
    mask, or without GMT a ramp rising from north-west to south-east."""
    parts = raw_query.split("&")
    if len(parts) != 3 or not all(p.isdigit() for p in parts):
        return None
    if gmttiles.available():
        data = _drawn(lambda: gmttiles.profile(*(int(p) for p in parts)))
        return None if data is None else (PROFILE_TYPE, data)
    return PROFILE_TYPE, b"".join(
        struct.pack("<h", 10 * (r + c)) for r in range(16) for c in range(16))


def aerial(path, query, app_id, app_code):
    """The outside aerial service: checks id and code; the tiles are the aerial look."""
    if query.get("app_id", [""])[0] != app_id or query.get("app_code", [""])[0] != app_code:
        return 403, "text/plain", b"wrong application id or code"
    numbers = path.split("/")[-5:-2]
    if gmttiles.available() and all(p.isdigit() for p in numbers):
        drawn = _drawn(lambda: gmttiles.tile("hmcache", *(int(p) for p in numbers)))
        if drawn is None:
            return 404, "text/plain", b"no such tile"
        return (200,) + drawn
    data = images.jpeg(256, 256, "#2a4a6a")
    if data is None:
        return 200, "image/png", images.png(256, 256, (42, 74, 106, 255))
    return 200, "image/jpeg", data
