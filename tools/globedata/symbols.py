# -*- coding: utf-8 -*-
"""Symbols the user can place on the globe, all drawn by us with ImageMagick:

- the traffic-sign sheets "daten/symbols/signs1.png" and "signs2.png" with the name list
  "signs.txt": a grid of 9 rows x 13 signs of 75 x 90 pixels on sheet 1, and 26 further signs
  in the fixed rectangles the globe cuts from sheets 1 and 2, one name per line (line feeds
  only: a carriage return would end a second, empty line);
- the symbol set files "iconlist.tabsv" (material link kinds, symbol type 1, ids from 2000,
  which the material dialog counts from) and "wneu.tabsv" (economic symbols, symbol type 0,
  ids from 3000) with their sheets. Field 5 of a SYMBOL line is the German name, field 6 the
  English one."""

import math
import os
import subprocess

import imaging

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CONDENSED = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
RED, BLUE, YELLOW = "#d0202a", "#1f5fb4", "#f5c400"

GRID = [(x, y, x + 75, y + 90) for y in range(0, 810, 90) for x in range(0, 975, 75)]
EXTRA = [  # (x0, y0, x1, y1, sheet)
    (0, 810, 75, 900, 1), (75, 810, 150, 900, 1), (150, 810, 225, 900, 1), (225, 840, 320, 900, 1),
    (330, 810, 420, 900, 1), (430, 810, 520, 900, 1), (0, 900, 75, 990, 1), (80, 930, 170, 990, 1),
    (180, 930, 270, 990, 1), (280, 930, 390, 990, 1), (390, 920, 500, 990, 1), (530, 850, 600, 990, 1),
    (605, 850, 675, 990, 1), (685, 895, 745, 990, 1), (769, 847, 806, 986, 1), (827, 877, 868, 986, 1),
    (904, 859, 980, 930, 1), (903, 930, 977, 983, 1), (0, 0, 69, 92, 2), (78, 0, 143, 92, 2),
    (154, 0, 220, 92, 2), (228, 0, 294, 92, 2), (307, 0, 352, 92, 2), (365, 34, 470, 92, 2),
    (489, 26, 596, 92, 2), (619, 34, 707, 92, 2),
]
SHEET_SIZES = {1: (1024, 1024), 2: (1024, 128)}


def _text(x, y, size, colour, value, font=FONT_BOLD):
    value = value.replace("\\", "\\\\").replace("'", "\\'")
    return ("font '%s' font-size %g fill '%s' stroke none text-anchor middle text %g,%g '%s'"
            % (font, size, colour, x, y + size * 0.36, value))


def _fit(value, width, base):
    """A font size at which the text fits the width (about 0.62 em per character)."""
    return min(base, width / (0.62 * max(1, len(value))))


def round_sign(cx, cy, r, ring, fill, content, colour="black"):
    out = ["fill '%s' stroke white stroke-width 1.5 circle %g,%g %g,%g" % (ring, cx, cy, cx, cy - r)]
    if fill != ring:
        out.append("fill '%s' stroke none circle %g,%g %g,%g" % (fill, cx, cy, cx, cy - r * 0.78))
    if content:
        out.append(_text(cx, cy, _fit(content, r * 1.4, r * 0.75), colour, content))
    return out


def triangle(cx, cy, r, content, down=False):
    s = -1 if down else 1
    outer = [(cx, cy - s * r), (cx + r * 0.95, cy + s * r * 0.7), (cx - r * 0.95, cy + s * r * 0.7)]
    inner = [(cx, cy - s * r * 0.55), (cx + r * 0.6, cy + s * r * 0.5), (cx - r * 0.6, cy + s * r * 0.5)]
    pts = lambda p: " ".join("%g,%g" % q for q in p)
    out = ["fill '%s' stroke white stroke-width 1.5 stroke-linejoin round polygon %s" % (RED, pts(outer)),
           "fill white stroke none polygon %s" % pts(inner)]
    if content:
        out.append(_text(cx, cy + s * r * 0.18, _fit(content, r * 0.9, r * 0.5), "black", content))
    return out


