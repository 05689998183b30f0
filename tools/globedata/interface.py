# -*- coding: utf-8 -*-
"""The globe's in-GL interface: the resource files "Resource1x/ZedoreResource.r3d" and
"Resource2x/ZedoreResource.r3d" with their includes, and the texture sheets they cut their
pictures from, drawn by ImageMagick at 1x and at 2x.

The resource files are written in the globe's ".r3d" syntax: 8-bit text, fields separated by
TAB, lines ended by CR LF, "#" comments. Both sets state the same unscaled coordinates (the
globe multiplies them by its pixel ratio while reading); the 2x set names the 2x sheets. The
fonts "verdana12" and "verdana13" come from the font atlas tool (fonts.py).

Layout (unscaled pixels):
- desktop (laid out for windows from 1024 pixels wide): a panel of 62 pixels along the bottom
  edge (logo, menu buttons, arrows, position read-outs, search field, small buttons at the
  right), and in the top right corner the turn
  ring with its north button, the vertical zoom slider and the tilt slider;
- whiteboard: the ring "SmartBoardKnot" around a fan of 234 x 200 pixels, with its menu
  buttons, the pen panel (tools, colours, widths, transparency) and the zoom, tilt and rotate
  knots; the quit button at the top right;
- end dialog: the question with a yes and a no button, German and English;
- "Tab1" holds the reference rectangles the globe cuts out at fixed places, the start sheets
  the start picture and the logo."""

import math
import os
import subprocess

import imaging

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
TOP_FILE = "ZedoreResource.r3d"

# Button looks: fill of the normal, rollover and pressed state, outline, text colour.
PANEL_LOOK = ("#1d3a57", "#2f5e8a", "#c77b16", "#8fb3d6", "white")
ROUND_LOOK = ("#f4f4f4", "#ffe9a8", "#f0a030", "#345", "#1d3a57")
DIALOG_LOOK = ("#e8eef4", "#fff3c4", "#f0a030", "#345", "#1d3a57")


class Sheet:
    """A texture sheet: pictures placed at unscaled pixel rectangles, drawn at a scale."""

    def __init__(self, name, width, height, reserved=()):
        self.name = name
        self.width = width
        self.height = height
        self.reserved = list(reserved)
        self.painters = []
        self.x = 2
        self.y = 2
        self.row = 0

    def place(self, w, h):
        """A free rectangle of w x h (shelf packing, 2 pixels apart, clear of reserved areas)."""
        while True:
            if self.x + w + 2 > self.width:
                self.x, self.y, self.row = 2, self.y + self.row + 2, 0
            if self.y + h + 2 > self.height:
                raise RuntimeError("sheet %s is full" % self.name)
            rect = (self.x, self.y, self.x + w, self.y + h)
            clash = [r for r in self.reserved if overlaps(rect, r)]
            if not clash:
                self.x += w + 2
                self.row = max(self.row, h)
                return rect
            self.x = max(r[2] for r in clash) + 2

    def paint(self, rect, painter):
        self.painters.append((rect, painter))
        return rect

    def file_name(self, scale):
        return "Sheets/%s.png" % self.name if scale == 1 else "Sheets/%s_2x.png" % self.name

    def render(self, path, scale):
        commands = []
        for rect, painter in self.painters:
            painter(commands, Pen(rect, scale))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        args = [imaging.CONVERT, "-size", "%dx%d" % (self.width * scale, self.height * scale),
                "xc:none"]
        if commands:
            args += ["-draw", "\n".join(commands)]
        args += ["-define", "png:exclude-chunks=date,time", "PNG32:" + path]
        subprocess.run(args, check=True)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class Pen:
    """Drawing inside one rectangle: coordinates relative to its top left, unscaled."""

    def __init__(self, rect, scale):
        self.x0, self.y0, self.x1, self.y1 = rect
        self.s = scale
        self.w = self.x1 - self.x0
        self.h = self.y1 - self.y0

    def p(self, x, y):
        return "%g,%g" % ((self.x0 + x) * self.s, (self.y0 + y) * self.s)

    def round_rect(self, out, fill, line, radius, inset=0.5, width=1.0):
        out.append("fill '%s' stroke '%s' stroke-width %g roundrectangle %s %s %g,%g" % (
            fill, line, width * self.s, self.p(inset, inset),
            self.p(self.w - inset, self.h - inset), radius * self.s, radius * self.s))

    def circle(self, out, cx, cy, r, fill, line, width=1.0):
        out.append("fill '%s' stroke '%s' stroke-width %g circle %s %s" % (
            fill, line, width * self.s, self.p(cx, cy), self.p(cx + r, cy)))

    def line(self, out, x0, y0, x1, y1, colour, width=1.0):
        out.append("fill none stroke '%s' stroke-width %g line %s %s" % (
            colour, width * self.s, self.p(x0, y0), self.p(x1, y1)))

    def polygon(self, out, points, fill, line="none", width=1.0):
        out.append("fill '%s' stroke '%s' stroke-width %g polygon %s" % (
            fill, line, width * self.s, " ".join(self.p(x, y) for x, y in points)))

    def text(self, out, x, y, text, size, colour, bold=False):
        out.append("font '%s' font-size %g fill '%s' stroke none text-anchor middle text %s '%s'"
                   % (FONT_BOLD if bold else FONT, size * self.s, colour, self.p(x, y),
                      text.replace("'", "\\'")))


