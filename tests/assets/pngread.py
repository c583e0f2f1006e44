"""A small PNG reader (stdlib only) for the asset tests.

read_png(path) -> Png with width, height and rgba (bytes, 4 per pixel, rows top
down). Handles 8-bit grey, grey+alpha, RGB, RGBA and palette images, which is
what rsvg-convert and the other asset tools write. png_size(path) reads only
the header.
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Png:
    def __init__(self, width, height, rgba):
        self.width = width
        self.height = height
        self.rgba = rgba

    def alpha(self, x, y):
        return self.rgba[(y * self.width + x) * 4 + 3]

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.rgba[i:i + 4])


def _chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != SIGNATURE or head[12:16] != b"IHDR":
        raise ValueError("%s: not a PNG file" % path)
    return struct.unpack(">II", head[16:24])


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    idat = []
    palette = trns = None
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
    if depth != 8 or interlace:
        raise ValueError("%s: only 8-bit non-interlaced PNGs are read" % path)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(b"".join(idat))
    stride = w * channels
    out = bytearray(h * stride)
    prev = bytearray(stride)
    bpp = channels
    pos = 0
    for y in range(h):
        ftype = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if ftype == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ftype == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif ftype == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if ctype == 6:
        rgba = bytes(out)
    else:
        rgba = bytearray(w * h * 4)
        for i in range(w * h):
            if ctype == 0:
                g = out[i]
                rgba[i * 4:i * 4 + 4] = bytes((g, g, g, 255))
            elif ctype == 4:
                g, a = out[i * 2], out[i * 2 + 1]
                rgba[i * 4:i * 4 + 4] = bytes((g, g, g, a))
            elif ctype == 2:
                rgba[i * 4:i * 4 + 3] = out[i * 3:i * 3 + 3]
                rgba[i * 4 + 3] = 255
            else:
                k = out[i]
                rgba[i * 4:i * 4 + 3] = palette[k * 3:k * 3 + 3]
                rgba[i * 4 + 3] = trns[k] if trns and k < len(trns) else 255
        rgba = bytes(rgba)
    return Png(w, h, rgba)
