#!/usr/bin/env python3
"""Screen probes for the window benchmark, read from `xwd -root`.

  probe.py shot OUT.xwd                 save the screen
  probe.py grab-time                    seconds one grab takes (median of 9)
  probe.py wait-change X Y W H T0 LIMIT wait until the rectangle differs from
                                        how it looked when called (or, with
                                        --colourful, until it holds many
                                        colours); prints seconds since the
                                        epoch time T0, or 'none' at LIMIT s;
                                        with --then CMD... it runs CMD after
                                        the first look and times from there
"""
import subprocess
import struct
import sys
import time


def grab():
    data = subprocess.run(['xwd', '-root', '-silent'], check=True, stdout=subprocess.PIPE).stdout
    f = struct.unpack('>25I', data[:100])
    header, width, height, order, bpp, stride, ncolors = f[0], f[4], f[5], f[7], f[11], f[12], f[19]
    if bpp not in (24, 32):
        sys.exit('probe: needs a 24-bit screen, got %d bits per pixel' % bpp)
    return data[header + 12 * ncolors:], bpp // 8, stride


def region(x, y, w, h):
    pixels, size, stride = grab()
    return [(pixels[(y + r) * stride + size * x:(y + r) * stride + size * (x + w)], size) for r in range(0, h, 2)]


def colours(rows):
    seen = set()
    for row, size in rows:
        for i in range(0, len(row), 4 * size):
            seen.add(row[i:i + 3])
    return len(seen)


def main():
    if sys.argv[1] == 'shot':
        with open(sys.argv[2], 'wb') as out:
            out.write(subprocess.run(['xwd', '-root', '-silent'], check=True, stdout=subprocess.PIPE).stdout)
        return
    if sys.argv[1] == 'grab-time':
        times = []
        for _ in range(9):
            start = time.time()
            grab()
            times.append(time.time() - start)
        print('%.3f' % sorted(times)[4])
        return
    then = sys.argv.index('--then') if '--then' in sys.argv else len(sys.argv)
    colourful = '--colourful' in sys.argv[:then]
    args = [a for a in sys.argv[2:then] if a != '--colourful']
    x, y, w, h = map(int, args[:4])
    t0, limit = float(args[4]), float(args[5])
    first = None if colourful else region(x, y, w, h)
    if then < len(sys.argv):
        t0 = time.time()
        subprocess.run(sys.argv[then + 1:], check=True)
    while time.time() - t0 < limit:
        rows = region(x, y, w, h)
        if (colourful and colours(rows) > 200) or (not colourful and rows != first):
            print('%.3f' % (time.time() - t0))
            return
        time.sleep(0.005)
    print('none')


main()
