# -*- coding: utf-8 -*-
"""Icons of the tools dialog, drawn with ImageMagick: the five page tabs besides the trash
tab of pictures.py, the nine colour swatches of the colour box, the six line widths, the five
pen kinds and the two turn buttons, all below "daten/icons"."""

import os

from pictures import FONT_BOLD, draw

TAB = 32
COLOURS = [("blue", "#0000ff"), ("red", "#ff0000"), ("green", "#00ff00"), ("yellow", "#ffff00"),
           ("orange", "#ff8000"), ("magenta", "#ff00ff"), ("cyan", "#00ffff"),
           ("black", "#000000"), ("white", "#ffffff")]
WIDTHS = [1.0, 1.5, 2.0, 2.5, 3.0, 3.5]
INK = "#1c2a36"


def tab_icons():
    return {
        "01_cursor.png": ["fill white stroke '%s' stroke-width 1.5" % INK,
                          "polygon 9,4 9,25 14,20 18,28 21,27 17,19 24,19"],
        "02_stift.png": ["fill '#f5c400' stroke '%s' stroke-width 1.5" % INK,
                         "polygon 6,22 20,8 24,12 10,26", "fill '%s' polygon 6,22 10,26 4,28" % INK],
        "03_messen.png": ["fill '#f0e0b0' stroke '%s' stroke-width 1.5" % INK,
                          "polygon 3,20 20,3 29,12 12,29", "stroke-width 1",
                          "line 8,15 11,18", "line 12,11 15,14", "line 16,7 19,10"],
        "04_text.png": ["font '%s' font-size 24 fill '%s' stroke none text 8,25 'T'" % (FONT_BOLD, INK)],
        "05_objekte.png": ["fill white stroke '#d0202a' stroke-width 3", "polygon 16,4 29,27 3,27",
                           "fill '%s' stroke none rectangle 15,12 17,20 rectangle 15,22 17,24" % INK],
    }


def pen_icons():
    """Pen kinds in the order of the dialog: free hand, straight line, polyline, filled
    free-hand area, filled polygon."""
    line = "fill none stroke '%s' stroke-width 2" % INK
    fill = "fill '#6fa8dc' stroke '%s' stroke-width 2" % INK
    return {
        "pen_free.png": [line, "bezier 3,22 10,2 18,30 27,8"],
        "pen_line.png": [line, "line 4,24 26,6"],
        "pen_polyline.png": [line, "polyline 3,24 11,8 19,20 27,5"],
        "pen_freefill.png": [fill, "path 'M 5,16 C 5,2 27,4 25,14 C 24,26 6,28 5,16 Z'"],
        "pen_polyfill.png": [fill, "polygon 4,24 9,6 26,9 21,25"],
    }


def write_tool_icons(daten):
    icons = os.path.join(daten, "icons")
    os.makedirs(icons, exist_ok=True)
    for name, commands in list(tab_icons().items()) + list(pen_icons().items()):
        draw(os.path.join(icons, name), TAB, TAB, "none", commands, "PNG32")
    for name, colour in COLOURS:
        draw(os.path.join(icons, "color_%s.png" % name), 56, 14, colour,
             ["fill none stroke '#606060' stroke-width 1 rectangle 0,0 55,13"], "PNG32")
    for i, width in enumerate(WIDTHS):
        draw(os.path.join(icons, "strich%d.png" % (i + 1)), TAB, TAB, "none",
             ["stroke '%s' stroke-width %g line 4,16 28,16" % (INK, width * 2)], "PNG32")
    arrow = "fill none stroke '%s' stroke-width 2.5" % INK
    draw(os.path.join(icons, "drehen_links.png"), TAB, TAB, "none",
         [arrow, "arc 6,6 26,26 200,510", "fill '%s' stroke none polygon 2,14 10,14 6,20" % INK], "PNG32")
    draw(os.path.join(icons, "drehen_rechts.png"), TAB, TAB, "none",
         [arrow, "arc 6,6 26,26 30,340", "fill '%s' stroke none polygon 22,14 30,14 26,20" % INK], "PNG32")
