"""Small SVG building blocks."""

from palette import *  # noqa: F401,F403


def document(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{body}</svg>')


def rect(x, y, w, h, fill, rx=0, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" {extra}/>'


def outlined(x, y, w, h, fill, border, rx):
    """A filled rectangle with a crisp one-pixel border inside its bounds."""
    return (f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="{rx}" '
            f'fill="{fill}" stroke="{border}" stroke-width="1"/>')


def place(glyph, x, y, colour, back, scale=1):
    """A glyph of the 16 x 16 set at (x, y) in a colour; back is the colour
    behind it (for cut-outs)."""
    body = glyph.replace("$c", colour).replace("$b", back)
    return f'<g transform="translate({x},{y}) scale({scale})">{body}</g>'


def strip(frame_width, frames):
    """Frames side by side: normal, hover, pressed, disabled."""
    return "".join(f'<g transform="translate({i * frame_width},0)">{f}</g>' for i, f in enumerate(frames))