def state_painter(look, state, draw_icon=None, label=None, shape="rect"):
    fills = look[:3]

    def paint(out, pen):
        if shape == "round":
            r = min(pen.w, pen.h) / 2.0
            pen.circle(out, pen.w / 2.0, pen.h / 2.0, r - 1, fills[state], look[3], 1.5)
        elif shape == "rect":
            pen.round_rect(out, fills[state], look[3], 6)
        if draw_icon:
            draw_icon(out, pen, look[4])
        if label:
            pen.text(out, pen.w / 2.0, pen.h / 2.0 + 5, label, 13, look[4], bold=True)
    return paint


def states(sheet, w, h, look, draw_icon=None, label=None, shape="rect", count=3):
    """Normal, rollover and pressed pictures side by side; their rectangles."""
    return [sheet.paint(sheet.place(w, h), state_painter(look, i, draw_icon, label, shape))
            for i in range(count)]


def single(sheet, w, h, painter):
    return [sheet.paint(sheet.place(w, h), painter)]


def icon_letter(text, size=15):
    def draw(out, pen, colour):
        pen.text(out, pen.w / 2.0, pen.h / 2.0 + size * 0.36, text, size, colour, bold=True)
    return draw


def icon_arrow(direction):
    def draw(out, pen, colour):
        w, h = pen.w, pen.h
        shapes = {"left": [(w * 0.7, h * 0.2), (w * 0.25, h * 0.5), (w * 0.7, h * 0.8)],
                  "right": [(w * 0.3, h * 0.2), (w * 0.75, h * 0.5), (w * 0.3, h * 0.8)],
                  "up": [(w * 0.2, h * 0.7), (w * 0.5, h * 0.25), (w * 0.8, h * 0.7)],
                  "down": [(w * 0.2, h * 0.3), (w * 0.5, h * 0.75), (w * 0.8, h * 0.3)]}
        pen.polygon(out, shapes[direction], "white")
    return draw


def icon_colour(rgb):
    def draw(out, pen, colour):
        pen.circle(out, pen.w / 2.0, pen.h / 2.0, pen.w * 0.3, rgb, "#333", 1)
    return draw


def icon_width(width):
    def draw(out, pen, colour):
        pen.line(out, pen.w * 0.25, pen.h * 0.5, pen.w * 0.75, pen.h * 0.5, colour, width * 1.5)
    return draw


def pen_picture(out, pen, tip):
    """A pen seen from the side, its tip at the given corner point."""
    tx, ty = tip
    pen.polygon(out, [(tx, ty), (tx + 10, ty - 6), (tx + 40, ty - 30), (tx + 34, ty - 36),
                      (tx + 6, ty - 10)], "#f0c040", "#553", 1)
    pen.polygon(out, [(tx, ty), (tx + 10, ty - 6), (tx + 6, ty - 10)], "#222")


# ---- the resource file writer --------------------------------------------------------------

class R3D:
    def __init__(self, comment):
        self.lines = ["# " + comment]

    def line(self, *fields):
        self.lines.append("\t".join(str(f) for f in fields))

    def comment(self, text):
        self.lines.append("")
        self.lines.append("# " + text)

    def data(self):
        return ("\r\n".join(self.lines) + "\r\n").encode("latin-1")


def image(r, name, sheet, rects):
    r.line("NAME", "IMAGE", name)
    r.line("REF", sheet.name)
    for i, rect in enumerate(rects):
        if rect:
            r.line("IRECT", i, *rect)


def string(r, name, de, en=None, font="verdana12", colour=None):
    r.line("NAME", "STRING", name)
    r.line("REF", font)
    r.line("TEXT", "DE", de)
    if en is not None:
        r.line("TEXT", "EN", en)
    if colour:
        r.line("COLORREF", "STRCOLOR", colour)


def child(r, name, x, y, align="LEFT_TOP", status=(), stretch=None):
    r.line("CHILD", name, x, y, align)
    if status:
        r.line("STATUS", *status)
    if stretch:
        r.line("STRETCH", stretch)


def button(r, name, picture, label=None, props=(), group=None, radius=None, tooltip=None,
           children=(), kind="BUTTON"):
    r.line("NAME", kind, name)
    r.line("REF", picture)
    if group is not None:
        r.line("GROUP", group)
    if props:
        r.line("BTPROP", *props)
    if radius:
        r.line("BRADIUS", radius)
    if label:
        child(r, label, 0, 0, "CENTER_CENTER")
    for c in children:
        child(r, *c)
    if tooltip:
        r.line("TOOLTIPP", tooltip)


# ---- the interface ----------------------------------------------------------------------------

# The reference rectangles of "Tab1" and of the start sheets, unscaled.
TAB1_REF = [(734, 284, 787, 322), (880, 275, 928, 321), (960, 270, 1013, 322)]
START_PICTURE = (0, 0, 642, 482)
START_LOGO = (668, 20, 850, 199)