def square(x0, y0, x1, y1, fill, content, colour="white", border="white"):
    out = ["fill '%s' stroke '%s' stroke-width 2 roundrectangle %g,%g %g,%g 5,5"
           % (fill, border, x0 + 2, y0 + 2, x1 - 2, y1 - 2)]
    if content:
        lines = content.split("|")
        size = min(_fit(max(lines, key=len), x1 - x0 - 8, (y1 - y0) * 0.5), (y1 - y0 - 8) / (1.2 * len(lines)))
        for i, line in enumerate(lines):
            y = (y0 + y1) / 2 + (i - (len(lines) - 1) / 2.0) * size * 1.15
            out.append(_text((x0 + x1) / 2, y, size, colour, line))
    return out


def diamond(cx, cy, r, end=False):
    pts = lambda k: "%g,%g %g,%g %g,%g %g,%g" % (cx, cy - r * k, cx + r * k, cy, cx, cy + r * k, cx - r * k, cy)
    out = ["fill white stroke '#444444' stroke-width 1.5 polygon " + pts(1),
           "fill '%s' stroke none polygon %s" % (YELLOW, pts(0.62))]
    if end:
        out.append("stroke black stroke-width %g line %g,%g %g,%g" % (r * 0.12, cx - r * 0.5, cy + r * 0.5, cx + r * 0.5, cy - r * 0.5))
    return out


def octagon(cx, cy, r, content):
    p = " ".join("%g,%g" % (cx + r * math.cos(math.radians(22.5 + 45 * k)), cy + r * math.sin(math.radians(22.5 + 45 * k)))
                 for k in range(8))
    return ["fill '%s' stroke white stroke-width 2 polygon %s" % (RED, p),
            _text(cx, cy, _fit(content, r * 1.6, r * 0.6), "white", content)]


def beacon(x0, y0, x1, y1):
    """A striped guide beacon for tall narrow rectangles."""
    out = ["fill white stroke '#444444' stroke-width 1 rectangle %g,%g %g,%g" % (x0 + 3, y0 + 2, x1 - 3, y1 - 2)]
    step = (x1 - x0) * 0.9
    y = y0 + 2
    while y < y1 - 2:
        out.append("fill '%s' stroke none polygon %g,%g %g,%g %g,%g %g,%g" % (
            RED, x0 + 3, min(y1 - 2, y + step * 0.5), x1 - 3, y, x1 - 3, min(y1 - 2, y + step * 0.5), x0 + 3, min(y1 - 2, y + step)))
        y += step
    return out


