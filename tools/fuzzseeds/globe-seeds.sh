#!/usr/bin/env bash
# Regenerates the seed corpora of the globe's fuzz harnesses (tests/fuzz/globe/<name>/seed)
# from our own file tools and small ImageMagick pictures. Seeds are kept small (a few KB) so
# that fuzzing starts from every structure the readers know.
#   tools/fuzzseeds/globe-seeds.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/fuzz/globe
tools=$PWD/tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() { mkdir -p "$out/$1/seed"; cp "$2" "$out/$1/seed/$3"; }

# Pictures: tiny and in the variants the readers branch on.
convert -size 6x5 gradient:red-blue "$work/rgb.ppm"
convert "$work/rgb.ppm" "$work/rgb.png";                              seed globe_png "$work/rgb.png" rgb.png
convert "$work/rgb.ppm" -alpha set -channel A -evaluate set 50% "$work/rgba.png"; seed globe_png "$work/rgba.png" rgba.png
convert "$work/rgb.ppm" -type Palette "$work/palette.png";            seed globe_png "$work/palette.png" palette.png
convert "$work/rgb.ppm" -colorspace Gray -depth 16 "$work/grey16.png"; seed globe_png "$work/grey16.png" grey16.png
convert "$work/rgb.ppm" -interlace PNG "$work/interlaced.png";        seed globe_png "$work/interlaced.png" interlaced.png
convert "$work/rgb.ppm" -quality 80 "$work/rgb.jpg";                  seed globe_jpeg "$work/rgb.jpg" rgb.jpg
convert "$work/rgb.ppm" -colorspace Gray "$work/grey.jpg";            seed globe_jpeg "$work/grey.jpg" grey.jpg
convert "$work/rgb.ppm" -interlace JPEG "$work/progressive.jpg";      seed globe_jpeg "$work/progressive.jpg" progressive.jpg
convert "$work/rgb.ppm" -compress RLE "$work/rle.tga";                seed globe_tga "$work/rle.tga" rle.tga
convert "$work/rgb.ppm" -compress None "$work/raw.tga";               seed globe_tga "$work/raw.tga" raw.tga
convert "$work/rgb.ppm" -type Palette -compress RLE "$work/palette.tga"; seed globe_tga "$work/palette.tga" palette.tga
convert "$work/rgb.ppm" -colorspace Gray -compress RLE "$work/grey.tga"; seed globe_tga "$work/grey.tga" grey.tga
convert "$work/rgb.ppm" -compress None "$work/rgb.tif";               seed globe_tiff "$work/rgb.tif" rgb.tif
convert "$work/rgb.ppm" -compress LZW "$work/lzw.tif";                seed globe_tiff "$work/lzw.tif" lzw.tif
convert "$work/rgb.ppm" -colorspace Gray -compress Zip "$work/grey.tif"; seed globe_tiff "$work/grey.tif" grey.tif
python3 "$tools/globefiles/globefiles.py" tga-write "$work/alpha.tga" 6 5 GRADIENT >/dev/null

# Map segment with picture, alpha mask and profile; a cache and a package holding it.
cat > "$work/segment.json" <<JSON
{"north": 50.5, "south": 49.5, "east": 9.5, "west": 8.0, "minalt": 0, "maxalt": 900,
 "rotation": 0, "graphics": "$work/rgb.jpg", "alpha": "$work/alpha.tga",
 "profile": {"width": 3, "height": 2, "bits": 16, "samples": [1, 2, 3, 400, 500, 600]}}
JSON
python3 "$tools/globefiles/globefiles.py" g3vizi-write "$work/seg.g3vizi" "$work/segment.json" >/dev/null
seed map_segment "$work/seg.g3vizi" segment.g3vizi

# Two-file inputs: uint16 index length, index, data file.
pack() { python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
index = open(sys.argv[1], 'rb').read(); data = open(sys.argv[2], 'rb').read()
open(sys.argv[3], 'wb').write(struct.pack('<H', len(index)) + index + data)
PY
}
cat > "$work/files.json" <<JSON
[{"name": "seg.g3vizi", "file": "$work/seg.g3vizi"}, {"name": "alpha.tga", "file": "$work/alpha.tga"}]
JSON
python3 "$tools/globefiles/globefiles.py" cache-write "$work/cache.idx" "$work/files.json" >/dev/null
pack "$work/cache.idx" "$work/cache.dat" "$work/cache.seed";         seed map_cache "$work/cache.seed" two-entries
python3 "$tools/globefiles/globefiles.py" package-write "$work/pkg.idx" "$work/files.json" >/dev/null
pack "$work/pkg.idx" "$work/pkg.dat" "$work/pkg.seed";               seed file_package "$work/pkg.seed" two-entries

# Document map record: header, JPEG, TGA alpha mask, profile.
cat > "$work/vmap.json" <<JSON
{"geo": [0.1, 0.15, 0.8, 0.85, 0, 1000, 0], "jpeg": "$work/rgb.jpg", "tga": "$work/alpha.tga",
 "profile": {"width": 2, "height": 2, "samples": [10, 20, 30, 40]}}
JSON
python3 "$tools/globefiles/globefiles.py" vmap-write "$work/doc.vmap" "$work/vmap.json" >/dev/null
seed document_record "$work/doc.vmap" record.vmap

