# -*- coding: utf-8 -*-
"""Writes the globe's data folders: what Sphaerix loads at start, relative to its program
folder.

    python3 generate.py --data <data folder> --work <scratch folder> [--build <build folder>]
                        [--install-into <program folder>]

The data folder is laid out as the program folder expects it:
    daten/Level1phy.jpg, Level1sat.jpg, levelk.png, printlogo.png, herelogo.png, heremaps.xml,
          icons/06_papierkorb.png,
          nighttime/grafiken/day.jpg, night.jpg, nighttime/shader/night.vert, night.frag,
          gamecontrollerdb.txt,
          maplist.xml, singlemap.xml, strings.tabsv, symbols/..., OsmTilesLevel3/*.scont,
          config3.txt, settings3.txt, settings3_intel.txt, Stylesheets/main.qss,
          Stylesheets/titel_minimieren.png, titel_wiederherstellen.png, titel_schliessen.png,
          translations/qt_de.qm
    Resource1x/halo5.png, Fonts/..., Fonts-neu/..., Fonts-Layout/..., Layout/*.lst,
               ZedoreResource.r3d and its includes, Sheets/*.png (the in-GL interface)
    Resource2x/Fonts/..., Fonts-neu/..., ZedoreResource.r3d and its includes, Sheets/*_2x.png
--install-into copies it into the program folder; the files an earlier install put there are
removed first, nothing else is touched."""

import argparse
import os
import shutil
import sys
import time
from concurrent.futures import ThreadPoolExecutor

# The modules live in the source tree, which gets no byte-code caches.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
SOURCE_ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, os.path.join(TOOLS, "labellist"))
sys.path.insert(0, os.path.join(TOOLS, "sampledata"))
sys.path.insert(0, HERE)

import basemaps  # noqa: E402
import basetiles  # noqa: E402
import fonts  # noqa: E402
import interface  # noqa: E402
import labels  # noqa: E402
import mapcatalogue  # noqa: E402
import nightview  # noqa: E402
import pictures  # noqa: E402
import places  # noqa: E402
import settings  # noqa: E402
import strings  # noqa: E402
import symbols  # noqa: E402
import toolicons  # noqa: E402

MANIFEST = "globedata-installed.txt"


def find_tool(build_dir, name, variable):
    """Our program `name` in the build tree (or the one named in the environment variable)."""
    named = os.environ.get(variable)
    candidate = named or (os.path.join(build_dir, "bin", name) if build_dir else "")
    if not candidate or not os.access(candidate, os.X_OK):
        raise RuntimeError("%s not found (build it first: cmake --build <build> --target %s, "
                           "or name it in %s)" % (name, name, variable))
    return candidate


def build(data_dir, work, build_dir):
    started = time.time()
    for folder in (data_dir, work):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    daten = os.path.join(data_dir, "daten")
    resource1x = os.path.join(data_dir, "Resource1x")
    for folder in (daten, resource1x, os.path.join(data_dir, "Resource2x")):
        os.makedirs(folder)
    fontatlas = find_tool(build_dir, "fontatlas", "GLOBEDATA_FONTATLAS")
    basemap = find_tool(build_dir, "globe-basemap", "GLOBEDATA_BASEMAP")

    with ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as threads:
        # GMT's drawings take longest; they start first.
        layers = basemaps.render_layers(work, threads)
        font_jobs = fonts.write_fonts(fontatlas, data_dir, work, threads)
        font_jobs += interface.write_interface(data_dir, threads)
        small = [threads.submit(pictures.write_pictures, daten, resource1x),
                 threads.submit(symbols.write_symbols, daten),
                 threads.submit(toolicons.write_tool_icons, daten),
                 threads.submit(mapcatalogue.write_catalogues, daten),
                 threads.submit(strings.write_text_table, daten),
                 threads.submit(settings.write_settings, daten, build_dir)]
        for job in font_jobs:
            job.result()
        labels.write_labels(data_dir)
        for job in small:
            job.result()
        print("globedata: fonts, labels, symbols and pictures in %.1f s" % (time.time() - started))
        looks = basemaps.write_base_pictures(daten, work, layers, basemap)
        basetiles.write_base_tiles(daten, work, {0: looks["sat"], 1: looks["phy"]})
        basemaps.write_night_pictures(daten, work, layers, basemap, looks["sat"],
                                      [(p[0], p[1]) for p in places.CAPITALS + places.CITIES])
        nightview.write_night_files(daten, os.path.join(SOURCE_ROOT, "globe", "gl", "shaders"))
    print("globedata: written to %s in %.1f s" % (data_dir, time.time() - started))


def data_files(data_dir):
    out = []
    for root, _, files in os.walk(data_dir):
        out += [os.path.relpath(os.path.join(root, f), data_dir) for f in files]
    return sorted(out)


def install(data_dir, program_dir):
    """Copies the data folder into the program folder, replacing what the last install put
    there (listed in a manifest beside the data folder)."""
    manifest = os.path.join(os.path.dirname(data_dir), MANIFEST)
    if os.path.exists(manifest):
        with open(manifest, encoding="utf-8") as f:
            for name in f.read().splitlines():
                path = os.path.join(program_dir, name)
                if name and os.path.isfile(path):
                    os.remove(path)
    files = data_files(data_dir)
    for name in files:
        target = os.path.join(program_dir, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(data_dir, name), target)
    with open(manifest, "w", encoding="utf-8") as f:
        f.write("".join(name + "\n" for name in files))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, help="data folder to (re)create")
    parser.add_argument("--work", required=True, help="scratch folder")
    parser.add_argument("--build", help="build folder, to find the project's own tools")
    parser.add_argument("--install-into", help="program folder that gets a copy of the data")
    args = parser.parse_args()
    data_dir = os.path.abspath(args.data)
    work = os.path.abspath(args.work)
    build(data_dir, work, os.path.abspath(args.build) if args.build else None)
    if args.install_into:
        install(data_dir, os.path.abspath(args.install_into))


if __name__ == "__main__":
    main()
