"""The single pictures: window skin, logo, sliders, GPS panel, compass,
row images, G-sensor tile and icons."""

import math

import glyphs
from palette import *  # noqa: F401,F403
from svg import document, place, rect

CRISP = 'shape-rendering="crispEdges"'


def skin(width=800, height=600):
    """The window face, cut into nine parts when drawn: flat bands and
    margins, so the stretched middle strips look the same as the rest."""
    bottom = height - 56
    body = rect(0, 0, width, height, BLACK, extra=CRISP)
    body += rect(0, 37, width, 1, "#14161C", extra=CRISP)
    body += rect(0, bottom, width, height - bottom, TOOLBAR, extra=CRISP)
    body += rect(0, bottom, width, 1, TOOLBAR_LINE, extra=CRISP)
    # The window's outline; its last column and row are not painted.
    body += f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" fill="none" stroke="{EDGE}" {CRISP}/>'
    return document(width, height, body)


def logo(width=108, height=32):
    """The product mark; what it leaves empty becomes pure red, the
    see-through colour."""
    body = ('<defs><linearGradient id="m" x1="0" y1="0" x2="0" y2="1">'
             f'<stop offset="0" stop-color="#6FA3FF"/><stop offset="1" stop-color="{ACCENT_DARK}"/></linearGradient></defs>')
    body += '<rect x="2" y="4" width="24" height="24" rx="6" fill="url(#m)"/>'
    body += '<path d="M10.5 10 L19.5 16 L10.5 22 Z" fill="#FFFFFF"/>'
    body += f'<circle cx="22" cy="8" r="3.2" fill="{NEEDLE}" stroke="#0B0C10" stroke-width="1.2"/>'
    body += ('<text x="32" y="21.5" font-family="DejaVu Sans" font-size="15" font-weight="bold" fill="#FFFFFF">'
             f'KT<tspan fill="{GLYPH}" font-weight="normal">Player</tspan></text>')
    return document(width, height, body)


def channel(width, height, track_height, fill, back=None):
    """A slider track; without a back colour the rest is see-through."""
    y = (height - track_height) // 2
    body = rect(0, 0, width, height, back, extra=CRISP) if back else ""
    body += rect(1, y, width - 2, track_height, fill, rx=track_height / 2)
    return document(width, height, body)


def seek_thumb(active):
    """11 x 11; its top-left pixel is the see-through colour (black)."""
    if active:
        body = f'<circle cx="5.5" cy="5.5" r="5" fill="{ACCENT}"/><circle cx="5.5" cy="5.5" r="2.2" fill="#FFFFFF"/>'
    else:
        body = '<circle cx="5.5" cy="5.5" r="4.5" fill="#E9EDF5"/>'
    return document(11, 11, body)


def volume_thumb(active):
    """9 x 13; its corners take the see-through colour."""
    if active:
        body = f'<rect x="1" y="1" width="7" height="11" rx="3" fill="#FFFFFF" stroke="{ACCENT}" stroke-width="1.2"/>'
    else:
        body = f'<rect x="1" y="1" width="7" height="11" rx="3" fill="{GLYPH}"/>'
    return document(9, 13, body)


def gps_fix(fixed):
    """36 x 24: a position target and four signal bars."""
    colour = FIX if fixed else NO_FIX
    body = rect(0, 0, 36, 24, BLACK)
    body += (f'<circle cx="11" cy="12" r="5.5" fill="none" stroke="{colour}" stroke-width="1.6"/>'
             f'<circle cx="11" cy="12" r="2" fill="{colour}"/>')
    for x1, y1, x2, y2 in ((11, 3, 11, 6), (11, 18, 11, 21), (2, 12, 5, 12), (17, 12, 20, 12)):
        body += f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{colour}" stroke-width="1.6"/>'
    for i in range(4):
        h = 4 + 3 * i
        x = 23 + 3 * i
        fill = colour if fixed else "#24262E"
        body += rect(x, 19 - h, 2, h, fill, extra=CRISP)
    return document(36, 24, body)


