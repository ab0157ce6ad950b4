"""card: a sparse image of a recorder card in the recorder's own layout.

Layout written (all little-endian, 512-byte sectors):
  byte 0            volume 1: FAT16 boot sector, label "XHFSFATDISK", 2 FATs,
                    root directory with the label entry "DE_RODA"
  0x7800000/0x7D00000  firmware slots, header sectors all 0xFF (empty)
  0x8000000         volume 2: FAT32 boot sector typed "XHFS    ", FSInfo,
                    backups at 6 and 7, one FAT with the chains of the files
  T                 first data cluster of volume 2: the file-entry table
                    (256 records of 32 bytes), lock map at T+0x2000, marker at
                    T+0x2200, settings at T+0x2400
  T+(c-2)*0x8000    the slot of a file with first cluster c; each PICT slot's
                    header sector begins "RIFF"

Volume 2's arithmetic is the formatter's: CHS geometry of the sectors after
128 MiB, 64 sectors per cluster, one FAT, reserved sectors that put the data
area on a cluster boundary, file k at cluster 3 + 4096 k.

Knobs make the variants a reader must cope with (see --help). A JSON
manifest tells what was written: records, names, slot addresses, sizes,
lock flags, first clusters, which records a reader lists and their list
index (the archive attribute 0x20 without 0x10 or 0x80, in table order).
"""

import argparse
import json
import struct
import sys

SECTOR = 512
VOLUME2 = 0x8000000
VOLUME2_SECTOR = VOLUME2 // SECTOR
SLOT_BYTES = 0x8000000
CLUSTER_BYTES = 0x8000
FIRMWARE_SLOTS = (0x7800000, 0x7D00000)
TABLE_RECORDS = 256
LOCK_MAP = 0x2000
MARKER = 0x2200
SETTINGS = 0x2400

CHS_ROWS = [  # sectors at most, heads, sectors per track
    (4096, 2, 16), (32768, 4, 16), (65536, 8, 16), (131072, 8, 32),
    (524288, 16, 32), (1048576, 16, 63), (2097152, 33, 63), (4194304, 66, 63),
    (8388608, 132, 63), (67108864, 128, 32),
]


def int_auto(text):
    return int(text, 0)


def chs_geometry(sectors):
    for limit, heads, spt in CHS_ROWS:
        if sectors <= limit:
            return heads, spt
    return 255, 63  # larger than any recorder card: still give a volume


