"""The hint pictures the hint player shows: the template lessons' help
(custom/help_0/), the pose editor's (custom/help_3/) and the sound editor's
(custom/help_15/), in English and Japanese.

Each page is a small drawing of the screen it explains with the place to touch
marked, and one short sentence under it. They are drawn at the size of the
player's picture area, so they are shown unscaled.
"""

import math
import os

from canvas import Canvas
from frames import DARK, GREEN, RED, WHITE
from sheets import save_png

# The hint player's picture area in its 600 × 480 window.
WIDTH, HEIGHT = 585, 360

GROUND = (237, 232, 219)
SCREEN = (250, 250, 248)
EDGE = (190, 186, 176)
MARK = (255, 160, 22)
BLOCK_COLOURS = [(255, 160, 160), (255, 160, 22), (255, 255, 60), (204, 255, 153), (44, 220, 255)]

# Illustration area above the caption.
AREA = (20, 16, WIDTH - 40, 250)


def screen(c, title_icon):
    """The editor's screen: a panel with a title strip."""
    x, y, w, h = AREA
    c.rounded_rect(x, y, w, h, 12)
    c.fill_stroke(SCREEN, EDGE, 2)
    c.rounded_rect(x, y, w, 34, 12, (True, True, False, False))
    c.fill_stroke(GREEN)
    c.icon(title_icon, x + 24, y + 17, 24, WHITE)


def mark(c, cx, cy, r):
    """A ring around the place to touch."""
    c.circle(cx, cy, r)
    c.ctx.set_line_width(4)
    c.rgb(MARK)
    c.ctx.stroke()


def finger(c, x, y):
    c.icon("touch_app", x, y, 48, DARK)


def arrow(c, x0, y0, x1, y1):
    ctx = c.ctx
    ctx.set_line_width(4)
    ctx.set_dash([10, 6])
    c.rgb(MARK)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.stroke()
    ctx.set_dash([])
    angle = math.atan2(y1 - y0, x1 - x0)
    ctx.move_to(x1, y1)
    for turn in (2.6, -2.6):
        ctx.line_to(x1 + 16 * math.cos(angle + turn), y1 + 16 * math.sin(angle + turn))
    ctx.close_path()
    ctx.fill()


def button(c, cx, cy, icon, colour=GREEN, r=22):
    c.circle(cx, cy, r)
    c.fill_stroke(colour)
    c.icon(icon, cx, cy, r * 1.3, WHITE)


def block(c, x, y, w, colour):
    c.rounded_rect(x, y, w, 26, 6)
    c.fill_stroke(colour, DARK, 1)


def sprite(c, cx, cy, r=34):
    c.circle(cx, cy, r)
    c.fill_stroke((250, 200, 90), DARK, 2)
    c.icon("pets", cx, cy, r * 1.2, DARK)


def tools(c, selected):
    """The pose editor's tool column; the selected tool is marked."""
    icons = ["brush", "format_color_reset", "palette", "undo"]
    for i, icon in enumerate(icons):
        cy = 80 + i * 48
        button(c, 60, cy, icon, (120, 130, 124), 18)
        if icon == selected:
            mark(c, 60, cy, 26)


def drawing_area(c):
    c.rounded_rect(110, 60, 300, 190, 8)
    c.fill_stroke(WHITE, EDGE, 2)


def pose_tabs(c, marked):
    for i in range(2):
        c.rounded_rect(440, 64 + i * 62, 100, 54, 8)
        c.fill_stroke(WHITE, EDGE, 2)
        sprite(c, 490, 91 + i * 62, 18)
    button(c, 490, 210, "add", GREEN, 18)
    if marked:
        mark(c, 490, 210, 26)


def scribble(c):
    ctx = c.ctx
    ctx.set_line_width(6)
    ctx.set_line_cap(1)
    c.rgb((50, 100, 255))
    ctx.move_to(150, 200)
    ctx.curve_to(190, 90, 260, 230, 330, 110)
    ctx.stroke()


# Scenes ------------------------------------------------------------------------

def palette_drag(c):
    screen(c, "extension")
    x, y = AREA[0], AREA[1]
    c.ctx.rectangle(x + 2, y + 34, 150, 214)
    c.rgb(WHITE)
    c.ctx.fill()
    for i, colour in enumerate(BLOCK_COLOURS):
        block(c, x + 14, y + 50 + i * 38, 110, colour)
    block(c, x + 300, y + 130, 110, BLOCK_COLOURS[2])
    arrow(c, x + 130, y + 139, x + 290, y + 143)
    finger(c, x + 350, y + 190)


