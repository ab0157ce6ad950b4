"""The skin's colours (#RRGGBB), shared by every picture."""

BLACK = "#000000"          # top band, margins: one with the video area
EDGE = "#2A2D38"           # the window's outline and band separators
TOOLBAR = "#15171D"        # bottom band behind the toolbar and volume
TOOLBAR_RGB = (0x15, 0x17, 0x1D)
TOOLBAR_LINE = "#262934"

FACE = "#22252E"           # button face, normal
FACE_TOP = "#2E323D"       # its one-pixel top light
FACE_BORDER = "#30343F"
HOVER_FACE = "#2C303C"
HOVER_BORDER = "#4C8DFF"
PRESSED_FACE = "#101217"
DISABLED_FACE = "#1A1C22"
DISABLED_BORDER = "#20232A"

GLYPH = "#D5D9E2"
GLYPH_HOVER = "#FFFFFF"
GLYPH_PRESSED = "#8DB6FF"
GLYPH_DISABLED = "#464A55"

ACCENT = "#4C8DFF"         # progress, pressed and "on" states
ACCENT_DARK = "#2F63C8"
ACCENT_GLYPH = "#78AAFF"    # a glyph that is "on"
FIX = "#FF8000"            # GPS fix: the colour of the values with a fix
NO_FIX = "#5A5E6A"
ALERT = "#E5484D"          # close, damaged
NEEDLE = "#FF3B30"
LOCK = "#D99A1E"
TRACK = "#2A2D37"
GSENSOR_BG = "#141428"     # RGB(20, 20, 40), the G-sensor window's colour
GSENSOR_GRID = "#24244A"