class Volume2:
    """The formatter's FAT32 volume at 128 MiB."""

    def __init__(self, card_sectors):
        n = card_sectors - VOLUME2_SECTOR
        if n <= 0:
            raise SystemExit("card too small: it must be larger than 128 MiB")
        self.heads, self.spt = chs_geometry(n)
        self.total = (n // self.heads // self.spt) * self.heads * self.spt
        self.spc = 64
        self.fats = 1
        self.fat_sectors = ((self.total // self.spc) * 32) // 4096 + 1
        low = 7 + self.fats * self.fat_sectors
        self.reserved = 7 + self.spc - (low % self.spc)
        if low < 2 * self.spc:
            self.reserved += self.spc
        self.data_sectors = self.reserved + self.fats * self.fat_sectors
        self.table = VOLUME2 + self.data_sectors * SECTOR
        clusters = (self.total - self.data_sectors) // self.spc
        if clusters + 2 >= 0xFFFFFF:
            self.file_count = ((clusters // 2) * self.spc) // 131072
        else:
            self.file_count = (clusters * self.spc // 2) // 131072
        self.file_count = min(self.file_count, 255)


class Image:
    """Sparse output: only the pieces written take space."""

    def __init__(self, path, size):
        self.file = open(path, "w+b")
        self.file.truncate(size)
        self.size = size

    # Every area is written once onto the zeros of the new file, so runs of
    # zero bytes (most of a slot) are left as holes.
    PIECE = 1 << 20

    def write(self, offset, data):
        if offset < 0 or offset + len(data) > self.size:
            return False
        view = memoryview(data)
        zero = bytes(self.PIECE)
        for at in range(0, len(data), self.PIECE):
            piece = view[at:at + self.PIECE]
            if piece != zero[:len(piece)]:
                self.file.seek(offset + at)
                self.file.write(piece)
        return True

    def close(self):
        self.file.close()


def put(buf, offset, fmt, *values):
    struct.pack_into("<" + fmt, buf, offset, *values)


def volume1_sectors(args, card_sectors):
    """Volume 1's system area: boot sector, FATs, root directory."""
    area = bytearray(96 * SECTOR)
    boot = bytearray(SECTOR)
    boot[0:3] = b"\xEB\x3C\x90"
    boot[3:11] = b"X&H LABS"
    put(boot, 11, "HBHBHHBHHHI", 512, 32, 4, 2, 512, 0, 0xF8, 30, 63, 255, 0)
    put(boot, 32, "I", card_sectors & 0xFFFFFFFF)
    put(boot, 36, "BBBI", 0, 0, 0x29, 0)
    label = args.label.encode("latin-1")[:11].ljust(11, b" ")
    if args.volume1_fat32:
        boot[43:54] = b"NO NAME    "
        boot[54:62] = b"        "
        boot[71:82] = label
        boot[82:90] = b"FAT32   "
    else:
        boot[43:54] = label
        boot[54:62] = b"FAT16   "
    if not args.no_signature:
        put(boot, 510, "H", 0xAA55)
    if args.mbr:
        boot = bytearray(SECTOR)  # a partition table, as other devices' cards carry
        put(boot, 446, "B3sB3sII", 0, b"\x00\x00\x00", 0x0C, b"\x00\x00\x00", 8192,
            max(card_sectors - 8192, 0) & 0xFFFFFFFF)
        put(boot, 510, "H", 0xAA55)
    if args.totsec32_zero and not args.mbr:
        area[SECTOR:2 * SECTOR] = boot  # the sector that stands in for it
        boot = bytearray(boot)
        put(boot, 32, "I", 0)
        boot[43:54] = boot[71:82] = b"NO NAME    "  # only the stand-in is the recorder's
    area[0:SECTOR] = boot
    for fat in (4, 34):
        area[fat * SECTOR:fat * SECTOR + 4] = b"\xF8\xFF\xFF\xFF"
    root = 64 * SECTOR
    area[root:root + 11] = b"DE_RODA    "
    area[root + 11] = 0x08
    return area


def volume2_boot(args, v2):
    boot = bytearray(SECTOR)
    boot[0:3] = b"\xE9\x00\x00"
    put(boot, 11, "HBHBHHBHHHII", args.vol2_bytes_per_sector, args.vol2_sectors_per_cluster,
        v2.reserved, v2.fats, 0, 0, 0xF8, 0, v2.spt, v2.heads, 0, v2.total)
    fatsz = v2.fat_sectors if args.vol2_fatsz32 is None else args.vol2_fatsz32
    put(boot, 36, "IHHIHH", fatsz, 0, 0, 2, 1, 6)
    put(boot, 64, "BBBI", 0, 0, 0x29, 0x12345678)
    boot[71:82] = b"NO NAME\x00\x00\x00\x00"
    boot[82:90] = args.vol2_type.encode("latin-1")[:8].ljust(8, b" ")
    put(boot, 510, "H", 0xAA55)
    fsinfo = bytearray(SECTOR)
    put(fsinfo, 0, "I", 0x41615252)
    put(fsinfo, 484, "III", 0x61417272, 0xFFFFFFFF, 2)
    fsinfo[510:512] = b"\x55\xAA"
    return boot, fsinfo


def pict_record(i):
    """The formatter's record of file i (from 0)."""
    rec = bytearray(32)
    rec[0:8] = b"PICT%04d" % (i + 1)
    rec[8:11] = b"AVI"
    rec[11] = 0x20
    cluster = 3 + 4096 * i
    put(rec, 20, "H", cluster >> 16)
    put(rec, 26, "H", cluster & 0xFFFF)
    put(rec, 28, "I", SLOT_BYTES)
    return rec


def default_records(count):
    return [pict_record(i) for i in range(count)] + [bytearray(32) for _ in range(TABLE_RECORDS - count)]


def apply_record_spec(rec, pos, spec):
    """SPEC: comma-separated changes of one table record."""
    for change in spec.split(","):
        key, _, value = change.partition(":")
        if key == "dir":
            rec[0:11] = b"DCIM       "
            rec[11] = 0x10
        elif key == "deleted":
            rec[0] = 0xE5
        elif key == "d":
            rec[0] = ord("D")
        elif key == "first":
            rec[0] = int_auto(value)
        elif key == "attr":
            rec[11] = int_auto(value)
        elif key == "name":
            rec[0:8] = value.encode("latin-1")[:8].ljust(8, b" ")
        elif key == "ext":
            rec[8:11] = value.encode("latin-1")[:3].ljust(3, b" ")
        elif key == "cluster":
            cluster = int_auto(value)
            put(rec, 20, "H", cluster >> 16)
            put(rec, 26, "H", cluster & 0xFFFF)
        elif key == "size":
            put(rec, 28, "I", int_auto(value))
        elif key == "zero":
            rec[:] = bytes(32)
        elif key == "pict":
            rec[:] = pict_record(pos)  # e.g. past the file count
        else:
            raise SystemExit("unknown record change %r" % key)


def pos_value(text, what):
    key, sep, value = text.partition("=")
    if not sep:
        raise SystemExit("%s: expected INDEX=VALUE, got %r" % (what, text))
    return int_auto(key), value


def fat_chains(v2, file_count):
    """The FAT's entries 0 to 2 and one chain of 4096 clusters per file."""
    entries = [0x0FFFFFF8, 0x0FFFFFFF, 0x0FFFFFFF]
    for k in range(file_count):
        first = 3 + 4096 * k
        entries.extend(range(first + 1, first + 4096))
        entries.append(0x0FFFFFFF)
    limit = v2.fat_sectors * SECTOR // 4
    return struct.pack("<%dI" % min(len(entries), limit), *entries[:limit])


def listing(records, lock_map):
    """Which records a reader lists, and their lock-map entries."""
    out = []
    index = 0
    for pos, rec in enumerate(records):
        if not any(rec):
            continue
        attr = rec[11]
        listed = bool(attr & 0x20) and not attr & 0x90
        cluster = (struct.unpack_from("<H", rec, 20)[0] << 16) | struct.unpack_from("<H", rec, 26)[0]
        entry = {
            "table_position": pos,
            "name": rec[0:8].decode("latin-1"),
            "name_hex": rec[0:8].hex(),
            "ext": rec[8:11].decode("latin-1"),
            "first_byte": rec[0],
            "attribute": attr,
            "first_cluster": cluster,
            "size": struct.unpack_from("<I", rec, 28)[0],
            "listed": listed,
            "list_index": index if listed else None,
        }
        if listed:
            entry["lock_byte0"] = lock_map[2 * index]
            entry["lock_flags"] = lock_map[2 * index + 1]
            entry["locked"] = bool(lock_map[2 * index + 1] & 0x0A)
            index += 1
        out.append(entry)
    return out


def run(args):
    if (args.size is None) == (args.sectors is None):
        raise SystemExit("give --size BYTES or --sectors N")
    card_bytes = args.size if args.size is not None else args.sectors * SECTOR
    if card_bytes % SECTOR:
        raise SystemExit("card size must be a multiple of 512")
    card_sectors = card_bytes // SECTOR
    v2 = Volume2(card_sectors)
    file_count = v2.file_count if args.files is None else args.files
    if not 0 <= file_count <= TABLE_RECORDS:
        raise SystemExit("--files must be 0 to 256")

    records = default_records(file_count)
    for text in args.record:
        pos, spec = pos_value(text, "--record")
        apply_record_spec(records[pos], pos, spec)
    lock_map = bytearray(SECTOR)
    for text in args.lock:
        index, value = pos_value(text, "--lock")
        lock_map[2 * index + 1] = int_auto(value)
    for text in args.lock_byte0:
        index, value = pos_value(text, "--lock-byte0")
        lock_map[2 * index] = int_auto(value)

    image = Image(args.out, card_bytes)
    image.write(0, volume1_sectors(args, card_sectors))
    for slot in FIRMWARE_SLOTS:
        image.write(slot, b"\xFF" * SECTOR)
    if not args.no_volume2:
        boot, fsinfo = volume2_boot(args, v2)
        for sector, data in ((0, boot), (1, fsinfo), (6, boot), (7, fsinfo)):
            image.write(VOLUME2 + sector * SECTOR, data)
        image.write(VOLUME2 + v2.reserved * SECTOR, fat_chains(v2, file_count))
    image.write(v2.table, b"".join(records))
    image.write(v2.table + LOCK_MAP, lock_map)
    marker = bytearray(SECTOR)
    marker[0:2] = b"XH"
    put(marker, 2, "I", (card_sectors - VOLUME2_SECTOR) & 0xFFFFFFFF)
    marker[6:8] = b"\xAA\x55"
    image.write(v2.table + MARKER, marker)
    settings = bytearray(SECTOR)
    settings[40] = ord("U")
    put(settings, 41, "b", args.time_zone)
    if args.password_md5:
        settings[0:32] = args.password_md5.lower().encode("ascii")[:32].ljust(32, b"0")
    for text in args.settings_byte:
        offset, value = pos_value(text, "--settings-byte")
        settings[offset] = int_auto(value)
    image.write(v2.table + SETTINGS, settings)

    entries = listing(records, lock_map)
    by_position = {e["table_position"]: e for e in entries}
    slot_contents = {}
    for text in args.empty_slot:
        slot_contents[int_auto(text)] = ("empty", bytes(SECTOR))
    for text in args.gpsl:
        key, _, value = text.partition("=")
        start, _, end = value.partition(":")
        header = bytearray(SECTOR)
        header[0:4] = b"GPSL"
        put(header, 6, "I", int_auto(start) if start else 0)
        put(header, 12, "I", int_auto(end) if end else 0)
        slot_contents[int_auto(key)] = ("gpsl", bytes(header))
    for text in args.slot_file:
        pos, path = pos_value(text, "--slot-file")
        with open(path, "rb") as f:
            slot_contents[pos] = ("file", f.read())

    for e in entries:
        e["slot_address"] = None
        e["slot"] = "none"
        if e["first_cluster"] < 2:
            continue
        address = v2.table + (e["first_cluster"] - 2) * CLUSTER_BYTES
        e["slot_address"] = address
        kind, data = slot_contents.pop(e["table_position"], (None, None))
        if kind is None:
            if not e["name"].startswith("PICT"):
                continue
            kind = "riff"
            data = b"RIFF" + struct.pack("<I", max(e["size"] - 8, 0)) + b"AVI "
        if len(data) > e["size"] and kind == "file":
            raise SystemExit("--slot-file %d: %d bytes do not fit in a slot of %d"
                             % (e["table_position"], len(data), e["size"]))
        if image.write(address, data):
            e["slot"] = kind
    for pos in slot_contents:
        if pos not in by_position:
            raise SystemExit("slot %d: no such table record" % pos)
    image.close()

    manifest = {
        "image": args.out,
        "card_bytes": card_bytes,
        "card_sectors": card_sectors,
        "volume2": {
            "offset": VOLUME2,
            "bytes_per_sector": args.vol2_bytes_per_sector,
            "sectors_per_cluster": args.vol2_sectors_per_cluster,
            "reserved_sectors": v2.reserved,
            "fats": v2.fats,
            "fat_sectors": v2.fat_sectors,
            "total_sectors": v2.total,
            "data_offset": v2.data_sectors * SECTOR,
            "table_address": v2.table,
        },
        "file_count": file_count,
        "listed_count": sum(1 for e in entries if e["listed"]),
        "records": entries,
    }
    text = json.dumps(manifest, indent=1, sort_keys=True) + "\n"
    if args.manifest and args.manifest != "-":
        with open(args.manifest, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


def register(subparsers):
    p = subparsers.add_parser(
        "card", help="write a sparse card image in the recorder's layout",
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out", metavar="OUT.img")
    p.add_argument("--size", type=int_auto, help="card size in bytes")
    p.add_argument("--sectors", type=int_auto, help="card size in 512-byte sectors")
    p.add_argument("--files", type=int_auto,
                   help="PICT records in the table (default: as many as the formatter makes)")
    p.add_argument("--manifest", help="write the JSON manifest here (default: standard output)")
    g = p.add_argument_group("volume 1 (sector 0)")
    g.add_argument("--mbr", action="store_true", help="a partition table in sector 0 instead of a boot sector")
    g.add_argument("--no-signature", action="store_true", help="sector 0 without 0xAA55")
    g.add_argument("--label", default="XHFSFATDISK", help="volume label (default XHFSFATDISK)")
    g.add_argument("--volume1-fat32", action="store_true", help="volume 1 types as FAT32, label at byte 71")
    g.add_argument("--totsec32-zero", action="store_true",
                   help="total sectors 0 in sector 0, whose label is not the recorder's; "
                        "the real boot sector stands at byte 512")
    g = p.add_argument_group("volume 2 (byte 0x8000000)")
    g.add_argument("--no-volume2", action="store_true", help="leave volume 2's boot sector zero")
    g.add_argument("--vol2-bytes-per-sector", type=int_auto, default=512, help="e.g. 1024")
    g.add_argument("--vol2-sectors-per-cluster", type=int_auto, default=64)
    g.add_argument("--vol2-fatsz32", type=int_auto, help="FATSz32 field (e.g. 0x100000, above the limit)")
    g.add_argument("--vol2-type", default="XHFS    ", help="type text at byte 82 (default 'XHFS    ')")
    g = p.add_argument_group("table, lock map, settings, slots (POS = table position from 0)")
    g.add_argument("--record", action="append", default=[], metavar="POS=SPEC",
                   help="change a table record; SPEC is comma-separated: dir, deleted (0xE5), d ('D'), "
                        "first:BYTE, attr:BYTE, name:TEXT, ext:TEXT, cluster:N, size:N, zero, pict")
    g.add_argument("--lock", action="append", default=[], metavar="INDEX=FLAGS",
                   help="lock flags (lock-map byte 2 INDEX + 1) of listed file INDEX")
    g.add_argument("--lock-byte0", action="append", default=[], metavar="INDEX=VALUE")
    g.add_argument("--gpsl", action="append", default=[], metavar="POS[=START:END]",
                   help="the slot of record POS begins with a GPS log header")
    g.add_argument("--empty-slot", action="append", default=[], metavar="POS",
                   help="the slot's header sector stays zero (as after formatting)")
    g.add_argument("--slot-file", action="append", default=[], metavar="POS=PATH",
                   help="copy the bytes of PATH into the slot of record POS (header sector included)")
    g.add_argument("--time-zone", type=int_auto, default=0, help="settings byte 41")
    g.add_argument("--password-md5", help="32 hex digits for settings bytes 0 to 31")
    g.add_argument("--settings-byte", action="append", default=[], metavar="OFFSET=VALUE")
    p.set_defaults(run=run)
