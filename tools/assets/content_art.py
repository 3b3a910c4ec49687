"""The drawings of the shipped projects: the characters' poses and the stage
backdrops, each a function that draws into a Canvas of the size it is given,
so one drawing serves the pose file and the project's thumbnail."""

import math

from frames import DARK, WHITE

INK = DARK


def _outline(c, fill, line=3.0):
    c.fill_stroke(fill, INK, line)


# Characters (drawn into a box of w × h points at x, y) --------------------------

def cat(c, x, y, w, h, fur=(255, 176, 70)):
    s = min(w, h) / 120.0
    cx, cy = x + w / 2.0, y + h * 0.56
    ctx = c.ctx
    for side in (-1, 1):
        ctx.new_sub_path()
        ctx.move_to(cx + side * 40 * s, cy - 22 * s)
        ctx.line_to(cx + side * 46 * s, cy - 58 * s)
        ctx.line_to(cx + side * 14 * s, cy - 40 * s)
        ctx.close_path()
        _outline(c, fur, 3 * s)
    c.circle(cx, cy, 44 * s)
    _outline(c, fur, 3 * s)
    for side in (-1, 1):
        c.circle(cx + side * 16 * s, cy - 6 * s, 6 * s)
        c.fill_stroke(INK)
    c.circle(cx, cy + 10 * s, 5 * s)
    c.fill_stroke((250, 87, 109))
    ctx.set_line_width(2 * s)
    c.rgb(INK)
    for side in (-1, 1):
        for dy in (-4, 6):
            ctx.move_to(cx + side * 22 * s, cy + (12 + dy * 0.3) * s)
            ctx.line_to(cx + side * 48 * s, cy + (8 + dy) * s)
    ctx.stroke()


def dog(c, x, y, w, h):
    s = min(w, h) / 120.0
    cx, cy = x + w / 2.0, y + h * 0.54
    for side in (-1, 1):
        c.ctx.save()
        c.ctx.translate(cx + side * 40 * s, cy - 4 * s)
        c.ctx.scale(1.0, 1.8)
        c.circle(0, 0, 14 * s)
        c.ctx.restore()
        _outline(c, (150, 100, 60), 3 * s)
    c.circle(cx, cy, 40 * s)
    _outline(c, (225, 190, 140), 3 * s)
    for side in (-1, 1):
        c.circle(cx + side * 14 * s, cy - 8 * s, 5.5 * s)
        c.fill_stroke(INK)
    c.ctx.save()
    c.ctx.translate(cx, cy + 12 * s)
    c.ctx.scale(1.4, 1.0)
    c.circle(0, 0, 8 * s)
    c.ctx.restore()
    c.fill_stroke(INK)


def ball(c, x, y, w, h):
    r = min(w, h) / 2.0 - 3
    cx, cy = x + w / 2.0, y + h / 2.0
    c.circle(cx, cy, r)
    _outline(c, (250, 87, 109), 3)
    c.ctx.save()
    c.circle(cx, cy, r)
    c.ctx.clip()
    c.ctx.rectangle(cx - r, cy - r * 0.18, 2 * r, r * 0.36)
    c.fill_stroke(WHITE)
    c.ctx.restore()
    c.circle(cx - r * 0.4, cy - r * 0.45, r * 0.16)
    c.fill_stroke(WHITE)


