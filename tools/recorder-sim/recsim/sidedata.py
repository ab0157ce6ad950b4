"""Side data of a recording: GPS records, G-sensor samples and IQ records,
packed as the recorder stores them (32-byte GPS records, 8-byte samples)."""

import struct

GPS_RECORD = struct.Struct('<HcHHBcHHBcHBBH2s6s3s')
GSENSOR_SAMPLE = struct.Struct('<Hhhh')
assert GPS_RECORD.size == 32 and GSENSOR_SAMPLE.size == 8

# One record per second, cycling through the four status letters.
STATUSES = b'AVBC'


def gps_records(seconds, fps, start):
    """A list of dicts (manifest form) with known values per status."""
    records = []
    for k in range(seconds):
        status = STATUSES[k % 4:k % 4 + 1]
        rec = {
            'frame': k * fps,
            'status': status.decode(),
            'lat': [2232 + k, 1234, 4, 'S' if k % 2 else 'N'],
            'lon': [11415, 25 + k, 2, 'E' if k % 3 else 'W'],
            'speed': [10 + k, 5, 1],
            'heading': (90 * k) % 360,
            'time': card_time_plus(start, k),
        }
        records.append(rec)
    return records


def pack_gps(rec):
    return GPS_RECORD.pack(
        rec['frame'] & 0xFFFF, rec['status'].encode(),
        rec['lat'][0], rec['lat'][1], rec['lat'][2], rec['lat'][3].encode(),
        rec['lon'][0], rec['lon'][1], rec['lon'][2], rec['lon'][3].encode(),
        rec['speed'][0], rec['speed'][1], rec['speed'][2], rec['heading'],
        b'\0\0', bytes(rec['time']), b'\0\0\0')


def gsensor_samples(count):
    """Samples with distinct, signed values on each axis."""
    return [{'index': i, 'x': (i * 37) % 2000 - 1000, 'y': -(i * 11) % 700, 'z': 256 - i}
            for i in range(count)]


def pack_gsensor(s):
    return GSENSOR_SAMPLE.pack(s['index'] & 0xFFFF, s['x'], s['y'], s['z'])


def iq_records(count):
    """Opaque records: 16 bytes each, first u16 counting up."""
    return b''.join(struct.pack('<H14s', i, bytes((i + j) & 0xFF for j in range(14)))
                    for i in range(count))


def card_time_plus(start, seconds):
    """Card time [year-2000, month, day, hour, minute, second] plus seconds
    (within one day, which is all the fixtures need)."""
    y, mo, d, h, mi, s = start
    total = h * 3600 + mi * 60 + s + seconds
    return [y, mo, d, (total // 3600) % 24, (total // 60) % 60, total % 60]