# Signs for the grid, in order: (kind, content, name).
def grid_signs():
    signs = [("limit", str(v), "Zulässige Höchstgeschwindigkeit %d km/h" % v) for v in range(10, 140, 10)]
    signs += [("limit-end", str(v), "Ende der zulässigen Höchstgeschwindigkeit %d km/h" % v)
              for v in (30, 40, 50, 60, 70, 80, 100, 120)]
    signs += [("minimum", str(v), "Vorgeschriebene Mindestgeschwindigkeit %d km/h" % v) for v in (30, 40, 50, 60)]
    signs += [("warn", c, n) for c, n in [
        ("!", "Gefahrstelle"), ("\u21b0", "Kurve links"), ("\u21b1", "Kurve rechts"),
        ("\u219d", "Doppelkurve"), ("\u223f", "Unebene Fahrbahn"), ("\u2248", "Schleudergefahr"),
        ("\u25b2", "Steinschlag"), ("\u2692", "Baustelle"), ("\u2261", "Stau"),
        ("\u21c5", "Gegenverkehr"), ("\u2020", "Kreuzung mit Vorfahrt von rechts"),
        ("\u2195", "Fußgänger"), ("\u2194", "Radverkehr"), ("\u2744", "Schnee- oder Eisglätte"),
        ("\u2708", "Flugbetrieb"), ("\u2248\u2248", "Ufer"), ("\u21dd", "Seitenwind"),
        ("10%", "Gefälle"), ("12%", "Steigung"), ("\u2503", "Verengte Fahrbahn"),
        ("\u25cf", "Lichtzeichenanlage"), ("\u2716", "Bahnübergang"), ("\u2605", "Wildwechsel"),
        ("\u2666", "Viehtrieb"), ("\u263a", "Kinder"), ("\u21c4", "Zweirichtungsverkehr")]]
    signs += [("ban", c, n) for c, n in [
        ("", "Verbot für Fahrzeuge aller Art"), ("7,5t", "Verbot für Fahrzeuge über 7,5 t"),
        ("3,8m", "Verbot für Fahrzeuge über 3,8 m Höhe"), ("2m", "Verbot für Fahrzeuge über 2 m Breite"),
        ("10m", "Verbot für Fahrzeuge über 10 m Länge"), ("5,5t", "Verbot für Fahrzeuge über 5,5 t Achslast"),
        ("\u21c6", "Überholverbot"), ("LKW", "Überholverbot für Lastkraftwagen"),
        ("\u2190", "Verbot des Linksabbiegens"), ("\u2192", "Verbot des Rechtsabbiegens"),
        ("\u21bb", "Wendeverbot"), ("Rad", "Verbot für Radverkehr"), ("Kfz", "Verbot für Kraftfahrzeuge"),
        ("Bus", "Verbot für Kraftomnibusse"), ("Krad", "Verbot für Krafträder"),
        ("\u266a", "Verbot von Hupen")]]
    signs += [("noentry", "", "Verbot der Einfahrt"), ("nostop", "x", "Absolutes Haltverbot"),
              ("nostop", "/", "Eingeschränktes Haltverbot")]
    signs += [("mandatory", c, n) for c, n in [
        ("\u2191", "Vorgeschriebene Fahrtrichtung geradeaus"), ("\u2192", "Vorgeschriebene Fahrtrichtung rechts"),
        ("\u2190", "Vorgeschriebene Fahrtrichtung links"), ("\u21b1", "Vorgeschriebene Fahrtrichtung geradeaus oder rechts"),
        ("\u21b0", "Vorgeschriebene Fahrtrichtung geradeaus oder links"), ("\u2198", "Vorgeschriebene Vorbeifahrt rechts"),
        ("\u2199", "Vorgeschriebene Vorbeifahrt links"), ("\u21bb", "Kreisverkehr"), ("Rad", "Radweg"),
        ("Fuß", "Gehweg"), ("Reit", "Reitweg"), ("Bus", "Busspur"), ("Fuß/Rad", "Gemeinsamer Geh- und Radweg"),
        ("Ende", "Ende des Radwegs")]]
    signs += [("giveway", "", "Vorfahrt gewähren"), ("stop", "STOP", "Halt. Vorfahrt gewähren"),
              ("priority", "", "Vorfahrtstraße"), ("priority-end", "", "Ende der Vorfahrtstraße"),
              ("info", "\u2191|\u2193", "Vorrang vor dem Gegenverkehr"), ("oncoming", "\u21c5", "Vorrang des Gegenverkehrs")]
    signs += [("info", c, n) for c, n in [
        ("P", "Parken"), ("P+R", "Park and Ride"), ("A", "Autobahn"), ("Kfz", "Kraftfahrstraße"),
        ("\u2534", "Sackgasse"), ("\u2592", "Fußgängerüberweg"), ("H", "Krankenhaus"), ("i", "Information"),
        ("T", "Tankstelle"), ("Tel", "Notrufsäule"), ("WC", "Toilette"), ("Bus", "Haltestelle"),
        ("Taxi", "Taxenstand"), ("\u2615", "Gaststätte"), ("Hotel", "Hotel"), ("30|Zone", "Tempo-30-Zone"),
        ("\u2302", "Verkehrsberuhigter Bereich"), ("Tunnel", "Tunnel"), ("Stau", "Stauwarnung"),
        ("\u2708", "Flughafen"), ("\u2693", "Hafen"), ("\u2668", "Kurort"), ("Umw.", "Umleitung"),
        ("km|120", "Kilometerangabe"), ("\u267f", "Parkplatz für Behinderte"), ("\u2195|2 m", "Lichte Höhe"), ("Ende|A", "Ende der Autobahn")]]
    return signs


