#!/usr/bin/env python3
# -*- coding: utf-8 -*-
"""Overlays of the sample atlas for the stand-in's map-overlay server.

For every map of the sample edition that has an overlay file, GMT draws the map's full
picture in the equidistant cylindrical projection (so pixels follow longitude and latitude
linearly), the picture is cut into a grid of segments, and each piece becomes a ".g3vizi"
segment through the project's segment writer (tools/globefiles). Beside them:

  <root>/overlays/<name>/segliste.txt   DATE, REGION, FLYTO and one FILE line per segment
  <root>/overlays/<name>/legende.jpg    the legend picture
  <root>/files/kmz-<atlas>/<name>/<name>.txt   the map's "kmz-" file list

Usage: overlays.py ROOT [MAP_ID ...]   (all maps when no id is given)
       overlays.py --names                the overlay names of all maps, one a line"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "globedata"))
sys.path.insert(0, os.path.join(HERE, "..", "sampledata"))
sys.path.insert(0, os.path.join(HERE, "..", "globefiles"))

import edition  # noqa: E402
import globefiles  # noqa: E402
import mapcatalogue  # noqa: E402
import render  # noqa: E402

# A fixed list date: the globe keeps its received segments while the date stays the same.
LIST_DATE = 20261214
# Picture width in pixels and segment grid (columns, rows) per map kind.
WORLD_LAYOUT = (2048, 4, 2)
REGION_LAYOUT = (1024, 2, 2)


def overlay_name(m):
    """The overlay the globe asks for: the catalogue's file name, or for a map the catalogue
    names by the atlas ISBN the name the globe builds from the ISBN's atlas code."""
    record = mapcatalogue.record(m)
    if record["kmz-datei"]:
        return record["kmz-datei"][:-len(".kmz")]
    return mapcatalogue.map_name(int(record["seite"]), int(record["abbildung"]), 0)


def overlay_maps(ids=None):
    """Every map the catalogue's list offers, so that none opens without its overlay."""
    return [m for m in edition.MAPS if not ids or m["id"] in ids]


def region_of(m):
    """West, east, south and north; a "+r" region gives its lower-left and upper-right corners
    (west/south/east/north), as GMT reads it."""
    text = m["region"]
    if text.endswith("+r"):
        west, south, east, north = (float(v) for v in text[:-2].split("/"))
    else:
        west, east, south, north = (float(v) for v in text.split("/"))
    return west, east, south, north


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         stdout=subprocess.PIPE, text=True).stdout.split()
    return int(out[0]), int(out[1])


def draw(m, workdir):
    """The map's full picture, plate carrée over its region; returns the PNG path."""
    width, _, _ = WORLD_LAYOUT if region_of(m)[1] - region_of(m)[0] >= 180 else REGION_LAYOUT
    west, east, south, north = region_of(m)
    flat = dict(m, projection="Q{w}", width=width, region="%g/%g/%g/%g" % (west, east, south, north))
    return render.render_variant(flat, m["variants"][0], workdir)


def cut(m, picture, folder, workdir):
    """Segments of the picture; returns their file names in list order (north-west first)."""
    west, east, south, north = region_of(m)
    _, cols, rows = WORLD_LAYOUT if east - west >= 180 else REGION_LAYOUT
    width, height = image_size(picture)
    names = []
    for row in range(rows):
        for col in range(cols):
            x0, x1 = width * col // cols, width * (col + 1) // cols
            y0, y1 = height * row // rows, height * (row + 1) // rows
            jpeg = os.path.join(workdir, "seg_%d_%d.jpg" % (row, col))
            subprocess.run(["convert", picture, "-background", "white", "-flatten",
                            "-crop", "%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0), "+repage",
                            "-strip", "-quality", "85", jpeg], check=True)
            name = "%s_%d_%d.g3vizi" % (overlay_name(m), row, col)
            globefiles.g3vizi_write(os.path.join(folder, name), {
                "graphics": jpeg,
                "west": west + (east - west) * x0 / width,
                "east": west + (east - west) * x1 / width,
                "north": north - (north - south) * y0 / height,
                "south": north - (north - south) * y1 / height,
            })
            names.append(name)
    return names


LEGEND_SIZE = (320, 240)  # as the "kmz-" list's LEGASPECT line announces it
LEGEND_FONT = "DejaVu-Sans"