# Desktop panel buttons with a language-dependent label: name, x, German, English, tooltip.
PANEL_BUTTONS = [
    ("MenuButton", 132, "Menü", "Menu", ("Hauptmenü öffnen", "Open the main menu")),
    ("ToolsButton", 208, "Werkzeuge", "Tools", ("Werkzeuge öffnen", "Open the tools")),
    ("FlypathBt", 284, "Flug", "Flight", ("Flugpfade", "Flight paths")),
    ("ProfileButton", 360, "Profil", "Profile", ("Höhenprofil ein/aus", "Elevation on/off")),
    ("AutoRotateBt", 436, "Drehen", "Rotate", ("Globus drehen", "Rotate the globe")),
]
SEARCH_FIELD_WIDTH = 150
# Small icon buttons at the right end of the panel: name, letter, offset from the right.
RIGHT_BUTTONS = [("HilfeButton", "?", -4), ("MaterialButton", "M", -44),
                 ("VerkehrsZeichBt", "!", -84), ("SchulsuchButton", "S", -124)]
ARROWS = [("PfeilObenBt", "up", 540, 3), ("PfeilLinksBt", "left", 520, 22),
          ("PfeilRechtsBt", "right", 560, 22), ("PfeilUntenBt", "down", 540, 41)]

# Whiteboard ring buttons: name, icon letter, x, y relative to the fan's top left.
RING_BUTTONS = [
    ("SbMenuBt", "Menü", 0, -44), ("SbMenuEngBt", "Menu", 0, -44),
    ("SbSucheBt", "Suche", 40, -44), ("SbSucheEngBt", "Find", 40, -44),
    ("SbHelpBt", "?", 80, -44), ("SbCopyNoteBt", "C", 120, -44), ("SbWeltBt", "W", 160, -44),
    ("SbNordBt", "N", 200, -44),
    ("SbZoomBt", "Z", 14, 40), ("SbKippBt", "K", 14, 84), ("SbDreh1Bt", "\u21bb", 14, 128),
    ("SbFlightBt", "F", 184, 40), ("SbMessBt", "\u2194", 184, 84),
    ("SbDreh2Bt", "\u21ba", 184, 128),
    ("SbTextBt", "T", 58, 160), ("SbObjectsBt", "O", 99, 160), ("SbUndoBt", "U", 140, 160),
    ("SbTrashBt", "X", 0, 204), ("SbStiftBt", "P", 40, 204), ("SbHandBt", "H", 80, 204),
    ("SbCloseBt", "\u00d7", 120, 204), ("SmCloseMenuBt", "-", 160, 204),
    ("SmMoveBt", "\u2725", 200, 204),
]
PEN_TOOLS = [("SbToolPenBt", "~"), ("SbToolLineBt", "/"), ("SbToolPolyBt", "^"),
             ("SbToolPenFillBt", "\u25cf"), ("SbToolLinFillBt", "\u25b2")]
PEN_COLOURS = [("SbCRotBt", "#ff0000"), ("SbCOrangeBt", "#ff8000"), ("SbCGelbBt", "#ffff00"),
               ("SbCGruenBt", "#00ff00"), ("SbCSchwarzBt", "#000000"), ("SbCGrauBt", "#808080"),
               ("SbCMagentaBt", "#ff00ff"), ("SbCViolettBt", "#8000ff"), ("SbCBlauBt", "#0000ff"),
               ("SbCTurkisBt", "#8080ff"), ("SbCCyanBt", "#00ffff"), ("SbCWeissBt", "#ffffff")]
PEN_WIDTHS = [("SbStrich0Bt", 1.0), ("SbStrich1Bt", 2.0), ("SbStrich2Bt", 2.5),
              ("SbStrich3Bt", 3.0)]

COLOURS = [
    ("ROLLOVER", 1, 0.85, 0.3, 1), ("TT_FRAME", 0.2, 0.25, 0.3, 1),
    ("TT_BOX", 1, 0.98, 0.85, 0.95), ("TT_FONT", 0.1, 0.12, 0.15, 1),
    ("PANEL", 0.07, 0.14, 0.22, 0.92), ("PANEL_EDGE", 0.55, 0.7, 0.85, 1),
    ("LABEL", 0.7, 0.82, 0.94, 1), ("VALUE", 1, 1, 1, 1), ("NAV", 0.07, 0.14, 0.22, 0.55),
    ("PENPANEL", 0.1, 0.2, 0.3, 0.85), ("MOVEBOX", 1, 1, 1, 0.12),
    ("MOVEEDGE", 1, 1, 1, 0.6), ("INPUT", 0, 0, 0.2, 1),
]