def press_play(c):
    screen(c, "extension")
    c.ctx.rectangle(60, 70, 330, 180)
    c.fill_stroke((90, 170, 230), EDGE, 2)
    sprite(c, 200, 170)
    button(c, 470, 120, "play_arrow", GREEN, 30)
    mark(c, 470, 120, 40)
    finger(c, 500, 180)


def add_sprite(c):
    screen(c, "face")
    for i in range(2):
        c.rounded_rect(440, 60 + i * 60, 100, 52, 8)
        c.fill_stroke(WHITE, EDGE, 2)
    sprite(c, 490, 86, 18)
    button(c, 490, 206, "add", GREEN, 20)
    mark(c, 490, 206, 28)
    drawing_area(c)
    finger(c, 520, 250)


def pick_pen(c):
    screen(c, "brush")
    tools(c, "palette")
    drawing_area(c)
    for i, colour in enumerate([(230, 40, 40), (255, 160, 22), (255, 220, 40), (40, 170, 80), (50, 100, 255)]):
        c.circle(150 + i * 56, 155, 20)
        c.fill_stroke(colour, DARK, 1)
    mark(c, 374, 155, 26)


def draw_with_finger(c):
    screen(c, "brush")
    tools(c, "brush")
    drawing_area(c)
    scribble(c)
    finger(c, 345, 135)


def use_eraser(c):
    screen(c, "brush")
    tools(c, "format_color_reset")
    drawing_area(c)
    scribble(c)
    c.circle(250, 160, 26)
    c.fill_stroke(WHITE, MARK, 3)


def add_pose(c):
    screen(c, "brush")
    tools(c, None)
    drawing_area(c)
    pose_tabs(c, True)


def save_with_ok(c):
    screen(c, "brush")
    drawing_area(c)
    scribble(c)
    button(c, 490, 210, "check", GREEN, 26)
    mark(c, 490, 210, 34)


def open_sound_editor(c):
    screen(c, "face")
    drawing_area(c)
    sprite(c, 260, 155, 44)
    for i, icon in enumerate(["brush", "music_note"]):
        button(c, 490, 100 + i * 70, icon, (120, 130, 124), 24)
    mark(c, 490, 170, 32)


def wave(c, x, y, w, h, colour=(18, 189, 140)):
    ctx = c.ctx
    ctx.set_line_width(2)
    c.rgb(colour)
    for i in range(0, int(w), 6):
        amplitude = h * (0.25 + 0.75 * abs(math.sin(i / 23.0)) * abs(math.cos(i / 61.0)))
        ctx.move_to(x + i, y - amplitude / 2)
        ctx.line_to(x + i, y + amplitude / 2)
    ctx.stroke()


def sound_screen(c):
    screen(c, "music_note")
    c.rounded_rect(60, 70, 360, 110, 8)
    c.fill_stroke(WHITE, EDGE, 2)


def record(c):
    sound_screen(c)
    button(c, 240, 220, "mic", RED, 24)
    mark(c, 240, 220, 32)
    finger(c, 270, 250)


def stop_recording(c):
    sound_screen(c)
    wave(c, 70, 125, 200, 80)
    button(c, 240, 220, "stop", RED, 24)
    mark(c, 240, 220, 32)


def play_back(c):
    sound_screen(c)
    wave(c, 70, 125, 340, 80)
    button(c, 240, 220, "play_arrow", GREEN, 24)
    mark(c, 240, 220, 32)


def trim(c):
    sound_screen(c)
    wave(c, 70, 125, 340, 80, (160, 160, 160))
    wave(c, 130, 125, 220, 80)
    for x in (130, 350):
        c.ctx.rectangle(x - 3, 66, 6, 118)
        c.rgb(MARK)
        c.ctx.fill()
    arrow(c, 90, 205, 128, 205)
    arrow(c, 390, 205, 352, 205)


def add_sound(c):
    sound_screen(c)
    wave(c, 70, 125, 340, 80)
    for i in range(2):
        c.rounded_rect(440, 64 + i * 62, 100, 54, 8)
        c.fill_stroke(WHITE, EDGE, 2)
        c.icon("graphic_eq", 490, 91 + i * 62, 30, (18, 189, 140))
    button(c, 490, 210, "add", GREEN, 18)
    mark(c, 490, 210, 26)


def save_sound(c):
    sound_screen(c)
    wave(c, 70, 125, 340, 80)
    button(c, 490, 210, "check", GREEN, 26)
    mark(c, 490, 210, 34)