def legend_rows(m):
    """(heading?, text, symbol) of the legend's rows after its title, as many as fit."""
    rows = []
    for group, index, kind, _, text, symbol in m.get("legend", []):
        if kind not in ("L", "H") or (group == 0 and index == 0):
            continue
        rows.append((symbol is None, text, symbol))
    return rows[:(LEGEND_SIZE[1] - 36) // 20]


def legend(m, path):
    """A legend picture with words: the map's title on the bar, then each legend row with its
    swatch, line or dot and its name, the group headings in bold."""
    width, height = LEGEND_SIZE
    title = m.get("title", "")
    command = ["convert", "-size", "%dx%d" % (width, height), "xc:white", "-font", LEGEND_FONT,
               "-fill", "#0876b2", "-draw", "rectangle 0,0 %d,27" % (width - 1),
               "-fill", "white", "-pointsize", "15", "-annotate", "+8+20", title]
    y = 36
    for heading, text, symbol in legend_rows(m):
        if symbol:
            shape, (r, g, b) = symbol
            colour = "rgb(%d,%d,%d)" % (r, g, b)
            if shape == "line":
                command += ["-stroke", colour, "-strokewidth", "3",
                            "-draw", "line 10,%d 50,%d" % (y + 8, y + 8), "-strokewidth", "1"]
            elif shape == "dot":
                command += ["-stroke", "black", "-fill", colour,
                            "-draw", "circle 30,%d 35,%d" % (y + 8, y + 8)]
            else:
                command += ["-stroke", "black", "-fill", colour,
                            "-draw", "rectangle 10,%d 50,%d" % (y, y + 16)]
        command += ["-stroke", "none", "-fill", "black", "-pointsize", "13",
                    "-font", LEGEND_FONT + ("-Bold" if heading else ""),
                    "-annotate", "+%d+%d" % (10 if heading else 60, y + 13), text,
                    "-font", LEGEND_FONT]
        y += 20
    subprocess.run(command + ["-quality", "90", path], check=True)


def segment_list(m, names):
    west, east, south, north = region_of(m)
    height_km = min(12800.0, max(500.0, (east - west) * 111.0 * 1.5))
    lines = ["DATE\t%d" % LIST_DATE,
             "REGION\t%.4f\t%.4f\t%.4f\t%.4f" % (east, north, west, south),
             "FLYTO\t%.4f\t%.4f\t%.1f" % ((west + east) / 2, (south + north) / 2, height_km)]
    lines += ["FILE\t%s" % n for n in names]
    return "\n".join(lines) + "\n"


def kmz_list(m, names):
    record = mapcatalogue.record(m)
    west, east, south, north = region_of(m)
    lines = ["NAME\t%s\t%s\t%s" % (overlay_name(m), record["seite"], record["abbildung"]),
             "SEITE\t%s-%s-%s" % (record["seite"], record["abbildung"], record["layer"]),
             "LEGENDE\tlegende.jpg", "LEGASPECT\t320\t240",
             "REGION\t%.4f\t%.4f\t%.4f\t%.4f" % (west, north, east, south), "STATUS\tSHOWTOWNS"]
    lines += ["FILE\t%s" % n for n in names]
    return "\n".join(lines) + "\n"


def write(root, ids=None):
    for m in overlay_maps(ids):
        name = overlay_name(m)
        folder = os.path.join(root, "overlays", name)
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        os.makedirs(folder)
        with tempfile.TemporaryDirectory(prefix="overlay-") as work:
            names = cut(m, draw(m, work), folder, work)
        legend(m, os.path.join(folder, "legende.jpg"))
        with open(os.path.join(folder, "segliste.txt"), "w", encoding="utf-8") as f:
            f.write(segment_list(m, names))
        kmz = os.path.join(root, "files", "kmz-%d" % mapcatalogue.ATLAS_CODE, name)
        os.makedirs(kmz, exist_ok=True)
        with open(os.path.join(kmz, name + ".txt"), "w", encoding="utf-8") as f:
            f.write(kmz_list(m, names))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if sys.argv[1] == "--names":
        print("\n".join(overlay_name(m) for m in overlay_maps()))
        return
    write(sys.argv[1], sys.argv[2:])


if __name__ == "__main__":
    main()
