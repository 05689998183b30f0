# -*- coding: utf-8 -*-
"""Writes the sample edition: the platform data folder with the edition list and themes, and
the material folder with every map of the edition.

    python3 generate.py --data <data folder> --work <scratch folder> [--build <build folder>]

The data folder is laid out as the path tables expect it:
    produkte.xml, Theme/Plattform/..., Theme/<product id>/...,
    Material/Ressourcen/zr1_<product id>.xml, Material/Thumbnails/T_<map id>.ialpha,
    Material/ThumbnailsSeiten/T_<double page id>.ialpha, Material/<double page id>/K_<id>.idx|.ini,
    Material/<map id>/K_<map id>.idx|.dat|.ini, L_<map id>.vxmaps, Ebenen/E_<map id>.xml ...
and, for the local content server, liste_<product id>.xml, version_<product id>.xml and
pakete/register-<product id>.zip."""

import argparse
import os
import shutil
import subprocess
import sys
import time
import zipfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue  # noqa: E402
import edition  # noqa: E402
import extras  # noqa: E402
import imaging  # noqa: E402
import lessons  # noqa: E402
import mapfiles  # noqa: E402
import pages  # noqa: E402
import pyramids  # noqa: E402
import register  # noqa: E402
import relief  # noqa: E402
import render  # noqa: E402
import scenes  # noqa: E402
import serverroot  # noqa: E402
import theme  # noqa: E402


def text_layer_source(labels_png, out_png):
    """A lettering layer as the compositor's TEXT mode reads it: alpha 255 wherever lettering
    lies, the green channel (and red and blue) the inverse coverage."""
    subprocess.run([imaging.CONVERT, labels_png,
                    "(", "+clone", "-alpha", "extract", "-negate", ")",
                    "(", "-clone", "0", "-alpha", "extract", "-threshold", "0", ")",
                    "-delete", "0", "-alpha", "off", "-compose", "copy_opacity", "-composite",
                    "-define", "png:exclude-chunks=date,time", "PNG32:" + out_png], check=True)
    return out_png


def write_thumbnail(src_png, width, height, path, ialpha_tool, work):
    scale = 256.0 / max(width, height)
    tw, th = max(1, int(width * scale)), max(1, int(height * scale))
    canvas = imaging.Canvas(tw, th)
    canvas.data = bytearray(imaging.read_rgba(src_png, tw, th))
    theme.write_ialpha(canvas, path, ialpha_tool, work)


