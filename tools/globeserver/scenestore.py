# -*- coding: utf-8 -*-
"""The stand-in's scenes: the publisher's sample scenes over the sample maps, written in the
globe's scene document form, and the store of user scenes kept per owner.

Scene documents: optional upload header (five tab-separated lines), the XML declaration and
<tpx-szene><document> with name, owner, latitude, longitude, altitude, rotation, tilt, texture,
optional docpage, docatlas, doctransp, then layer, drawline2, usertext and symbol elements.
Lines end in CR LF, values are indented by tabs. Texts are Latin-1 bytes; in the XML part
"<", ">" and "&" are written as "&lt;", "&gt;" and "&amp;", the header lines carry them plain."""

# Owner name of the publisher's shared scenes.
PUBLISHER = "veltmar_v3_normal"
# The sample atlas and its Germany map (page 20, map 1, regional part 2 in the catalogue).
SAMPLE_ATLAS = 900100


def markup(text):
    """A scene text for the XML part: only the markup characters as references."""
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def escape(text):
    """A flypath text: markup characters, tab and line breaks as numeric references."""
    out = []
    for ch in text:
        out.append("&#%d;" % ord(ch) if ch in "<>&\t\r\n" else ch)
    return "".join(out)


def number(value):
    """General notation with at most 14 significant digits, as the globe writes numbers."""
    return "%.14g" % value


def page_code(page, map_number, part):
    """Page code of a catalogue map: bit 30 for regional part 1, page and map number."""
    return (1 << 30 if part == 1 else 0) | (page & 0xFFF) << 16 | (map_number & 0xFF) << 8


def scene_document(name, owner, lon, lat, altitude, texture, layers=(), heading=0.0, tilt=0.0,
                   doc=None, lines=(), texts=(), header=False):
    """One scene document as bytes. doc: (page code, atlas, transparency) or None; lines:
    (colour rgba, width, flags, [(lon, lat, height)]); texts: (text, lon, lat, alti, scale,
    rot)."""
    out = []
    if header:
        out += ["HEADER\tSTART", "COMMAND\tSAVE", "OWNER\t" + owner, "NAME\t" + name,
                "HEADER\tEND"]
    out += ['<?xml version="1.0" encoding="UTF-8"?>', "<tpx-szene>", "<document>"]

    def value(depth, tag, text):
        out.append("\t" * depth + "<%s>%s</%s>" % (tag, text, tag))

    value(1, "name", markup(name))
    value(1, "owner", markup(owner))
    for tag, v in (("latitude", lat), ("longitude", lon), ("altitude", altitude),
                   ("rotation", heading), ("tilt", tilt)):
        value(1, tag, number(v))
    value(1, "texture", texture)
    if doc:
        value(1, "docpage", str(doc[0]))
        value(1, "docatlas", str(doc[1]))
        value(1, "doctransp", number(doc[2]))
    for layer in layers:
        value(1, "layer", layer)
    for colour, width, flags, points in lines:
        out.append("\t<drawline2>")
        value(2, "color", " ".join(number(c) for c in colour))
        value(2, "width", number(width))
        value(2, "flags", str(flags))
        for p in points:
            value(2, "vert", " ".join(number(c) for c in p))
        out.append("\t</drawline2>")
    for text, lon_t, lat_t, alti, scale, rot in texts:
        out.append("\t<usertext>")
        value(2, "text", markup(text))
        for tag, v in (("long", lon_t), ("lati", lat_t), ("alti", alti), ("scale", scale),
                       ("rot", rot)):
            value(2, tag, number(v))
        out.append("\t</usertext>")
    out += ["</document>", "</tpx-szene>"]
    return ("\r\n".join(out) + "\r\n").encode("latin-1")


def sample_scenes():
    """The publisher's scenes: name -> (document, number)."""
    germany = page_code(20, 1, 2)
    north_sea = [(3.0, 52.0), (9.0, 53.5), (8.5, 57.0), (5.0, 58.5), (-1.5, 57.0), (-2.0, 53.0)]
    return {
        "Deutschland": (scene_document(
            "Deutschland", PUBLISHER, 10.4, 51.1, 1800, "phy", ("borders1", "country1"),
            doc=(germany, SAMPLE_ATLAS, 0.0)), 1),
        "Europa im Überblick": (scene_document(
            "Europa im Überblick", PUBLISHER, 12.0, 50.0, 6000, "sat",
            ("borders1", "capitals1", "graticule")), 2),
        "Nord- & Ostsee": (scene_document(
            "Nord- & Ostsee", PUBLISHER, 8.0, 55.0, 2500, "phy", ("borders1", "waters"),
            lines=[((0.0, 0.4, 1.0, 0.6), 2, 4, [(x, y, 0) for x, y in north_sea]),
                   ((1.0, 0.0, 0.0, 1.0), 4, 0, [(10.0, 54.4, 0), (13.4, 54.1, 0),
                                                 (18.6, 54.4, 0)])],
            texts=[("Doggerbank", 1.5, 54.8, 0, 0.02, 0)]), 3),
    }