# Segment container (the harness takes bits, xs and ys from the first three bytes).
cat > "$work/scont.json" <<JSON
{"bits": 1, "type": 1, "level": 5, "xshift": 0, "yshift": 0,
 "segments": [{"xs": 0, "ys": 0, "file": "$work/alpha.tga"}, {"xs": 1, "ys": 1, "file": "$work/rgb.jpg"}]}
JSON
python3 "$tools/globefiles/globefiles.py" scont-write "$work/c.scont" "$work/scont.json" >/dev/null
{ printf '\x00\x00\x00'; cat "$work/c.scont"; } > "$work/scont.seed";  seed segment_container "$work/scont.seed" two-segments

# Hand-off, replay, label list, symbol set.
python3 "$tools/tpxfile/tpxfile.py" write "$work/h.tpxfile" 900100 1 10 2 0 1
seed handoff_file "$work/h.tpxfile" europe.tpxfile
python3 "$tools/g3dreplay/g3dreplay.py" write "$work/r.g3dreplay" 50 8 0 30 1200 51 9 10 35 900
seed replay_file "$work/r.g3dreplay" two-records.g3dreplay
cat > "$work/labels.json" <<'JSON'
[{"text": "Rhein", "flags": 65, "font": 0, "size": 12, "size2": 10, "lower": 100, "upper": 600,
  "ref": 1500, "spacing": 2, "category": 7, "path": [[6.5, 49.0], [7.5, 51.0]],
  "chars": [[6.5, 49.0, 0], [6.7, 49.4, 5], [6.9, 49.8, 10], [7.1, 50.2, 15], [7.3, 50.6, 20]]},
 {"text": "Bonn", "flags": 65, "font": 1, "size": 9, "size2": 9, "lower": 0, "upper": 300,
  "ref": 0, "spacing": 0, "category": 22, "path": [],
  "chars": [[7.1, 50.7, 0], [7.15, 50.7, 0], [7.2, 50.7, 0], [7.25, 50.7, 0]]}]
JSON
for v in 257 258 259; do
  python3 "$tools/labellist/labellist.py" write "$work/labels.json" "$work/l$v.lst" --version $v
  seed label_list "$work/l$v.lst" version$v.lst
done
cat > "$work/symbols.json" <<'JSON'
{"sheets": {}, "files": {"set.txt": [["ICONSCALE", "1.5"], ["STARTID", "3000"], ["SYMBOLTYPE", "4"],
  ["TEXTURE", "0", "sheet.png"], ["SYMBOL", "0", "1", "0,0,15,15", "Kirche", "Kirche im Ort"],
  ["SYMBOL", "0", "2", "16,0,31,15", "Burg", "Burg"]]}}
JSON
python3 "$tools/symbolset/symbolset.py" write "$work/symbols.json" "$work/symbols" >/dev/null
seed symbol_set "$work/symbols/set.txt" set.txt

# Text files: typed configuration, segment list, text table, file list, XML.
printf 'Sprache\tINT\t1\r\nZoom\tDBL\t2.5\r\nOrdner\tSTR\t/home/schule\r\n' > "$work/c.cfg"
seed typed_config "$work/c.cfg" settings.cfg
printf 'DATE\t17\r\nREGION\t8.0\t9.5\t49.5\t50.5\r\nFLYTO\t8.7\t50.1\t400\r\nFILE\ta.g3vizi\r\nFILE\tb.g3vizi\r\n' > "$work/s.txt"
seed segment_list "$work/s.txt" list.txt
printf '100\tErde\tEarth\r\n101\tMond\tMoon\r\n102\tH\xe4fen\tPorts\r\n' > "$work/t.tabsv"
seed text_table "$work/t.tabsv" two-languages.tabsv
printf 'NAME\tEuropa\t3\t1\r\nSEITE\t10\r\nFILE\tseg1.g3vizi\r\nLEGENDE\tleg.png\r\nLEGASPECT\t1.5\r\nPARAMS\t1\t2\r\nCORRECT\t0.1\t0.2\r\nSTATUS\t1\r\nNAME\tAfrika\t3\t2\r\nFILE\tseg2.g3vizi\r\n' > "$work/f.txt"
seed file_list "$work/f.txt" two-maps.txt
printf '<?xml version="1.0"?>\n<tpx>\n  <karte>\n    <titel>Die Erde</titel>\n    <seite>4</seite>\n    <link>900100_004_01_01</link>\n  </karte>\n  <karte><titel>Europa &#228;</titel><leer/></karte>\n  <!-- note -->\n  <![CDATA[ x ]]>\n</tpx>\n' > "$work/m.xml"
seed globe_xml "$work/m.xml" maplist.xml

# Font rectangles: both layouts (ints, and texture fractions as floats).
python3 - "$work" <<'PY'
import struct, sys
ints = b''.join(struct.pack('<4i', 8 * (c % 16), 8 * (c // 16), 8 * (c % 16) + 7, 8 * (c // 16) + 7) for c in range(256))
floats = b''.join(struct.pack('<4f', (c % 16) / 16, (c // 16) / 16, (c % 16 + 1) / 16, (c // 16 + 1) / 16) for c in range(256))
open(sys.argv[1] + '/ints.rects', 'wb').write(ints)
open(sys.argv[1] + '/floats.rects', 'wb').write(floats)
PY
seed font_rects "$work/ints.rects" pixels.rects
seed font_rects "$work/floats.rects" fractions.rects
echo "seeds written to $out"
