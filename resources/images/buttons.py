"""Four-frame button strips: normal, hover, pressed, disabled. Every frame
carries the colour of the band it sits on, since frames are copied opaque."""

from palette import *  # noqa: F401,F403
from svg import document, outlined, place, rect, strip

# face, border, glyph colour, top light, glyph offset
RAISED = [
    (FACE, FACE_BORDER, GLYPH, FACE_TOP, 0),
    (HOVER_FACE, HOVER_BORDER, GLYPH_HOVER, FACE_TOP, 0),
    (PRESSED_FACE, ACCENT, GLYPH_PRESSED, None, 1),
    (DISABLED_FACE, DISABLED_BORDER, GLYPH_DISABLED, None, 0),
]
# Flat buttons on the black top band: a face only under the pointer.
FLAT = [
    (None, None, GLYPH, None, 0),
    (HOVER_FACE, None, GLYPH_HOVER, None, 0),
    (PRESSED_FACE, ACCENT, GLYPH_PRESSED, None, 0),
    (None, None, GLYPH_DISABLED, None, 0),
]


def _frame(width, height, band, inset, state, glyph, glyph_x, glyph_y, scale=1):
    face, border, colour, light, shift = state
    body = rect(0, 0, width, height, band, extra='shape-rendering="crispEdges"')
    behind = band
    if face:
        x, y = inset
        w, h = width - 2 * x, height - 2 * y
        body += outlined(x, y, w, h, face, border or face, 4 if h > 16 else 3)
        if light:
            body += rect(x + 3, y + 1, w - 6, 1, light, extra='shape-rendering="crispEdges"')
        behind = face
    return body + place(glyph, glyph_x + shift, glyph_y + shift, colour, behind, scale)


def button_strip(width, height, glyph, band=TOOLBAR, inset=(2, 2), states=RAISED, glyph_colour=None,
                 glyph_size=16):
    """A strip of four frames of width x height with the glyph centred."""
    gx = (width - glyph_size) // 2
    gy = (height - glyph_size) // 2
    frames = []
    for state in states:
        if glyph_colour and state is not states[3]:
            state = state[:2] + (glyph_colour,) + state[3:]
        frames.append(_frame(width, height, band, inset, state, glyph, gx, gy, glyph_size / 16))
    return document(4 * width, height, strip(width, frames))


def close_strip(width, height):
    """The exit button: red under the pointer, as window close buttons are."""
    from glyphs import CLOSE
    states = [
        (None, None, GLYPH, None, 0),
        (ALERT, None, GLYPH_HOVER, None, 0),
        ("#B3262C", None, GLYPH_HOVER, None, 0),
        (None, None, GLYPH_DISABLED, None, 0),
    ]
    return button_strip(width, height, CLOSE, band=BLACK, inset=(1, 0), states=states)


def label_strip(width, height, text):
    """A small text chip (the speed unit), on the black top band."""
    frames = []
    looks = [(None, "#3A3E4A", GLYPH), (HOVER_FACE, HOVER_BORDER, GLYPH_HOVER),
             (PRESSED_FACE, ACCENT, GLYPH_PRESSED), (None, DISABLED_BORDER, GLYPH_DISABLED)]
    for face, border, colour in looks:
        body = rect(0, 0, width, height, BLACK)
        body += outlined(0, 0, width, height, face or BLACK, border, 3)
        body += (f'<text x="{width / 2}" y="{height - 4}" text-anchor="middle" fill="{colour}" '
                 f'font-family="DejaVu Sans" font-size="9" font-weight="bold">{text}</text>')
        frames.append(body)
    return document(4 * width, height, strip(width, frames))


def view_size_glyph(w, h):
    """A screen outline of w x h pixels, centred on the 16 x 16 grid."""
    x = (16 - w) // 2
    y = (16 - h) // 2
    return (f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" fill="$c" fill-opacity="0.25" '
            f'stroke="$c" stroke-width="1"/>')
