"""The vector description of every frame of the application's sprite sheets.

Sizes are in points of the 1x sheet. Shapes that the application tints at run
time (block frames, buttons, frames, rectangles, key backgrounds) are white with
a light grey edge, so a tint gives the colour with a slightly darker rim. Icons
come from the icon font, drawn white unless they carry their own colours.
"""

import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITE_UTILS = os.path.join(ROOT, "Classes", "utils", "PESpriteUtils.cpp")
FRAME_NAMES = os.path.join(ROOT, "Classes", "utils", "PESpriteFrameNames.cpp")

WHITE = (255, 255, 255)
EDGE = (214, 214, 214)
DARK = (30, 40, 34)
GREEN = (2, 182, 135)
RED = (250, 87, 109)

# The course colours of the catalogue, in the order the loading dialog walks them.
COURSE_COLOURS = {
    "blue": (80, 205, 238),
    "green": (117, 225, 116),
    "orange": (255, 190, 90),
    "pink": (255, 150, 180),
    "purple": (180, 165, 255),
    "black": (83, 95, 96),
    "gray": (234, 234, 234),
}

CATEGORIES = ["Message", "Flow", "Motion", "Angle", "Character", "Operator", "Sensing",
              "Variable", "New", "Pen", "Music"]


class Frame:
    def __init__(self, name, width, height, draw):
        self.name = name
        self.width = width
        self.height = height
        self.draw = draw


def read_cap_insets():
    """The nine-slice table of the application: name -> (left, top, width, height)."""
    with open(SPRITE_UTILS, encoding="utf-8") as source:
        text = source.read()
    rows = re.findall(r'\{"([^"]+\.png)",\s*\{(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}\}', text)
    return {name: tuple(int(v) for v in values) for name, *values in rows}


def read_frame_names():
    """Every frame name the application asks the sheets for."""
    with open(FRAME_NAMES, encoding="utf-8") as source:
        text = source.read()
    # Only the sheet list counts, not the text images that follow it in the file.
    body = text[text.index("getSpriteFrameNames()"):text.index("std::sort")]
    return sorted(set(re.findall(r'"([^"\s]+\.png)"', body)))


# Nine-slice frames -----------------------------------------------------------

def plain_rect(radius, corners=(True, True, True, True)):
    # A half (its two corners of one side square) runs on past that side, so
    # its edge rows are solid white: they are stretched across the middle of
    # the panel, where an edge line would show as a grey fade.
    top_open = not corners[0] and not corners[1]
    bottom_open = not corners[2] and not corners[3]

    def draw(c):
        top = -2 if top_open else 0.5
        bottom = c.height + 2 if bottom_open else c.height - 0.5
        c.rounded_rect(0.5, top, c.width - 1, bottom - top, radius, corners)
        c.fill_stroke(WHITE, EDGE, 1.0)
    return draw


def soft_rect(radius, shadow):
    """A rounded rectangle with a grey lip along its bottom, like a pressable key."""
    def draw(c):
        c.rounded_rect(0, shadow, c.width, c.height - shadow, radius)
        c.rgb((190, 190, 190))
        c.ctx.fill()
        c.rounded_rect(0, 0, c.width, c.height - shadow, radius)
        c.rgb(WHITE)
        c.ctx.fill()
    return draw


def outline_rect(radius, line):
    def draw(c):
        c.rounded_rect(line / 2, line / 2, c.width - line, c.height - line, radius)
        c.rgb(WHITE)
        c.ctx.set_line_width(line)
        c.ctx.stroke()
    return draw


def panel_rect(radius, line):
    # A white panel with a light edge: lists drawn on it stay readable over
    # whatever lies below.
    def draw(c):
        c.rounded_rect(line / 2, line / 2, c.width - line, c.height - line, radius)
        c.fill_stroke(WHITE, EDGE, line)
    return draw


