"""Seed inputs for the fuzz targets, made from small recordings and cards.

    recorder-sim fuzz-seeds OUTDIR

writes OUTDIR/<target>/seed-* for every target of fuzz/, in the input forms
those targets take.
"""

import argparse
import os
import struct
import tempfile

try:
    from . import recording
    from . import seedforms
except ImportError:  # run as a script
    import recording
    import seedforms

# Every reader call once, then the common ones again: the fuzzer mutates from here.
SCRIPT = bytes(range(12)) + bytes([0, 0, 3, 7 + 12 * 3, 0, 8, 8, 1 + 12 * 2, 3])

BLOCKS = [(recording.IQ_BLOCK, 12), (recording.GSENSOR_BLOCK, 8), (recording.GPS_BLOCK, 8)]


def scripted(data):
    return bytes([len(SCRIPT)]) + SCRIPT + data


def slot_input(path, manifest):
    """The slot's movie bytes and its three blocks, in the targets' form."""
    with open(path, 'rb') as f:
        end = 508 + manifest['movi_size']
        if manifest['index']:
            end += 8 + 16 * (len(manifest['chunks']) + len(manifest['bad_index_entries']))
        head = f.read(end)
        out = struct.pack('<I', len(head)) + head
        for offset, header in BLOCKS:
            f.seek(offset)
            block = f.read(header)
            count = struct.unpack('<I', block[4:8])[0] if len(block) >= 8 else 0
            block += f.read(min(count, 0x8000 - header))
            out += struct.pack('<H', len(block)) + block
    return out


def make(args):
    targets = ['avi_reader_pc', 'avi_reader_slot', 'appended_chunks', 'card_blocks', 'side_data',
               'mjpeg_frame', 'snapshot', 'card_reader'] + list(seedforms.FILE_SEEDS)
    for t in targets:
        os.makedirs(os.path.join(args.out, t), exist_ok=True)
    small = ['--size', '32x24', '--fps', '5', '--seconds', '2']
    cases = [('slot', v) for v in ('normal', 'noindex', 'empty', 'bad-index')] + \
            [('pc', v) for v in ('normal', 'avix', 'noappend')]
    with tempfile.TemporaryDirectory() as tmp:
        for n, (form, variant) in enumerate(cases):
            path = os.path.join(tmp, '%s-%s.avi' % (form, variant))
            parser = argparse.ArgumentParser()
            recording.add_arguments(parser)
            extra = ['--rate', '8080', '--seconds', '1'] if form == 'pc' else []
            rec_args = parser.parse_args([path, '--form', form, '--variant', variant,
                                          '--riff-limit', '2000'] + small + extra)
            manifest = recording.make(rec_args)
            name = 'seed-%d-%s-%s' % (n, form, variant)
            if form == 'slot':
                data = slot_input(path, manifest)
                write(args.out, 'avi_reader_slot', name, scripted(data))
                write(args.out, 'card_blocks', name, data)
                write(args.out, 'side_data', name, b'\x00' + data)
            else:
                with open(path, 'rb') as f:
                    data = f.read()
                write(args.out, 'avi_reader_pc', name, scripted(data))
                write(args.out, 'appended_chunks', name, data)
                write(args.out, 'side_data', name, b'\x01' + data)
            frame = seedforms.first_jpeg(path)
            if frame:
                write(args.out, 'mjpeg_frame', name, frame)
                for mode in range(6):
                    write(args.out, 'snapshot', '%s-%d' % (name, mode), seedforms.snapshot_input(mode, frame))
        seedforms.card_seeds(tmp, lambda name, data: write(args.out, 'card_reader', name, data))
    for target, seeds in seedforms.FILE_SEEDS.items():
        for n, data in enumerate(seeds()):
            write(args.out, target, 'seed-%d' % n, data)
    return 0


def write(out, target, name, data):
    with open(os.path.join(out, target, name), 'wb') as f:
        f.write(data)


def register(subparsers):
    p = subparsers.add_parser('fuzz-seeds', help='seed inputs for the fuzz targets',
                              description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('out', help='folder to write OUT/<target>/seed-* into')
    p.set_defaults(run=make)
