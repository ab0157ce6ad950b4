"""Glyphs on a 16 x 16 grid: $c is the glyph colour, $b the colour behind
it (used for cut-outs). Straight edges sit on whole pixels."""

import math


def _gear():
    teeth = 8
    points = []
    for i in range(teeth * 4):
        angle = (i / (teeth * 4)) * 2 * math.pi - math.pi / 2
        radius = 7.2 if (i % 4) in (1, 2) else 5.4
        points.append(f"{8 + radius * math.cos(angle):.2f} {8 + radius * math.sin(angle):.2f}")
    outline = "M" + " L".join(points) + " Z"
    hole = "M5.6 8 A2.4 2.4 0 1 0 10.4 8 A2.4 2.4 0 1 0 5.6 8 Z"
    return f'<path fill="$c" fill-rule="evenodd" d="{outline} {hole}"/>'


def _ring_arrow(d):
    return f'<path d="{d}" fill="none" stroke="$c" stroke-width="2" stroke-linecap="butt"/>'


PLAY = '<path d="M5 2.5 L13.5 8 L5 13.5 Z" fill="$c"/>'
PAUSE = '<rect x="4" y="3" width="3" height="10" fill="$c"/><rect x="9" y="3" width="3" height="10" fill="$c"/>'
STOP = '<rect x="4" y="4" width="8" height="8" rx="1" fill="$c"/>'
FAST = '<path d="M1.5 3.5 L8 8 L1.5 12.5 Z M8 3.5 L14.5 8 L8 12.5 Z" fill="$c"/>'
SLOW = '<path d="M14.5 3.5 L8 8 L14.5 12.5 Z M8 3.5 L1.5 8 L8 12.5 Z" fill="$c"/>'
OPEN = ('<path d="M1 3 H6 L8 5 H15 V13 H1 Z" fill="$c" opacity="0.55"/>'
        '<path d="M1 7 H15 V13 H1 Z" fill="$c"/>')
SNAPSHOT = ('<path fill="$c" fill-rule="evenodd" d="M1 5 H4.5 L6 3 H10 L11.5 5 H15 V14 H1 Z '
            'M4.8 9.3 A3.2 3.2 0 1 0 11.2 9.3 A3.2 3.2 0 1 0 4.8 9.3 Z"/>'
            '<circle cx="8" cy="9.3" r="1.6" fill="$c"/>')
SAVE = ('<path d="M7 1 H9 V7 H12 L8 11 L4 7 H7 Z" fill="$c"/>'
        '<path d="M2 10 V14 H14 V10" fill="none" stroke="$c" stroke-width="2"/>')
DELETE = ('<rect x="2" y="3" width="12" height="2" fill="$c"/><rect x="6" y="1" width="4" height="2" fill="$c"/>'
          '<path d="M3.5 6 H12.5 L11.7 15 H4.3 Z" fill="$c"/>'
          '<rect x="6" y="8" width="1" height="5" fill="$b"/><rect x="9" y="8" width="1" height="5" fill="$b"/>')
TOOLBOX = _gear()
MAP = ('<path fill="$c" fill-rule="evenodd" d="M8 1 C4.7 1 2.6 3.5 2.6 6.4 C2.6 10.2 8 15 8 15 '
       'C8 15 13.4 10.2 13.4 6.4 C13.4 3.5 11.3 1 8 1 Z M5.8 6.3 A2.2 2.2 0 1 0 10.2 6.3 '
       'A2.2 2.2 0 1 0 5.8 6.3 Z"/>')
GSENSOR = ('<rect x="1" y="8" width="14" height="1" fill="$c" opacity="0.4"/>'
           '<path d="M1 8.5 H3.5 L5.2 3 L7.8 14 L10.3 5 L11.8 10 L12.8 8.5 H15" fill="none" stroke="$c" '
           'stroke-width="1.6" stroke-linejoin="round" stroke-linecap="round"/>')
LOCKED = ('<path d="M5 7 V5.2 A3 3 0 0 1 11 5.2 V7" fill="none" stroke="$c" stroke-width="2"/>'
          '<rect x="3" y="7" width="10" height="8" rx="1.5" fill="$c"/><rect x="7" y="10" width="2" height="3" fill="$b"/>')
UNLOCK = ('<path d="M10 7 V4.6 A2 2 0 0 1 14 4.6 V6" fill="none" stroke="$c" stroke-width="2"/>'
          '<rect x="2" y="7" width="10" height="8" rx="1.5" fill="$c"/><rect x="6" y="10" width="2" height="3" fill="$b"/>')
REPAIR = ('<path fill="$c" d="M11 1.2 A4.2 4.2 0 0 0 6.4 6.6 L1.6 11.4 A1.9 1.9 0 0 0 4.6 14.4 L9.4 9.6 '
          'A4.2 4.2 0 0 0 14.8 5 L12.2 7.6 L9.6 6.4 L8.4 3.8 Z"/>')
DOCK = ('<rect x="1.5" y="2.5" width="13" height="11" fill="none" stroke="$c"/>'
        '<rect x="1" y="2" width="14" height="3" fill="$c"/><rect x="8" y="8" width="5" height="4" fill="$c"/>')
KML = ('<path d="M3 12.5 L6 6.5 L10 9.5 L13 3.5" fill="none" stroke="$c" stroke-width="1.6" '
       'stroke-linejoin="round" stroke-dasharray="none"/>'
       '<circle cx="3" cy="12.5" r="2" fill="$c"/><circle cx="13" cy="3.5" r="2" fill="$c"/>')
ROTATE = (_ring_arrow("M13 9 A5 5 0 1 1 9.8 3.3")
          + '<path d="M8.3 0.5 L13.2 3.2 L9 6.9 Z" fill="$c"/>')
REPEAT = (_ring_arrow("M3 9.5 V6.5 A1.5 1.5 0 0 1 4.5 5 H11")
          + '<path d="M10.5 1.5 L14 5 L10.5 8.5 Z" fill="$c"/>'
          + _ring_arrow("M13 6.5 V9.5 A1.5 1.5 0 0 1 11.5 11 H5")
          + '<path d="M5.5 7.5 L2 11 L5.5 14.5 Z" fill="$c"/>')
CLOSE = '<path d="M4.5 4.5 L11.5 11.5 M11.5 4.5 L4.5 11.5" stroke="$c" stroke-width="1.6" stroke-linecap="round"/>'
MINIMISE = '<rect x="4" y="9" width="8" height="2" fill="$c"/>'
SPEAKER = ('<path d="M1 6 H4 L8 2.5 V13.5 L4 10 H1 Z" fill="$c"/>'
           '<path d="M10.3 5.6 A3.2 3.2 0 0 1 10.3 10.4" fill="none" stroke="$c" stroke-width="1.5" stroke-linecap="round"/>'
           '<path d="M12.2 3.2 A6 6 0 0 1 12.2 12.8" fill="none" stroke="$c" stroke-width="1.5" stroke-linecap="round"/>')
