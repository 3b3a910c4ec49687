#!/usr/bin/python3
"""Writes the application's generated resources: both sprite sheets, the colour
picker sheet and the dial images, the logo, the keyboard layouts, the text
documents and the configuration of an offline installation.

    make_resources.py [--out DIR]   write into DIR (default: the repository's Resources/)
    make_resources.py --check       write into a temporary folder and compare every file
                                    byte for byte with the committed Resources/

The output depends only on this code, the icon font and the bundle font, so two
runs on machines with the same Debian packages give identical bytes.
"""

import argparse
import filecmp
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from canvas import Canvas  # noqa: E402
from documents import write_documents  # noqa: E402
from frames import DARK, EDGE, GREEN, ROOT, WHITE, Frame, sheet_frames  # noqa: E402
from sheets import save_png, write_sheet  # noqa: E402

SHEET_WIDTH = 1024  # points; the 2x texture is 2048 pixels wide


# Colour picker ----------------------------------------------------------------

def hue_ring(c):
    """The hue ring: 150 points wide, the hue running counter-clockwise from red
    at the left, with the band where a touch lands between radii 60 and 75."""
    cx = cy = c.width / 2.0
    steps = 360
    for i in range(steps):
        hue = i / float(steps)
        a0 = math.pi - 2 * math.pi * i / steps
        a1 = math.pi - 2 * math.pi * (i + 1.5) / steps
        r, g, b = hsv_to_rgb(hue)
        c.ctx.set_source_rgb(r, g, b)
        c.ctx.new_path()
        # Screen y grows downwards, so the angle's sign flips to run counter-clockwise.
        c.ctx.arc_negative(cx, cy, 74, -a0, -a1)
        c.ctx.arc(cx, cy, 60, -a1, -a0)
        c.ctx.close_path()
        c.ctx.fill()


def hsv_to_rgb(hue):
    h = (hue % 1.0) * 6.0
    i = int(h)
    f = h - i
    q, t = 1.0 - f, f
    return [(1, t, 0), (q, 1, 0), (0, 1, t), (0, q, 1), (t, 0, 1), (1, 0, q)][i % 6]


def square_background(c):
    # White, tinted with the current hue at run time.
    c.ctx.rectangle(35, 35, 55, 55)
    c.rgb(WHITE)
    c.ctx.fill()


def square_overlay(c):
    import cairo
    # Saturation falls from left to right, brightness from top to bottom.
    across = cairo.LinearGradient(35, 0, 90, 0)
    across.add_color_stop_rgba(0, 1, 1, 1, 0)
    across.add_color_stop_rgba(1, 1, 1, 1, 1)
    c.ctx.rectangle(35, 35, 55, 55)
    c.ctx.set_source(across)
    c.ctx.fill()
    down = cairo.LinearGradient(0, 35, 0, 90)
    down.add_color_stop_rgba(0, 0, 0, 0, 0)
    down.add_color_stop_rgba(1, 0, 0, 0, 1)
    c.ctx.rectangle(35, 35, 55, 55)
    c.ctx.set_source(down)
    c.ctx.fill()


def square_shadow(c):
    c.ctx.rectangle(34.5, 34.5, 56, 56)
    c.rgb(DARK, 0.5)
    c.ctx.set_line_width(1)
    c.ctx.stroke()


def dragger(c):
    c.circle(8, 8, 6)
    c.ctx.set_line_width(2)
    c.rgb(WHITE)
    c.ctx.stroke_preserve()
    c.circle(8, 8, 7.5)
    c.rgb(DARK, 0.6)
    c.ctx.set_line_width(1)
    c.ctx.stroke()


def panel(c):
    c.rounded_rect(0.5, 0.5, c.width - 1, c.height - 1, 10)
    c.fill_stroke((245, 245, 245), EDGE, 1.0)


