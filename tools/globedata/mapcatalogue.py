# -*- coding: utf-8 -*-
"""The installed map catalogue of the globe, "daten/maplist.xml", and the one-map reply
"daten/singlemap.xml": the maps of Kartovia's sample edition (tools/sampledata/edition.py) as
overlays, root "tpx", one "karte" per map.

Non-ASCII letters are written as numeric character references, which the globe turns into
UTF-8 itself. The overlay file name is the map name of atlas code, page and figure (and the
letter of a blend-group member) with ".kmz"; one map names its atlas by ISBN instead, with an
empty "kmz-datei", as catalogues of printed atlases do."""

from xml.sax.saxutils import escape

import edition

ATLAS_CODE = int(edition.PRODUCT_ID)
REGIONAL_PART = 1
ISBN_MAP = edition.PRODUCT_ID + "_010_01_01"  # Europe: named by the atlas ISBN


def isbn13(code):
    """An ISBN-13 in five hyphenated parts whose fourth part is the atlas code."""
    digits = "978300" + "%06d" % code
    total = sum(int(d) * (1 if i % 2 == 0 else 3) for i, d in enumerate(digits))
    return "978-3-00-%06d-%d" % (code, (10 - total % 10) % 10)


def map_name(page, figure, letter):
    return "%d_%03d_%d%s" % (ATLAS_CODE, page, figure, "abcd"[letter - 1] if letter else "")


def text(value):
    """XML text with every non-ASCII character as a numeric reference."""
    return "".join(c if ord(c) < 128 else "&#%d;" % ord(c) for c in escape(value))


def record(m, part=REGIONAL_PART):
    """The catalogue fields of one edition map."""
    page, figure = int(m["page"]), int(m["figure"])
    letter = m["blend"][1] if "blend" in m else 0
    fields = {"titel": m["title"], "untertitel": m.get("subtitle", ""), "seite": str(page),
              "link": m["id"], "abbildung": str(figure), "hauptthema": m["topic"],
              "layer": str(letter), "regionalteil": str(part)}
    if m["id"] == ISBN_MAP:
        fields["kmz-datei"] = ""
        fields["isbn"] = isbn13(ATLAS_CODE)
    else:
        fields["kmz-datei"] = map_name(page, figure, letter) + ".kmz"
    return fields


ORDER = ["titel", "untertitel", "hauptthema", "seite", "abbildung", "layer", "regionalteil",
         "link", "kmz-datei", "isbn"]


def document(maps, part=REGIONAL_PART):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<tpx>"]
    for m in maps:
        fields = record(m, part)
        out.append("  <karte>")
        out += ["    <%s>%s</%s>" % (k, text(fields[k]), k) for k in ORDER if k in fields]
        out.append("  </karte>")
    out.append("</tpx>")
    return "\n".join(out) + "\n"


def write_catalogues(daten):
    with open(daten + "/maplist.xml", "w", encoding="ascii", newline="\n") as f:
        f.write(document(edition.MAPS))
    germany = [m for m in edition.MAPS if m["id"] == edition.PRODUCT_ID + "_020_01_01"]
    with open(daten + "/singlemap.xml", "w", encoding="ascii", newline="\n") as f:
        f.write(document(germany))
