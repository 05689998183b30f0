# -*- coding: utf-8 -*-
"""The map catalogue server (signed "/xml/?" queries) and the map-overlay server
("/cgi-bin/ImMapfiles": segment lists, segments and legend pictures).

A catalogue query "P&md5=D" counts only when D is the lower-case hexadecimal MD5 of
P + "&Passwort=" + the signing word, P exactly as sent. The catalogue itself is the one of the
globe's data folder (tools/globedata/mapcatalogue.py). Overlays come from --root:
overlays/<name>/ holds the segments (*.g3vizi) and "legende.jpg"; the list names every
segment file with a "DATE" line first, or is the folder's "segliste.txt" when there is one
(overlays.py writes it).

The catalogue replies give every map regional part 2: the globe matches a hand-off file's or a
pipe command's part P with regional part P + 1, and Kartovia's hand-off files name part 1."""

import hashlib
import os
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "globedata"))
sys.path.insert(0, os.path.join(HERE, "..", "sampledata"))

import edition  # noqa: E402
import mapcatalogue  # noqa: E402

DEFAULT_SIGN_WORD = "Gl0bus7KartenWelt4Atlas"
REPLY_REGIONAL_PART = 2


def signature_ok(raw_query, word):
    parameters, sep, digest = raw_query.rpartition("&md5=")
    if not sep:
        return False
    expected = hashlib.md5((parameters + "&Passwort=" + word).encode("utf-8")).hexdigest()
    return digest == expected


def catalogue(raw_query):
    """The catalogue document for a (checked) query: one map for "Seite" and "Karte",
    else every map of the atlas."""
    query = urllib.parse.parse_qs(raw_query)
    maps = edition.MAPS
    if "Seite" in query and "Karte" in query:
        try:
            page, figure = int(query["Seite"][0]), int(query["Karte"][0])
        except ValueError:
            return None
        maps = [m for m in maps if int(m["page"]) == page and int(m["figure"]) == figure]
    return mapcatalogue.document(maps, REPLY_REGIONAL_PART).encode("ascii")


def plain_name(name):
    """A file name without folders; None for anything else."""
    if not name or name in (".", "..") or "/" in name or "\\" in name or "\x00" in name:
        return None
    return name


def overlay(root, query):
    """(status, content type, body) of an ImMapfiles request."""
    if "leg" in query:
        name = plain_name(query["leg"][0])
        path = os.path.join(root, "overlays", name, "legende.jpg") if root and name else None
        return read_file(path, "image/jpeg")
    name = plain_name(query.get("file", [""])[0])
    folder = os.path.join(root, "overlays", name) if root and name else None
    if "seg" in query:
        segment = plain_name(query["seg"][0])
        return read_file(os.path.join(folder, segment) if folder and segment else None,
                         "application/octet-stream")
    if not folder or not os.path.isdir(folder):
        return 404, "text/plain", b"no such overlay"
    listed = os.path.join(folder, "segliste.txt")
    if os.path.isfile(listed):
        return read_file(listed, "text/plain")
    files = sorted(f for f in os.listdir(folder) if f.endswith(".g3vizi"))
    date = max([int(os.path.getmtime(os.path.join(folder, f))) for f in files] or [0])
    body = "DATE\t%d\n" % date + "".join("FILE\t%s\n" % f for f in files)
    return 200, "text/plain", body.encode("utf-8")


def read_file(path, content_type):
    if not path or not os.path.isfile(path):
        return 404, "text/plain", b"not found"
    with open(path, "rb") as f:
        return 200, content_type, f.read()
