"""Seed inputs of the fuzz targets that read cards, frames and files:
the input forms those targets take (see the comments at the top of each
fuzz/*.cpp)."""

import argparse
import os
import struct

try:
    from . import card
except ImportError:  # run as a script
    import card

SECTOR = 512


def first_jpeg(path):
    """The first whole JPEG picture (SOI to EOI) in a recording."""
    with open(path, 'rb') as f:
        data = f.read()
    start = data.find(b'\xff\xd8')
    end = data.find(b'\xff\xd9', start)
    return data[start:end + 2] if start >= 0 and end > start else None


def snapshot_input(mode, frame):
    """Mode and GPS state in byte 0, then latitude, longitude and speed."""
    return bytes([mode]) + struct.pack('<ddd', 24.946483, 121.502057, 35.2) + frame


def patches(path, limit=120000):
    """The image's non-zero sectors as patches: u32 offset, u16 length, bytes."""
    out = b''
    with open(path, 'rb') as f:
        fd = f.fileno()
        end = os.fstat(fd).st_size
        at = 0
        while at < end and len(out) < limit:
            try:
                at = os.lseek(fd, at, os.SEEK_DATA)
            except OSError:
                break
            hole = os.lseek(fd, at, os.SEEK_HOLE)
            f.seek(at)
            while at < hole and len(out) < limit:
                sector = f.read(SECTOR)
                if sector.strip(b'\0'):
                    out += struct.pack('<IH', at, len(sector)) + sector
                at += SECTOR
    return out


CARDS = [
    ['--files', '3', '--gpsl', '2=0:96', '--lock', '0=0x0A', '--password-md5', '81dc9bdb52d04dc20036dbd8313ed055'],
    ['--files', '4', '--record', '1=dir', '--record', '3=cluster:1', '--empty-slot', '2'],
    ['--files', '2', '--gpsl', '1=0x7FDFFC0:64'],
    ['--files', '2', '--mbr'],
]


def card_seeds(tmp, write):
    """Small cards (512 MiB, size field 511) in the recorder's layout."""
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers()
    card.register(sub)
    for n, extra in enumerate(CARDS):
        image = os.path.join(tmp, 'card-%d.img' % n)
        args = parser.parse_args(['card', image, '--sectors', '0x100000',
                                  '--manifest', os.path.join(tmp, 'card-%d.json' % n)] + extra)
        args.run(args)
        write('seed-card-%d' % n, struct.pack('<H', 511) + patches(image))
        os.remove(image)


def ini_seeds():
    return [b'\x20; settings\n[System]\nLanguageID = 1033 \n\n[GoogleMap]\nEnable=1\nSelect="0"\n'
            b'[FolderPath]\nPath=D:\\Backup\\\n',
            b'\x05[One]\nk1=abcdef\nk2=x\n[Two]\n',
            b'\x40[HKEY_CURRENT_USER\\Software\\Player]\n"Text"="a \\"quoted\\" \\\\ value"\n'
            b'"Number"=dword:ffffffff\n"Bytes"=hex:01,ff\n']


def bmp(width, height, bpp, compression=0, header=40, masks=None, palette=0):
    stride = (width * bpp + 31) // 32 * 4
    extra = 12 if masks and header == 40 else 0
    offset = 14 + header + extra + palette * 4
    dib = struct.pack('<IiiHHIIiiII', header, width, height, 1, bpp, compression, stride * abs(height), 2835, 2835,
                      palette, 0)
    dib += bytes(header - 40)
    if masks:
        packed = struct.pack('<III', *masks)
        dib = dib[:40] + packed + dib[52:] if header >= 52 else dib + packed
    pal = b''.join(bytes([i, i, i, 0]) for i in range(palette))
    pixels = bytes((x * 37 + y) & 0xFF for y in range(abs(height)) for x in range(stride))
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + dib + pal + pixels


def bmp_seeds():
    return [bmp(3, 2, 24), bmp(4, -3, 32), bmp(7, 2, 8, palette=256), bmp(5, 2, 4, palette=16),
            bmp(9, 2, 1, palette=2), bmp(4, 2, 16, 3, masks=(0xF800, 0x07E0, 0x001F)),
            bmp(2, 2, 32, 3, header=108, masks=(0xFF000000, 0x00FF0000, 0x0000FF00)),
            bmp(2, 2, 32, 3, header=124, masks=(0x00FF0000, 0x0000FF00, 0x000000FF))[14:]]


def utf16z(text):
    return text.encode('utf-16-le') + b'\0\0'


def align4(data):
    return data + bytes(-len(data) % 4)


def dialog_seeds():
    ds_setfont = 0x40
    plain = struct.pack('<IIHhhhh', 0x80C80000 | ds_setfont, 0, 2, 0, 0, 200, 100) + b'\0\0\0\0' + utf16z('Tool box')
    plain += struct.pack('<H', 8) + utf16z('MS Shell Dlg')
    for id_, cls, title in ((1, 0x80, 'OK'), (2, 0x82, 'Label')):
        plain = align4(plain)
        plain += struct.pack('<IIhhhhH', 0x50010000, 0, 10, 10, 50, 14, id_) + struct.pack('<HH', 0xFFFF, cls)
        plain += utf16z(title) + b'\0\0'
    ext = struct.pack('<HHIIIHhhhh', 1, 0xFFFF, 0, 0, 0x80C80000 | ds_setfont, 1, 0, 0, 180, 90)
    ext += b'\0\0' + utf16z('MyClass') + utf16z('Title') + struct.pack('<HHBB', 9, 400, 0, 1) + utf16z('Tahoma')
    ext = align4(ext)
    ext += struct.pack('<IIIhhhhI', 0, 0, 0x50810080, 5, 5, 80, 12, 1001) + utf16z('Edit') + utf16z('text')
    ext += struct.pack('<H', 4) + b'\1\2\3\4'
    return [plain, ext]


FILE_SEEDS = {'settings_files': ini_seeds, 'bmp_reader': bmp_seeds, 'dialog_template': dialog_seeds}