def block_shape(c, left_notch, top_round, tab, bottom_cut=0):
    """A block frame: a body with a notch in its top edge (or a rounded hat) and a
    5-point tab under its bottom edge, both at 10..26 points from the left."""
    ctx = c.ctx
    w = c.width - 1
    body = c.height - 1 - (5 if tab else 0) - bottom_cut
    r = 4
    x0, y0 = 0.5, 0.5
    ctx.new_path()
    if top_round:
        ctx.move_to(x0, y0 + 10)
        ctx.curve_to(x0 + 6, y0 - 2, x0 + 30, y0 - 2, x0 + 38, y0 + 5)
        ctx.line_to(x0 + w - r, y0 + 5)
        ctx.arc(x0 + w - r, y0 + 5 + r, r, 1.5 * math.pi, 2 * math.pi)
    else:
        ctx.move_to(x0, y0 + r)
        ctx.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
        if left_notch:
            ctx.line_to(x0 + 10, y0)
            ctx.line_to(x0 + 13, y0 + 4)
            ctx.line_to(x0 + 23, y0 + 4)
            ctx.line_to(x0 + 26, y0)
        ctx.line_to(x0 + w - r, y0)
        ctx.arc(x0 + w - r, y0 + r, r, 1.5 * math.pi, 2 * math.pi)
    ctx.line_to(x0 + w, y0 + body - r)
    ctx.arc(x0 + w - r, y0 + body - r, r, 0, 0.5 * math.pi)
    if tab:
        ctx.line_to(x0 + 26, y0 + body)
        ctx.line_to(x0 + 23, y0 + body + 5)
        ctx.line_to(x0 + 13, y0 + body + 5)
        ctx.line_to(x0 + 10, y0 + body)
    ctx.line_to(x0 + r, y0 + body)
    ctx.arc(x0 + r, y0 + body - r, r, 0.5 * math.pi, math.pi)
    ctx.close_path()
    c.fill_stroke(WHITE, EDGE, 1.0)


def block(notch=True, hat=False, tab=True, mark=None):
    def draw(c):
        block_shape(c, notch, hat, tab)
        if mark == "return":
            c.icon("keyboard_return", c.width - 12, 14, 12, EDGE)
        elif mark == "endless":
            c.icon("all_inclusive", c.width - 12, 14, 12, EDGE)
    return draw


def indent_bar(c):
    c.ctx.rectangle(0.5, 0, c.width - 1, c.height)
    c.fill_stroke(WHITE)
    c.rgb(EDGE)
    c.ctx.set_line_width(1.0)
    c.ctx.move_to(0.5, 0)
    c.ctx.line_to(0.5, c.height)
    c.ctx.stroke()


def value_pill(c):
    c.rounded_rect(0.5, 0.5, c.width - 1, c.height - 1, (c.height - 1) / 2.0)
    c.fill_stroke(WHITE, EDGE, 1.0)


def seek_bar(c):
    c.rounded_rect(1, 3, c.width - 2, c.height - 6, (c.height - 6) / 2.0)
    c.fill_stroke(WHITE, EDGE, 1.0)


def seek_bar_grey(c):
    c.rounded_rect(1, 3, c.width - 2, c.height - 6, (c.height - 6) / 2.0)
    c.fill_stroke((200, 200, 200), (170, 170, 170), 1.0)


def status_child(c):
    c.circle(c.width / 2.0, c.height / 2.0, c.width / 2.0 - 0.5)
    c.fill_stroke(WHITE, EDGE, 1.0)


# The size of each frame of the nine-slice table, and how it is drawn.
NINE_SLICES = {
    "block2_action.png": (70, 42, block()),
    "block2_action2.png": (70, 42, block(mark="return")),
    "block2_else.png": (70, 42, block()),
    "block2_event.png": (70, 42, block(notch=False, hat=True)),
    "block2_indent.png": (15, 40, indent_bar),
    "block2_loop.png": (70, 42, block()),
    "block2_loopend.png": (70, 42, block()),
    "block2_loopend2.png": (70, 42, block(tab=False, mark="endless")),
    "block2_value.png": (32, 20, value_pill),
    "frame_thin.png": (9, 9, outline_rect(1.5, 2)),
    "home_status_child.png": (25, 25, status_child),
    "keyboard_white.png": (40, 40, soft_rect(8, 2)),
    "program_button_white.png": (32, 28, soft_rect(8, 2)),
    "program_seek_bar.png": (154, 11, seek_bar_grey),
    "program_seek_bar_white.png": (154, 11, seek_bar),
    "tolva_button_radius16.png": (28, 28, soft_rect(8, 2)),
    "tolva_frame_project.png": (7, 7, panel_rect(1, 1)),
    "tolva_frame_selector.png": (20, 20, plain_rect(5)),
    "tolva_frame_selector_bottom.png": (20, 10, plain_rect(5, (False, False, True, True))),
    "tolva_frame_selector_top.png": (20, 10, plain_rect(5, (True, True, False, False))),
    "tolva_rect_navi.png": (5, 5, plain_rect(1.5)),
    "tolva_rect_radius8.png": (12, 12, plain_rect(4)),
    "tolva_rect_radius8_bottom.png": (12, 6, plain_rect(4, (False, False, True, True))),
    "tolva_rect_radius8_top.png": (12, 6, plain_rect(4, (True, True, False, False))),
    "tolva_rect_radius16.png": (24, 24, plain_rect(8)),
    "tolva_rect_radius16_bottom.png": (24, 12, plain_rect(8, (False, False, True, True))),
    "tolva_rect_radius16_top.png": (24, 12, plain_rect(8, (True, True, False, False))),
    "tolva_rect_radius24.png": (36, 36, plain_rect(12)),
    "tolva_rect_radius24_bottom.png": (36, 18, plain_rect(12, (False, False, True, True))),
    "tolva_rect_radius24_top.png": (36, 18, plain_rect(12, (True, True, False, False))),
}


