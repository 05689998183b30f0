#!/usr/bin/env bash
# Builds, makes the benchmark fixtures and runs every benchmark. Fixtures (in build/benchdata,
# made once): an 8000 x 4000 picture as PNG and JPEG, 8192 x 8192 pyramids with JPEG and WebP
# tiles, a 200 MB file; the sample edition's pyramids come from build/sampledata.
# Optional argument: rounds per comparison (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
bash tools/install-deps.sh
bash tools/build.sh
cmake --build build --target sampledata make-pyramid make-bench-picture >/dev/null

data=build/benchdata
mkdir -p "$data"
if [ ! -f "$data/picture.jpg" ]; then
  build/tools/benchdata/make-bench-picture 8000 4000 "$data/picture.png" "$data/picture.jpg"
fi
if [ ! -f "$data/webp/K_8192.idx" ]; then
  build/tools/benchdata/make-bench-picture 8192 8192 "$data/big.png"
  for type in jpeg webp; do
    mkdir -p "$data/$type"
    build/tools/pyramid/make-pyramid "$data/big.png" "$data/$type" 8192 "$type" >/dev/null
  done
  rm -f "$data/big.png"
fi
if [ ! -f "$data/200mb.bin" ]; then
  head -c 200M /dev/urandom >"$data/200mb.bin.part" && mv "$data/200mb.bin.part" "$data/200mb.bin"
fi

bench=build/tests
echo "== tile reads, sample edition"
mapfile -t sample < <(find build/sampledata -name '*.idx' | sort)
"$bench/bench_pyramidtiles" --rounds "$rounds" "${sample[@]}"
echo "== tile reads, 8192 x 8192 pyramids"
"$bench/bench_pyramidtiles" --rounds "$rounds" "$data/jpeg/K_8192.idx" "$data/webp/K_8192.idx"
echo "== catalogue"
"$bench/bench_kartenparser" "$rounds"
echo "== image files, atlas"
"$bench/bench_imagefiles" "$data/picture.png" "$data/picture.jpg" "$rounds"
echo "== image files and resampling, globe"
"$bench/bench_graflib" "$data/picture.png" "$data/picture.jpg" "$rounds"
echo "== relief loading and meshing, 3D view"
"$bench/bench_terrainload" "$rounds"
echo "== digests"
"$bench/bench_md5" "$data/200mb.bin" "$rounds"
"$bench/bench_filehash" "$data/200mb.bin" "$rounds"
echo "== map view tile filling"
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench/bench_maptiles"
echo "== cached street-map tile placement, globe"
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench/bench_osmtile" "$rounds"
echo "== drawn lines, globe"
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench/bench_drawlines" "$rounds"
echo "== register search"
"$bench/bench_register" "$data/register-200000.db" "$rounds"
echo "== in-GL interface, globe"
cmake --build build --target globedata >/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench/bench_interface"
echo "== whole globe frame, turning and zooming"
FONTCONFIG_FILE="$PWD/tests/fonts.conf" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$bench/bench_globeframe"
echo "== running globe, drags and wheel turns, then idle"
FONTCONFIG_FILE="$PWD/tests/fonts.conf" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$bench/bench_globesoak"
