# -*- coding: utf-8 -*-
"""The small pictures the globe loads at start besides its base pictures: the halo texture,
the logo stamped into saved and printed views, the attribution logo and its area file, and
the pictures of the dialogs (login picture, slider handle, headline buttons)."""

import math
import os
import subprocess

import imaging

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# The halo ring runs from radius 22.8 (inside the globe) to 26.8; the globe's edge (25) lies
# at 55 % of the way. The ring samples its texture along the diagonal only.
HALO_SIZE = 256
HALO_EDGE = (25.0 - 22.8) / (26.8 - 22.8)


def halo_png():
    """RGBA: a faint haze over the limb, brightest at the globe's edge, fading outwards."""
    pixels = bytearray()
    for y in range(HALO_SIZE):
        for x in range(HALO_SIZE):
            t = (x + y + 1) / (2.0 * HALO_SIZE)
            if t < HALO_EDGE:
                a = max(0.0, (t - 0.3) / (HALO_EDGE - 0.3)) ** 2 * 0.55
            else:
                a = (1.0 - (t - HALO_EDGE) / (1.0 - HALO_EDGE)) ** 2 * 0.85
            glow = max(0.0, 1.0 - abs(t - HALO_EDGE) * 4)
            r, g, b = 96 + 80 * glow, 150 + 60 * glow, 255
            pixels += bytes((int(r), int(g), int(b), int(round(255 * a))))
    return imaging.png_bytes(HALO_SIZE, HALO_SIZE, pixels, 4)


def globe_mvg(cx, cy, r, fill, line, width):
    """A small globe with its graticule as ImageMagick drawing commands."""
    out = ["fill '%s' stroke '%s' stroke-width %g circle %g,%g %g,%g" % (fill, line, width, cx, cy, cx, cy - r)]
    out.append("fill none stroke '%s' stroke-width %g" % (line, width * 0.6))
    for k in (-2, -1, 1, 2):  # parallels at ±30° and ±60°
        py = cy - r * math.sin(math.radians(30 * k))
        half = r * math.cos(math.radians(30 * k))
        out.append("line %g,%g %g,%g" % (cx - half, py, cx + half, py))
    out.append("line %g,%g %g,%g" % (cx - r, cy, cx + r, cy))
    for k in (1, 2):  # meridians seen from the side
        rx = r * math.sin(math.radians(30 * k))
        out.append("ellipse %g,%g %g,%g 0,360" % (cx, cy, rx, r))
    out.append("line %g,%g %g,%g" % (cx, cy - r, cx, cy + r))
    return out


def draw(path, width, height, background, commands, kind):
    """Runs the drawing commands on a canvas and writes a PNG of the given kind (PNG24 for
    opaque RGB, PNG32 for RGBA) without time chunks."""
    subprocess.run([imaging.CONVERT, "-size", "%dx%d" % (width, height), "xc:" + background,
                    "-draw", "\n".join(commands), "-define", "png:exclude-chunks=date,time",
                    "%s:%s" % (kind, path)], check=True)


def write_printlogo(path):
    """The product logo for saved and printed views: opaque 24-bit RGB, since it is copied into
    the RGB picture byte for byte."""
    commands = ["fill white stroke '#5a7890' stroke-width 2 roundrectangle 1,1 218,54 8,8"]
    commands += globe_mvg(28, 28, 19, "#4682b4", "#dcebf5", 1.5)
    commands.append("font '%s' font-size 26 fill '#1e3c5a' stroke none text 56,38 'Sphaerix'" % FONT_BOLD)
    draw(path, 220, 56, "white", commands, "PNG24")


def write_attribution_logo(path):
    """The attribution box shows the logo at a quarter of its size, 36 pixels high at most, left
    of its text, which begins 40 pixels in: 128 pixels square, 32 drawn. The text names GMT."""
    commands = globe_mvg(64, 64, 56, "#4682b4", "#ffffff", 5)
    draw(path, 128, 128, "none", commands, "PNG32")


