"""PNG reading and writing, and the BMP and icon files the program loads.

Only what the image pipeline needs: 8-bit RGBA PNGs as rsvg-convert writes
them (read), and plain RGBA PNGs (written for previews).
An image is (width, height, bytearray of RGBA rows top to bottom).
"""

import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 0xFF
        elif kind != 0:
            raise ValueError("bad PNG filter %d" % kind)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    idat = bytearray()
    width = height = None
    color_type = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color_type not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB(A) PNGs without interlacing")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = 4 if color_type == 6 else 3
    pixels = _unfilter(zlib.decompress(bytes(idat)), width, height, bpp)
    if bpp == 3:
        rgba = bytearray(width * height * 4)
        rgba[0::4], rgba[1::4], rgba[2::4] = pixels[0::3], pixels[1::3], pixels[2::3]
        rgba[3::4] = b"\xff" * (width * height)
        pixels = rgba
    return width, height, pixels


def write_png(image):
    width, height, pixels = image
    stride = width * 4
    raw = b"".join(b"\x00" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def flatten(image, matte, key=None):
    """An opaque RGB image. With a key colour, pixels less than half covered
    become the key and no covered pixel keeps the key's exact colour; the
    others are blended over the matte colour (the colour the picture is
    shown on)."""
    width, height, pixels = image
    out = bytearray(width * height * 3)
    if key is None and pixels[3::4] == b"\xff" * (width * height):
        out[0::3], out[1::3], out[2::3] = pixels[0::4], pixels[1::4], pixels[2::4]
        return width, height, out
    for i in range(width * height):
        r, g, b, a = pixels[i * 4:i * 4 + 4]
        if key is not None and a < 128:
            rgb = key
        else:
            if key is not None:
                a = 255
            rgb = tuple((c * a + m * (255 - a) + 127) // 255 for c, m in zip((r, g, b), matte))
            if key is not None and rgb == tuple(key):
                rgb = (rgb[0] ^ 1, rgb[1], rgb[2])
        out[i * 3:i * 3 + 3] = bytes(rgb)
    return width, height, out


def bmp_file(width, height, rgb):
    """A 24-bit bottom-up BMP file at 96 DPI."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(rgb[y * width * 3:(y + 1) * width * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        rows.append(bytes(row) + b"\x00" * (stride - width * 3))
    body = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + body


def icon_file(images):
    """An icon file of square RGBA images: 32-bit DIB entries with alpha and
    the AND mask that older readers use."""
    entries = []
    for width, height, pixels in images:
        xor_rows = []
        and_rows = []
        and_stride = ((width + 31) // 32) * 4
        for y in range(height - 1, -1, -1):
            row = bytearray(pixels[y * width * 4:(y + 1) * width * 4])
            row[0::4], row[2::4] = row[2::4], row[0::4]
            xor_rows.append(bytes(row))
            bits = bytearray(and_stride)
            for x in range(width):
                if pixels[(y * width + x) * 4 + 3] < 128:
                    bits[x // 8] |= 0x80 >> (x % 8)
            and_rows.append(bytes(bits))
        info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        entries.append((width, height, info + b"".join(xor_rows) + b"".join(and_rows)))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for width, height, body in entries:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    return out + b"".join(body for _, _, body in entries)