# Pages: folder, English name, Japanese name, scene, English and Japanese sentence.
PAGES = [
    ("help_0", "lesson0-2.png", "lesson0-ja-2.png", palette_drag,
     "Drag a block from the left into the space.", "ひだりの ブロックを ひっぱって おこう"),
    ("help_0", "lesson0-3.png", "lesson0-ja-3.png", press_play,
     "Tap the play button to run it.", "さんかくの ボタンで うごかそう"),
    ("help_3", "lesson3-2-1.png", "lesson3-2-1-ja.png", add_sprite,
     "Tap + to add a sprite, then draw it.", "+ で キャラを ふやして かこう"),
    ("help_3", "lesson3-1-03.png", "lesson3-1-ja-04.png", pick_pen,
     "Choose a color for your pen.", "ペンの いろを えらぼう"),
    ("help_3", "lesson3-1-04.png", "lesson3-1-ja-05.png", draw_with_finger,
     "Draw with your finger.", "ゆびで かいてみよう"),
    ("help_3", "lesson3-1-05.png", "lesson3-1-ja-06.png", use_eraser,
     "The eraser fixes mistakes.", "けしゴムで なおせるよ"),
    ("help_3", "lesson3-1-06.png", "lesson3-1-ja-07.png", add_pose,
     "Tap + to add another pose.", "+ で ポーズを ふやそう"),
    ("help_3", "lesson3-1-07.png", "lesson3-1-ja-08.png", save_with_ok,
     "Tap the check mark to keep it.", "チェックの ボタンで できあがり"),
    ("help_3", "lesson3-2-2.png", "lesson3-2-2-ja.png", open_sound_editor,
     "The note button makes sounds.", "おんぷの ボタンで おとを つくろう"),
    ("help_15", "lesson15-03.png", "lesson15-ja-04.png", record,
     "Tap the microphone to record.", "マイクを タップして ろくおん"),
    ("help_15", "lesson15-04.png", "lesson15-ja-05.png", stop_recording,
     "Tap stop when you are done.", "おわったら ストップ"),
    ("help_15", "lesson15-05.png", "lesson15-ja-06.png", play_back,
     "Tap play to listen to it.", "さんかくの ボタンで きいてみよう"),
    ("help_15", "lesson15-06.png", "lesson15-ja-07.png", trim,
     "Move the edges to cut the sound.", "はしを うごかして おとを きろう"),
    ("help_15", "lesson15-07.png", "lesson15-ja-08.png", add_sound,
     "Tap + to add another sound.", "+ で おとを ふやそう"),
    ("help_15", "lesson15-12.png", "lesson15-ja-13.png", save_sound,
     "Tap the check mark to keep it.", "チェックの ボタンで できあがり"),
]


def page(scene, sentence):
    c = Canvas(WIDTH, HEIGHT, 1)
    c.ctx.rectangle(0, 0, WIDTH, HEIGHT)
    c.rgb(GROUND)
    c.ctx.fill()
    scene(c)
    c.rounded_rect(20, 282, WIDTH - 40, 62, 12)
    c.fill_stroke(WHITE, EDGE, 2)
    c.text(sentence, WIDTH / 2.0, 313, 24, DARK)
    return c.image()


# The hint player's own controls, in hints/ (the player draws the entry
# numbers on the numbered buttons itself): drawn at twice their size in
# points, 30 for a numbered button or the close button and 33 for next and
# previous, so they stay sharp on a window of twice the pixels.
CONTROL_SCALE = 2
CONTROLS = [
    ("btn_movie_unselected.png", 30, WHITE, EDGE, None),
    ("btn_movie_selected.png", 30, MARK, WHITE, None),
    ("btn_next.png", 33, WHITE, EDGE, "chevron_right"),
    ("btn_prev.png", 33, WHITE, EDGE, "chevron_left"),
    ("btn_close.png", 30, WHITE, EDGE, "close"),
]


def control(side, fill, edge, icon):
    c = Canvas(side, side, CONTROL_SCALE)
    c.circle(side / 2.0, side / 2.0, side / 2.0 - 1.5)
    c.fill_stroke(fill, edge, 2)
    if icon:
        c.icon(icon, side / 2.0, side / 2.0, side * 0.8, DARK)
    return c.image()


def write_hint_pictures(out):
    target = os.path.join(out, "hints")
    os.makedirs(target, exist_ok=True)
    for name, side, fill, edge, icon in CONTROLS:
        save_png(control(side, fill, edge, icon), os.path.join(target, name))
    for folder, english, japanese, scene, en, ja in PAGES:
        target = os.path.join(out, "custom", folder)
        os.makedirs(target, exist_ok=True)
        save_png(page(scene, en), os.path.join(target, english))
        save_png(page(scene, ja), os.path.join(target, japanese))