class Interface:
    def __init__(self):
        self.tab1 = Sheet("Tab1", 1024, 512, reserved=[(700, 250, 1024, 340)])
        self.nav = Sheet("TabNav", 512, 256)
        self.smart = Sheet("TabSmart", 1024, 512)
        self.start = {name: Sheet(name, 1024, 512) for name in
                      ("TabStart", "TabStartEng", "TabStartGrundschule")}
        self.end = {name: Sheet(name, 512, 256) for name in ("TabEnd", "TabEndEng")}
        self.files = {}
        self.build()

    def sheets(self):
        return [self.tab1, self.nav, self.smart] + list(self.start.values()) + list(
            self.end.values())

    # -- sheets and the tableaus that load them ------------------------------------------------

    def tableaus(self, r, scale):
        for sheet in (self.tab1, self.nav, self.smart):
            r.line("NAME", "TABL", sheet.name)
            r.line("FILES", "LOAD", sheet.file_name(scale))
        # Loaded by command when the start screen or the end dialog needs them.
        for sheet in list(self.start.values()) + list(self.end.values()):
            r.line("NAME", "TABL", sheet.name)
            r.line("FILES", "LATER", sheet.file_name(scale))

    def build(self):
        self.build_tab1()
        self.build_nav()
        self.build_smart()
        self.build_start()
        self.build_end()

    def build_tab1(self):
        t = self.tab1
        self.panel_button = states(t, 72, 38, PANEL_LOOK)
        self.right_buttons = {name: states(t, 36, 36, PANEL_LOOK, icon_letter(letter, 17))
                              for name, letter, _ in RIGHT_BUTTONS}
        self.arrows = {name: states(t, 18, 18, PANEL_LOOK, icon_arrow(d), shape="rect")
                       for name, d, _, _ in ARROWS}

        def logo(text):
            def paint(out, pen):
                pen.round_rect(out, "#f4f8fc", "#8fb3d6", 8)
                pen.circle(out, 22, pen.h / 2.0, 15, "#4682b4", "#dcebf5", 1.5)
                pen.line(out, 7, pen.h / 2.0, 37, pen.h / 2.0, "#dcebf5", 1)
                pen.text(out, 76, pen.h / 2.0 - 2, "Sphaerix", 14, "#1e3c5a", bold=True)
                pen.text(out, 76, pen.h / 2.0 + 13, text, 10, "#1e3c5a")
            return paint
        self.logo_de = single(t, 120, 46, logo("Schulatlas"))
        self.logo_en = single(t, 120, 46, logo("School atlas"))

        def field(out, pen):
            pen.round_rect(out, "white", "#8fb3d6", 3)
        # The field keeps only what it can show, so it is wide enough for the longer town
        # names ("Frankfurt am Main"); with its OK button it still ends inside a window of 911
        # pixels (1366 at display scale 1.5).
        self.search_field = single(t, SEARCH_FIELD_WIDTH, 24, field)

        def cursor(out, pen):
            pen.round_rect(out, "#1d3a57", "none", 0, inset=0)
        self.search_field.append(t.paint(t.place(2, 18), cursor))
        self.ok_button = states(t, 30, 24, PANEL_LOOK, label="OK")
        self.yes_button = states(t, 56, 40, DIALOG_LOOK, icon_letter("\u2713", 22))
        self.no_button = states(t, 56, 40, DIALOG_LOOK, icon_letter("\u2717", 22))

        # The reference rectangles: the three pens the globe draws at the pointer.
        for i, rect in enumerate(TAB1_REF):
            def paint(out, pen, i=i):
                pen.round_rect(out, "#ffffff40", "none", 4, inset=0)
                pen_picture(out, pen, (4, pen.h - 4))
                pen.text(out, pen.w - 9, 14, str(i + 1), 10, "#1d3a57", bold=True)
            t.paint(rect, paint)

    def build_nav(self):
        n = self.nav

        def ring(out, pen):
            c = pen.w / 2.0
            pen.circle(out, c, c, c - 3, "#1d3a57c0", "#8fb3d6", 3)
            pen.circle(out, c, c, c - 20, "none", "#8fb3d6", 1)
            pen.polygon(out, [(c - 8, 20), (c, 4), (c + 8, 20)], "#e03020")
            for k in range(12):
                a = math.radians(k * 30)
                pen.line(out, c + math.sin(a) * (c - 12), c - math.cos(a) * (c - 12),
                         c + math.sin(a) * (c - 6), c - math.cos(a) * (c - 6), "white", 1.5)
        self.ring = single(n, 110, 110, ring)
        self.ring_grab = [n.place(110, 110)]  # left transparent: the turn ring's grip
        self.north = states(n, 24, 24, ROUND_LOOK, icon_letter("N", 13), shape="round")

        def track(vertical):
            def paint(out, pen):
                pen.round_rect(out, "#1d3a57c0", "#8fb3d6", 4)
                if vertical:
                    pen.line(out, pen.w / 2.0, 8, pen.w / 2.0, pen.h - 8, "#8fb3d6", 2)
                else:
                    pen.line(out, 8, pen.h / 2.0, pen.w - 8, pen.h / 2.0, "#8fb3d6", 2)
            return paint
        self.zoom_track = single(n, 20, 150, track(True))
        self.zoom_knob = states(n, 28, 14, PANEL_LOOK)
        self.tilt_track = single(n, 100, 12, track(False))
        self.tilt_knob = states(n, 14, 20, PANEL_LOOK)
        self.tilt_reset = states(n, 100, 18, PANEL_LOOK, icon_letter("0°", 11))

    def build_smart(self):
        s = self.smart

        def fan(out, pen):
            pen.polygon(out, [(117, 100), (0, 30), (40, 4), (117, 0), (194, 4), (234, 30)],
                        "#dfe8f0d0", "#345", 1.5)
            pen.polygon(out, [(117, 100), (0, 170), (40, 196), (117, 200), (194, 196),
                              (234, 170)], "#dfe8f0d0", "#345", 1.5)
            pen.circle(out, 117, 100, 44, "#f4f8fc", "#345", 1.5)
        self.fan = single(s, 234, 200, fan)

        def knob(ring_only):
            def paint(out, pen):
                c = pen.w / 2.0
                pen.circle(out, c, c, c - 2, "none" if ring_only else "#1d3a5740", "#1d3a57", 3)
                pen.circle(out, c, c, c - 18, "none", "#1d3a57", 1.5)
            return paint
        self.rotate_knob = single(s, 160, 160, knob(False))
        self.rotate_ring = [s.paint(s.place(160, 160), knob(True)) for _ in range(3)]

        def scale_bar(vertical):
            def paint(out, pen):
                pen.round_rect(out, "#f4f8fcd0", "#345", 6)
                for k in range(1, 8):
                    if vertical:
                        pen.line(out, 10, k * pen.h / 8.0, pen.w - 10, k * pen.h / 8.0, "#345")
                    else:
                        pen.line(out, k * pen.w / 8.0, 10, k * pen.w / 8.0, pen.h - 10, "#345")
            return paint
        self.zoom_scale = single(s, 40, 160, scale_bar(True))
        self.tilt_scale = single(s, 160, 40, scale_bar(False))
        self.move_icons = {
            name: single(s, 32, 32, state_painter(ROUND_LOOK, 0, icon_letter(letter), shape="round"))
            for name, letter in (("SmKippImg", "K"), ("SmZoomImg", "Z"))}

        def glow(out, pen):
            pen.circle(out, 32, 32, 30, "#fff3a060", "#ffd040", 3)
        self.hell = single(s, 64, 64, glow)
        self.stift = single(s, 44, 40, lambda out, pen: pen_picture(out, pen, (2, 38)))
        self.ring_buttons = {
            name: states(s, 36, 36, ROUND_LOOK, icon_letter(letter, 15 if len(letter) == 1 else 9),
                         shape="round")
            for name, letter, _, _ in RING_BUTTONS}
        self.move_mode = states(s, 36, 36, ROUND_LOOK, icon_letter("\u2725"), shape="round")
        self.quit = states(s, 36, 36, ROUND_LOOK, icon_letter("Q", 15), shape="round")
        self.tools = {name: states(s, 30, 30, ROUND_LOOK, icon_letter(letter, 14), shape="round")
                      for name, letter in PEN_TOOLS}
        self.colours = {name: states(s, 26, 26, ROUND_LOOK, icon_colour(rgb), shape="round")
                        for name, rgb in PEN_COLOURS}
        self.widths = {name: states(s, 30, 26, ROUND_LOOK, icon_width(w), shape="rect")
                       for name, w in PEN_WIDTHS}
        self.transp = states(s, 16, 24, PANEL_LOOK)

    def build_start(self):
        for name, sheet in self.start.items():
            title = {"TabStart": ("Sphaerix", "Der Globus zum Schulatlas"),
                     "TabStartEng": ("Sphaerix", "The globe of the school atlas"),
                     "TabStartGrundschule": ("Sphaerix", "Der Globus für die Grundschule")}[name]

            def picture(out, pen, title=title):
                pen.round_rect(out, "#0d2236", "#8fb3d6", 12)
                pen.circle(out, 321, 220, 150, "#2f6ea8", "#dcebf5", 3)
                pen.line(out, 171, 220, 471, 220, "#dcebf5", 2)
                pen.line(out, 321, 70, 321, 370, "#dcebf5", 2)
                pen.text(out, 321, 420, title[0], 40, "white", bold=True)
                pen.text(out, 321, 455, title[1], 18, "#dcebf5")

            def logo(out, pen):
                pen.round_rect(out, "#f4f8fc", "#8fb3d6", 10)
                pen.circle(out, 91, 80, 55, "#4682b4", "#dcebf5", 2)
                pen.text(out, 91, 165, "Sphaerix", 20, "#1e3c5a", bold=True)
            sheet.paint(START_PICTURE, picture)
            sheet.paint(START_LOGO, logo)

    def build_end(self):
        for name, sheet in self.end.items():
            question = "Programm beenden?" if name == "TabEnd" else "Quit the program?"

            def dialog(out, pen, question=question):
                pen.round_rect(out, "#f4f8fc", "#1d3a57", 10, width=2)
                pen.text(out, 160, 60, question, 20, "#1d3a57", bold=True)
            self.end_rect = sheet.paint((0, 0, 320, 180), dialog)

    # -- resource files ---------------------------------------------------------------------

    def write(self, folder, scale):
        self.files = {
            TOP_FILE: self.top(scale),
            "colours.r3d": self.colours_file(),
            "fonts.r3d": self.fonts_file(),
            "desktop.r3d": self.desktop_file(),
            "whiteboard.r3d": self.whiteboard_file(),
            "enddialog.r3d": self.end_file(),
        }
        for name, data in self.files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)

    def top(self, scale):
        r = R3D("The globe's in-GL interface at %dx (coordinates unscaled)." % scale)
        for name in ("colours.r3d", "fonts.r3d"):
            r.line("$INCLUDE", name)
        r.comment("Texture sheets")
        self.tableaus(r, scale)
        r.comment("The root: desktop panel, minimal frame and whiteboard ring are tabs (group 1)")
        r.line("NAME", "ROOT", "ZedoreRoot")
        for knot in ("MainKnot", "MinimalFrameKnot", "SmartBoardKnot", "SmartQuitKnot",
                     "EndKnot", "EndKnotEng"):
            child(r, knot, 0, 0, status=("INACTIVE",))
        r.line("TOOLTIPPTIME", 40)
        for name in ("desktop.r3d", "whiteboard.r3d", "enddialog.r3d"):
            r.line("$INCLUDE", name)
        return r.data()

    def colours_file(self):
        r = R3D("Named colours; the first four also go to the interface window record.")
        for name, red, green, blue, alpha in COLOURS:
            r.line("COLOR", name, red, green, blue, alpha)
        return r.data()

    def fonts_file(self):
        r = R3D("Interface fonts: Fonts/<name>.png and Fonts/R_<name>.bin")
        for name in ("verdana12", "verdana13"):
            r.line("NAME", "FONT", name)
            r.line("FILES", "Fonts", name)
        return r.data()

    def desktop_file(self):
        r = R3D("Desktop layout: the panel along the bottom and the navigation at the top right.")
        r.line("NAME", "KNOT", "MainKnot")
        r.line("GROUP", 1)
        child(r, "PanelBox", 0, 0, "LEFT_BOTTOM", stretch="STRETCH_X")
        child(r, "NavFrame", -8, 8, "RIGHT_TOP")

        r.comment("Night view: only the height read-out")
        r.line("NAME", "KNOT", "MinimalFrameKnot")
        r.line("GROUP", 1)
        child(r, "MiniBox", 0, 0, "LEFT_BOTTOM", status=("NOROLL",), stretch="STRETCH_X")
        r.line("NAME", "BOX", "MiniBox")
        r.line("FRECT", 0, 0, 100, 24, "LEFT_TOP")
        r.line("COLORREF", "BOXCOLOR", "PANEL", 0)
        child(r, "HoeheStr", 8, 5)

        r.comment("The panel")
        r.line("NAME", "BOX", "PanelBox")
        r.line("FRECT", 0, 0, 100, 62, "LEFT_TOP")
        r.line("COLORREF", "BOXCOLOR", "PANEL", 0)
        r.line("COLORREF", "FRAMECOLOR", "PANEL_EDGE", 0)
        r.line("BOXMASK", "0001")
        child(r, "VeltmarImgBt", 6, 8)
        child(r, "VeltmarImgBtEn", 6, 8, status=("INACTIVE",))
        child(r, "VeltmarImgBtGS", 6, 8, status=("INACTIVE",))
        for name, x, _, _, _ in PANEL_BUTTONS:
            child(r, name, x, 12)
        for name, _, x, y in ARROWS:
            child(r, name, x, y)
        for i, (name, de, en) in enumerate([("LongLbl", "Länge", "Long."),
                                            ("LatiLbl", "Breite", "Lat."),
                                            ("HoeheLbl", "Höhe", "Height")]):
            child(r, name, 588, 4 + 18 * i)
        for i, name in enumerate(("LongStr", "LatiStr", "HoeheStr")):
            child(r, name, 632, 4 + 18 * i)
        child(r, "SucheTextfield", 720, 19)
        child(r, "SucheOkButton", 720 + SEARCH_FIELD_WIDTH + 4, 19)
        for name, _, x in RIGHT_BUTTONS:
            child(r, name, x, 4, "RIGHT_TOP")
        child(r, "VersionStr", -6, 44, "RIGHT_TOP")

        r.comment("Panel buttons and their labels")
        image(r, "PanelBtImg", self.tab1, self.panel_button)
        for name, _, de, en, tip in PANEL_BUTTONS:
            button(r, name, "PanelBtImg", label=name + "Lbl", props=("TEXTROLL",),
                   tooltip=name + "Tip")
            string(r, name + "Lbl", de, en, colour="VALUE")
            string(r, name + "Tip", tip[0], tip[1])
        for name, _, _ in RIGHT_BUTTONS:
            button(r, name, name + "Img")
            image(r, name + "Img", self.tab1, self.right_buttons[name])
        for name, _, _, _ in ARROWS:
            button(r, name, name + "Img", props=("NOACTIVE",))
            image(r, name + "Img", self.tab1, self.arrows[name])
        button(r, "VeltmarImgBt", "LogoImg", props=("NOACTIVE",))
        image(r, "LogoImg", self.tab1, self.logo_de)
        button(r, "VeltmarImgBtEn", "LogoImgEn", props=("NOACTIVE",))
        # The primary-school start shows this logo button instead of the other two.
        button(r, "VeltmarImgBtGS", "LogoImg", props=("NOACTIVE",))
        image(r, "LogoImgEn", self.tab1, self.logo_en)

        r.comment("Position read-outs and the version")
        for name, de, en in [("LongLbl", "Länge", "Long."), ("LatiLbl", "Breite", "Lat."),
                             ("HoeheLbl", "Höhe", "Height")]:
            string(r, name, de, en, colour="LABEL")
        for name in ("LongStr", "LatiStr", "HoeheStr"):
            string(r, name, "-", colour="VALUE")
        string(r, "VersionStr", "Sphaerix 4.0", colour="LABEL")

        r.comment("Town search")
        r.line("NAME", "TEXTFIELD", "SucheTextfield")
        r.line("REF", "SucheFeldImg")
        r.line("REF", "verdana13")
        r.line("TPARAMS", 4, 4, 32, 50)
        r.line("COLORREF", "STRCOLOR", "INPUT")
        image(r, "SucheFeldImg", self.tab1, self.search_field)
        button(r, "SucheOkButton", "SucheOkImg", props=("NOACTIVE",))
        image(r, "SucheOkImg", self.tab1, self.ok_button)

        r.comment("Navigation: turn ring, zoom and tilt sliders")
        r.line("NAME", "FRAME", "NavFrame")
        r.line("FRECT", 0, 0, 120, 332, "LEFT_TOP")
        child(r, "NavBox", 0, 0, status=("NOROLL",))
        child(r, "ZedoreRing", 5, 5)
        child(r, "TurnSlider", 5, 5)
        child(r, "ResetNorthBt", 48, 48)
        child(r, "ZoomTrackImg", 50, 124, status=("NOROLL",))
        child(r, "ZoomSlider", 46, 124)
        child(r, "KippTrackImg", 10, 288, status=("NOROLL",))
        child(r, "KippSlider", 10, 284)
        child(r, "ResetAngleBt", 10, 308)
        r.line("NAME", "BOX", "NavBox")
        r.line("FRECT", 0, 0, 120, 332, "LEFT_TOP")
        r.line("COLORREF", "BOXCOLOR", "NAV", 0)
        image(r, "ZedoreRing", self.nav, self.ring)
        r.line("NAME", "SLIDER", "TurnSlider")
        r.line("REF", "RingGripImg")
        r.line("SLIDERLIMIT", "HORIZONTAL", 0)
        image(r, "RingGripImg", self.nav, self.ring_grab)
        button(r, "ResetNorthBt", "NorthImg", props=("NOACTIVE",), radius=12)
        image(r, "NorthImg", self.nav, self.north)
        image(r, "ZoomTrackImg", self.nav, self.zoom_track)
        r.line("NAME", "SLIDER", "ZoomSlider")
        r.line("REF", "ZoomKnobImg")
        r.line("SLIDERLIMIT", "VERTICAL", 136)
        image(r, "ZoomKnobImg", self.nav, self.zoom_knob)
        image(r, "KippTrackImg", self.nav, self.tilt_track)
        r.line("NAME", "SLIDER", "KippSlider")
        r.line("REF", "KippKnobImg")
        r.line("SLIDERLIMIT", "HORIZONTAL", 86)
        image(r, "KippKnobImg", self.nav, self.tilt_knob)
        button(r, "ResetAngleBt", "TiltResetImg", props=("NOACTIVE",))
        image(r, "TiltResetImg", self.nav, self.tilt_reset)
        return r.data()

    def whiteboard_file(self):
        r = R3D("Whiteboard layout: the ring at the pen and the quit button.")
        r.line("NAME", "KNOT", "SmartBoardKnot")
        r.line("GROUP", 1)
        child(r, "FaecherImg", 0, 0)
        child(r, "SbMainKnot", 0, 0)
        for knot in ("SbZoomKnot", "SbKippKnot"):
            child(r, knot, 0, 0, status=("INACTIVE",))
        # The globe turns around the rotate knot's place plus (80, 80): the knot sits where its
        # knob of 160 pixels is drawn, centred on the fan like the move knot.
        child(r, "SbDrehKnot", 37, 20, status=("INACTIVE",))
        child(r, "SmartMoveKnot", 37, 20, status=("INACTIVE",))
        child(r, "SmVerschiebeBox", 101, 84, status=("INACTIVE",))
        image(r, "FaecherImg", self.smart, self.fan)

        r.comment("The menu around the fan")
        r.line("NAME", "KNOT", "SbMainKnot")
        r.line("GROUP", 2)
        child(r, "HellImg", 85, 68)
        for name, _, x, y in RING_BUTTONS:
            hidden = ("INACTIVE",) if name in ("SbMenuEngBt", "SbSucheEngBt") else ()
            child(r, name, x, y, status=hidden)
        child(r, "MoveModusBt", 240, 204)
        child(r, "SbStiftImg", 40, 244)
        child(r, "SbPenDlg", 0, 292)
        image(r, "HellImg", self.smart, self.hell)
        image(r, "SbStiftImg", self.smart, self.stift)
        for name, _, _, _ in RING_BUTTONS:
            button(r, name, name + "Img", props=("NOACTIVE",), radius=18)
            image(r, name + "Img", self.smart, self.ring_buttons[name])
        button(r, "MoveModusBt", "MoveModusImg", radius=18)
        image(r, "MoveModusImg", self.smart, self.move_mode)

        r.comment("The pen panel: tools, colours and widths are radio groups")
        r.line("NAME", "DIALOG", "SbPenDlg")
        r.line("REF", "SbPenBox")
        for i, (name, _) in enumerate(PEN_TOOLS):
            child(r, name, 6 + 34 * i, 6)
        for i, (name, _) in enumerate(PEN_COLOURS):
            child(r, name, 6 + 30 * (i % 6), 42 + 30 * (i // 6))
        for i, (name, _) in enumerate(PEN_WIDTHS):
            child(r, name, 186 + 34 * (i % 2), 42 + 30 * (i // 2))
        child(r, "SbTranspSlider", 10, 104)
        r.line("NAME", "BOX", "SbPenBox")
        r.line("FRECT", 0, 0, 260, 134, "LEFT_TOP")
        r.line("COLORREF", "BOXCOLOR", "PENPANEL", 0)
        r.line("COLORREF", "FRAMECOLOR", "PANEL_EDGE", 0)
        for group, entries, pictures, radius in ((5, PEN_TOOLS, self.tools, 15),
                                                  (3, PEN_COLOURS, self.colours, 13),
                                                  (4, PEN_WIDTHS, self.widths, None)):
            for name, _ in entries:
                button(r, name, name + "Img", props=("RADIO",), group=group, radius=radius)
                image(r, name + "Img", self.smart, pictures[name])
        r.line("NAME", "SLIDER", "SbTranspSlider")
        r.line("REF", "SbTranspImg")
        r.line("SLIDERLIMIT", "HORIZONTAL", 120)
        image(r, "SbTranspImg", self.smart, self.transp)

        r.comment("Zoom, tilt and rotate knots")
        r.line("NAME", "KNOT", "SbZoomKnot")
        r.line("GROUP", 2)
        child(r, "SbZoomScaleImg", 97, 20)
        image(r, "SbZoomScaleImg", self.smart, self.zoom_scale)
        r.line("NAME", "KNOT", "SbKippKnot")
        r.line("GROUP", 2)
        child(r, "SbKippScaleImg", 37, 80)
        image(r, "SbKippScaleImg", self.smart, self.tilt_scale)
        r.line("NAME", "KNOT", "SbDrehKnot")
        r.line("GROUP", 2)
        child(r, "SbDrehKnobImg", 0, 0)
        image(r, "SbDrehKnobImg", self.smart, self.rotate_knob)

        r.comment("The move knot, faded out when the menu closes")
        r.line("NAME", "KNOT", "SmartMoveKnot")
        child(r, "SmartMoveBox", 0, 0)
        child(r, "SmDrehBt", 0, 0)
        child(r, "SmKippImg", 40, 64)
        child(r, "SmZoomImg", 88, 64)
        child(r, "SmartDrawBox", 60, 110)
        r.line("NAME", "BOX", "SmartMoveBox")
        r.line("FRECT", 0, 0, 160, 160, "LEFT_TOP")
        r.line("COLORREF", "BOXCOLOR", "MOVEBOX", 0)
        r.line("COLORREF", "FRAMECOLOR", "MOVEEDGE", 0)
        r.line("NAME", "BOX", "SmartDrawBox")
        r.line("FRECT", 0, 0, 40, 40, "LEFT_TOP")
        r.line("COLORREF", "FRAMECOLOR", "MOVEEDGE", 0)
        r.line("NAME", "BOX", "SmVerschiebeBox")
        r.line("FRECT", 0, 0, 32, 32, "LEFT_TOP")
        r.line("COLORREF", "BOXCOLOR", "MOVEBOX", 0)
        r.line("COLORREF", "FRAMECOLOR", "MOVEEDGE", 0)
        button(r, "SmDrehBt", "SmDrehImg", props=("NOACTIVE",), radius=80)
        image(r, "SmDrehImg", self.smart, self.rotate_ring)
        for name, rects in self.move_icons.items():
            image(r, name, self.smart, rects)

        r.comment("Quit")
        r.line("NAME", "KNOT", "SmartQuitKnot")
        child(r, "SbQuitBt", -8, 8, "RIGHT_TOP")
        button(r, "SbQuitBt", "SbQuitImg", props=("NOACTIVE",), radius=18)
        image(r, "SbQuitImg", self.smart, self.quit)
        return r.data()

    def end_file(self):
        r = R3D("The end dialog, German and English; its sheets are loaded when it opens.")
        for knot, dialog, sheet in (("EndKnot", "EndDlg", "TabEnd"),
                                    ("EndKnotEng", "EndDlgEng", "TabEndEng")):
            r.line("NAME", "KNOT", knot)
            child(r, dialog, 0, 0, "CENTER_CENTER")
            r.line("NAME", "DIALOG", dialog)
            r.line("REF", dialog + "Img")
            child(r, "JaButton", 72, 110)
            child(r, "NeinButton", 192, 110)
            image(r, dialog + "Img", self.end[sheet], [self.end_rect])
        button(r, "JaButton", "JaImg", props=("NOACTIVE",))
        image(r, "JaImg", self.tab1, self.yes_button)
        button(r, "NeinButton", "NeinImg", props=("NOACTIVE",))
        image(r, "NeinImg", self.tab1, self.no_button)
        return r.data()


def write_interface(data_dir, threads):
    """Writes both resource sets and starts drawing the sheets; returns the futures."""
    ui = Interface()
    jobs = []
    for scale in (1, 2):
        folder = os.path.join(data_dir, "Resource%dx" % scale)
        os.makedirs(folder, exist_ok=True)
        ui.write(folder, scale)
        for sheet in ui.sheets():
            jobs.append(threads.submit(sheet.render, os.path.join(folder, sheet.file_name(scale)),
                                       scale))
    return jobs