# Icons -----------------------------------------------------------------------

def glyph(icon, colour=WHITE, fill=0.9, centre_y=0.5):
    def draw(c):
        c.icon(icon, c.width / 2.0, c.height * centre_y, min(c.width, c.height) * fill, colour)
    return draw


def glyph_text(text, colour=WHITE, fill=0.8):
    def draw(c):
        c.text(text, c.width / 2.0, c.height / 2.0, min(c.width, c.height) * fill, colour)
    return draw


def disc_icon(icon, disc, colour=WHITE, fill=0.62, centre_y=0.5):
    def draw(c):
        c.circle(c.width / 2.0, c.height / 2.0, c.width / 2.0 - 0.5)
        c.fill_stroke(disc)
        c.icon(icon, c.width / 2.0, c.height * centre_y, c.width * fill, colour)
    return draw


def white_disc(c):
    c.circle(c.width / 2.0, c.height / 2.0, c.width / 2.0 - 0.5)
    c.fill_stroke(WHITE, EDGE, 1.0)


def variable_box(colour):
    def draw(c):
        c.rounded_rect(1, 1, c.width - 2, c.height - 2, 3)
        c.fill_stroke(colour, WHITE, 1.5)
    return draw


def pull_tab(c):
    c.rounded_rect(0.5, 0.5, c.width - 1, c.height - 1, 6, (False, True, True, False))
    c.fill_stroke(WHITE, EDGE, 1.0)
    c.rgb((190, 190, 190))
    for i in range(3):
        c.ctx.rectangle(c.width / 2.0 - 4 + i * 3, c.height / 2.0 - 10, 1.5, 20)
    c.ctx.fill()


def seek_circle(c):
    c.circle(c.width / 2.0, c.height / 2.0, c.width / 2.0 - 1)
    c.fill_stroke(WHITE, (170, 170, 170), 1.5)


def twinkle(c):
    cx, cy = c.width / 2.0, c.height / 2.0
    c.star(cx, cy, c.width / 2.0, c.width / 10.0, points=4)
    c.rgb(WHITE)
    c.ctx.fill()


def checker(c):
    c.ctx.rectangle(0, 0, c.width, c.height)
    c.rgb(WHITE)
    c.ctx.fill()
    c.ctx.rectangle(0, 0, c.width / 2.0, c.height / 2.0)
    c.ctx.rectangle(c.width / 2.0, c.height / 2.0, c.width / 2.0, c.height / 2.0)
    c.rgb((204, 204, 204))
    c.ctx.fill()


def star_shape(colour, outline):
    def draw(c):
        cx, cy = c.width / 2.0, c.height / 2.0 + c.height * 0.04
        c.star(cx, cy, c.width * 0.48, c.width * 0.2)
        c.ctx.set_line_join(1)
        c.fill_stroke(colour, outline, max(1.0, c.width / 30.0))
    return draw


def medal(colour):
    def draw(c):
        w = c.width
        c.circle(w / 2.0, w / 2.0, w / 2.0 - w / 30.0)
        c.fill_stroke(colour, WHITE, w / 15.0)
        c.star(w / 2.0, w / 2.0 + w * 0.03, w * 0.3, w * 0.13)
        c.rgb(WHITE)
        c.ctx.fill()
    return draw