ATTRIBUTION_XML = """<?xml version="1.0" encoding="UTF-8"?>
<!-- Attribution of the globe's map data by area and zoom level. -->
<attribution>
  <areas>
    <area name="world">
      <geoRect left="-180" right="180" top="-90" bottom="90"/>
    </area>
    <area name="europe">
      <geoRect left="-25" right="45" top="34" bottom="72"/>
    </area>
  </areas>
  <schemes>
    <scheme name="normal">
      <copyright zoomMin="0" zoomMax="20" area="world">Coastlines, rivers and borders: GSHHG, drawn with GMT</copyright>
      <copyright zoomMin="0" zoomMax="20" area="europe">States: Digital Chart of the World</copyright>
    </scheme>
  </schemes>
</attribution>
"""


def write_login_picture(path):
    """The picture of the login dialog: 360 x 90, the globe and the program's name on the
    dialogs' blue."""
    commands = ["fill '#0876b2' stroke none roundrectangle 0,0 359,89 10,10"]
    commands += globe_mvg(48, 45, 34, "#4682b4", "#e8f2fa", 2)
    commands.append("font '%s' font-size 40 fill white stroke none text 98,58 'Sphaerix'" % FONT_BOLD)
    commands.append("font '%s' font-size 13 fill '#dcebf5' stroke none text 102,78 'Der digitale Globus'" % FONT)
    draw(path, 360, 90, "none", commands, "PNG32")


def write_slider_handle(path):
    """The handle of the dialogs' sliders: 18 x 10 pixels."""
    commands = ["fill '#f4f4f4' stroke '#404040' stroke-width 1 roundrectangle 0.5,0.5 17.5,9.5 3,3",
                "stroke '#808080' line 6,3 6,7 line 9,3 9,7 line 12,3 12,7"]
    draw(path, 18, 10, "none", commands, "PNG32")


def write_trash_icon(path):
    """The scene list's delete icon: a grey waste bin with a lid, 24 x 24 with alpha."""
    draw(path, 24, 24, "none", [
        "fill '#7a8590' stroke '#3c444c' stroke-width 1",
        "rectangle 9,2 15,4",
        "rectangle 4,4 20,7",
        "polygon 6,8 18,8 17,22 7,22",
        "stroke '#e8ecef' stroke-width 1.5",
        "line 10,10 10,20", "line 14,10 14,20"], "PNG32")


# The fold, unfold and close buttons of every dialog's headline: 24 x 19, as the buttons are.
HEADLINE_BUTTONS = {
    "titel_minimieren.png": ("#06598a", ["fill white stroke none rectangle 7,12 16,13"]),
    "titel_wiederherstellen.png": ("#06598a", ["fill white stroke none rectangle 7,5 16,13",
                                              "fill '#06598a' rectangle 8,7 15,12"]),
    "titel_schliessen.png": ("#c42b1c", ["fill none stroke white stroke-width 1.6",
                                        "line 8,5 16,13", "line 16,5 8,13"]),
}


def write_headline_buttons(folder):
    for name, (ground, commands) in HEADLINE_BUTTONS.items():
        draw(os.path.join(folder, name), 24, 19, ground, commands, "PNG24")


