#!/usr/bin/python3
"""Writes the application's generated resources: both sprite sheets, the colour
picker sheet and the dial images, the logo and the desktop icons (icons/), the keyboard layouts, the text
documents, the configuration of an offline installation, the sound effects, the
palette's include library (include/default*.json), the hint pictures
(custom/help_*/), the content archives of the shipped projects (custom/*.zip) and the compiled message catalogues (lang/*.mo from
tools/translations/*.po).

    make_resources.py [--out DIR]   write into DIR (default: the repository's Resources/)
    make_resources.py --check       write into a temporary folder and compare every file
                                    byte for byte with the committed Resources/

The output depends only on this code, the icon font, the bundle font,
ffmpeg's AAC encoder and gettext's msgfmt, so two runs on machines with the same Debian packages give
identical bytes.
"""

import argparse
import filecmp
import glob
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from canvas import Canvas  # noqa: E402
from content_archives import write_content_archives  # noqa: E402
from control_images import write_control_images  # noqa: E402
from documents import write_documents  # noqa: E402
from hint_pictures import write_hint_pictures  # noqa: E402
from icons import write_icons  # noqa: E402
from include_library import write_include_library  # noqa: E402
from frames import DARK, ROOT, WHITE, Frame, sheet_frames  # noqa: E402
from sheets import save_png, write_sheet  # noqa: E402
from sounds import write_sounds  # noqa: E402
from instruments import write_drums, write_instruments  # noqa: E402

SHEET_WIDTH = 1024  # points; the 2x texture is 2048 pixels wide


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


def write_catalogues(out):
    """Each catalogue source compiled to the name the application loads."""
    folder = os.path.join(out, "lang")
    os.makedirs(folder, exist_ok=True)
    for po in sorted(glob.glob(os.path.join(ROOT, "tools", "translations", "*.po"))):
        name = os.path.splitext(os.path.basename(po))[0] + ".mo"
        subprocess.run(["msgfmt", "--no-hash", "-o", os.path.join(folder, name), po], check=True)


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
    # The picker and dial images are drawn to the controls' own geometry.
    write_control_images(extensions)
    render_file(LOGO, 2, os.path.join(out, "custom", "sprites", "logo.png"))
    render_file(LOGO, 1, os.path.join(out, "custom", "sprites-1x", "logo.png"))
    write_icons(os.path.join(out, "icons"))
    write_documents(out)
    write_sounds(out)
    write_instruments(out)
    write_drums(out)
    write_include_library(out)
    write_hint_pictures(out)
    write_content_archives(out)
    write_catalogues(out)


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
        # An archive no table makes any more would still be installed from the bundle.
        made = set(generated_files(scratch))
        for archive in sorted(glob.glob(os.path.join(resources, "custom", "*.zip"))):
            relative = os.path.relpath(archive, resources)
            if relative not in made:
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
