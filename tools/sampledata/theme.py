# -*- coding: utf-8 -*-
"""Theme folders: "Theme/Plattform" for the program and "Theme/<product id>" for the edition,
with colour files, style sheet, logo, topic lists and icons, placeholders and the skin file."""

import os
import struct
import subprocess

import edition
import imaging
import pyramids

# Skin colour table (index -> r, g, b[, a]); the edition file overrides a few entries.
# The style routines use one number both as text and as background colour: 100 is the plain
# text and the field background, 110/120 the field and caption text, 103/150/151 the panels
# under both. So 100 is white, 110/120 black and the panels a middle slate that holds 4.5:1
# against either; buttons with white text (80, 70, 141, 230) are dark, those with black text
# (101, 102, 270) light.
PLATFORM_COLOURS = {
    10: (86, 160, 90), 20: (190, 80, 70), 30: (220, 160, 40), 40: (90, 110, 170), 50: (160, 100, 170),
    60: (250, 200, 60), 70: (40, 78, 112), 80: (28, 68, 104), 90: (225, 230, 236), 100: (255, 255, 255),
    101: (200, 215, 230), 102: (214, 226, 238), 103: (92, 121, 145), 110: (0, 0, 0),
    120: (0, 0, 0), 130: (150, 150, 150), 140: (45, 90, 130), 141: (30, 60, 90),
    142: (190, 190, 190), 150: (86, 122, 150), 151: (92, 121, 145), 160: (210, 220, 232),
    170: (30, 60, 90), 171: (160, 160, 160), 180: (30, 34, 40), 190: (200, 205, 212),
    200: (250, 180, 40), 210: (40, 44, 52), 220: (255, 250, 220), 230: (40, 110, 50),
    240: (220, 40, 40), 250: (100, 120, 140), 260: (230, 235, 241), 270: (220, 226, 233),
    280: (255, 255, 255), 290: (70, 110, 150), 291: (45, 80, 115),
}
EDITION_COLOURS = {60: (120, 190, 110), 200: (60, 150, 90), 250: (60, 150, 90), 290: (50, 120, 80),
                   291: (30, 90, 60), 170: (24, 70, 40, 255)}

SKIN_QSS = """/* Sample edition style sheet */
QWidget#zrwidget { background-color: rgb(248, 249, 251); }
QPushButton { border-radius: 3px; padding: 3px 8px; }
QToolTip { border: 1px solid rgb(60, 150, 90); }
"""


def write_colours(path, colours):
    lines = ["%d\t%s" % (index, ",".join(str(v) for v in colours[index])) for index in sorted(colours)]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def icon(rgb, size=32):
    c = imaging.Canvas(size, size)
    c.disc(size / 2, size / 2, size / 2 - 1, tuple(rgb) + (255,), ring=(2, (255, 255, 255, 255)))
    return c.png()


def globe_picture(width, height, background, radius_frac=0.36):
    """A small globe drawn with a graticule: logo, placeholders."""
    c = imaging.Canvas(width, height, background)
    cx, cy = width / 2, height / 2
    r = min(width, height) * radius_frac
    c.disc(cx, cy, r, (70, 130, 180, 255), ring=(max(1.5, r / 20), (30, 60, 90, 255)))
    for y in range(height):
        for x in range(width):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            if dx * dx + dy * dy < 0.9:
                # Graticule lines every 30 degrees seen from the equator.
                lat = dy
                if abs(lat * 3 - round(lat * 3)) < 0.04:
                    c.put(x, y, (220, 235, 245, 255))
                rest = max(1e-6, (1 - lat * lat) ** 0.5)
                lon = dx / rest
                if abs(lon * 2 - round(lon * 2)) < 0.05:
                    c.put(x, y, (220, 235, 245, 255))
    return c


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)


def find_ialpha_tool(build_dir):
    """The project's container writer in the build tree (or the one named in SAMPLEDATA_IALPHA)."""
    named = os.environ.get("SAMPLEDATA_IALPHA")
    candidate = named or (os.path.join(build_dir, "tools", "ialpha", "ialpha") if build_dir else "")
    if not candidate or not os.access(candidate, os.X_OK):
        raise RuntimeError("ialpha not found (build it first: cmake --build <build> --target "
                           "ialpha, or name it in SAMPLEDATA_IALPHA)")
    return candidate


