# -*- coding: utf-8 -*-
"""The globe's font tableaux, rendered from DejaVu by our font atlas tool (tools/fontatlas):
coloured, with a halo or shadow and, for the town fonts, the class symbols of the towns drawn
at the fixed places where the town engine cuts them out.

Fonts that share a rect file differ in colour only: the tool lays the glyphs out the same way
for the same font, size and options, and the rect file of the first rendering is kept."""

import os
import struct
import subprocess

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
SANS = DEJAVU + "DejaVuSans.ttf"
SANS_BOLD = DEJAVU + "DejaVuSans-Bold.ttf"
SANS_OBLIQUE = DEJAVU + "DejaVuSans-Oblique.ttf"
SANS_CONDENSED_OBLIQUE = DEJAVU + "DejaVuSansCondensed-Oblique.ttf"

# Town class symbols (character code: pixel rectangle), as the town engine sets them for its
# 24-pixel font, its 48-pixel font and its 14-pixel second font.
TOWN_GLYPHS_1X = {163: (180, 249, 196, 261), 164: (209, 249, 223, 261), 165: (237, 249, 252, 263),
                  166: (266, 249, 279, 263), 167: (294, 249, 307, 263), 168: (323, 249, 334, 263),
                  169: (0, 0, 10, 10)}
TOWN_GLYPHS_2X = {163: (392, 426, 426, 522), 164: (432, 426, 467, 522), 165: (481, 426, 510, 524),
                  166: (526, 426, 553, 524), 167: (571, 426, 595, 524), 168: (615, 426, 636, 524),
                  169: (0, 0, 10, 10)}
TOWN_GLYPHS_SMALL = {163: (10, 230, 29, 247), 164: (33, 230, 50, 247), 165: (53, 230, 67, 247),
                     166: (76, 230, 92, 247), 167: (97, 230, 114, 247), 168: (117, 230, 132, 247),
                     169: (133, 228, 156, 250)}
# Class 1 (largest towns) to 6, and the spare glyph 169: shape and share of the glyph box.
TOWN_SHAPES = {163: ("square-dot", 1.0), 164: ("square", 0.9), 165: ("ring-dot", 1.0),
               166: ("disc", 0.9), 167: ("ring", 0.8), 168: ("disc", 0.6), 169: ("square", 0.6)}

# Text colour, halo colour (RGBA) and halo radius, shadow offset.
DARK_ON_LIGHT = ((35, 35, 35), (255, 255, 255, 190), 2, 0)
WHITE_SHADOW = ((255, 255, 255), (0, 0, 0, 200), 1, 1)
SEA_PHYSICAL = ((20, 60, 140), (255, 255, 255, 150), 2, 0)
SEA_SATELLITE = ((170, 210, 255), (0, 0, 0, 200), 1, 1)
LAND_ITALIC = ((95, 62, 30), (255, 255, 255, 170), 2, 0)
RIVER_PHYSICAL = ((30, 90, 200), (255, 255, 255, 150), 2, 0)
RIVER_SATELLITE = ((150, 220, 255), (0, 0, 0, 200), 1, 1)
TOWN = ((255, 255, 255), (0, 0, 0, 210), 2, 0)

