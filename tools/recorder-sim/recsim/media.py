"""Video frames and sound made by the ffmpeg command line: MJPEG frames with
the standard Huffman tables (their DHT and COM segments stripped, as the
recorder's frames carry none) and IMA ADPCM or PCM sound."""

import struct
import subprocess

ADPCM_BLOCK = 256
ADPCM_SAMPLES = 505


def _ffmpeg(args):
    cmd = ['ffmpeg', '-nostdin', '-v', 'error'] + args
    return subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout


def split_jpegs(stream):
    """Splits a concatenated JPEG stream into frames, each stripped of its
    DHT and COM segments."""
    frames = []
    pos = 0
    while pos < len(stream):
        frame, pos = _strip_one(stream, pos)
        frames.append(frame)
    return frames


def _strip_one(data, pos):
    if data[pos:pos + 2] != b'\xff\xd8':
        raise ValueError('JPEG frame expected at %d' % pos)
    out = bytearray(b'\xff\xd8')
    p = pos + 2
    while True:
        if data[p] != 0xFF:
            raise ValueError('JPEG marker expected at %d' % p)
        marker = data[p + 1]
        length = struct.unpack('>H', data[p + 2:p + 4])[0]
        segment = data[p:p + 2 + length]
        p += 2 + length
        if marker in (0xC4, 0xFE):  # DHT, COM
            continue
        out += segment
        if marker == 0xDA:  # SOS: entropy-coded data up to EOI
            break
    q = p
    while True:
        q = data.index(b'\xff', q)
        if data[q + 1] == 0xD9:
            out += data[p:q + 2]
            return bytes(out), q + 2
        q += 2 if data[q + 1] == 0x00 or 0xD0 <= data[q + 1] <= 0xD7 else 1


def video_frames(width, height, views, fps, seconds, quality=8):
    """fps x seconds MJPEG frames; two views lie side by side."""
    src = 'testsrc2=size=%dx%d:rate=%d:duration=%d' % (width, height, fps, seconds)
    args = ['-f', 'lavfi', '-i', src]
    if views == 2:
        src2 = 'testsrc=size=%dx%d:rate=%d:duration=%d' % (width, height, fps, seconds)
        args += ['-f', 'lavfi', '-i', src2, '-filter_complex', '[0:v][1:v]hstack=inputs=2']
    args += ['-frames:v', str(fps * seconds), '-pix_fmt', 'yuvj420p', '-c:v', 'mjpeg',
             '-huffman', 'default', '-q:v', str(quality), '-f', 'mjpeg', 'pipe:1']
    frames = split_jpegs(_ffmpeg(args))
    if len(frames) != fps * seconds:
        raise RuntimeError('ffmpeg made %d frames, %d wanted' % (len(frames), fps * seconds))
    return frames


def _wav_data(wav):
    pos = 12
    while pos + 8 <= len(wav):
        cid, size = wav[pos:pos + 4], struct.unpack('<I', wav[pos + 4:pos + 8])[0]
        if cid == b'data':
            return wav[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    raise ValueError('no data chunk in WAV')


def _tone(rate, seconds):
    return ['-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=%d:duration=%d' % (rate, seconds + 1)]


def adpcm_seconds(rate, seconds):
    """One chunk per second of mono IMA ADPCM in 256-byte blocks of 505
    samples (16 blocks a second at 8080 Hz, 32 at 16160 Hz)."""
    if rate % ADPCM_SAMPLES:
        raise ValueError('rate must be a multiple of %d' % ADPCM_SAMPLES)
    data = _wav_data(_ffmpeg(_tone(rate, seconds) + [
        '-ac', '1', '-ar', str(rate), '-c:a', 'adpcm_ima_wav', '-block_size', str(ADPCM_BLOCK),
        '-f', 'wav', 'pipe:1']))
    per_second = rate // ADPCM_SAMPLES * ADPCM_BLOCK
    if len(data) < per_second * seconds:
        raise RuntimeError('ffmpeg made too little sound')
    return [data[k * per_second:(k + 1) * per_second] for k in range(seconds)]


def pcm_seconds(rate, seconds):
    """One chunk per second of mono 16-bit PCM."""
    data = _wav_data(_ffmpeg(_tone(rate, seconds) + [
        '-ac', '1', '-ar', str(rate), '-c:a', 'pcm_s16le', '-f', 'wav', 'pipe:1']))
    per_second = rate * 2
    return [data[k * per_second:(k + 1) * per_second] for k in range(seconds)]
