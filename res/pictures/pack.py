#!/usr/bin/env python3
"""Turns the PNGs rendered by rsvg-convert into the files the program ships.

Usage: pack.py RENDERED_DIR OUT_DIR

Only the standard library, and every file is written byte by byte here, so the
output depends on nothing but the input pixels: no timestamps, no tool
version strings, same bytes on every run.
"""

import struct
import sys
import zlib
from pathlib import Path

ICON_SIZES = (128, 96, 72, 64, 48, 32, 24, 16)
BUTTONS = ("add", "delete", "create")
MAGENTA = (255, 0, 255)
# Half-covered glyph pixels are mixed with this instead of the key colour,
# so no pink fringe can appear. The glyphs are pixel-aligned, so this is a
# safety net rather than something that normally happens.
NEUTRAL = (192, 192, 192)


def read_png(path):
    """Decodes the 8-bit RGBA, non-interlaced PNGs rsvg-convert writes."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, head = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = head
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"{path}: expected 8-bit RGBA, got depth {depth} colour type {colour}")
    raw = zlib.decompress(b"".join(idat))
    stride, bpp = width * 4, 4
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        out += line
        prev = line
    return width, height, bytes(out)


def write_png(path, width, height, rgba):
    """RGBA PNG with only IHDR, IDAT and IEND, so nothing varies between runs."""
    stride, bpp = width * 4, 4
    prev = bytes(stride)
    raw = bytearray()
    for y in range(height):
        line = rgba[y * stride:(y + 1) * stride]
        # usual heuristic: take the filter whose output has the smallest absolute sum
        best = None
        for kind in range(5):
            f = bytearray(stride)
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if kind == 0:
                    pred = 0
                elif kind == 1:
                    pred = a
                elif kind == 2:
                    pred = b
                elif kind == 3:
                    pred = (a + b) // 2
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                f[i] = (line[i] - pred) & 255
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, kind, f)
        raw.append(best[1])
        raw += best[2]
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    path.write_bytes(b"\x89PNG\r\n\x1a\n"
                     + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                     + chunk(b"IEND", b""))


def icon_entry(size, rgba):
    """32-bit DIB icon image: BGRA rows bottom-up, then the 1-bit AND mask.
    Uncompressed on purpose: windres and older LoadImage do not take PNG entries."""
    xor = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        bits = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            xor += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def write_ico(path, images):
    count = len(images)
    offset = 6 + 16 * count
    directory, blobs = bytearray(), bytearray()
    for size, rgba in images:
        blob = icon_entry(size, rgba)
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                                 len(blob), offset + len(blobs))
        blobs += blob
    path.write_bytes(struct.pack("<HHH", 0, 1, count) + bytes(directory) + bytes(blobs))


def key_on_magenta(rgba):
    """Returns one RGB triple per pixel: the glyph, or exact magenta where it is empty."""
    pixels = []
    for i in range(0, len(rgba), 4):
        r, g, b, a = rgba[i:i + 4]
        if a < 64:
            pixels.append(MAGENTA)
            continue
        if a < 255:
            r, g, b = (round((c * a + n * (255 - a)) / 255) for c, n in zip((r, g, b), NEUTRAL))
        if (r, g, b) == MAGENTA:  # a glyph pixel must never be taken for background
            b = 254
        pixels.append((r, g, b))
    return pixels


def write_bmp8(path, width, height, pixels):
    """Windows 3 BMP (BITMAPINFOHEADER), 8 bits per pixel, 256-entry palette, bottom-up.
    Magenta is palette entry 0; the rest follow sorted, so the order never varies."""
    colours = [MAGENTA] + sorted(set(pixels) - {MAGENTA})
    if len(colours) > 256:
        sys.exit(f"{path}: {len(colours)} colours, more than a 256-colour bitmap holds")
    index = {c: i for i, c in enumerate(colours)}
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    palette += bytes(4 * (256 - len(colours)))
    stride = (width + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytes(index[pixels[y * width + x]] for x in range(width))
        rows += row + bytes(stride - width)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows),
                       2835, 2835, 256, 0)
    data_offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", data_offset + len(rows), 0, 0, data_offset)
    path.write_bytes(head + info + palette + bytes(rows))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, out = Path(sys.argv[1]), Path(sys.argv[2])

    icons = []
    for size in ICON_SIZES:
        w, h, rgba = read_png(src / f"globe-{size}.png")
        if (w, h) != (size, size):
            sys.exit(f"globe-{size}.png is {w}x{h}")
        write_png(out / f"globe-{size}.png", w, h, rgba)
        icons.append((size, rgba))
    write_ico(out / "pirolan.ico", icons)

    for name in BUTTONS:
        w, h, rgba = read_png(src / f"{name}.png")
        pixels = key_on_magenta(rgba)
        write_bmp8(out / f"{name}.bmp", w, h, pixels)
        # Qt gets the same pixels with the key colour made transparent; zero RGB
        # there too, so smooth scaling cannot drag magenta into the edges
        keyed = bytearray()
        for p in pixels:
            keyed += bytes(4) if p == MAGENTA else bytes(p) + b"\xff"
        write_png(out / f"{name}.png", w, h, bytes(keyed))


if __name__ == "__main__":
    main()