# (folder, picture, rect file, font file, pixel size, fontatlas options, looks)
# looks: (picture name, style) per picture made from the one rendering.
LAYOUT = "Resource1x/Fonts-Layout"
FONTS = [
    ("Resource1x/Fonts-neu", "verdana_24.rects", SANS, 24,
     ["--float", "--pad", "8", "--no-map-symbols"], TOWN_GLYPHS_1X,
     [("verdana_24.png", TOWN)]),
    ("Resource2x/Fonts-neu", "verdana_48.rects", SANS, 48,
     ["--float", "--pad", "14", "--size", "1024x1024", "--no-map-symbols"], TOWN_GLYPHS_2X,
     [("verdana_48.png", TOWN)]),
    ("Resource1x/Fonts", "R_Verdana14.bin", SANS, 14,
     ["--pad", "6", "--size", "512x256", "--no-map-symbols"], TOWN_GLYPHS_SMALL,
     [("Verdana14.png", TOWN)]),
    # The graticule colours its labels itself: plain white glyphs.
    ("Resource1x/Fonts", "R_Gradnetz.bin", SANS_BOLD, 14,
     ["--size", "256x256", "--no-map-symbols"], None, [("Gradnetz.png", None)]),
    ("Resource2x/Fonts", "verdana_32.bin", SANS_BOLD, 28,
     ["--no-map-symbols"], None, [("verdana_32.png", None)]),
    # The in-GL interface's fonts; the 2x set is drawn at twice the size.
    ("Resource1x/Fonts", "R_verdana12.bin", SANS, 12, ["--size", "256x256", "--no-map-symbols"],
     None, [("verdana12.png", None)]),
    ("Resource1x/Fonts", "R_verdana13.bin", SANS, 13, ["--size", "256x256", "--no-map-symbols"],
     None, [("verdana13.png", None)]),
    ("Resource2x/Fonts", "R_verdana12.bin", SANS, 24, ["--size", "512x512", "--no-map-symbols"],
     None, [("verdana12.png", None)]),
    ("Resource2x/Fonts", "R_verdana13.bin", SANS, 26, ["--size", "512x512", "--no-map-symbols"],
     None, [("verdana13.png", None)]),
    # Label fonts: the rectangles grow by up to 6 pixels when loaded, hence the wide padding.
    (LAYOUT, "Rect-Arial.bin", SANS, 28, ["--pad", "8"], None,
     [("font_phys_03.png", DARK_ON_LIGHT), ("normal_weiss_schatten.png", WHITE_SHADOW)]),
    (LAYOUT, "Rect-Arial-0-italic.bin", SANS_OBLIQUE, 28, ["--pad", "8"], None,
     [("font_meeresboden_phys.png", SEA_PHYSICAL), ("font_meeresboden_sat.png", SEA_SATELLITE),
      ("Arial-italic.png", LAND_ITALIC), ("kursiv_weiss_schatten.png", WHITE_SHADOW)]),
    (LAYOUT, "Rect-Font-Rivers.bin", SANS_CONDENSED_OBLIQUE, 28, ["--pad", "8"], None,
     [("font_rivers.png", RIVER_PHYSICAL), ("font_gewaesser_sat.png", RIVER_SATELLITE)]),
]

MARGIN = 4  # free pixels kept around the town class symbols


def look_options(look):
    if look is None:
        return []
    text, halo, radius, offset = look
    return ["--colour", "%d,%d,%d" % text, "--halo", "%d,%d,%d,%d,%d,%d" % (halo + (radius, offset))]


def render(tool, out_dir, work, entry):
    folder, rect_name, font_file, pixels, options, glyphs, looks = entry
    target = os.path.join(out_dir, folder)
    os.makedirs(target, exist_ok=True)
    rects = os.path.join(target, rect_name)
    symbols = []
    for code in sorted(glyphs or {}):
        shape, share = TOWN_SHAPES[code]
        symbols += ["--symbol", "%d,%d,%d,%d,%s:%g" % (glyphs[code] + (shape, share))]
        x0, y0, x1, y1 = glyphs[code]
        symbols += ["--reserve", "%d,%d,%d,%d" % (max(0, x0 - MARGIN), max(0, y0 - MARGIN),
                                                   x1 + MARGIN, y1 + MARGIN)]
    for i, (picture, look) in enumerate(looks):
        rect_file = rects if i == 0 else os.path.join(work, "%s-%d.bin" % (rect_name, i))
        args = [tool, font_file, str(pixels), os.path.join(target, picture), rect_file]
        args += options + symbols + look_options(look)
        r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if r.returncode != 0:
            raise RuntimeError("fontatlas for %s failed: %s" % (picture, r.stderr.decode(errors="replace")))
        if i and read_int_rects(rect_file) != read_int_rects(rects):
            raise RuntimeError("%s is laid out unlike %s" % (picture, looks[0][0]))


def read_int_rects(path):
    """The 256 pixel rectangles of an older-layout rect file."""
    with open(path, "rb") as f:
        data = f.read()
    return [struct.unpack_from("<4i", data, 16 * code) for code in range(256)]


def write_fonts(tool, out_dir, work, threads):
    """Starts every font; returns the futures."""
    return [threads.submit(render, tool, out_dir, work, entry) for entry in FONTS]