def bulb(colour):
    def draw(c):
        w = c.width
        c.circle(w / 2.0, w / 2.0, w / 2.0 - 0.5)
        c.fill_stroke(colour)
        c.icon("lightbulb", w / 2.0, w / 2.0, w * 0.6, WHITE)
    return draw


def shadow(c):
    c.ctx.save()
    c.ctx.translate(c.width / 2.0, c.height / 2.0)
    c.ctx.scale(c.width / 2.0, c.height / 2.0)
    c.ctx.arc(0, 0, 1, 0, 2 * math.pi)
    c.ctx.restore()
    c.rgb(WHITE, 0.9)
    c.ctx.fill()


def star_band(c):
    """The band behind a sample tile's three star slots. It is as wide as the
    tile and the slots sit at a quarter, a half and three quarters of it, 25
    points above the band's foot: the star holes are drawn exactly there, so
    an earned star covers its hole."""
    # Inset at the sides, so that it stays clear of the tile's frame.
    c.rounded_rect(3.5, 0.5, c.width - 7, c.height - 1, (c.height - 1) / 2.0)
    c.fill_stroke(WHITE, EDGE, 1.0)
    slot_y = c.height - 25.0 * c.height / 40.0
    for x in (c.width * 0.25, c.width * 0.5, c.width * 0.75):
        c.star(x, slot_y + c.height * 0.02, c.height * 0.28, c.height * 0.115)
        c.rgb(EDGE)
        c.ctx.fill()


def badge_medal(c):
    """The medal of a shared work, white to be tinted. Its number is written 5
    points above the centre of the 34-point-wide medal, so the plain disc that
    takes the number sits that high, with the ribbon's two tails below it."""
    w, h = c.width, c.height
    cx, cy = w / 2.0, h / 2.0 - h * 5.0 / 34.0
    r = w * 0.31
    ctx = c.ctx
    for side in (-1, 1):
        ctx.move_to(cx + side * 1.0, cy + r * 0.6)
        ctx.line_to(cx + side * r * 0.8, cy + r * 0.3)
        ctx.line_to(cx + side * r * 1.0, h - 1.0)
        ctx.line_to(cx + side * r * 0.65, h - 3.5)
        ctx.line_to(cx + side * r * 0.3, h - 1.0)
        ctx.close_path()
        c.fill_stroke((200, 200, 200))
    c.circle(cx, cy, r)
    c.fill_stroke(WHITE, (215, 215, 215), w / 32.0)


def balloon(c):
    """The tail of a speech balloon. The balloon centres it on the edge of its
    body, so the upper half lies inside the body and stays clear: only the
    point below the middle shows, with a white base that covers the body's
    edge where the two meet."""
    w, h = c.width, c.height
    mid = h / 2.0
    ctx = c.ctx
    ctx.move_to(w * 0.36, mid - 3)
    ctx.line_to(w * 0.64, mid - 3)
    ctx.line_to(w * 0.42, h - 0.5)
    ctx.close_path()
    c.fill_stroke(WHITE)
    ctx.move_to(w * 0.36, mid)
    ctx.line_to(w * 0.42, h - 0.5)
    ctx.line_to(w * 0.64, mid)
    c.rgb(EDGE)
    ctx.set_line_width(1.0)
    ctx.stroke()


def finger(c):
    c.icon("touch_app", c.width / 2.0 + 1, c.height / 2.0 + 1, c.width * 0.95, DARK, 0.35)
    c.icon("touch_app", c.width / 2.0, c.height / 2.0, c.width * 0.95, WHITE)
    c.ctx.new_path()


def timeover(c):
    # The ring's stroke reaches 2 beyond its radius: it stays inside the frame.
    c.circle(c.width / 2.0, c.height / 2.0, c.width / 2.0 - 3)
    c.fill_stroke(WHITE, (250, 126, 104), 4)
    c.icon("alarm", c.width / 2.0, c.height / 2.0, c.width * 0.7, (250, 126, 104))


