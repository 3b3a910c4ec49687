"""Regenerates the images of the engine's value controls under Resources/extensions:

- ControlColourPickerSpriteSheet.png and .plist: the colour picker's panel,
  hue ring, saturation and brightness square (background, white overlay,
  black shadow) and the dragger both pickers use;
- potentiometerTrack.png, potentiometerProgress.png, potentiometerButton.png:
  the dial's track, its radial fill and its turning thumb.

The sizes are tied to the numbers the controls use: the panel is 200 x 180 so
the 164-pixel ring, placed 8 points in from its corner, is centred 10 points
left of the panel's centre, where the ring's touch band (59 to 80 points out)
is measured from; the 124-pixel square is placed 28 points in, centred on the ring,, its values
start 35 pixels in and run over half its width (62 pixels).

make_resources.py writes them with everything else (write_control_images).
"""
import math
import os
import struct
import zlib

SHEET_SIZE = 512


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) tuples."""
    rows = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def image(width, height, colour_at):
    """colour_at(x, y) with y counted up from the bottom, pixel centres at +0.5."""
    return [[colour_at(x + 0.5, height - y - 0.5) for x in range(width)] for y in range(height)]


def clamp(value):
    return max(0, min(255, int(round(value))))


def coverage(distance, edge):
    """How much of a pixel at that distance lies inside a circle of radius edge."""
    return max(0.0, min(1.0, edge - distance + 0.5))


def hue_rgb(hue):
    h = (hue % 360.0) / 60.0
    i = int(h)
    f = h - i
    q, t = 1 - f, f
    return [(1, t, 0), (q, 1, 0), (0, 1, t), (0, q, 1), (t, 0, 1), (1, 0, q)][i % 6]


def panel(x, y):
    # A dark rounded rectangle with a lighter rim.
    w, h, r = 200, 180, 14
    dx = max(r - x, 0, x - (w - r))
    dy = max(r - y, 0, y - (h - r))
    inside = coverage(math.hypot(dx, dy), r)
    rim = 1.0 - coverage(math.hypot(dx, dy), r - 3)
    shade = 60 + 50 * rim
    return (clamp(shade), clamp(shade), clamp(shade + 8), clamp(235 * inside))


def ring(x, y):
    # Hue runs counter-clockwise from red at the left, as the hue picker reads it.
    dx, dy = x - 82, y - 82
    d = math.hypot(dx, dy)
    alpha = coverage(d, 80) * (1.0 - coverage(d, 59))
    r, g, b = hue_rgb(math.degrees(math.atan2(dy, dx)) + 180)
    return (clamp(255 * r), clamp(255 * g), clamp(255 * b), clamp(255 * alpha))


BOX_POS, BOX_SIZE = 35, 62


def in_box(x, y):
    return BOX_POS <= x <= BOX_POS + BOX_SIZE and BOX_POS <= y <= BOX_POS + BOX_SIZE


def square_background(x, y):
    # White, so the node's tint shows the pure hue.
    return (255, 255, 255, 255 if in_box(x, y) else 0)


def square_overlay(x, y):
    # Saturation falls to the right: white grows over the hue.
    if not in_box(x, y):
        return (0, 0, 0, 0)
    return (255, 255, 255, clamp(255 * (x - BOX_POS) / BOX_SIZE))


def square_shadow(x, y):
    # Brightness falls to the bottom: black grows over both.
    if not in_box(x, y):
        return (0, 0, 0, 0)
    return (0, 0, 0, clamp(255 * (1 - (y - BOX_POS) / BOX_SIZE)))


def dragger(x, y):
    d = math.hypot(x - 7, y - 7)
    white = coverage(d, 5) * (1.0 - coverage(d, 3))
    dark = coverage(d, 7) * (1.0 - coverage(d, 5))
    value = 255 * white / max(white + dark, 1e-6)
    return (clamp(value), clamp(value), clamp(value), clamp(255 * (white + dark)))


def track(x, y):
    d = math.hypot(x - 40, y - 40)
    alpha = coverage(d, 38) * (1.0 - coverage(d, 26))
    return (90, 90, 100, clamp(255 * alpha))


def progress(x, y):
    d = math.hypot(x - 40, y - 40)
    alpha = coverage(d, 37) * (1.0 - coverage(d, 27))
    return (80, 170, 255, clamp(255 * alpha))


def button(x, y):
    # A knob with a mark at twelve o'clock, so its turn shows.
    d = math.hypot(x - 40, y - 40)
    knob = coverage(d, 22)
    mark = 1.0 if abs(x - 40) < 2.5 and 26 < y < 38 else 0.0
    shade = 235 - 150 * mark
    return (clamp(shade), clamp(shade), clamp(shade), clamp(255 * max(knob, mark)))


SHEET_FRAMES = [
    ("menuColourPanelBackground.png", 0, 0, 200, 180, panel),
    ("huePickerBackground.png", 200, 0, 164, 164, ring),
    ("colourPickerBackground.png", 0, 180, 124, 124, square_background),
    ("colourPickerOverlay.png", 124, 180, 124, 124, square_overlay),
    ("colourPickerShadow.png", 248, 180, 124, 124, square_shadow),
    ("colourPicker.png", 372, 180, 14, 14, dragger),
]


def plist(frames):
    entries = []
    for name, x, y, w, h, _ in frames:
        entries.append(f"""    <key>{name}</key>
    <dict>
      <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>
      <key>offset</key><string>{{0,0}}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{{{w},{h}}}</string>
    </dict>""")
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
{chr(10).join(entries)}
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>size</key><string>{{{SHEET_SIZE},{SHEET_SIZE}}}</string>
    <key>textureFileName</key><string>ControlColourPickerSpriteSheet.png</string>
  </dict>
</dict>
</plist>
"""


def write_control_images(output):
    os.makedirs(output, exist_ok=True)
    sheet = [[(0, 0, 0, 0)] * SHEET_SIZE for _ in range(SHEET_SIZE)]
    for _, left, top, w, h, draw in SHEET_FRAMES:
        for row, pixels in enumerate(image(w, h, draw)):
            sheet[top + row][left:left + w] = pixels
    with open(os.path.join(output, "ControlColourPickerSpriteSheet.png"), "wb") as out:
        out.write(encode_png(SHEET_SIZE, SHEET_SIZE, sheet))
    with open(os.path.join(output, "ControlColourPickerSpriteSheet.plist"), "w") as out:
        out.write(plist(SHEET_FRAMES))
    for name, draw in (("potentiometerTrack.png", track), ("potentiometerProgress.png", progress),
                       ("potentiometerButton.png", button)):
        with open(os.path.join(output, name), "wb") as out:
            out.write(encode_png(80, 80, image(80, 80, draw)))

