"""Writes the content archives of custom/ from the projects of content_table.py:
for each list one zip whose entries all lie under "userdata/", as the project
service unpacks them into a user's data folder: every project's folder under
"userdata/projects/project<id>/" (project.json, project-ja.json with the
Japanese texts, the backdrop, the poses and a 340 × 240 thumbnail) and the
list's entries in "userdata/<list file>".

Project files are written as the program editor writes them (compact, keys in
byte order, "/" escaped), so a shipped project that is opened and left
unchanged is never rewritten. The archives hold their entries in name order
with one fixed time stamp, so the same tables give the same bytes.
"""

import io
import os
import zipfile

from canvas import Canvas
from content_art import BACKDROPS, CHARACTERS
from content_table import BACKDROP_POSE, LISTS
from sheets import save_png

STAGE_W, STAGE_H = 800, 431
THUMB_W, THUMB_H = 340, 240
LANGUAGES = ("en", "ja")
STAMP = (2024, 1, 1, 0, 0, 0)


# JSON as the application's writer gives it -----------------------------------

def _text(value):
    out = ['"']
    for ch in value:
        code = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch == "/":
            out.append("\\/")
        elif ch in "\b\f\n\r\t":
            out.append({"\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}[ch])
        elif code < 0x20 or code == 0x7F:
            out.append("\\u%04x" % code)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def compact(value):
    if isinstance(value, dict):
        keys = sorted(value, key=lambda k: k.encode("utf-8"))
        return "{" + ",".join(_text(k) + ":" + compact(value[k]) for k in keys) + "}"
    if isinstance(value, list):
        return "[" + ",".join(compact(v) for v in value) + "]"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return ("%.f" % value) if value.is_integer() and abs(value) < 2 ** 53 else ("%.17g" % value)
    if value is None:
        return "null"
    return _text(value)


# The project file ---------------------------------------------------------------

# The time of the last change that poses and characters carry; the shipped
# projects all carry this one, so their files do not change from build to build.
UPDATED_AT = "1704067200"


def pose(pose_id, width, height):
    return {"id": pose_id, "name": "", "sizeX": width, "sizeY": height, "anchorX": 0.5, "anchorY": 0.5,
            "scale": 1, "brightness": 1, "rotation": 0, "editorRotation": 0, "scrollX": 0, "scrollY": 0,
            "updatedAt": UPDATED_AT}


def project_file(project, code, selector_type):
    attributes = {"include": ["default"], "name": dict(project.name)}
    if project.description[code]:
        attributes["description"] = project.description[code]
    if project.showblocks is not None:
        attributes["showblocks"] = list(project.showblocks)
    if selector_type == "SAMPLE":
        # Samples may be taken apart into their blocks.
        attributes["canScrap"] = "1"
    attributes.update(project.options)
    characters = []
    for sprite in project.sprites:
        own = {"id": sprite.id, "name": sprite.name[code], "manualScale": "1", "updatedAt": UPDATED_AT}
        if sprite.counting:
            own["enableCallCounts"] = 1
        characters.append({
            "attributes": own,
            "images": [pose(sprite.id + 100, sprite.size[0], sprite.size[1])],
            "sounds": [],
            "programs": sprite.programs(code),
            "showblocks": [],
            "instances": [{"x": sprite.at[0], "y": sprite.at[1], "z": 1, "scale": 1}],
        })
    return {
        "attributes": attributes,
        "background": {
            "attributes": {"id": 1, "name": "", "manualPose": 1, "manualScale": "1", "updatedAt": UPDATED_AT},
            "images": [pose(BACKDROP_POSE, STAGE_W, STAGE_H)],
            "sounds": [],
            "programs": [],
            "showblocks": [],
            "instances": [{"x": 0, "y": 0, "z": 0, "scale": 1}],
        },
        "characters": characters,
    }


# Pictures -------------------------------------------------------------------------

def _png(canvas):
    data = io.BytesIO()
    save_png(canvas.image(), data)
    return data.getvalue()


def backdrop_png(name):
    c = Canvas(STAGE_W, STAGE_H, 1)
    BACKDROPS[name](c, STAGE_W, STAGE_H)
    return _png(c)


def sprite_png(sprite):
    w, h = sprite.size
    c = Canvas(w, h, 1)
    CHARACTERS[sprite.art](c, 0, 0, w, h)
    return _png(c)


def thumbnail_png(project):
    """The stage as it opens, cut to the thumbnail's shape around its middle."""
    c = Canvas(THUMB_W, THUMB_H, 1)
    scale = THUMB_H / float(STAGE_H)
    c.ctx.translate((THUMB_W - STAGE_W * scale) / 2.0, 0)
    c.ctx.scale(scale, scale)
    BACKDROPS[project.backdrop](c, STAGE_W, STAGE_H)
    for sprite in project.sprites:
        w, h = sprite.size
        CHARACTERS[sprite.art](c, sprite.at[0] - w / 2.0, STAGE_H - sprite.at[1] - h / 2.0, w, h)
    return _png(c)


# Archives ---------------------------------------------------------------------------

def list_entry(project):
    entry = {"id": str(project.id), "name": dict(project.name)}
    if project.lesson:
        entry["lesson"] = str(project.lesson)
    return entry


def archive_files(selector_type, archive):
    """The archive's entries: name below "userdata/" → bytes."""
    files = {}
    for project in archive.projects:
        folder = "projects/project%d/" % project.id
        files[folder + "project.json"] = compact(project_file(project, "en", selector_type)).encode("utf-8")
        files[folder + "project-ja.json"] = compact(project_file(project, "ja", selector_type)).encode("utf-8")
        files[folder + "backgrounds/%d.png" % BACKDROP_POSE] = backdrop_png(project.backdrop)
        for sprite in project.sprites:
            files[folder + "characters/%d/image.png" % (sprite.id + 100)] = sprite_png(sprite)
        files[folder + "thumbnail.png"] = thumbnail_png(project)
    document = {"projects": [list_entry(project) for project in archive.projects]}
    files[archive.list] = compact(document).encode("utf-8")
    return files


def write_zip(files, path):
    with zipfile.ZipFile(path, "w") as out:
        for name in sorted(files):
            info = zipfile.ZipInfo("userdata/" + name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            out.writestr(info, files[name], compresslevel=9)


def write_content_archives(out):
    folder = os.path.join(out, "custom")
    os.makedirs(folder, exist_ok=True)
    for _, kind, _, _, _, archive in LISTS:
        write_zip(archive_files(kind, archive), os.path.join(folder, archive.zip))
