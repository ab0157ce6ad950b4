"""Recordings laid out as the recorder writes them into a card slot, or as a
PC AVI file with the appended side-data chunks, from media that ffmpeg made.

    recorder-sim recording OUT [--form slot|pc] [--views 1|2] [--size WxH]
        [--fps N] [--seconds S] [--rate 8080|16160] [--variant V] [--manifest FILE]
        [--drive LAT,LON,HEADING [--drive-offset S] [--jolt S]]

A slot file is the whole 128 MiB slot (sparse), header sector first, ready
for `card --slot-file`. The manifest (JSON) records what was written: the
chunks in file order with their offsets, sizes and timestamps, the header
fields and the side-data records. Without --drive the side data are test
values (every GPS status in turn); with it they are those of a car driving
through town, which continue from recording to recording of one drive.
"""

import argparse
import hashlib
import json
import os
import struct

try:
    from . import media, sidedata
except ImportError:  # run as a script
    import media
    import sidedata

SLOT_SIZE = 0x8000000
SECTOR = 512
IQ_BLOCK, GSENSOR_BLOCK, GPS_BLOCK = 0x7FE8000, 0x7FF0000, 0x7FF8000
BLOCK_MAX = 0x8000

SLOT_VARIANTS = ['normal', 'noindex', 'truncated', 'empty', 'bad-index', 'hostile-sizes']
PC_VARIANTS = ['normal', 'avix', 'noappend']


def fourcc(s):
    return s.encode('ascii')


def chunk(cid, data):
    return fourcc(cid) + struct.pack('<I', len(data)) + data


def align(n, a):
    return (n + a - 1) // a * a


def u32(buf, off, value):
    struct.pack_into('<I', buf, off, value & 0xFFFFFFFF)


def resolution_code(w, h):
    return {(1280, 720): 1, (640, 480): 2, (720, 480): 3, (720, 576): 4, (1280, 480): 5,
            (640, 360): 6, (640, 390): 6}.get((w, h), 0)


# ---------------------------------------------------------------- card slot