def mascot_body(c, colour, x, y, w, h, pose):
    """A round-bodied mascot in its course colour: body, two eyes, cheeks and
    feet. `pose` 0 stands, 1 and 2 are the two steps of a walk to the right."""
    ctx = c.ctx
    outline = tuple(max(0, v - 70) for v in colour)
    foot_y = y + h * 0.9
    spread = {0: (0.3, 0.7), 1: (0.22, 0.62), 2: (0.38, 0.78)}[pose]
    for fx in spread:
        c.ctx.save()
        ctx.translate(x + w * fx, foot_y)
        ctx.scale(w * 0.12, h * 0.07)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        c.fill_stroke(outline)
    c.ctx.save()
    ctx.translate(x + w / 2.0, y + h * 0.47)
    ctx.scale(w * 0.46, h * 0.42)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    c.fill_stroke(colour, outline, max(1.0, w / 40.0))
    look = 0.06 if pose else 0.0
    for ex in (0.36, 0.64):
        c.circle(x + w * (ex + look), y + h * 0.42, w * 0.07)
        c.fill_stroke(WHITE)
        c.circle(x + w * (ex + look + 0.015), y + h * 0.43, w * 0.035)
        c.fill_stroke(DARK)
    for ex in (0.24, 0.76):
        c.circle(x + w * (ex + look), y + h * 0.56, w * 0.05)
        c.rgb((255, 120, 140), 0.5)
        ctx.fill()
    ctx.set_line_width(max(1.0, w / 40.0))
    c.rgb(DARK)
    ctx.new_sub_path()
    ctx.arc(x + w * (0.5 + look), y + h * 0.52, w * 0.08, 0.15 * math.pi, 0.85 * math.pi)
    ctx.stroke()


def mascot(colour, pose=0):
    def draw(c):
        mascot_body(c, colour, 1, 1, c.width - 2, c.height - 2, pose)
    return draw


def mascot_face(colour):
    def draw(c):
        # The face is the mascot's top half, seen in a circle.
        w = c.width
        c.circle(w / 2.0, w / 2.0, w / 2.0 - 0.5)
        c.ctx.save()
        c.ctx.clip_preserve()
        c.fill_stroke(WHITE)
        mascot_body(c, colour, -w * 0.1, w * 0.08, w * 1.2, w * 1.5, 0)
        c.ctx.restore()
    return draw


def voicing_mark(c):
    """The two strokes of the voicing mark, which the bundle font lacks as a
    glyph of its own."""
    ctx = c.ctx
    ctx.set_line_width(c.width * 0.1)
    ctx.set_line_cap(1)
    c.rgb(WHITE)
    for x in (0.36, 0.62):
        ctx.move_to(c.width * x, c.height * 0.26)
        ctx.line_to(c.width * (x + 0.1), c.height * 0.62)
    ctx.stroke()


def half_voicing_mark(c):
    c.ctx.set_line_width(c.width * 0.1)
    c.circle(c.width / 2.0, c.height / 2.0, c.width * 0.24)
    c.rgb(WHITE)
    c.ctx.stroke()


def keyboard_face(text):
    return glyph_text(text, WHITE, 0.75)


