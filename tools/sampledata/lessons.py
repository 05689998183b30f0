# -*- coding: utf-8 -*-
"""The sample edition's lessons, in each map's task folder "Aufgaben":
  G_<Germany id>_Orte.xml          RivArur places (root "rivarur", map image pixels, no version)
  A_<Europe id>_Hauptstaedte.xml   drag-and-drop capitals (root "lesson", version 1.1.0.0,
                                   points and boxes as fractions of the map image)
  A_<Europe id>_Bilder.xml         drag-and-drop lesson with pictures from
  A_<Europe id>_Bilder.vxmaps      its picture archive (the legend archives' writer)
Positions come from the register rows, projected by the same code as the register."""

import os
import subprocess
from xml.sax.saxutils import quoteattr

import edition
import imaging
import mapfiles
import register

GERMANY = edition.PRODUCT_ID + "_020_01_01"
EUROPE = edition.PRODUCT_ID + "_010_01_01"
# Lessons show the map without its lettering.
GERMANY_LAYERS = ["land", "rivers", "borders"]
PICTURES = [("Paris", "Eiffelturm", "steelblue"), ("Rom", "Kolosseum", "firebrick"),
            ("London", "Tower Bridge", "darkolivegreen")]


def fold(title):
    for a, b in ((" ", "_"), ("ä", "ae"), ("Ä", "Ae"), ("ö", "oe"), ("Ö", "Oe"), ("ü", "ue"),
                 ("Ü", "Ue")):
        title = title.replace(a, b)
    return title


def centre(polygon):
    points = [tuple(float(v) for v in p.split(",")) for p in polygon.split()]
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


def places(rows, map_id, code=None, limit=16):
    """(name, x, y) of the map's register places, big ones first, each name once."""
    seen, out = set(), []
    for name, row_map, row_code, polygon in rows:
        if row_map != map_id or name in seen or (code is not None and row_code != code):
            continue
        seen.add(name)
        out.append((name,) + centre(polygon))
        if len(out) == limit:
            break
    return out


def _write(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def _root(tag, map_id, size, version=None, layers=None):
    width, height = size
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<%s name="%s" id="" width="%d" imgwidth="%d" height="%d" imgheight="%d">'
           % (tag, map_id, width, width, height, height)]
    if version:
        out.append("  <version>%s</version>" % version)
    if layers:
        out.append("  <ebenen>%s</ebenen>" % "__".join(layers))
    return out


def rivarur_lesson(path, map_id, size, layers, rows, category):
    out = _root("rivarur", map_id, size, layers=layers)
    for i, (name, x, y) in enumerate(rows):
        out.append('  <keyword id="%d" name=%s x="%.1f" y="%.1f">' % (i, quoteattr(name), x, y))
        out.append("    <category id=%s/>" % quoteattr(category))
        out.append("  </keyword>")
    out.append("</rivarur>")
    _write(path, out)


def drag_drop_lesson(path, map_id, size, rows, category, pictures=None):
    """Answer boxes stand 6 % of the image up and right of their points, kept inside."""
    width, height = size
    out = _root("lesson", map_id, size, version="1.1.0.0")
    for i, (name, x, y) in enumerate(rows):
        px, py = x / width, y / height
        bx, by = min(px + 0.06, 0.9), max(py - 0.06, 0.05)
        out.append('  <keyword id="%d" name=%s x="" y="">' % (i, quoteattr(name)))
        attrs = "id=%s" % quoteattr(category)
        if pictures:
            caption, thumb, large = pictures[name]
            attrs += " name=%s thumbnail=%s large=%s" % (quoteattr(caption), quoteattr(thumb),
                                                          quoteattr(large))
        out.append("    <category %s/>" % attrs)
        out.append('    <anchor x2="%.6g" y2="%.6g" x1="%.6g" y1="%.6g"/>' % (px, py, bx, by))
        out.append("  </keyword>")
    out.append("</lesson>")
    _write(path, out)


def picture(caption, colour, width, height, work):
    """A JPEG: a coloured card with the caption."""
    path = os.path.join(work, "lesson-%s-%d.jpg" % (fold(caption), width))
    subprocess.run([imaging.CONVERT, "-size", "%dx%d" % (width, height), "xc:" + colour,
                    "-fill", "white", "-gravity", "center", "-pointsize", str(max(10, height // 6)),
                    "-annotate", "+0+0", caption, "-quality", "85", "-strip", path], check=True)
    with open(path, "rb") as f:
        return f.read()


def write_lessons(material, rows, sizes, germany_map, work):
    """rows: the register rows; sizes: map id to (width, height) of the map image."""
    folder = os.path.join(material, GERMANY, "Aufgaben")
    os.makedirs(folder, exist_ok=True)
    # A lesson names the chapters of the map's layer file, as the layers page does.
    layers = [title for title, _, variants in germany_map["chapters"]
              if title != "Alle" and set(variants) <= set(GERMANY_LAYERS)]
    rivarur_lesson(os.path.join(folder, "G_%s_%s.xml" % (GERMANY, fold("Orte"))), GERMANY,
                   sizes[GERMANY], layers, places(rows, GERMANY), "Orte")

    folder = os.path.join(material, EUROPE, "Aufgaben")
    os.makedirs(folder, exist_ok=True)
    capitals = places(rows, EUROPE, code=register.CAPITAL)
    drag_drop_lesson(os.path.join(folder, "A_%s_%s.xml" % (EUROPE, fold("Hauptstädte"))), EUROPE,
                     sizes[EUROPE], capitals, "Hauptstädte")

    by_name = {name: (name, x, y) for name, x, y in capitals}
    chosen, records, refs = [], [], {}
    for name, caption, colour in PICTURES:
        if name not in by_name:
            continue
        thumb, large = "%s_klein.jpg" % fold(name), "%s_gross.jpg" % fold(name)
        records.append((thumb, picture(caption, colour, 64, 48, work)))
        records.append((large, picture(caption, colour, 480, 360, work)))
        refs[name] = (caption, thumb, large)
        chosen.append(by_name[name])
    drag_drop_lesson(os.path.join(folder, "A_%s_Bilder.xml" % EUROPE), EUROPE, sizes[EUROPE],
                     chosen, "Bilder", refs)
    with open(os.path.join(folder, "A_%s_Bilder.vxmaps" % EUROPE), "wb") as f:
        f.write(mapfiles.container_bytes(records))
    return len(capitals)
