#!/usr/bin/env python3
"""Independent reader of ".ialpha" thumbnail containers, written from the byte layout:
"IALP", int32 width, height, bits, JPEG length, PNG length, two int32 zeros, the JPEG colour
part, the 8-bit grey PNG alpha part. The colour part is decoded by djpeg, the alpha part by
zlib here; pngcheck checks the PNG.

    read_ialpha.py <file> <out.pam>

Writes the picture as an RGB_ALPHA PAM file and prints "width height jpeg_length png_length".
Exits non-zero with a message for anything that does not match the layout."""

import struct
import subprocess
import sys
import tempfile
import zlib


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def grey_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("alpha part is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 0 or interlace != 0:
        fail("alpha part is not an 8-bit grey PNG without interlace")
    raw = zlib.decompress(idat)
    out, previous = bytearray(), bytearray(width)
    for y in range(height):
        kind = raw[y * (width + 1)]
        row = bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            left = row[x - 1] if x else 0
            up = previous[x]
            corner = previous[x - 1] if x else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]
            row[x] = (row[x] + predictor) & 0xFF
        out += row
        previous = row
    return width, height, bytes(out)


def main():
    path, out_path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 32:
        fail("shorter than the header")
    magic, width, height, bits, jpeg_len, png_len, r1, r2 = struct.unpack_from("<4s7i", data, 0)
    if magic != b"IALP" or bits != 32 or (r1, r2) != (0, 0):
        fail("header %r bits %d reserved %d %d" % (magic, bits, r1, r2))
    if 32 + jpeg_len + png_len != len(data):
        fail("lengths %d + %d do not fill the file of %d bytes" % (jpeg_len, png_len, len(data)))
    jpeg, png = data[32:32 + jpeg_len], data[32 + jpeg_len:]
    r = subprocess.run(["djpeg", "-pnm"], input=jpeg, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        fail("djpeg: %s" % r.stderr.decode(errors="replace"))
    fields = r.stdout.split(maxsplit=4)
    if fields[0] != b"P6" or (int(fields[1]), int(fields[2])) != (width, height):
        fail("colour part is not a %dx%d colour JPEG" % (width, height))
    rgb = fields[4]
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        f.write(png)
        f.flush()
        r = subprocess.run(["pngcheck", "-q", f.name], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if r.returncode != 0:
            fail("pngcheck: %s" % (r.stdout + r.stderr).decode(errors="replace"))
    aw, ah, alpha = grey_png(png)
    if (aw, ah) != (width, height):
        fail("alpha part is %dx%d" % (aw, ah))
    rgba = bytearray(width * height * 4)
    rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = rgb[0::3], rgb[1::3], rgb[2::3], alpha
    with open(out_path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (width, height))
        f.write(rgba)
    print(width, height, jpeg_len, png_len)


if __name__ == "__main__":
    main()
