"""The application's icon for the desktop's menus and file managers: the logo's
lettering (the bundle font's bold "H", white over a dark rim) on a tile of the
home screens' green, drawn once as vector paths and written as PNG files at the
sizes of the hicolor icon theme and as one scalable SVG file.

The glyph's outline is read from the font file itself, so the SVG holds paths
rather than a picture of them, and every size is drawn from the same paths.
"""

import io
import os
import re

import cairo
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

from canvas import TEXT_FONT
from frames import DARK, GREEN, WHITE
from sheets import save_png

from PIL import Image

ICON_NAME = "com.tolvaworks.halcy"
PNG_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
# The drawing's own size in points; every output is this drawing scaled.
DESIGN = 256.0
LETTER = "H"


class _CairoPen(BasePen):
    """Draws a glyph's outline into a cairo path, font units flipped to y down."""

    def __init__(self, glyph_set, ctx):
        super().__init__(glyph_set)
        self.ctx = ctx

    def _moveTo(self, p):
        self.ctx.move_to(p[0], -p[1])

    def _lineTo(self, p):
        self.ctx.line_to(p[0], -p[1])

    def _curveToOne(self, p1, p2, p3):
        self.ctx.curve_to(p1[0], -p1[1], p2[0], -p2[1], p3[0], -p3[1])

    def _closePath(self):
        self.ctx.close_path()


class _BoundsPen(BasePen):
    """The box of a glyph's on-curve and control points, in font units."""

    def __init__(self, glyph_set):
        super().__init__(glyph_set)
        self.box = None

    def _add(self, *points):
        for x, y in points:
            if self.box is None:
                self.box = [x, y, x, y]
            else:
                self.box = [min(self.box[0], x), min(self.box[1], y), max(self.box[2], x), max(self.box[3], y)]

    def _moveTo(self, p):
        self._add(p)

    def _lineTo(self, p):
        self._add(p)

    def _curveToOne(self, p1, p2, p3):
        self._add(p1, p2, p3)


def _glyph():
    font = TTFont(TEXT_FONT)
    glyph_set = font.getGlyphSet()
    name = font.getBestCmap()[ord(LETTER)]
    bounds = _BoundsPen(glyph_set)
    glyph_set[name].draw(bounds)
    return glyph_set, name, bounds.box, font["head"].unitsPerEm


def _rgb(ctx, colour, alpha=1.0):
    ctx.set_source_rgba(colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0, alpha)


def _tile(ctx):
    # A margin of a sixteenth, as the theme's icons keep one, and round corners.
    inset, radius = DESIGN / 16.0, DESIGN * 0.2
    x = y = inset
    w = h = DESIGN - 2 * inset
    ctx.new_sub_path()
    ctx.arc(x + w - radius, y + radius, radius, -0.5 * 3.141592653589793, 0)
    ctx.arc(x + w - radius, y + h - radius, radius, 0, 0.5 * 3.141592653589793)
    ctx.arc(x + radius, y + h - radius, radius, 0.5 * 3.141592653589793, 3.141592653589793)
    ctx.arc(x + radius, y + radius, radius, 3.141592653589793, 1.5 * 3.141592653589793)
    ctx.close_path()
    _rgb(ctx, GREEN)
    ctx.fill()


def draw(ctx):
    """The icon in DESIGN x DESIGN points on a cairo context."""
    glyph_set, name, (x0, y0, x1, y1), em = _glyph()
    _tile(ctx)
    # The letter's ink fills 60 % of the tile's height, centred on it.
    scale = DESIGN * 0.6 / (y1 - y0)
    cx, cy = DESIGN / 2.0, DESIGN / 2.0
    # The logo's rim: four copies a fiftieth of the letter's em aside, half dark.
    rim = 1.5 / 76.0 * em * scale
    for (dx, dy), colour, alpha in [((-rim, 0), DARK, 0.5), ((rim, 0), DARK, 0.5), ((0, -rim), DARK, 0.5),
                                    ((0, rim), DARK, 0.5), ((0, 0), WHITE, 1.0)]:
        ctx.save()
        ctx.translate(cx + dx, cy + dy)
        ctx.scale(scale, scale)
        ctx.translate(-(x0 + x1) / 2.0, (y0 + y1) / 2.0)
        ctx.new_path()
        glyph_set[name].draw(_CairoPen(glyph_set, ctx))
        ctx.restore()
        _rgb(ctx, colour, alpha)
        ctx.fill()


def _png(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.scale(size / DESIGN, size / DESIGN)
    draw(ctx)
    surface.flush()
    return Image.frombuffer("RGBA", (size, size), bytes(surface.get_data()), "raw", "BGRa",
                            surface.get_stride(), 1).copy()


def _svg():
    out = io.BytesIO()
    surface = cairo.SVGSurface(out, DESIGN, DESIGN)
    surface.set_document_unit(cairo.SVGUnit.PX)
    draw(cairo.Context(surface))
    surface.finish()
    # Cairo numbers its surfaces across the process: the name would follow
    # whatever else the resource tool drew before.
    return re.sub(rb'id="surface[0-9]+"', b'id="icon"', out.getvalue())


def write_icons(out):
    """hicolor/<size>x<size>/apps/<name>.png and hicolor/scalable/apps/<name>.svg under out."""
    for size in PNG_SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        save_png(_png(size), os.path.join(folder, ICON_NAME + ".png"))
    folder = os.path.join(out, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ICON_NAME + ".svg"), "wb") as svg:
        svg.write(_svg())
