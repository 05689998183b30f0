#!/usr/bin/env python3
"""Counts the includes of Kartovia that run up its floors.

Floors, lowest first: imagelib < core < kit, skin < features < shell. Features (catalogue,
mapview, drawing, annotation, browser, search, products, lessons, terrain3d) are one floor and
may include each other; their circles are listed separately.

Usage: includegraph_atlas.py [atlas-dir] [--list] [--by-folder]
"""
import os
import re
import sys
from collections import defaultdict

FEATURES = ["catalogue", "mapview", "drawing", "annotation", "browser", "search", "products",
            "lessons", "terrain3d", "resources"]
FLOOR = {"imagelib": 0, "core": 1, "kit": 2, "skin": 2, "shell": 4}
FLOOR.update({f: 3 for f in FEATURES})
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


# Files of the shell, skin and kit by name, so that a tree from before they had their own
# folders is measured on the same floors.
BY_NAME = {
    "shell": ["ZRApplication", "ZRPlattform2", "ZRProdukt", "BasisApplication", "Application",
              "SplashScreen", "ZRSplashScreen", "MessageWidget", "LanguageSelection", "main",
              "ZRSkinManager", "ZRSkinManagerCommands", "ZRSkinManagerHome",
              "ZRSkinManagerLegend", "ZRSkinManagerPanels", "ZRMainWidget", "ZRMainWidgetBasis",
              "ZRMainWidgetBasisHome", "ZRSzeneInputWidget"],
    "skin": ["IconStore", "PsdFile", "PsdDocument"],
    "kit": ["ApplicationWindow"],
}
NAME_FLOOR = {n: sub for sub, names in BY_NAME.items() for n in names}
# --by-folder measures every file on the floor of its folder alone.
BY_FILE_NAME = "--by-folder" not in sys.argv


def subsystem(rel):
    """Subsystem of a path relative to atlas/: mainwindow/kit -> kit, mainwindow/X -> shell."""
    parts = rel.split("/")
    stem = os.path.splitext(parts[-1])[0]
    if BY_FILE_NAME and parts[0] in ("core", "mainwindow") and stem in NAME_FLOOR:
        return NAME_FLOOR[stem]
    if parts[0] == "mainwindow":
        return parts[1] if len(parts) > 2 and parts[1] in ("kit", "skin") else "shell"
    return parts[0]


def scan(root):
    files = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            if n.endswith((".h", ".cpp")):
                p = os.path.join(dirpath, n)
                files[os.path.relpath(p, root).replace(os.sep, "/")] = p
    edges = []
    for rel, path in files.items():
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        for inc in INCLUDE.findall(text):
            target = inc if inc in files else os.path.normpath(
                os.path.join(os.path.dirname(rel), inc)).replace(os.sep, "/")
            if target in files:
                edges.append((rel, target))
    return files, edges


def circles(graph):
    """Strongly connected groups of more than one directory (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    for v in list(graph):
        if v not in index:
            visit(v)
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "atlas")
    files, edges = scan(root)
    up = [(a, b) for a, b in edges
          if FLOOR.get(subsystem(a), 3) < FLOOR.get(subsystem(b), 3)]
    graph = defaultdict(set)
    for a, b in edges:
        sa, sb = subsystem(a), subsystem(b)
        if sa != sb:
            graph[sa].add(sb)
        graph[sb]
    by_floor = defaultdict(int)
    for a, b in up:
        by_floor[f"{subsystem(a)}->{subsystem(b)}"] += 1
    low = sum(1 for a, _ in up if FLOOR.get(subsystem(a), 3) < 3)
    print(f"files {len(files)}  edges {len(edges)}  back-arrows {len(up)}"
          f"  (from core/imagelib/kit/skin: {low}, features->shell: {len(up) - low})")
    print("  " + "  ".join(f"{k} {v}" for k, v in sorted(by_floor.items())))
    for group in circles(graph):
        print("circle:", " ".join(group))
    if "--list" in sys.argv:
        for a, b in sorted(up):
            print(f"  {a} -> {b}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
