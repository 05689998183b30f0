"""Image pyramids of the sample edition: "K_<map id>.idx" with its ".dat" of 256 x 256 tiles,
written by the project's own `make-pyramid` tool (tools/pyramid). The generator has no writer
of its own: tests/sampledata/check_pyramids.py reads every result independently."""

import os
import shutil
import subprocess
import tempfile

LEVELS = 4  # make-pyramid always writes the four levels the map view needs
TOOL_TYPES = {"jpeg": "jpeg", "tga32": "tga", "webp": "webp"}


class ToolMissing(RuntimeError):
    pass


def find_tool(build_dir):
    """The project's pyramid tool in the build tree (or the one named in SAMPLEDATA_MAKE_PYRAMID)."""
    named = os.environ.get("SAMPLEDATA_MAKE_PYRAMID")
    candidate = named or (os.path.join(build_dir, "tools", "pyramid", "make-pyramid") if build_dir else "")
    if not candidate or not os.access(candidate, os.X_OK):
        raise ToolMissing("make-pyramid not found (build it first: cmake --build <build> --target "
                          "make-pyramid, or name it in SAMPLEDATA_MAKE_PYRAMID)")
    return candidate


def tool_arguments(tool, src_png, folder, map_id, kind, bits, text=False):
    """The one place that knows the tool's command line:
    make-pyramid [--alpha|--solid-alpha] <image> <folder> <map id> <jpeg|tga|webp> [quality]."""
    args = [tool]
    if text:
        args.append("--solid-alpha")
    elif bits == 32 and kind != "jpeg":
        args.append("--alpha")
    return args + [src_png, folder, map_id, TOOL_TYPES[kind]]


def build_pyramid(src_png, idx_path, kind, bits, tool, text=False):
    """Writes idx_path and its .dat from src_png with 4 levels of `kind` tiles
    ("jpeg", "tga32" or "webp"; bits 32 keeps the picture's transparency). A `text` layer keeps
    its alpha at 0 or 255 on every level, since the compositor letters only opaque pixels."""
    folder, name = os.path.split(idx_path)
    os.makedirs(folder, exist_ok=True)
    stem = os.path.splitext(name)[0]
    if stem == "default" or stem.startswith("K_"):
        # The tool names these files itself.
        map_id = "default" if stem == "default" else stem[2:]
        run(tool_arguments(tool, src_png, folder, map_id, kind, bits, text))
        return
    # Other names (layer pyramids "E_..."): written beside, then renamed.
    with tempfile.TemporaryDirectory(prefix="pyramid", dir=folder) as scratch:
        run(tool_arguments(tool, src_png, scratch, "layer", kind, bits, text))
        for ext in (".idx", ".dat"):
            shutil.move(os.path.join(scratch, "K_layer" + ext), os.path.join(folder, stem + ext))


def run(args):
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(args), r.returncode,
                                                   r.stderr.decode(errors="replace").strip()))
