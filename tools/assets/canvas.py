"""Drawing helpers shared by every frame: a cairo context in points at the
frame's scale, glyphs from the icon font and the bundle font, and the step
from a cairo surface to a plain RGBA image.

Every frame is drawn from one description at 1x and at 2x; the 2x image is
exactly twice the 1x one in both directions because sizes are whole points.
"""

import math
import re

import cairo
from PIL import Image, ImageDraw, ImageFont

ICON_FONT = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
ICON_NAMES = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
TEXT_FONT = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf"

_codepoints = None
_fonts = {}


def icon_codepoint(name):
    """The character of a named icon of the icon font."""
    global _codepoints
    if _codepoints is None:
        with open(ICON_NAMES, encoding="utf-8") as source:
            _codepoints = {m.group(1): int(m.group(2), 16)
                           for m in re.finditer(r'"([a-z0-9_]+)":\s*([0-9a-f]+)', source.read())}
    if name not in _codepoints:
        raise KeyError("the icon font has no icon named " + name)
    return chr(_codepoints[name])


def _font(path, pixels):
    key = (path, pixels)
    if key not in _fonts:
        # The basic layout keeps glyph placement independent of the shaping library.
        _fonts[key] = ImageFont.truetype(path, pixels, layout_engine=ImageFont.Layout.BASIC)
    return _fonts[key]


class Canvas:
    """One frame being drawn: `ctx` works in points, `scale` pixels per point."""

    def __init__(self, width, height, scale):
        self.width = width
        self.height = height
        self.scale = scale
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * scale, height * scale)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(scale, scale)
        self.ctx.set_antialias(cairo.ANTIALIAS_GRAY)

    # Shapes -----------------------------------------------------------------

    def rgb(self, colour, alpha=1.0):
        r, g, b = colour
        self.ctx.set_source_rgba(r / 255.0, g / 255.0, b / 255.0, alpha)

    def rounded_rect(self, x, y, w, h, r, corners=(True, True, True, True)):
        """A path of a rectangle whose chosen corners (top-left, top-right,
        bottom-right, bottom-left) are rounded with radius r."""
        c = self.ctx
        tl, tr, br, bl = corners
        c.new_sub_path()
        if tl:
            c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
        else:
            c.move_to(x, y)
        if tr:
            c.arc(x + w - r, y + r, r, 1.5 * math.pi, 2 * math.pi)
        else:
            c.line_to(x + w, y)
        if br:
            c.arc(x + w - r, y + h - r, r, 0, 0.5 * math.pi)
        else:
            c.line_to(x + w, y + h)
        if bl:
            c.arc(x + r, y + h - r, r, 0.5 * math.pi, math.pi)
        else:
            c.line_to(x, y + h)
        c.close_path()

    def fill_stroke(self, fill, stroke=None, line=1.0):
        c = self.ctx
        self.rgb(fill)
        if stroke is None:
            c.fill()
            return
        c.fill_preserve()
        self.rgb(stroke)
        c.set_line_width(line)
        c.stroke()

    def circle(self, cx, cy, r):
        self.ctx.new_sub_path()
        self.ctx.arc(cx, cy, r, 0, 2 * math.pi)

    def star(self, cx, cy, outer, inner, points=5, turn=-math.pi / 2):
        c = self.ctx
        c.new_sub_path()
        for i in range(points * 2):
            radius = outer if i % 2 == 0 else inner
            angle = turn + i * math.pi / points
            x, y = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
            if i == 0:
                c.move_to(x, y)
            else:
                c.line_to(x, y)
        c.close_path()

    # Glyphs -----------------------------------------------------------------

    def _mask(self, font_path, text, size):
        """An A8 surface of the text's ink and the ink box's offset, in pixels."""
        font = _font(font_path, max(1, int(round(size * self.scale))))
        left, top, right, bottom = font.getbbox(text)
        w, h = max(1, right - left), max(1, bottom - top)
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).text((-left, -top), text, font=font, fill=255)
        stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
        data = bytearray(stride * h)
        raw = mask.tobytes()
        for row in range(h):
            data[row * stride:row * stride + w] = raw[row * w:(row + 1) * w]
        return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_A8, w, h, stride), w, h

    def text(self, text, cx, cy, size, colour, font_path=TEXT_FONT, alpha=1.0):
        """The text's ink centred on (cx, cy) points, `size` points high (the
        font's em size), in one colour."""
        surface, w, h = self._mask(font_path, text, size)
        c = self.ctx
        c.save()
        c.identity_matrix()
        # Whole-pixel placement keeps glyph edges identical between runs and scales.
        x = int(round(cx * self.scale - w / 2.0))
        y = int(round(cy * self.scale - h / 2.0))
        self.rgb(colour, alpha)
        c.mask_surface(surface, x, y)
        c.restore()

    def icon(self, name, cx, cy, size, colour=(255, 255, 255), alpha=1.0):
        """An icon of the icon font; `size` is the icon's em box in points."""
        self.text(icon_codepoint(name), cx, cy, size, colour, ICON_FONT, alpha)

    # Result -----------------------------------------------------------------

    def image(self):
        self.surface.flush()
        w, h = self.surface.get_width(), self.surface.get_height()
        return Image.frombuffer("RGBA", (w, h), bytes(self.surface.get_data()), "raw", "BGRa",
                                self.surface.get_stride(), 1).copy()


def render(frame, scale):
    """The frame's image at the given scale (1 or 2)."""
    canvas = Canvas(frame.width, frame.height, scale)
    frame.draw(canvas)
    return canvas.image()