def compass(index):
    """24 x 24 compass; index 0-7 points the red needle N, NE, ... NW;
    None draws the face without a needle."""
    body = rect(0, 0, 24, 24, BLACK)
    body += f'<circle cx="12" cy="12" r="10.5" fill="{TOOLBAR}" stroke="#3A3E4A" stroke-width="1"/>'
    for k in range(8):
        angle = k * math.pi / 4
        inner = 8.2 if k % 2 else 7.4
        x1, y1 = 12 + inner * math.sin(angle), 12 - inner * math.cos(angle)
        x2, y2 = 12 + 9.6 * math.sin(angle), 12 - 9.6 * math.cos(angle)
        tick = GLYPH if k == 0 else "#4A4E5A"
        body += f'<path d="M{x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f}" stroke="{tick}" stroke-width="1.2"/>'
    if index is None:
        body += f'<circle cx="12" cy="12" r="1.8" fill="{GLYPH}"/>'
    else:
        body += (f'<g transform="rotate({index * 45} 12 12)">'
                 f'<path d="M12 3.5 L14.6 12 L9.4 12 Z" fill="{NEEDLE}"/>'
                 f'<path d="M12 20.5 L14.6 12 L9.4 12 Z" fill="{GLYPH}" opacity="0.75"/>'
                 f'<circle cx="12" cy="12" r="1.4" fill="#0B0C10"/></g>')
    return document(24, 24, body)


def row_images():
    """16 x 16 row images drawn on white, light yellow and light red cells:
    0 recording, 1 locked, 2 damaged, 3-5 locked by either or both lock
    bits, 6-7 spare. Black is the see-through colour."""
    clip = ('<rect x="1" y="3" width="14" height="10" rx="1.5" fill="#3C5A8C"/>'
            '<path d="M6 5 L11.5 8 L6 11 Z" fill="#FFFFFF"/>')
    damaged = ('<path d="M8 1.5 L15 14 H1 Z" fill="#D93036" stroke="#9E1B20" stroke-width="1" stroke-linejoin="round"/>'
               '<rect x="7" y="5.5" width="2" height="5" fill="#FFFFFF"/><rect x="7" y="11.5" width="2" height="1.6" fill="#FFFFFF"/>')

    def lock(colour, badge=None):
        art = place(glyphs.LOCKED, 0, 0, colour, "#FFFFFF")
        if badge:
            art += f'<circle cx="12.5" cy="12.5" r="3" fill="{badge}" stroke="#FFFFFF" stroke-width="1"/>'
        return art

    images = [clip, lock(LOCK), damaged, lock("#3C5A8C"), lock(LOCK, "#E0672B"), lock(LOCK, "#3C5A8C")]
    body = ""
    for i, art in enumerate(images):
        body += f'<g transform="translate({16 * i},0)">{art}</g>'
    return document(128, 16, body)


def gsensor_tile(width=200, height=39):
    """Graph paper behind the G-sensor curves: columns 0-19 once, then
    columns 20 onwards repeat every 180 pixels."""
    body = rect(0, 0, width, height, GSENSOR_BG, extra=CRISP)
    body += rect(0, 0, 20, height, "#10101F", extra=CRISP)
    for y in (9, 19, 29):
        body += rect(0, y, width, 1, GSENSOR_GRID, extra=CRISP)
        body += rect(14, y, 6, 1, "#4A4A7A", extra=CRISP)
    for x in range(20, width, 30):
        body += rect(x, 0, 1, height, GSENSOR_GRID, extra=CRISP)
    return document(width, height, body)


def app_icon(size):
    """The program's icon on a 48-unit grid."""
    s = size / 48
    body = (f'<g transform="scale({s})">'
            '<defs><linearGradient id="a" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#6FA3FF"/><stop offset="1" stop-color="{ACCENT_DARK}"/></linearGradient></defs>'
            '<rect x="2" y="2" width="44" height="44" rx="10" fill="#15171D" stroke="#3A3E4A" stroke-width="2"/>'
            '<rect x="8" y="8" width="32" height="32" rx="7" fill="url(#a)"/>'
            '<path d="M19 15 L33 24 L19 33 Z" fill="#FFFFFF"/>'
            f'<circle cx="37" cy="11" r="6" fill="{NEEDLE}" stroke="#15171D" stroke-width="2.5"/></g>')
    return document(size, size, body)


def volume_icon(size=16):
    return document(size, size, place(glyphs.SPEAKER, 0, 0, GLYPH, "none", size / 16))