def extra_signs():
    """The 26 signs of the fixed rectangles, chosen by their shape."""
    towns = ["Berlin", "Hamburg", "München", "Köln", "Leipzig", "Dresden", "Bremen", "Kiel"]
    panels = ["200 m", "bei Nässe", "Anlieger frei", "6 - 18 h", "Schulbus", "Werktags"]
    out, t, p = [], 0, 0
    for x0, y0, x1, y1, sheet in EXTRA:
        w, h = x1 - x0, y1 - y0
        if h > 1.8 * w:
            out.append(("beacon", "", "Leitbake"))
        elif w > 1.3 * h and sheet == 2 or w > 1.6 * h:
            out.append(("town", towns[t % len(towns)], "Ortstafel %s" % towns[t % len(towns)]))
            t += 1
        elif w > 1.3 * h:
            out.append(("panel", panels[p % len(panels)], "Zusatzzeichen %s" % panels[p % len(panels)]))
            p += 1
        else:
            out.append(("info", "P|\u2192", "Parkplatz rechts") if len(out) % 2 else ("warn", "!", "Gefahrstelle"))
    return out


def sign_mvg(kind, content, rect):
    x0, y0, x1, y1 = rect
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    r = min(x1 - x0, y1 - y0) / 2.0 - 3
    if kind == "limit":
        return round_sign(cx, cy, r, RED, "white", content)
    if kind == "limit-end":
        return round_sign(cx, cy, r, "#666666", "white", content, "#666666") + [
            "stroke black stroke-width 2 line %g,%g %g,%g" % (cx - r * 0.55, cy + r * 0.55, cx + r * 0.55, cy - r * 0.55)]
    if kind == "minimum" or kind == "mandatory":
        return round_sign(cx, cy, r, BLUE, BLUE, content, "white")
    if kind == "ban":
        return round_sign(cx, cy, r, RED, "white", content)
    if kind == "noentry":
        return round_sign(cx, cy, r, RED, RED, "") + [
            "fill white stroke none rectangle %g,%g %g,%g" % (cx - r * 0.65, cy - r * 0.16, cx + r * 0.65, cy + r * 0.16)]
    if kind == "nostop":
        out = round_sign(cx, cy, r, RED, BLUE, "")
        out.append("stroke '%s' stroke-width %g line %g,%g %g,%g" % (RED, r * 0.2, cx - r * 0.55, cy + r * 0.55, cx + r * 0.55, cy - r * 0.55))
        if content == "x":
            out.append("stroke '%s' stroke-width %g line %g,%g %g,%g" % (RED, r * 0.2, cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55))
        return out
    if kind == "oncoming":
        return round_sign(cx, cy, r, RED, "white", content)
    if kind == "warn":
        return triangle(cx, cy + r * 0.1, r, content)
    if kind == "giveway":
        return triangle(cx, cy - r * 0.1, r, "", down=True)
    if kind == "stop":
        return octagon(cx, cy, r, content)
    if kind in ("priority", "priority-end"):
        return diamond(cx, cy, r, kind == "priority-end")
    if kind == "info":
        s = min(x1 - x0, y1 - y0) - 6
        return square(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, BLUE, content)
    if kind == "town":
        return square(x0, y0, x1, y1, YELLOW, content, "black", "black")
    if kind == "panel":
        return square(x0, y0, x1, y1, "white", content, "black", "black")
    if kind == "beacon":
        return beacon(x0, y0, x1, y1)
    raise ValueError(kind)


