# -*- coding: utf-8 -*-
"""The edition's double pages: the picture of two facing atlas pages with the edition's maps
printed on them, as the double-page view shows it. Per double page "<product>_<left>_<right>":
    Material/<page id>/K_<page id>.idx|.dat   the page picture's pyramid,
    Material/<page id>/K_<page id>.ini        "SVG" reference size and one "FRAME" outline per map,
    ThumbnailsSeiten/T_<page id>.ialpha       the page's thumbnail (packed by the caller)."""

import os
import subprocess

import edition
import imaging

# The picture of two pages, in pixels; the reference units of the frames are half of that,
# so the catalogue has to scale them by the pyramid's size.
PAGE_WIDTH, PAGE_HEIGHT = 1600, 1100
REFERENCE_SCALE = 0.5
PAPER = "#f4f0e4"
MARGIN = 60


def page_id(left_page):
    return "%s_%03d_%03d" % (edition.PRODUCT_ID, left_page, left_page + 1)


def _boxes(count):
    """Places for `count` maps: the first fills the left page, further ones share the right."""
    half = PAGE_WIDTH // 2
    boxes = [(MARGIN, MARGIN, half - 2 * MARGIN, PAGE_HEIGHT - 2 * MARGIN)]
    rest = count - 1
    if rest > 0:
        height = (PAGE_HEIGHT - (rest + 1) * MARGIN) // rest
        for i in range(rest):
            boxes.append((half + MARGIN, MARGIN + i * (height + MARGIN), half - 2 * MARGIN, height))
    return boxes


def _fit(size, box):
    """The map's picture scaled into the box, centred, keeping its proportions."""
    width, height = size
    bx, by, bw, bh = box
    scale = min(bw / float(width), bh / float(height))
    w, h = max(1, int(width * scale)), max(1, int(height * scale))
    return bx + (bw - w) // 2, by + (bh - h) // 2, w, h


def layout():
    """Double pages in page order: (left page, [(map id, placed rectangle), ...])."""
    by_page = {}
    for m in edition.MAPS:
        by_page.setdefault(int(m["page"]), []).append(m)
    pages = []
    for left in sorted(by_page):
        maps = sorted(by_page[left], key=lambda m: m["id"])
        pages.append((left, [(m, box) for m, box in zip(maps, _boxes(len(maps)))]))
    return pages


def frame_line(map_id, rect):
    """A rectangular outline, clockwise from the top left, in reference units."""
    x, y, w, h = (v * REFERENCE_SCALE for v in rect)
    corners = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    return "FRAME\t%s\t%s" % (map_id, "\t".join("%.1f,%.1f" % c for c in corners))


def write_page_info(path, frames):
    lines = ["# Kartovia double page",
             "SVG\t%d\t%d" % (PAGE_WIDTH * REFERENCE_SCALE, PAGE_HEIGHT * REFERENCE_SCALE)]
    lines += [frame_line(map_id, rect) for map_id, rect in frames]
    lines.append("VERSION\t%s" % edition.VERSION)
    with open(path, "w", encoding="latin-1", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def write_double_page(left, placed, pictures, material, thumbs, work, tools):
    """Composes the page picture from the maps' own renders and writes the page's files."""
    pyramid_tool, ialpha_tool, write_thumbnail, build_pyramid = tools
    pid = page_id(left)
    source = os.path.join(work, "page-%s.png" % pid)
    args = [imaging.CONVERT, "-size", "%dx%d" % (PAGE_WIDTH, PAGE_HEIGHT), "xc:" + PAPER]
    frames = []
    for m, box in placed:
        picture = pictures[(m["id"], "full")]
        x, y, w, h = _fit(imaging.png_size(picture), box)
        args += ["(", picture, "-resize", "%dx%d!" % (w, h), ")", "-geometry", "+%d+%d" % (x, y),
                 "-composite"]
        frames.append((m["id"], (x, y, w, h)))
    # The fold between the two pages.
    middle = PAGE_WIDTH // 2
    args += ["-fill", "#d6cfbb", "-draw", "rectangle %d,0 %d,%d" % (middle - 2, middle + 1, PAGE_HEIGHT - 1),
             "-alpha", "off", "-define", "png:exclude-chunks=date,time", "PNG24:" + source]
    subprocess.run(args, check=True)
    folder = os.path.join(material, pid)
    os.makedirs(folder, exist_ok=True)
    build_pyramid(source, os.path.join(folder, "K_%s.idx" % pid), "jpeg", 24, pyramid_tool)
    write_page_info(os.path.join(folder, "K_%s.ini" % pid), frames)
    write_thumbnail(source, PAGE_WIDTH, PAGE_HEIGHT, os.path.join(thumbs, "T_%s.ialpha" % pid),
                    ialpha_tool, work)
    return pid, frames