def owl(c, x, y, w, h):
    s = min(w, h) / 140.0
    cx, cy = x + w / 2.0, y + h * 0.55
    c.ctx.save()
    c.ctx.translate(cx, cy)
    c.ctx.scale(1.0, 1.15)
    c.circle(0, 0, 50 * s)
    c.ctx.restore()
    _outline(c, (140, 110, 200), 3 * s)
    for side in (-1, 1):
        c.circle(cx + side * 20 * s, cy - 14 * s, 16 * s)
        _outline(c, WHITE, 2 * s)
        c.circle(cx + side * 20 * s, cy - 14 * s, 7 * s)
        c.fill_stroke(INK)
    c.ctx.new_sub_path()
    c.ctx.move_to(cx - 7 * s, cy + 4 * s)
    c.ctx.line_to(cx + 7 * s, cy + 4 * s)
    c.ctx.line_to(cx, cy + 16 * s)
    c.ctx.close_path()
    c.fill_stroke((255, 190, 90))
    # A mortarboard: the teacher of the rules.
    c.ctx.new_sub_path()
    c.ctx.move_to(cx - 44 * s, cy - 56 * s)
    c.ctx.line_to(cx, cy - 72 * s)
    c.ctx.line_to(cx + 44 * s, cy - 56 * s)
    c.ctx.line_to(cx, cy - 42 * s)
    c.ctx.close_path()
    c.fill_stroke(INK)


def drum(c, x, y, w, h):
    s = min(w / 140.0, h / 120.0)
    cx, top, bottom = x + w / 2.0, y + 30 * s, y + h - 16 * s
    rx, ry = 60 * s, 18 * s
    c.ctx.new_sub_path()
    c.ctx.move_to(cx - rx, top)
    c.ctx.line_to(cx - rx, bottom)
    c.ctx.save()
    c.ctx.translate(cx, bottom)
    c.ctx.scale(rx, ry)
    # The rounded bottom of the shell, through its lowest point.
    c.ctx.arc_negative(0, 0, 1, math.pi, 0)
    c.ctx.restore()
    c.ctx.line_to(cx + rx, top)
    c.ctx.close_path()
    _outline(c, (80, 205, 238), 3 * s)
    c.ctx.save()
    c.ctx.translate(cx, top)
    c.ctx.scale(rx, ry)
    c.circle(0, 0, 1)
    c.ctx.restore()
    _outline(c, (250, 250, 248), 3 * s)
    c.ctx.set_line_width(5 * s)
    c.rgb((150, 100, 60))
    c.ctx.move_to(cx - 20 * s, top - 4 * s)
    c.ctx.line_to(cx - 52 * s, top - 26 * s)
    c.ctx.move_to(cx + 20 * s, top - 4 * s)
    c.ctx.line_to(cx + 52 * s, top - 26 * s)
    c.ctx.stroke()


CHARACTERS = {"cat": cat, "dog": dog, "ball": ball, "owl": owl, "drum": drum}


# Backdrops (drawn over the whole canvas) -----------------------------------------

def meadow(c, w, h):
    c.ctx.rectangle(0, 0, w, h)
    c.fill_stroke((190, 232, 250))
    c.ctx.rectangle(0, h * 0.62, w, h * 0.38)
    c.fill_stroke((150, 215, 120))
    c.circle(w * 0.86, h * 0.18, h * 0.09)
    c.fill_stroke((255, 220, 90))
    for fx in (0.12, 0.3, 0.55, 0.74, 0.92):
        c.circle(w * fx, h * 0.8, h * 0.018)
        c.fill_stroke((255, 150, 180))


def sky(c, w, h):
    c.ctx.rectangle(0, 0, w, h)
    c.fill_stroke((120, 190, 240))
    for fx, fy, r in ((0.18, 0.22, 0.07), (0.6, 0.14, 0.05), (0.8, 0.4, 0.06)):
        for dx in (-1.0, 0.0, 1.0):
            c.circle(w * fx + dx * h * r * 1.1, h * fy, h * r * (1.2 if dx == 0 else 0.9))
            c.fill_stroke(WHITE)


def classroom(c, w, h):
    c.ctx.rectangle(0, 0, w, h)
    c.fill_stroke((250, 240, 220))
    c.ctx.rectangle(0, h * 0.78, w, h * 0.22)
    c.fill_stroke((200, 160, 110))
    c.rounded_rect(w * 0.2, h * 0.08, w * 0.6, h * 0.4, 8)
    c.fill_stroke((60, 110, 80), (150, 100, 60), 6)


BACKDROPS = {"meadow": meadow, "sky": sky, "classroom": classroom}