def write_ialpha(canvas, path, tool, work):
    """Alpha thumbnail container of the canvas, written by the program's own writer: the canvas
    goes to the scratch folder as PNG, the one place that knows the tool's command line:
    ialpha <picture.png> <out.ialpha>."""
    source = os.path.join(work, os.path.basename(path) + ".png")
    write_bytes(source, canvas.png())
    r = subprocess.run([tool, source, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("ialpha %s failed: %s" % (path, r.stderr.decode(errors="replace").strip()))


def arrow(canvas, x0, x1, height, pointing_left, box, mark):
    """An arrow button: a box of the given colour with a triangle of the mark colour whose
    base lies on the side away from the tip."""
    canvas.rect(x0, 0, x1, height, box)
    middle = height // 2
    for y in range(middle - 14, middle + 15):
        length = (14 - abs(y - middle)) * (x1 - x0 - 8) // 14
        for i in range(length):
            canvas.put(x1 - 5 - i if pointing_left else x0 + 4 + i, y, mark)


def tableau():
    """The cover flow's control bar picture (1024 x 256): the bar in rows 115 to 228, the
    left arrow at columns 0 to 24 (pressed 28 to 54) and the right arrow at 998 to 1023
    (pressed 969 to 994), each 91 rows high from the top."""
    c = imaging.Canvas(1024, 256)
    # The bar lies over the lower half of the front cover: a floor line with a light shadow
    # that fades out, so that the cover and its caption stay in sight.
    for y in range(117, 229):
        c.rect(0, y, 1024, y + 1, (20, 24, 30, 48 - (y - 117) * 48 // 112))
    c.rect(0, 115, 1024, 117, (200, 210, 220, 220))
    normal, pressed = (40, 44, 52, 200), (250, 180, 40, 230)
    arrow(c, 0, 25, 91, True, normal, (255, 255, 255, 255))
    arrow(c, 28, 55, 91, True, pressed, (40, 44, 52, 255))
    arrow(c, 998, 1024, 91, False, normal, (255, 255, 255, 255))
    arrow(c, 969, 995, 91, False, pressed, (40, 44, 52, 255))
    return c


def find_skin_tool(build_dir):
    """The project's skin-file tool in the build tree (or the one named in SAMPLEDATA_SKINFILE)."""
    named = os.environ.get("SAMPLEDATA_SKINFILE")
    candidate = named or (os.path.join(build_dir, "tools", "skinfile", "skinfile") if build_dir else "")
    if not candidate or not os.access(candidate, os.X_OK):
        raise RuntimeError("skinfile not found (build it first: cmake --build <build> --target "
                           "skinfile, or name it in SAMPLEDATA_SKINFILE)")
    return candidate


def skin_layers(folder, accent):
    """The corner layers of the window frame (the names the icon store looks up) and a logo,
    as PNG files with their places in a 96 x 96 document: (name, file, x, y)."""
    os.makedirs(folder, exist_ok=True)
    layers = []
    for name, (ox, oy) in (("CornerTopLeft", (0, 0)), ("CornerTopRight", (1, 0)),
                           ("CornerBottomLeft", (0, 1)), ("CornerBottomRight", (1, 1))):
        c = imaging.Canvas(24, 24)
        c.disc(24 * ox, 24 * oy, 23, tuple(accent) + (255,))
        path = os.path.join(folder, name + ".png")
        write_bytes(path, c.png())
        layers.append((name, path, 72 * ox, 72 * oy))
    logo = os.path.join(folder, "logo.png")
    write_bytes(logo, globe_picture(64, 64, (0, 0, 0, 0), 0.45).png())
    layers.append(("logo", logo, 16, 16))
    return layers


def write_skin_file(path, layers, tool):
    """res.dat through the skin-file tool, run-length packed; the layer ids count from 1 in
    the order given. The one place that knows the tool's command line:
    skinfile [--rle] OUTPUT NAME=IMAGE[@X,Y][#ID]..."""
    args = [tool, "--rle", path] + ["%s=%s@%d,%d" % layer for layer in layers]
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), r.stderr.decode(errors="replace").strip()))


def write_topics(folder):
    vz = ["# icon\tcolour\tname\trow"]
    for row, (name, rgb, title) in enumerate(edition.INDEX_TOPICS):
        vz.append("%s\t%s\t%s\t%d" % (name, ",".join(map(str, rgb)), title, row))
        write_bytes(os.path.join(folder, name + ".png"), icon(rgb))
    for suffix, column in (("", 2), ("_en", 3)):
        sg = ["# icon\tcolour\tname\tgroup"]
        for entry in edition.SUBJECT_GROUPS:
            sg.append("%s\t%s\t%s\t%d" % (entry[0], ",".join(map(str, entry[1])), entry[column], entry[4]))
        with open(os.path.join(folder, "sg_titel%s.txt" % suffix), "w", encoding="utf-8") as f:
            f.write("\n".join(sg) + "\n")
    for entry in edition.SUBJECT_GROUPS:
        write_bytes(os.path.join(folder, entry[0] + ".png"), icon(entry[1]))
    with open(os.path.join(folder, "vz_titel.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(vz) + "\n")


def write_cover(path):
    """The edition's cover for its tile: a globe on the edition colour with a title band."""
    cover = globe_picture(192, 256, (60, 150, 90, 255), 0.34)
    cover.rect(16, 200, 176, 212, (255, 255, 255, 255))
    cover.rect(16, 220, 130, 228, (255, 255, 255, 255))
    write_bytes(path, cover.png())


def write_platform_theme(data_dir, work, skin_tool):
    folder = os.path.join(data_dir, "Theme", "Plattform")
    os.makedirs(folder, exist_ok=True)
    write_colours(os.path.join(folder, "colors.txt"), PLATFORM_COLOURS)
    write_bytes(os.path.join(folder, "vz_neutral.png"), icon((150, 150, 150)))
    write_skin_file(os.path.join(folder, "res.dat"),
                    skin_layers(os.path.join(work, "skin-platform"), PLATFORM_COLOURS[140]), skin_tool)


def write_edition_theme(data_dir, work, skin_tool, pyramid_tool, ialpha_tool):
    folder = os.path.join(data_dir, "Theme", edition.PRODUCT_ID)
    os.makedirs(folder, exist_ok=True)
    colours = dict(PLATFORM_COLOURS)
    colours.update(EDITION_COLOURS)
    write_colours(os.path.join(folder, "colors.txt"), EDITION_COLOURS)
    with open(os.path.join(folder, "skin.qss"), "w", encoding="utf-8") as f:
        f.write(SKIN_QSS)
    write_topics(folder)

    logo = globe_picture(180, 40, (0, 0, 0, 0), 0.45)
    logo.rect(44, 14, 176, 18, (50, 120, 80, 255))
    logo.rect(44, 22, 150, 26, (50, 120, 80, 255))
    write_bytes(os.path.join(folder, "logo_leiste.png"), logo.png())

    placeholder = globe_picture(256, 256, (235, 238, 242, 255))
    write_bytes(os.path.join(folder, "platzhalter_thumbnail.jpg"),
                imaging.jpeg_from_rgb(256, 256, placeholder.rgb(), quality=85))
    write_ialpha(globe_picture(256, 181, (0, 0, 0, 0)), os.path.join(folder, "T_platzhalter.ialpha"),
                 ialpha_tool, work)
    write_bytes(os.path.join(folder, "tableau.png"), tableau().png())
    with open(os.path.join(folder, "files.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join("Material/Thumbnails/T_%s.ialpha\n" % m["id"] for m in edition.MAPS))

    # The placeholder map "default": a plain 4-level pyramid.
    source = os.path.join(work, "default.png")
    write_bytes(source, globe_picture(512, 384, (235, 238, 242, 255)).png())
    pyramids.build_pyramid(source, os.path.join(folder, "default.idx"), "jpeg", 24, pyramid_tool)

    write_skin_file(os.path.join(folder, "res.dat"),
                    skin_layers(os.path.join(work, "skin-edition"), colours[140]), skin_tool)
