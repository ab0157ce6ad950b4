"""Side data of a recording: GPS records, G-sensor samples and IQ records,
packed as the recorder stores them (32-byte GPS records, 8-byte samples)."""

import math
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


def _nmea(degrees):
    """Decimal degrees as the 'A' record's fields: ddmm (integer part),
    the minutes' four fraction digits, 4, and whether it is negative."""
    value = abs(degrees)
    whole = int(value)
    minutes = (value - whole) * 60
    scaled = round(minutes * 10000)
    return [whole * 100 + scaled // 10000, scaled % 10000, 4], degrees < 0


def drive_point(drive, t):
    """Position (degrees), heading (degrees) and speed (km/h) of a car t
    seconds into a drive that starts at drive = (lat, lon, heading): it
    weaves gently at town speeds, so a track of a few seconds moves."""
    lat, lon, heading0 = drive
    for k in range(int(t)):
        heading = heading0 + 35 * math.sin(k / 15)
        speed = 42 + 14 * math.sin(k / 9)
        metres = speed / 3.6
        lat += metres * math.cos(math.radians(heading)) / 111320
        lon += metres * math.sin(math.radians(heading)) / (111320 * math.cos(math.radians(lat)))
    return lat, lon, (heading0 + 35 * math.sin(int(t) / 15)) % 360, 42 + 14 * math.sin(int(t) / 9)


def drive_records(seconds, fps, start, drive, offset):
    """One valid ('A') record per second along the drive, from offset
    seconds into it."""
    records = []
    for k in range(seconds):
        lat, lon, heading, speed = drive_point(drive, offset + k)
        lat_fields, south = _nmea(lat)
        lon_fields, west = _nmea(lon)
        knots = speed / 1.852
        records.append({
            'frame': k * fps,
            'status': 'A',
            'lat': lat_fields + ['S' if south else 'N'],
            'lon': lon_fields + ['W' if west else 'E'],
            'speed': [int(knots), round((knots - int(knots)) * 100) % 100, 2],
            'heading': int(heading) % 360,
            'time': card_time_plus(start, k),
        })
    return records


def drive_samples(count, fps, offset, jolt=None):
    """Ten samples a second of a car in town (raw units, 64 = 1 g), each
    with the number of the video frame it belongs to: gravity on z, small
    swings from steering and braking, and at sample jolt (when given) the
    knock that makes a recorder lock its recording."""
    samples = []
    for i in range(count):
        t = (offset * 10 + i) / 10
        x = 10 * math.sin(t / 1.5) + 3 * math.sin(t * 7.3)
        y = 8 * math.cos(t / 2.3) + 2 * math.sin(t * 5.1)
        z = 64 + 3 * math.sin(t * 9.7)
        if jolt is not None and 0 <= i - jolt < 6:
            fade = 1 - (i - jolt) / 6
            x += 420 * fade * (-1) ** (i - jolt)
            y -= 360 * fade
            z += 150 * fade * (-1) ** (i - jolt + 1)
        samples.append({'index': i * fps // 10, 'x': round(x), 'y': round(y), 'z': round(z)})
    return samples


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