COLOUR_PICKER = [
    Frame("colourPicker.png", 16, 16, dragger),
    Frame("colourPickerBackground.png", 110, 110, square_background),
    Frame("colourPickerOverlay.png", 110, 110, square_overlay),
    Frame("colourPickerShadow.png", 110, 110, square_shadow),
    Frame("huePickerBackground.png", 150, 150, hue_ring),
    Frame("menuColourPanelBackground.png", 166, 166, panel),
]


# Dial -------------------------------------------------------------------------

def dial_ring(colour):
    """The dial's track, and its progress fill in the same place and width."""
    def draw(c):
        c.circle(40, 40, 34)
        c.ctx.set_line_width(8)
        c.rgb(colour)
        c.ctx.stroke()
    return draw


def dial_button(c):
    c.circle(40, 6, 5.5)
    c.fill_stroke(WHITE, DARK, 1.5)


DIAL = [
    Frame("potentiometerTrack.png", 80, 80, dial_ring((220, 220, 220))),
    Frame("potentiometerProgress.png", 80, 80, dial_ring(GREEN)),
    Frame("potentiometerButton.png", 80, 80, dial_button),
]


# Logo -------------------------------------------------------------------------

def logo(c):
    # White, so the screens can tint it; a dark rim keeps it readable on light ground.
    for dx, dy in ((-1.5, 0), (1.5, 0), (0, -1.5), (0, 1.5)):
        c.text("Halcy", c.width / 2.0 + dx, c.height / 2.0 + dy, 76, DARK, alpha=0.5)
    c.text("Halcy", c.width / 2.0, c.height / 2.0, 76, WHITE)


LOGO = Frame("logo.png", 320, 100, logo)


def render_file(frame, scale, path):
    canvas = Canvas(frame.width, frame.height, scale)
    frame.draw(canvas)
    save_png(canvas.image(), path)


def generate(out):
    sheets = os.path.join(out, "spritesheet")
    extensions = os.path.join(out, "extensions")
    for folder in (sheets, extensions, os.path.join(out, "custom", "sprites"),
                   os.path.join(out, "custom", "sprites-1x")):
        os.makedirs(folder, exist_ok=True)
    frames = sheet_frames()
    write_sheet(frames, SHEET_WIDTH, 2, os.path.join(sheets, "spritesheet-tolva.plist"),
                os.path.join(sheets, "spritesheet-tolva.png"), "spritesheet-tolva.png")
    write_sheet(frames, SHEET_WIDTH, 1, os.path.join(sheets, "spritesheet-tolva-1x.plist"),
                os.path.join(sheets, "spritesheet-tolva-1x.png"), "spritesheet-tolva-1x.png")
    write_sheet(COLOUR_PICKER, 512, 1, os.path.join(extensions, "ControlColourPickerSpriteSheet.plist"),
                os.path.join(extensions, "ControlColourPickerSpriteSheet.png"),
                "ControlColourPickerSpriteSheet.png")
    for frame in DIAL:
        render_file(frame, 1, os.path.join(extensions, frame.name))
    render_file(LOGO, 2, os.path.join(out, "custom", "sprites", "logo.png"))
    render_file(LOGO, 1, os.path.join(out, "custom", "sprites-1x", "logo.png"))
    write_documents(out)


def generated_files(folder):
    found = []
    for base, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(base, name), folder))
    return sorted(found)


def check(resources):
    """Regenerates into a temporary folder; every file made must equal the committed one."""
    with tempfile.TemporaryDirectory() as scratch:
        generate(scratch)
        differing = []
        for relative in generated_files(scratch):
            committed = os.path.join(resources, relative)
            if not os.path.isfile(committed) or not filecmp.cmp(os.path.join(scratch, relative),
                                                                committed, shallow=False):
                differing.append(relative)
        for relative in differing:
            print("differs from a fresh generation: " + relative)
        print("%d files compared, %d differ" % (len(generated_files(scratch)), len(differing)))
        return not differing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "Resources"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    if args.check:
        return 0 if check(args.out) else 1
    generate(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
