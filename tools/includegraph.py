#!/usr/bin/env python3
"""Include graph of the two programs, measured against their floors.

Counts the quoted includes between subsystem directories of atlas/ and globe/ and reports
  files     source and header files read,
  edges     include lines that resolve to a file of the program,
  upward    includes from a lower floor into a higher one,
  sideways  includes between two different directories of the same floor,
  allowed   upward includes named in ALLOWED (forced by a class's own signatures),
  circles   groups of directories that reach each other through includes (strongly
            connected components of more than one directory), allowed includes left out.

Usage: includegraph.py [--root DIR] [--list] [atlas|globe ...]
  --list    print every upward and sideways include (file, line, target).
Exit status 0; the figures are for reading, the build enforces the floors.
"""

import argparse
import os
import re
import sys

# Floor of each subsystem directory, lowest first. A directory missing here is reported.
FLOORS = {
    "globe": {
        "util": 0,
        "gl": 1,
        "server": 2,
        "scenes": 3,
        "engine": 4,
        "glui": 5,
        "dialogs": 6,
        "app": 7,
    },
    "atlas": {
        "imagelib": 0,
        "core": 1,
        "mainwindow/kit": 2,
        "mainwindow/skin": 2,
        "catalogue": 3,
        "mapview": 3,
        "drawing": 3,
        "annotation": 3,
        "browser": 3,
        "search": 3,
        "products": 3,
        "lessons": 3,
        "terrain3d": 3,
        "mainwindow": 4,
        "shell": 4,
        "resources": 4,
    },
}

# Directories of a floor table that hold floors of their own one level down.
NESTED = {"atlas": {"mainwindow"}, "globe": set()}

# Upward includes a class's own signatures require; listed so the figure shows them apart.
# Entries: (program, from-directory, included path). globe/CMakeLists.txt names the same ones.
ALLOWED = {
    ("globe", "scenes", "engine/CG3D_Engine.h"),
    ("globe", "scenes", "engine/CG3D_SymbolEntry.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")


def subsystem(program, rel):
    """Directory of a path relative to the program root, or None for the root itself."""
    parts = rel.split("/")
    if len(parts) < 2:
        return None
    if parts[0] in NESTED[program] and len(parts) > 2 and f"{parts[0]}/{parts[1]}" in FLOORS[program]:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def read_program(root, program):
    base = os.path.join(root, program)
    files = {}
    for dirpath, _, names in os.walk(base):
        for name in names:
            if name.endswith(SOURCES):
                path = os.path.join(dirpath, name)
                files[os.path.relpath(path, base).replace(os.sep, "/")] = path
    return base, files


def resolve(files, rel, target):
    """File of the program an include names: relative to the including file, then the root."""
    here = os.path.dirname(rel)
    local = os.path.normpath(os.path.join(here, target)).replace(os.sep, "/")
    if local in files:
        return local
    if target in files:
        return target
    return None


def circles(nodes, edges):
    """Strongly connected components with more than one node (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def measure(root, program, listing):
    floors = FLOORS[program]
    base, files = read_program(root, program)
    edges_total = 0
    upward = []
    allowed = []
    sideways = []
    dir_edges = {}
    unknown = set()
    for rel, path in sorted(files.items()):
        src = subsystem(program, rel)
        with open(path, encoding="utf-8", errors="replace") as f:
            for lineno, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(files, rel, m.group(1))
                if target is None:
                    continue
                edges_total += 1
                dst = subsystem(program, target)
                if src is None or dst is None or src == dst:
                    continue
                if (program, src, m.group(1)) not in ALLOWED:
                    dir_edges.setdefault(src, set()).add(dst)
                for d in (src, dst):
                    if d not in floors:
                        unknown.add(d)
                if src not in floors or dst not in floors:
                    continue
                if floors[dst] >= floors[src]:
                    entry = (rel, lineno, target)
                    if (program, src, m.group(1)) in ALLOWED:
                        allowed.append(entry)
                    elif floors[dst] > floors[src]:
                        upward.append(entry)
                    else:
                        sideways.append(entry)
    comps = circles(set(dir_edges) | {d for s in dir_edges.values() for d in s}, dir_edges)
    print(f"{program}: files {len(files)}, edges {edges_total}, upward {len(upward)},"
          f" sideways {len(sideways)}, allowed {len(allowed)}, circles {len(comps)}")
    for comp in comps:
        print(f"  circle: {' '.join(comp)}")
    for d in sorted(unknown):
        print(f"  directory without a floor: {d}")
    if listing:
        for rel, lineno, target in upward:
            print(f"  up: {program}/{rel}:{lineno} -> {target}")
        for rel, lineno, target in sideways:
            print(f"  side: {program}/{rel}:{lineno} -> {target}")
        for rel, lineno, target in allowed:
            print(f"  allowed: {program}/{rel}:{lineno} -> {target}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--list", action="store_true")
    parser.add_argument("programs", nargs="*", default=["atlas", "globe"])
    args = parser.parse_args()
    for program in args.programs:
        if program not in FLOORS:
            parser.error(f"unknown program {program}")
        measure(args.root, program, args.list)
    return 0


if __name__ == "__main__":
    sys.exit(main())