# Frames that are not nine-slices: name -> (width, height, draw).
def icon_frames():
    frames = {
        # Blocks and their parts.
        "block2_box.png": (18, 18, variable_box((255, 160, 22))),
        "block2_box_local.png": (18, 18, variable_box((77, 173, 50))),
        "block2_delete.png": (24, 24, disc_icon("close", RED)),
        "button_delete.png": (32, 32, disc_icon("remove", RED)),
        "button_plus.png": (32, 32, disc_icon("add", GREEN)),
        # Dialogs, buttons and shared marks.
        "btn_desc_on.png": (32, 32, disc_icon("description", GREEN)),
        "btn_desc_off.png": (32, 32, disc_icon("description", (170, 170, 170))),
        "course_icon_shadow.png": (60, 10, shadow),
        "finger.png": (48, 48, finger),
        "star.png": (60, 60, star_shape((255, 205, 40), (235, 160, 20))),
        "star_small.png": (20, 20, star_shape((255, 205, 40), (235, 160, 20))),
        "twinkle.png": (32, 32, twinkle),
        "bg_checker_16x16.png": (16, 16, checker),
        "timeover.png": (120, 120, timeover),
        "tolva_balloon_say.png": (60, 50, balloon),
        "tolva_button_play.png": (44, 44, glyph("play_arrow")),
        "tolva_button_step.png": (44, 44, glyph("skip_next")),
        "tolva_button_white.png": (60, 60, white_disc),
        "tolva_dialog_close.png": (40, 40, disc_icon("close", (170, 170, 170))),
        # The hint button writes its caption over the lower part of this frame.
        "tolva_icon_movie.png": (32, 32, glyph("movie", fill=0.5, centre_y=0.28)),
        # Home screens.
        # Points back: the back buttons show it as drawn, the next page arrows mirrored.
        "home_button_arrow.png": (24, 24, glyph("chevron_left")),
        "home_frame_star.png": (170, 40, star_band),
        "welcome_button_new.png": (48, 48, glyph("person_add", fill=1.0)),
        # The grids' cards have white bodies: the padlock is dark, the medal gold.
        "quest_icon_lock.png": (32, 32, glyph("lock", (82, 91, 91))),
        "quest_icon_medal.png": (32, 32, glyph("military_tech", (245, 166, 35))),
        "sample_icon_school.png": (60, 60, bulb((2, 182, 135))),
        "project_icon_medal.png": (32, 32, badge_medal),
        "project_icon_search.png": (32, 32, glyph("search")),
        # Grey, so that it shows on the white body of a tab header.
        "project_icon_settings.png": (32, 32, glyph("settings", (130, 130, 130))),
        "project_icon_sort.png": (32, 32, glyph("sort")),
        "project_icon_tree.png": (32, 32, glyph("account_tree")),
        # Program editor.
        "program_pull_tab.png": (30, 60, pull_tab),
        "program_seek_circle.png": (20, 20, seek_circle),
        "program_button_blank.png": (40, 40, white_disc),
        "program_button_close.png": (40, 40, glyph("close")),
        "program_button_redo.png": (40, 40, glyph("redo")),
        "program_button_undo.png": (40, 40, glyph("undo")),
        "program_button_trash.png": (40, 40, glyph("delete")),
        # The recording buttons carry a caption over their lower third: the icon
        # keeps to the upper part, and the start disc is dark so that its orange
        # caption stays readable.
        "program_button_screen_record_start.png": (40, 40, disc_icon("videocam", DARK, RED, 0.45, 0.3)),
        "program_button_screen_record_stop.png": (40, 40, disc_icon("stop", RED, fill=0.45, centre_y=0.3)),
    }
    program_icons = {
        "arrow": "expand_more", "bgm": "music_note", "build": "build", "camera": "photo_camera",
        "edit": "edit", "eraser": "auto_fix_off", "featured": "star", "flip": "flip",
        "like_off": "favorite_border", "like_on": "favorite", "loop": "repeat", "loop_off": "repeat",
        "loop_on": "repeat_on", "magic_eraser": "auto_fix_normal", "magic_pen": "auto_fix_high",
        "move": "open_with", "picture": "image", "record": "fiber_manual_record",
        "rotate": "rotate_right", "scrap": "content_cut", "se": "volume_up", "settings": "settings",
        "view": "visibility", "voice": "mic",
    }
    # The scrap, build and settings icons sit on white discs: drawn green, as the other
    # buttons' discs are; the rest are white for the code to tint.
    on_white = {"scrap", "build", "settings"}
    for key, icon in program_icons.items():
        frames["program_icon_%s.png" % key] = (32, 32, glyph(icon, GREEN if key in on_white else WHITE))
    frames["program_icon_camera_small.png"] = (24, 24, glyph("photo_camera"))
    home_icons = {
        "back": "arrow_back", "classroom": "class", "course": "flag", "mystuff": "folder",
        "new": "add", "quest": "explore", "recommend": "thumb_up", "sample": "lightbulb",
        "shared": "public", "featured": "star", "works": "new_releases", "favorites": "favorite",
        "assignments": "assignment",
    }
    # The home menu's tiles and its Assignments corner are white: their icons
    # carry a green disc of their own. On the green title blocks of the tab
    # scenes the disc melts into the block and the white glyph stays.
    on_disc = {"classroom", "course", "mystuff", "new", "quest", "sample", "shared"}
    for key, icon in home_icons.items():
        draw = disc_icon(icon, GREEN) if key in on_disc else glyph(icon)
        frames["home_icon_%s.png" % key] = (48, 48, draw)
    system_icons = {
        "ic_attach_file_white_36dp.png": "attach_file", "ic_cloud_off_white_36dp.png": "cloud_off",
        "ic_cloud_queue_white_36dp.png": "cloud_queue", "ic_delete_white_36dp.png": "delete",
        "ic_home_white_36dp.png": "home", "ic_language_white_36dp.png": "language",
        "ic_settings_white_36dp.png": "settings", "ic_shuffle_white_36dp.png": "shuffle",
        "ic_sync_white_36dp.png": "sync",
    }
    for name, icon in system_icons.items():
        frames[name] = (36, 36, glyph(icon, fill=1.0))
    frames["ic_check_box_white_24dp.png"] = (24, 24, glyph("check_box", fill=1.0))
    frames["ic_check_box_outline_blank_white_24dp.png"] = (24, 24, glyph("check_box_outline_blank", fill=1.0))
    # Key faces of the on-screen keyboard.
    frames.update({
        "keyboard_arrow_left.png": (28, 28, glyph("keyboard_arrow_left")),
        "keyboard_arrow_right.png": (28, 28, glyph("keyboard_arrow_right")),
        "keyboard_backspace.png": (28, 28, glyph("backspace")),
        "keyboard_return.png": (28, 28, glyph("keyboard_return")),
        "keyboard_system.png": (28, 28, glyph("keyboard")),
        "keyboard_hiragana.png": (28, 28, keyboard_face("あ")),
        "keyboard_katakana.png": (28, 28, keyboard_face("ア")),
        "keyboard_dakuten.png": (28, 28, voicing_mark),
        "keyboard_handakuten.png": (28, 28, half_voicing_mark),
        "keyboard_komoji.png": (28, 28, keyboard_face("小")),
        "keyboard_number.png": (28, 28, glyph_text("123", WHITE, 0.5)),
    })
    # Palette tabs, one per block category, in the category's own colour mark.
    tab_icons = {
        "Message": "mail", "Flow": "call_split", "Motion": "directions_run", "Angle": "rotate_right",
        "Character": "face", "Operator": "calculate", "Sensing": "sensors", "Variable": "data_object",
        "New": "extension", "Pen": "edit", "Music": "music_note",
    }
    for category in CATEGORIES:
        frames["program_tab_%s.png" % category] = (36, 36, glyph(tab_icons[category], fill=1.0))
    # Course marks and mascots in the seven course colours.
    for colour_name, colour in COURSE_COLOURS.items():
        frames["course_icon_%s.png" % colour_name] = (60, 60, medal(colour))
        frames["course_small_icon_%s.png" % colour_name] = (20, 20, medal(colour))
        frames["sample_icon_%s.png" % colour_name] = (60, 60, bulb(colour))
        frames["mascot_%s.png" % colour_name] = (90, 90, mascot(colour))
        frames["mascot_face_%s.png" % colour_name] = (40, 40, mascot_face(colour))
        # The home menu stands them 50 to 70 points apart beside its tiles.
        frames["home_mascot_%s1.png" % colour_name] = (48, 48, mascot(colour))
        frames["mascot_right_walk_%s1.png" % colour_name] = (60, 60, mascot(colour, 1))
        frames["mascot_right_walk_%s2.png" % colour_name] = (60, 60, mascot(colour, 2))
    return frames


def sheet_frames():
    """Every frame of the application's sheets, sorted by name."""
    insets = read_cap_insets()
    table = dict(icon_frames())
    for name, (width, height, draw) in NINE_SLICES.items():
        left, top, cw, ch = insets[name]
        # The stretchable centre has to lie inside the image, with a border on every side
        # but the ones a half-frame leaves open.
        if not (left + cw <= width and top + ch <= height and cw > 0 and ch > 0):
            raise ValueError("cap insets of %s do not fit its %dx%d image" % (name, width, height))
        table[name] = (width, height, draw)
    missing = set(insets) - set(NINE_SLICES)
    if missing:
        raise ValueError("nine-slice frames without a drawing: %s" % sorted(missing))
    wanted = set(read_frame_names())
    undrawn = wanted - set(table)
    if undrawn:
        raise ValueError("frames the application asks for without a drawing: %s" % sorted(undrawn))
    unlisted = set(table) - wanted
    if unlisted:
        raise ValueError("drawn frames the application's list does not name: %s" % sorted(unlisted))
    return [Frame(name, w, h, draw) for name, (w, h, draw) in sorted(table.items())]
