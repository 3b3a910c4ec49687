"""Packing frames into one texture and writing the sheet's property list.

The packer lays the frames out once, in 1x points, on shelves; the 2x sheet
uses the same layout doubled, so every 2x frame is exactly twice its 1x frame
and both sheets hold the same names. The property list is format 2: a frame
rectangle, an offset, a rotation flag and the untrimmed size per frame.
"""

import plistlib

from PIL import Image

from canvas import render

PADDING = 2


def pack(frames, width):
    """Positions {name: (x, y)} in points and the sheet's height in points."""
    order = sorted(frames, key=lambda f: (-f.height, -f.width, f.name))
    x, y, shelf = PADDING, PADDING, 0
    places = {}
    for frame in order:
        if frame.width + 2 * PADDING > width:
            raise ValueError("frame %s is wider than the sheet" % frame.name)
        if x + frame.width + PADDING > width:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        places[frame.name] = (x, y)
        x += frame.width + PADDING
        shelf = max(shelf, frame.height)
    height = y + shelf + PADDING
    return places, (height + 3) // 4 * 4


def extrude(sheet, image, at, border):
    """Repeats the frame's edge pixels into the padding around it. A stretched
    frame (the middle of a nine-slice panel) is sampled between texels, and at
    its edges the filter would otherwise blend in the empty padding: a fade
    along the panel's side."""
    x, y = at
    w, h = image.size
    for i in range(1, border + 1):
        sheet.paste(image.crop((0, 0, w, 1)), (x, y - i))
        sheet.paste(image.crop((0, h - 1, w, h)), (x, y + h - 1 + i))
    for i in range(1, border + 1):
        sheet.paste(sheet.crop((x, y - border, x + 1, y + h + border)), (x - i, y - border))
        sheet.paste(sheet.crop((x + w - 1, y - border, x + w, y + h + border)), (x + w - 1 + i, y - border))


def save_png(image, path):
    # Pillow writes no time stamp or other changing chunk, so equal pixels give equal bytes.
    image.save(path, format="PNG", optimize=False, compress_level=9)


def property_list(frames, places, scale, size, texture_name):
    entries = {}
    for frame in frames:
        x, y = places[frame.name]
        w, h = frame.width * scale, frame.height * scale
        entries[frame.name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x * scale, y * scale, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    return {
        "frames": entries,
        "metadata": {
            "format": 2,
            "pixelFormat": "RGBA8888",
            "premultiplyAlpha": False,
            "realTextureFileName": texture_name,
            "size": "{%d,%d}" % (size[0] * scale, size[1] * scale),
            "textureFileName": texture_name,
        },
    }


def write_sheet(frames, width, scale, plist_path, png_path, texture_name):
    """Renders the frames at `scale` into one texture; returns the images by name."""
    places, height = pack(frames, width)
    sheet = Image.new("RGBA", (width * scale, height * scale), (0, 0, 0, 0))
    images = {}
    for frame in frames:
        image = render(frame, scale)
        if image.size != (frame.width * scale, frame.height * scale):
            raise ValueError("frame %s rendered at the wrong size" % frame.name)
        x, y = places[frame.name]
        sheet.paste(image, (x * scale, y * scale))
        extrude(sheet, image, (x * scale, y * scale), PADDING * scale // 2)
        images[frame.name] = image
    save_png(sheet, png_path)
    with open(plist_path, "wb") as out:
        plistlib.dump(property_list(frames, places, scale, (width, height), texture_name), out,
                      sort_keys=True)
    return images