def slot_header_sector(p, total_frames, movi_size, riff_size, audio_bytes):
    """The 512-byte header sector with every part at the recorder's offset."""
    s = bytearray(SECTOR)
    fps, w, h, rate = p['fps'], p['width'], p['height'], p['rate']
    s[0:4], s[8:12] = b'RIFF', b'AVI '
    u32(s, 4, riff_size)
    s[12:16], s[20:24] = b'LIST', b'hdrl'
    u32(s, 16, 440)
    s[24:28] = b'avih'
    u32(s, 28, 56)
    avg_audio = rate // 505 * 256
    struct.pack_into('<10I', s, 32, 1000000 // fps, avg_audio + 3 * w * h * fps // 10, 0, 0x10,
                     total_frames, 0, 2, 0, w, h)
    s[88:92], s[96:100] = b'LIST', b'strl'
    u32(s, 92, 260)
    s[100:104] = b'strh'
    u32(s, 104, 56)
    struct.pack_into('<4s4sIHHIIIIIIII', s, 108, b'vids', b'MJPG', 0, 0, 0, 0, 1, fps, 0,
                     total_frames, 0, 0, 0)
    struct.pack_into('<4H', s, 156, 0, 0, w, h)
    s[164:168] = b'strf'
    u32(s, 168, 40)
    struct.pack_into('<IiiHH4sIiiII', s, 172, 40, w, h, 1, 24, b'MJPG', w * h * 3, 0, 0, 0, 0)
    s[212:216] = b'strd'
    u32(s, 216, 136)
    s[310:316] = bytes(p['start'])
    s[317:320] = bytes(p['gains'])
    s[321] = p['group'] & 0xFF
    s[356:360], s[364:368] = b'LIST', b'strl'
    u32(s, 360, 96)
    s[368:372] = b'strh'
    u32(s, 372, 56)
    struct.pack_into('<4s4sIHHIIIIIIII', s, 376, b'auds', b'\0\0\0\0', 0, 0, 0, 0, 256, avg_audio,
                     0, audio_bytes // 256, 0, 0, 256)
    s[432:436] = b'strf'
    u32(s, 436, 20)
    struct.pack_into('<HHIIHHHH', s, 440, 0x11, 1, rate, avg_audio, 256, 4, 2, 505)
    s[460:464] = b'JUNK'
    u32(s, 464, 32)
    s[500:504], s[508:512] = b'LIST', b'movi'
    u32(s, 504, movi_size)
    return s


def slot_block(tag, records, header_extra=b''):
    body = fourcc(tag) + struct.pack('<I', len(records)) + header_extra + records
    return body


def layout_slot(p, frames, sounds):
    """Places the chunks: fps frames then one sound chunk per second, each
    chunk on a 512-byte boundary from slot offset 512."""
    chunks = []
    pos = SECTOR
    usec = 1000000 // p['fps']
    for sec in range(p['seconds']):
        for k in range(p['fps']):
            n = sec * p['fps'] + k
            chunks.append({'kind': '00dc', 'offset': pos, 'size': len(frames[n]), 'data': frames[n],
                           'number': n, 'timestamp_ns': n * usec * 1000})
            pos += align(8 + len(frames[n]), SECTOR)
        chunks.append({'kind': '01wb', 'offset': pos, 'size': len(sounds[sec]), 'data': sounds[sec],
                       'number': sec, 'timestamp_ns': sec * 1000000000})
        pos += align(8 + len(sounds[sec]), SECTOR)
    return chunks, pos


def build_slot(p, out):
    variant = p['variant']
    frames, sounds = p['frames'], p['sounds']
    chunks, movie_end = layout_slot(p, frames, sounds)
    # The list ends with an 8-byte stub; 'idx1' follows it.
    movi_size = movie_end + 8 - 508
    index = b''.join(struct.pack('<4sIII', fourcc(c['kind']), 0x10, c['offset'] - 508, c['size'])
                     for c in chunks)
    total = len(frames)
    if variant == 'empty':
        total = 0
    bad_entries = []
    if variant == 'bad-index':
        # Entries pointing outside the movie list, with sizes past the file.
        bad = [struct.pack('<4sIII', b'00dc', 0x10, 0x7FFFFFF0, 4096),
               struct.pack('<4sIII', b'00dc', 0x10, 4, 0xFFFFFF00),
               struct.pack('<4sIII', b'01wb', 0x10, movi_size + 4096, 4096)]
        entries = [index[i:i + 16] for i in range(0, len(index), 16)]
        for k, e in enumerate(bad):
            entries.insert(3 + 7 * k, e)
            bad_entries.append(3 + 7 * k)
        index = b''.join(entries)
    idx1 = b'idx1' + struct.pack('<I', len(index)) + index
    has_index = variant not in ('noindex', 'truncated')
    riff_end = 508 + movi_size + (len(idx1) if has_index else 0)
    audio_bytes = sum(len(s) for s in sounds)
    header = slot_header_sector(p, total, movi_size, riff_end - 8, audio_bytes)
    if variant == 'hostile-sizes':
        u32(header, 4, 0xFFFFFFF0)      # RIFF size
        u32(header, 16, 0xFFFFFF00)     # hdrl size
        u32(header, 64, 0x7FFFFFFF)     # width
        u32(header, 68, 0x7FFFFFFF)     # height
        u32(header, 172 + 4, 0x7FFFFFFF)
        u32(header, 172 + 8, 0x7FFFFFFF)

    image = bytearray(header)
    image += bytes(movie_end - SECTOR)
    for c in chunks:
        image[c['offset']:c['offset'] + 8 + c['size']] = chunk(c['kind'], c['data'])
    image += b'00dc' + struct.pack('<I', 16)
    if has_index:
        idx_data = bytearray(idx1)
        if variant == 'hostile-sizes':
            u32(idx_data, 4, 0xFFFFFFF0)
        image += idx_data

    gps, samples = side_data(p)
    iq = sidedata.iq_records(p['seconds'] * 2)
    blocks = [(GPS_BLOCK, slot_block('XHGI', b''.join(sidedata.pack_gps(r) for r in gps))),
              (GSENSOR_BLOCK, slot_block('XHGS', b''.join(sidedata.pack_gsensor(s) for s in samples))),
              (IQ_BLOCK, slot_block('XHIQ', iq, b'\x11\x22\x33\x44'))]
    if variant == 'hostile-sizes':
        blocks = [(off, body[:4] + struct.pack('<I', 0xFFFFFFF0) + body[8:]) for off, body in blocks]

    truncated_at = None
    if variant == 'truncated':
        # Pulled mid-write: the slot copy ends inside the last frame but one.
        cut = chunks[-3]
        truncated_at = cut['offset'] + 8 + cut['size'] // 2
        image = image[:truncated_at]
        chunks = [c for c in chunks if c['offset'] + 8 + c['size'] <= truncated_at]

    with open(out, 'wb') as f:
        f.write(image)
        if truncated_at is None:
            for off, body in blocks:
                f.seek(off)
                f.write(body)
            f.truncate(SLOT_SIZE)

    last = index[-16:] if index else None
    size_mib = 0
    if total and index and len(index) // 16 < 3 * total and last:
        off, size = struct.unpack('<II', last[8:16])
        size_mib = ((off + size + 66048) >> 20) & 0xFFFF
    manifest = {
        'index': has_index,
        'movi_size': movi_size,
        'idx1_offset': 508 + movi_size if has_index else None,
        'bad_index_entries': bad_entries,
        'truncated_at': truncated_at,
        'header': {'total_frames': total, 'size_mib': size_mib,
                   'resolution': resolution_code(p['width'], p['height'])},
    }
    if truncated_at is None and variant != 'hostile-sizes':
        manifest['gps'] = gps
        manifest['gsensor'] = samples
        manifest['iq_header'] = (b'XHIQ' + struct.pack('<I', len(iq)) + b'\x11\x22\x33\x44').hex()
        manifest['iq'] = iq.hex()
    return chunks, manifest


# ------------------------------------------------------------------ PC file

def avi_headers(p, total_frames, dml_frames, audio_bytes, movi_size, riff_size, has_index):
    """First RIFF header (332 bytes with video and sound) of a PC file."""
    fps, w, h = p['fps'], p['width'], p['height']
    usec = 1000000 // fps
    abps = p['rate'] * 2
    avih = struct.pack('<10I16x', usec, 3 * fps // 1000 + abps, 0, 0x10 if has_index else 0,
                       total_frames, 0, 2, 0, w, h)
    vstrh = struct.pack('<4s4sIHHIIIIIIII', b'vids', b'MJPG', 0, 0, 0, 0, usec, 1000000, 0,
                        total_frames, 0, 0, 0)
    vstrf = struct.pack('<IiiHH4sI16x', 40, w, h, 1, 24, b'MJPG', 3 * w * h)
    astrh = struct.pack('<4s4sIHHIIIIIIII', b'auds', b'\0\0\0\0', 0, 0, 0, 0, 2, abps, 0,
                        audio_bytes // 2, 0, 0, 2)
    astrf = struct.pack('<HHIIHH', 1, 1, p['rate'], abps, 2, 16)
    vlist = b'LIST' + struct.pack('<I', 108) + b'strl' + chunk('strh', vstrh) + chunk('strf', vstrf)
    alist = b'LIST' + struct.pack('<I', 84) + b'strl' + chunk('strh', astrh) + chunk('strf', astrf)
    odml = b'LIST' + struct.pack('<I', 16) + b'odml' + chunk('dmlh', struct.pack('<I', dml_frames))
    hdrl = b'LIST' + struct.pack('<I', 300) + b'hdrl' + chunk('avih', avih) + vlist + alist + odml
    head = b'RIFF' + struct.pack('<I', riff_size) + b'AVI ' + hdrl
    head += b'LIST' + struct.pack('<I', movi_size) + b'movi'
    assert len(head) == 332
    return head


def build_pc(p, out):
    """A backup-style PC file: '00db' frames padded to 4, '01wb' PCM seconds,
    idx1 or 'AVIX' continuations, then the appended chunks."""
    frames, sounds = p['frames'], p['sounds']
    limit = p['riff_limit'] if p['variant'] == 'avix' else None
    usec = 1000000 // p['fps']
    order = []
    for sec in range(p['seconds']):
        for k in range(p['fps']):
            n = sec * p['fps'] + k
            order.append(('00db', frames[n], n, n * usec * 1000))
        order.append(('01wb', sounds[sec], sec, sec * 1000000000))

    body = bytearray()          # everything after the 332-byte header
    chunks, index = [], []
    riff_frames = riff_audio = 0
    movie = 4                   # movie bytes of the current RIFF
    in_first = True
    avix_heads = []             # offsets of 'AVIX' headers in body
    for kind, data, number, ts in order:
        if kind == '00db':
            padded = data + bytes(align(len(data), 4) - len(data))
        else:
            padded = data
        offset = 332 + len(body)
        body += chunk(kind, padded)
        chunks.append({'kind': kind, 'offset': offset, 'size': len(padded), 'data': padded,
                       'number': number, 'timestamp_ns': ts})
        if in_first:
            index.append(struct.pack('<4sIII', fourcc(kind), 0x12 if kind == '00db' else 0,
                                     offset - 328, len(padded)))
            if kind == '00db':
                riff_frames += 1
            else:
                riff_audio += len(padded)
        movie += 8 + len(padded)
        if kind == '00db' and limit is not None and movie > limit:
            if in_first:
                first_movie, in_first = movie, False
            else:
                _close_avix(body, avix_heads[-1], movie)
            avix_heads.append(len(body))
            body += b'RIFF\0\0\0\0AVIXLIST\0\0\0\0movi'
            movie = 0
    if in_first:
        first_movie = movie
        idx = b''.join(index)
        body += b'idx1' + struct.pack('<I', len(idx)) + idx
        index_bytes = len(idx) + 8
    else:
        _close_avix(body, avix_heads[-1], movie)
        index_bytes = 0
    riff_size = 320 + first_movie + index_bytes
    head = avi_headers(p, riff_frames, len(frames), riff_audio, first_movie, riff_size, in_first)

    appended = []
    gps, samples = side_data(p)
    iq = sidedata.iq_records(p['seconds'] * 2)
    gsensor = b''.join(sidedata.pack_gsensor(s) for s in samples)
    xhh1 = bytearray(36)
    xhh1[0:4], xhh1[4] = b'0400', 0x50
    xhh1[15], xhh1[17] = resolution_code(p['width'], p['height']), p['fps']
    xhh1[18:24] = bytes(p['start'])
    xhh1[28] = p['group'] & 0xFF
    u32(xhh1, 32, len(frames))
    if p['variant'] != 'noappend':
        appended = [('gps1', b''.join(sidedata.pack_gps(r) for r in gps)),
                    ('gsrh', struct.pack('<I3B', len(gsensor), *p['gains'])),
                    ('gsr1', gsensor),
                    ('iqdh', b'XHIQ' + struct.pack('<I', len(iq)) + b'\x11\x22\x33\x44'),
                    ('iqd1', iq),
                    ('xhh1', bytes(xhh1))]
    with open(out, 'wb') as f:
        f.write(head)
        f.write(body)
        for cid, data in appended:
            f.write(chunk(cid, data))
    manifest = {
        'index': in_first,
        'avix_riffs': len(avix_heads),
        'riff_frames': riff_frames,
        'dmlh_frames': len(frames),
        'appended': [{'kind': cid, 'size': len(data), 'hex': data.hex()} for cid, data in appended],
    }
    if appended:
        manifest['gps'] = gps
        manifest['gsensor'] = samples
        manifest['iq'] = iq.hex()
    return chunks, manifest


def _close_avix(body, at, movie):
    struct.pack_into('<I', body, at + 4, movie + 16)
    struct.pack_into('<I', body, at + 16, movie + 4)


# -------------------------------------------------------------- the command

def side_data(p):
    """GPS records and G-sensor samples: test values, or a drive."""
    if p['drive'] is None:
        return (sidedata.gps_records(p['seconds'], p['fps'], p['start']),
                sidedata.gsensor_samples(p['seconds'] * 10))
    return (sidedata.drive_records(p['seconds'], p['fps'], p['start'], p['drive'], p['drive_offset']),
            sidedata.drive_samples(p['seconds'] * 10, p['fps'], p['drive_offset'], p['jolt']))


def parse_drive(text):
    parts = [float(x) for x in text.split(',')]
    if len(parts) != 3:
        raise argparse.ArgumentTypeError('drive is LAT,LON,HEADING')
    return tuple(parts)


def parse_size(text):
    w, _, h = text.lower().partition('x')
    return int(w), int(h)


def parse_time(text):
    parts = [int(x) for x in text.replace('-', ' ').replace(':', ' ').split()]
    if len(parts) != 6:
        raise argparse.ArgumentTypeError('time is YYYY-MM-DD HH:MM:SS')
    parts[0] -= 2000
    return parts


def make(args):
    w, h = parse_size(args.size)
    form = args.form
    variants = SLOT_VARIANTS if form == 'slot' else PC_VARIANTS
    if args.variant not in variants:
        raise SystemExit('variant %s is not one of %s for --form %s' % (args.variant, variants, form))
    rate = args.rate if args.rate else (8080 if form == 'slot' else 16160)
    p = {
        'form': form, 'variant': args.variant, 'views': args.views, 'fps': args.fps,
        'seconds': args.seconds, 'rate': rate, 'width': w * args.views, 'height': h,
        'start': parse_time(args.start), 'group': args.group,
        'gains': [int(x) for x in args.gains.split(',')], 'riff_limit': args.riff_limit,
        'drive': args.drive, 'drive_offset': args.drive_offset,
        'jolt': None if args.jolt is None else args.jolt * 10,
    }
    p['frames'] = media.video_frames(w, h, args.views, args.fps, args.seconds, args.quality)
    if form == 'slot':
        p['sounds'] = media.adpcm_seconds(rate, args.seconds)
        chunks, extra = build_slot(p, args.out)
    else:
        p['sounds'] = media.pcm_seconds(rate, args.seconds)
        chunks, extra = build_pc(p, args.out)
    manifest = {k: p[k] for k in ('form', 'variant', 'views', 'fps', 'seconds', 'rate', 'width',
                                  'height', 'start', 'group', 'gains')}
    manifest['microseconds_per_frame'] = 1000000 // args.fps
    manifest['chunks'] = [{k: c[k] for k in ('kind', 'offset', 'size', 'number', 'timestamp_ns')}
                          | {'md5': hashlib.md5(c['data']).hexdigest()} for c in chunks]
    manifest['video_frames'] = sum(1 for c in chunks if c['kind'] in ('00dc', '00db'))
    manifest['audio_chunks'] = sum(1 for c in chunks if c['kind'] == '01wb')
    manifest.update(extra)
    if args.manifest:
        with open(args.manifest, 'w') as f:
            json.dump(manifest, f, indent=1)
    return manifest


def add_arguments(p):
    p.add_argument('out', help='slot file (--form slot) or PC AVI file (--form pc)')
    p.add_argument('--form', choices=['slot', 'pc'], default='slot')
    p.add_argument('--views', type=int, choices=[1, 2], default=1)
    p.add_argument('--size', default='640x480', help='size of one view, WxH')
    p.add_argument('--fps', type=int, default=30)
    p.add_argument('--seconds', type=int, default=2)
    p.add_argument('--rate', type=int, choices=[8080, 16160], default=0,
                   help='sound rate (default 8080 ADPCM in a slot, 16160 PCM in a PC file)')
    p.add_argument('--variant', default='normal',
                   help='slot: %s; pc: %s' % (', '.join(SLOT_VARIANTS), ', '.join(PC_VARIANTS)))
    p.add_argument('--start', default='2024-05-17 08:30:00', help='card time of the start')
    p.add_argument('--group', type=int, default=7, help='group byte')
    p.add_argument('--gains', default='3,5,7', help='G-sensor axis bytes x,y,z')
    p.add_argument('--quality', type=int, default=8, help='MJPEG -q:v')
    p.add_argument('--riff-limit', type=int, default=0x7D000000,
                   help='movie bytes of a RIFF before an AVIX continuation (--variant avix)')
    p.add_argument('--drive', type=parse_drive, metavar='LAT,LON,HEADING',
                   help='side data of a car driving from there (degrees) instead of test values')
    p.add_argument('--drive-offset', type=int, default=0, metavar='S',
                   help='seconds into the drive at which the recording starts')
    p.add_argument('--jolt', type=int, metavar='S', help='with --drive: a knock S seconds in')
    p.add_argument('--manifest', help='JSON record of what was written')


def register(subparsers):
    p = subparsers.add_parser('recording', help='a recording made with ffmpeg, as a slot or PC file',
                              description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_arguments(p)
    p.set_defaults(run=lambda args: 0 if make(args) else 1)


def main(argv=None):
    parser = argparse.ArgumentParser(prog='recording')
    add_arguments(parser)
    make(parser.parse_args(argv))
    return 0


if __name__ == '__main__':
    raise SystemExit(main())