def build(data_dir, work, build_dir):
    started = time.time()
    for folder in (data_dir, work):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    material = os.path.join(data_dir, "Material")
    resources = os.path.join(material, "Ressourcen")
    thumbs = os.path.join(material, "Thumbnails")
    page_thumbs = os.path.join(material, "ThumbnailsSeiten")
    for folder in (resources, thumbs, page_thumbs):
        os.makedirs(folder)

    # The project's own writers; the edition is not written without them.
    pyramid_tool = pyramids.find_tool(build_dir)
    skin_tool = theme.find_skin_tool(build_dir)
    ialpha_tool = theme.find_ialpha_tool(build_dir)
    register_tool = register.find_tool(build_dir)

    jobs = [(m, v) for m in edition.MAPS for v in m["variants"]]
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as threads:
        futures = {(m["id"], v["name"]): threads.submit(render.render_variant, m, v, work) for m, v in jobs}
        scales = {m["id"]: threads.submit(render.scale_bar, m, work, m["scale_km"]) for m in edition.MAPS}
        pictures = {key: f.result() for key, f in futures.items()}
        scales = {key: f.result() for key, f in scales.items()}
    print("sampledata: maps rendered in %.1f s" % (time.time() - started))

    scale_numbers = {m["id"]: render.round_scale(scales[m["id"]][1]) for m in edition.MAPS}

    def write_map(m):
        map_id = m["id"]
        folder = mapfiles.map_folder(material, map_id)
        full = pictures[(map_id, "full")]
        width, height = imaging.png_size(full)
        kind, bits = m["tiles"]
        pyramids.build_pyramid(full, os.path.join(folder, "K_%s.idx" % map_id), kind, bits,
                               pyramid_tool)
        mapfiles.write_map_info(os.path.join(folder, "K_%s.ini" % map_id), width, height,
                                m["scale_km"], scales[map_id][0], edition.VERSION)
        mapfiles.write_legend(os.path.join(folder, "L_%s.vxmaps" % map_id), map_id, m["legend"],
                              scales[map_id][0])
        write_thumbnail(full, width, height, os.path.join(thumbs, "T_%s.ialpha" % map_id), ialpha_tool, work)
        if "layers" in m:
            layer_dir = os.path.join(folder, "Ebenen")
            mapfiles.write_layer_file(os.path.join(layer_dir, "E_%s.xml" % map_id), m)

            def write_layer(layer):
                variant, _, code, mode, _, (lkind, lbits) = layer
                source = pictures[(map_id, variant)]
                if mode == "TEXT":
                    source = text_layer_source(source, os.path.join(work, "%s-text.png" % map_id))
                if imaging.png_size(source) != (width, height):
                    raise RuntimeError("layer %s of %s does not match the map size" % (variant, map_id))
                title = mapfiles.layer_title(map_id, code)
                pyramids.build_pyramid(source, os.path.join(layer_dir, title + ".idx"), lkind, lbits,
                                       pyramid_tool, text=(mode == "TEXT"))

            with ThreadPoolExecutor(max_workers=len(m["layers"])) as layer_threads:
                for done in [layer_threads.submit(write_layer, layer) for layer in m["layers"]]:
                    done.result()
        if m.get("relief"):
            relief.write_relief(m, full, material, work)
        print("sampledata: %s written (%.1f s)" % (map_id, time.time() - started))

    with ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as threads:
        # Maps with layers take longest; they start first.
        ordered = sorted(edition.MAPS, key=lambda m: "layers" not in m)
        jobs = [threads.submit(write_map, m) for m in ordered]
        page_tools = (pyramid_tool, ialpha_tool, write_thumbnail, pyramids.build_pyramid)
        jobs += [threads.submit(pages.write_double_page, left, placed, pictures, material, page_thumbs,
                                work, page_tools) for left, placed in pages.layout()]
        for done in jobs:
            done.result()
    catalogue.write_catalogue(os.path.join(resources, "zr1_%s.xml" % edition.PRODUCT_ID),
                              edition.MAPS, scale_numbers)
    catalogue.write_edition_list(os.path.join(data_dir, "produkte.xml"))
    extras.write_signatures(resources)
    extras.write_help_pdf(resources, work)
    extras.write_scenes(material)
    places = register.write_register(os.path.join(resources, "zr1_%s.db" % edition.PRODUCT_ID), work,
                                     register_tool)
    print("sampledata: register with %d places written" % len(places))
    sizes = {m["id"]: imaging.png_size(pictures[(m["id"], "full")]) for m in edition.MAPS
             if m.get("lessons")}
    lessons.write_lessons(material, places, sizes, edition.GERMANY, work)
    theme.write_platform_theme(data_dir, work, skin_tool)
    # The edition's cover, named by the list's thumbnail address.
    theme.write_cover(os.path.join(data_dir, "Theme", "Plattform", edition.COVER_NAME))
    # Packages the program unpacks on its own: the map thumbnails at edition start, one map
    # when it is opened.
    pack_folder(thumbs, os.path.join(material, "Thumbnails.zip"))
    pack_folder(page_thumbs, os.path.join(material, "ThumbnailsSeiten.zip"))
    pack_folder(os.path.join(material, edition.PACKED_MAP), os.path.join(material, edition.PACKED_MAP + ".zip"))
    # One double page ships packed; the double-page tab unpacks it when it is shown.
    packed_page = pages.page_id(pages.layout()[-1][0])
    pack_folder(os.path.join(material, packed_page), os.path.join(material, packed_page + ".zip"))
    scenes.write_scenes(data_dir)
    scenes.write_scene_icon(data_dir)
    theme.write_edition_theme(data_dir, work, skin_tool, pyramid_tool, ialpha_tool)
    # The data folder doubles as the content server's root (contentserver.py --root).
    serverroot.write_offer(data_dir, edition.PRODUCT_ID)
    print("sampledata: edition %s written to %s in %.1f s" % (edition.PRODUCT_ID, data_dir, time.time() - started))


def pack_folder(folder, archive):
    """Packs the folder, under its own name, into a zip archive and removes the folder. The
    bytes depend only on the files: sorted names, fixed times and modes."""
    base = os.path.dirname(folder)
    entries = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            entries.append((os.path.relpath(path, base).replace(os.sep, "/"), path))
    with zipfile.ZipFile(archive, "w") as z:
        for name, path in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=6)
    shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, help="platform data folder to (re)create")
    parser.add_argument("--work", required=True, help="scratch folder for renders")
    parser.add_argument("--build", help="build folder, to find the project's own tools")
    args = parser.parse_args()
    data_dir = os.path.abspath(args.data)
    build(data_dir, os.path.abspath(args.work), os.path.abspath(args.build) if args.build else None)


if __name__ == "__main__":
    main()