def layer_icon_commands():
    """The 39 x 13 icons of the main menu's layer list, by file name: town dots by size, name
    layers as a short lettering in the colour the globe labels them, lines as the globe draws
    them."""
    def dot(r, fill="#d03020"):
        return ["fill '%s' stroke '#400000' stroke-width 1 circle 19.5,6.5 %g,6.5" % (fill, 19.5 + r)]

    def lettering(text, colour, italic=False):
        style = "font-style italic " if italic else ""
        return ["font '%s' font-size 10 %sfill '%s' stroke none text 2,10 '%s'"
                % (FONT_BOLD, style, colour, text)]

    def line(colour, width, dash=None):
        out = ["fill none stroke '%s' stroke-width %g" % (colour, width)]
        if dash:
            out.append("stroke-dasharray %s" % dash)
        out.append("line 2,6.5 37,6.5")
        return out

    return {
        "info-ebene.png": ["fill '#2a6fb0' stroke none circle 19.5,6.5 25.5,6.5",
                           "fill white font '%s' font-size 10 text 17.5,10.5 'i'" % FONT_BOLD],
        "Bt_town_3million.png": dot(5.5),
        "Bt_town_1million.png": dot(4.5),
        "Bt_town_500000.png": dot(3.5),
        "Bt_town_100000.png": dot(2.8),
        "Bt_town_g20000.png": dot(2.2, "#e06040"),
        "Bt_town_k20000.png": dot(1.6, "#e08060"),
        "Bt_TownNames.png": lettering("Ort", "#202020"),
        "Bt_capitals1.png": dot(4, "#d03020") + ["fill none stroke '#400000' circle 19.5,6.5 25.5,6.5"],
        "Bt_capitals2.png": ["fill '#d03020' stroke '#400000' rectangle 15.5,2.5 23.5,10.5"],
        "Bt_Rails.png": line("#202020", 3) + ["stroke white stroke-width 1.5 stroke-dasharray 4,4 line 2,6.5 37,6.5"],
        "Bt_Autobahn.png": line("#c02020", 4) + ["stroke '#f0c020' stroke-width 1.5 line 2,6.5 37,6.5"],
        "Bt_Borders1.png": line("#a0308c", 2, "6,2,2,2"),
        "Bt_Borders2.png": line("#a0308c", 1, "3,2"),
        "Bt_Country.png": lettering("STAAT", "#6a2a7a"),
        "Bt_District.png": lettering("Region", "#8a5a9a"),
        "Bt_WaterBody.png": lettering("See", "#2060c0", True),
        "Bt_Mountains.png": ["fill '#8a5a2a' stroke '#402010' polygon 8,11 14,2 20,11",
                             "polygon 18,11 25,4 32,11"],
        "Bt_Landscape.png": lettering("Land", "#6a4a20", True),
        "Bt_SeaNames.png": lettering("Meer", "#1a4aa0", True),
        "Bt_SeaGround.png": ["fill '#2c5ca8' stroke none rectangle 0,0 38,12",
                             "fill '#5c8cd0' polygon 0,12 10,5 18,9 27,3 38,12"],
        "Bt_GlobalGrid.png": ["fill none stroke '#606060' stroke-width 1",
                              "line 1,3.5 38,3.5", "line 1,9.5 38,9.5",
                              "line 8.5,0 8.5,13", "line 19.5,0 19.5,13", "line 30.5,0 30.5,13"],
        "Bt_Glaciers.png": ["fill '#e8f4ff' stroke '#7aa0c8' stroke-width 1 polygon 4,11 13,3 22,7 34,2 36,11"],
    }


def write_layer_icons(buttons):
    for name, commands in layer_icon_commands().items():
        draw(os.path.join(buttons, name), 39, 13, "none", commands, "PNG32")


def write_pictures(daten, resource1x):
    buttons = os.path.join(daten, "buttons")
    os.makedirs(buttons, exist_ok=True)
    icons = os.path.join(daten, "icons")
    os.makedirs(icons, exist_ok=True)
    write_trash_icon(os.path.join(icons, "06_papierkorb.png"))
    write_login_picture(os.path.join(buttons, "veltmarzedore.png"))
    write_slider_handle(os.path.join(buttons, "slider75.png"))
    write_layer_icons(buttons)
    stylesheets = os.path.join(daten, "Stylesheets")
    os.makedirs(stylesheets, exist_ok=True)
    write_headline_buttons(stylesheets)
    with open(os.path.join(resource1x, "halo5.png"), "wb") as f:
        f.write(halo_png())
    write_printlogo(os.path.join(daten, "printlogo.png"))
    write_attribution_logo(os.path.join(daten, "herelogo.png"))
    with open(os.path.join(daten, "heremaps.xml"), "w", encoding="utf-8") as f:
        f.write(ATTRIBUTION_XML)
