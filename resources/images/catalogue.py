"""Every bitmap and icon of the program, by resource id.

A bitmap is (id, svg, key, matte): key is the see-through colour the
program masks (None for opaque pictures), matte the colour the picture is
shown on, used to blend its smooth edges."""

import buttons as b
import glyphs as g
import pictures as p
import palette as c
from palette import ACCENT, ACCENT_GLYPH, TOOLBAR_RGB

BLACK = (0, 0, 0)
RED = (255, 0, 0)
WHITE = (255, 255, 255)


def _main(glyph):
    return b.button_strip(45, 24, glyph)


def _small(glyph, colour=None):
    return b.button_strip(24, 24, glyph, inset=(1, 2), glyph_colour=colour)


def _view(w, h):
    return b.button_strip(24, 16, b.view_size_glyph(w, h), band=c.BLACK, inset=(2, 1), states=b.FLAT)


BITMAPS = [
    (148, p.skin(), None, BLACK),
    (149, _main(g.STOP), None, BLACK),
    (151, b.close_strip(46, 18), None, BLACK),
    (152, _main(g.PAUSE), None, BLACK),
    (153, _main(g.PLAY), None, BLACK),
    (154, _main(g.SAVE), None, BLACK),
    (155, b.button_strip(26, 18, g.MINIMISE, band=c.BLACK, inset=(1, 0), states=b.FLAT), None, BLACK),
    (159, _main(g.FAST), None, BLACK),
    (160, _main(g.SLOW), None, BLACK),
    (161, _main(g.TOOLBOX), None, BLACK),
    (162, _main(g.OPEN), None, BLACK),
    (165, p.row_images(), BLACK, WHITE),
    (177, _view(16, 10), None, BLACK),
    (178, _view(12, 8), None, BLACK),
    (179, _view(8, 6), None, BLACK),
    (189, _main(g.DELETE), None, BLACK),
    (190, p.channel(100, 13, 3, "#343845"), TOOLBAR_RGB, TOOLBAR_RGB),
    (191, p.channel(100, 13, 3, ACCENT), TOOLBAR_RGB, TOOLBAR_RGB),
    (192, p.volume_thumb(False), TOOLBAR_RGB, TOOLBAR_RGB),
    (194, p.volume_thumb(True), TOOLBAR_RGB, TOOLBAR_RGB),
    (195, _small(g.MAP), None, BLACK),
    (196, _small(g.GSENSOR), None, BLACK),
    (198, _small(g.UNLOCK), None, BLACK),
    (199, p.logo(), RED, BLACK),
    (200, p.gps_fix(True), None, BLACK),
    (201, p.gps_fix(False), None, BLACK),
    (202, b.label_strip(36, 14, "km/h"), None, BLACK),
    (203, b.label_strip(36, 14, "mph"), None, BLACK),
    (204, _small(g.REPAIR), None, BLACK),
    (223, p.gsensor_tile(), None, BLACK),
    (224, _small(g.DOCK), None, BLACK),
    (246, _small(g.KML), None, BLACK),
    (247, p.compass(None), None, BLACK),
] + [(248 + i, p.compass(i), None, BLACK) for i in range(8)] + [
    (256, _small(g.ROTATE), None, BLACK),
    (257, _small(g.REPEAT), None, BLACK),
    (258, _small(g.REPEAT, colour=ACCENT_GLYPH), None, BLACK),
    (341, p.channel(640, 11, 3, c.TRACK, c.BLACK), None, BLACK),
    (342, p.channel(848, 11, 3, c.TRACK, c.BLACK), None, BLACK),
    (343, p.channel(1280, 11, 3, c.TRACK, c.BLACK), None, BLACK),
    (344, p.channel(640, 11, 3, ACCENT, c.BLACK), None, BLACK),
    (345, p.channel(848, 11, 3, ACCENT, c.BLACK), None, BLACK),
    (346, p.channel(1280, 11, 3, ACCENT, c.BLACK), None, BLACK),
    (347, p.seek_thumb(False), BLACK, BLACK),
    (348, p.seek_thumb(True), BLACK, BLACK),
    (1005, _main(g.SNAPSHOT), None, BLACK),
]

# id: the square sizes the icon file holds, and the picture at a size.
ICONS = [
    (133, (16, 32, 48), p.app_icon),
    (191, (16,), p.volume_icon),
]