def draw_sheet(path, size, commands):
    subprocess.run([imaging.CONVERT, "-size", "%dx%d" % size, "xc:none", "-draw", "\n".join(commands),
                    "-define", "png:exclude-chunks=date,time", "PNG32:" + path], check=True)


def write_traffic_signs(folder):
    grid = grid_signs()
    if len(grid) < len(GRID):
        raise ValueError("only %d grid signs for %d places" % (len(grid), len(GRID)))
    grid = grid[:len(GRID)]
    extra = extra_signs()
    sheets = {1: [], 2: []}
    for (kind, content, _), rect in zip(grid, GRID):
        sheets[1] += sign_mvg(kind, content, rect)
    for (kind, content, _), (x0, y0, x1, y1, sheet) in zip(extra, EXTRA):
        sheets[sheet] += sign_mvg(kind, content, (x0, y0, x1, y1))
    draw_sheet(os.path.join(folder, "signs1.png"), SHEET_SIZES[1], sheets[1])
    draw_sheet(os.path.join(folder, "signs2.png"), SHEET_SIZES[2], sheets[2])
    with open(os.path.join(folder, "signs.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(name + "\n" for _, _, name in grid + extra))


# Symbol sets: (file, sheet, cell size, columns, type, start id, icon scale, link type,
# entries of (drawing, German name, English name)).
MATERIAL = [
    (("round", BLUE, "\u25a3"), "Bild", "Picture", 2),
    (("round", "#2f8f4e", "T"), "Text", "Text", 2),
    (("round", "#8e44ad", "\u25b6"), "Video", "Video", 2),
    (("round", "#d35400", "\u266b"), "Ton", "Sound", 2),
    (("round", "#7f8c8d", "\u2261"), "Dokument", "Document", 2),
    (("round", "#c0392b", "@"), "Webseite", "Web page", 1),
    (("round", "#1f7a8c", "\u2316"), "Karte", "Map", 2),
    (("round", "#b7950b", "\u270e"), "Arbeitsblatt", "Worksheet", 2),
]
ECONOMY = [
    (("square", "black"), "Steinkohle", "Hard coal"),
    (("square", "#7a4b1e"), "Braunkohle", "Lignite"),
    (("triangle", "black"), "Erdöl", "Oil"),
    (("triangle", "#c98a00"), "Erdgas", "Natural gas"),
    (("square", RED), "Eisenerz", "Iron ore"),
    (("disc", "#b87333"), "Kupfer", "Copper"),
    (("disc", "#e0b000"), "Gold", "Gold"),
    (("disc", "#a8a8a8"), "Silber", "Silver"),
    (("disc", "#3a9a3a"), "Uran", "Uranium"),
    (("disc", "#d07fc0"), "Bauxit", "Bauxite"),
    (("square", "#f0f0f0"), "Salz", "Salt"),
    (("diamond", "#1f5fb4"), "Wasserkraftwerk", "Hydroelectric power station"),
    (("diamond", "black"), "Wärmekraftwerk", "Thermal power station"),
    (("diamond", RED), "Kernkraftwerk", "Nuclear power station"),
    (("text", "#1f5fb4", "W"), "Windpark", "Wind farm"),
    (("text", "#e0a000", "S"), "Solarkraftwerk", "Solar power station"),
    (("text", "black", "St"), "Eisen- und Stahlindustrie", "Iron and steel industry"),
    (("text", "#6a1b9a", "Ch"), "Chemische Industrie", "Chemical industry"),
    (("text", "#444444", "M"), "Maschinenbau", "Mechanical engineering"),
    (("text", "#c0392b", "Kfz"), "Fahrzeugbau", "Motor vehicle industry"),
    (("text", "#1f7a8c", "E"), "Elektroindustrie", "Electrical industry"),
    (("text", "#8e5a2b", "Tx"), "Textilindustrie", "Textile industry"),
    (("text", "#2f8f4e", "N"), "Nahrungsmittelindustrie", "Food industry"),
    (("text", "#1f5fb4", "\u2693"), "Hafen", "Port"),
    (("text", "#444444", "\u2708"), "Flughafen", "Airport"),
    (("text", "#1f5fb4", "\u2248"), "Fischerei", "Fishing"),
    (("text", "#6a1b9a", "\u2698"), "Weinbau", "Wine growing"),
    (("text", "#2f8f4e", "\u2600"), "Fremdenverkehr", "Tourism"),
]


def icon_mvg(drawing, x0, y0, size):
    cx, cy, r = x0 + size / 2.0, y0 + size / 2.0, size / 2.0 - 4
    kind, colour = drawing[0], drawing[1]
    if kind == "round":
        return ["fill '%s' stroke white stroke-width 3 circle %g,%g %g,%g" % (colour, cx, cy, cx, cy - r),
                _text(cx, cy, r, "white", drawing[2])]
    if kind == "square":
        return ["fill '%s' stroke black stroke-width 2 rectangle %g,%g %g,%g" % (colour, cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7)]
    if kind == "triangle":
        return ["fill '%s' stroke black stroke-width 2 polygon %g,%g %g,%g %g,%g" % (
            colour, cx, cy - r * 0.8, cx + r * 0.8, cy + r * 0.6, cx - r * 0.8, cy + r * 0.6)]
    if kind == "disc":
        return ["fill '%s' stroke black stroke-width 2 circle %g,%g %g,%g" % (colour, cx, cy, cx, cy - r * 0.7)]
    if kind == "diamond":
        return ["fill '%s' stroke black stroke-width 2 polygon %g,%g %g,%g %g,%g %g,%g" % (
            colour, cx, cy - r * 0.8, cx + r * 0.8, cy, cx, cy + r * 0.8, cx - r * 0.8, cy)]
    return ["fill white stroke '%s' stroke-width 2 roundrectangle %g,%g %g,%g 4,4" % (colour, cx - r * 0.8, cy - r * 0.8, cx + r * 0.8, cy + r * 0.8),
            _text(cx, cy, _fit(drawing[2], r * 1.4, r * 0.9), colour, drawing[2])]


def write_symbol_set(folder, name, sheet, size, columns, symbol_type, start_id, icon_scale, entries):
    rows = (len(entries) + columns - 1) // columns
    sheet_w, sheet_h = columns * size, 1
    while sheet_h < rows * size:
        sheet_h *= 2
    commands, lines = [], ["TEXTURE\t1\t%s" % sheet, "ICONSCALE\t%g" % icon_scale,
                           "SYMBOLTYPE\t%d" % symbol_type, "STARTID\t%d" % start_id]
    for i, entry in enumerate(entries):
        x0, y0 = (i % columns) * size, (i // columns) * size
        commands += icon_mvg(entry[0], x0, y0, size)
        link = entry[3] if len(entry) > 3 else 0
        lines.append("SYMBOL\t1\t%d\t%d,%d,%d,%d\t%s\t%s" % (link, x0, y0, x0 + size, y0 + size, entry[1], entry[2]))
    draw_sheet(os.path.join(folder, sheet), (sheet_w, sheet_h), commands)
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_symbols(daten):
    folder = os.path.join(daten, "symbols")
    os.makedirs(folder, exist_ok=True)
    write_traffic_signs(folder)
    write_symbol_set(folder, "iconlist.tabsv", "iconlist.png", 64, 4, 1, 2000, 1.0, MATERIAL)
    write_symbol_set(folder, "wneu.tabsv", "wneu.png", 64, 8, 0, 3000, 0.8, ECONOMY)
