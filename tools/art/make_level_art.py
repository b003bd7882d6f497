#!/usr/bin/env python3
"""Writes the level view's SVG sources: content/art/levelObjects/ (the level atlas) and the SVG parts of
content/anim/flumpAnimations/ and content/anim/messageInGame/.

Run from anywhere: python3 tools/art/make_level_art.py. The output is committed; the script is the way
to change it consistently (sizes and offsets follow the level view's placement of each picture).
"""

import math
import os
import shutil
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ninja  # noqa: E402
from palette import (  # noqa: E402
    AMBER, AMBER_DARK, AMBER_LIGHT, DANGER, FIRE, FIRE_RED, GEM, GEM_DARK, GEM_LIGHT, GLOW, GLOW_HOT, OUTLINE,
    PAPER_PALE, PAPER_PALE_DARK, WOOD, WOOD_DARK, WOOD_LIGHT
)
from svgkit import CONTENT, Rand, Svg, fmt, polar, star, sub  # noqa: E402

# The frame count of every sequence, kept beside the script as a record of what the atlas holds.
FRAME_COUNTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "frame_counts.txt")

COLOURS = {"Blue": ("#3f7be0", "#a9c8ff", "#23479a"), "Red": ("#e0413f", "#ffb0a8", "#8e1f22"),
           "Yellow": ("#f2c230", "#fff0a0", "#a07812")}

atlas = os.path.join(CONTENT, "art", "levelObjects")  # where save() writes; main() points it at its content
written = []


def save(svg, name):
    svg.save(os.path.join(atlas, name + ".svg"))
    written.append(name)


def frames(prefix, count, make):
    for i in range(count):
        save(make(i, count), f"{prefix}{i:04d}")


# ------------------------------------------------------------------------------------------------
# Backgrounds: 256x256 tiles, tileable both ways (every shape that crosses an edge is drawn again on
# the other side).

def wrapped(svg, size, draw):
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            draw(svg, dx, dy)


def background_bamboo():
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, "#101a38", stroke=None)
    r = Rand(11)
    for layer, (colour, node, width, count) in enumerate((("#17284a", "#1d3358", 7, 9), ("#1e3a52", "#27506a", 10, 6))):
        for i in range(count):
            x = (i + r.uniform(0.1, 0.9)) * 256 / count
            w = width + r.uniform(-1, 2)
            off = r.uniform(0, 64)

            def stalk(svg, dx, dy, x=x, w=w, off=off, colour=colour, node=node):
                if dy:
                    return
                svg.rect(x + dx - w / 2, 0, w, 256, colour, stroke=None)
                svg.rect(x + dx - w / 2, 0, w * 0.3, 256, node, stroke=None)
                for k in range(4):
                    y = (off + k * 64) % 256
                    svg.rect(x + dx - w / 2 - 0.5, y, w + 1, 2, node, stroke=None)
            wrapped(s, 256, stalk)
            for k in range(2):
                lx, ly = x + r.uniform(-4, 4), (off + k * 128 + 20) % 256
                side = 1 if k % 2 else -1

                def leaf(svg, dx, dy, lx=lx, ly=ly, side=side, node=node):
                    px, py = lx + dx, ly + dy
                    svg.path(f"M{fmt(px)},{fmt(py)} q{fmt(side * 10)},{fmt(-6)} {fmt(side * 22)},{fmt(2)} "
                             f"q{fmt(-side * 12)},{fmt(2)} {fmt(-side * 22)},{fmt(-2)} Z", node, stroke=None)
                wrapped(s, 256, leaf)
    # fireflies
    for i in range(7):
        x, y = r.uniform(0, 256), r.uniform(0, 256)
        s.circle(x, y, 2.6, GLOW, stroke=None, extra=' opacity="0.25"')
        s.circle(x, y, 1.0, GLOW_HOT, stroke=None)
    return s


def background_temple():
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, "#171537", stroke=None)
    # two rows of roofs per tile, each row a long eave with curled tips and a wall below
    for row, (y, shift, roof, wall) in enumerate(((40, 0, "#2a2150", "#1f1a42"), (168, 64, "#322660", "#241d4a"))):
        def eaves(svg, dx, dy, y=y, shift=shift, roof=roof, wall=wall):
            for k in range(2):
                x0 = shift + k * 128 + dx
                yy = y + dy
                svg.rect(x0 + 14, yy + 10, 100, 70, wall, stroke=None)
                for w in range(3):
                    svg.rect(x0 + 26 + w * 30, yy + 26, 14, 22, "#4a2a2e", stroke=None)
                    svg.rect(x0 + 28 + w * 30, yy + 28, 10, 18, "#e8913a", stroke=None, extra=' opacity="0.75"')
                svg.path(f"M{fmt(x0)},{fmt(yy + 8)} Q{fmt(x0 + 20)},{fmt(yy + 2)} {fmt(x0 + 40)},{fmt(yy - 14)} "
                         f"L{fmt(x0 + 88)},{fmt(yy - 14)} Q{fmt(x0 + 108)},{fmt(yy + 2)} {fmt(x0 + 128)},{fmt(yy + 8)} "
                         f"L{fmt(x0 + 120)},{fmt(yy + 14)} L{fmt(x0 + 8)},{fmt(yy + 14)} Z", roof, stroke=None)
                svg.rect(x0 + 40, yy - 18, 48, 4, "#3c2f74", stroke=None)
        wrapped(s, 256, eaves)
    r = Rand(5)
    for i in range(14):
        x, y = r.uniform(0, 256), r.uniform(0, 256)
        s.circle(x, y, 0.9, "#c9c2ff", stroke=None, extra=' opacity="0.6"')
    return s


def background_fortress():
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, "#1a1d33", stroke=None)
    # stone courses: 8 rows of 32, bricks of 64 staggered by half
    for row in range(8):
        y = row * 32
        off = 32 if row % 2 else 0
        for k in range(5):
            x = off + k * 64 - 64
            shade = ("#22263f", "#262b46", "#1f2339")[(row * 3 + k) % 3]
            s.rect(x + 1, y + 1, 62, 30, shade, stroke="#151829", sw=2)
            s.rect(x + 3, y + 3, 58, 4, "#2c3150", stroke=None)
    # arrow slits with a warm light inside
    for x, y in ((40, 70), (168, 198)):
        s.rect(x - 4, y - 14, 8, 28, "#0c0e1c", stroke=None, rx=3)
        s.rect(x - 2, y - 10, 4, 20, "#d9822b", stroke=None, rx=2, extra=' opacity="0.8"')
    # a banner of the clan
    s.rect(196, 40, 18, 46, "#5b1a2a", stroke=None)
    s.poly([(196, 86), (205, 78), (214, 86)], "#1a1d33", stroke=None)
    s.circle(205, 56, 5, "#c24a3a", stroke=None)
    return s


# ------------------------------------------------------------------------------------------------
# Platforms: one look per theme, drawn at the catalogue box size.

THEMES = {
    "1": dict(body="#3f7a3a", light="#6fae54", dark="#24502a", band="#c9a45a"),   # bamboo forest
    "2": dict(body="#8e2f2f", light="#c4534a", dark="#5a1a22", band="#2c2650"),   # temple roofs
    "3": dict(body="#4d5673", light="#7380a3", dark="#2d3450", band="#3a4260"),   # mountain fortress
}


def platform(theme, w, h, variant=0, one_way=False):
    c = THEMES[theme]
    s = Svg(w, h)
    r = Rand(int(theme) * 100 + variant * 7 + w + h)
    if theme == "1":
        # lashed bamboo poles, horizontal for wide pieces, vertical for tall ones
        horizontal = w >= h
        n = max(1, int((h if horizontal else w) // 10))
        size = (h if horizontal else w) / n
        for k in range(n):
            if horizontal:
                s.rect(0.5, k * size + 0.5, w - 1, size - 1, c["body"], rx=size / 2 - 0.5)
                s.rect(2, k * size + 2, w - 4, size * 0.28, c["light"], stroke=None, rx=1)
                step = 30 + variant * 7
                x = (k * 11 + variant * 9) % step + 6
                while x < w - 4:
                    s.rect(x, k * size + 1, 1.6, size - 2, c["dark"], stroke=None)
                    x += step
            else:
                s.rect(k * size + 0.5, 0.5, size - 1, h - 1, c["body"], rx=size / 2 - 0.5)
                s.rect(k * size + 2, 2, size * 0.28, h - 4, c["light"], stroke=None, rx=1)
                step = 30 + variant * 7
                y = (k * 13 + variant * 11) % step + 6
                while y < h - 4:
                    s.rect(k * size + 1, y, size - 2, 1.6, c["dark"], stroke=None)
                    y += step
        # rope lashings
        span = w if horizontal else h
        for k in range(1, max(2, int(span // 60) + 1)):
            p = span * k / (int(span // 60) + 1)
            if horizontal:
                s.rect(p - 2, 0, 4, h, c["band"], rx=1)
            else:
                s.rect(0, p - 2, w, 4, c["band"], rx=1)
    elif theme == "2":
        # lacquered beam with a row of roof tiles on top
        top = min(8, h * 0.4)
        s.rect(0.5, top, w - 1, h - top - 0.5, c["body"])
        s.rect(1.5, top + 1.5, w - 3, (h - top) * 0.25, c["light"], stroke=None)
        s.rect(1.5, h - 3.5, w - 3, 2, c["dark"], stroke=None)
        if h > 40 and w < h:
            for y in range(int(top) + 20, h - 10, 36 + variant * 6):
                s.rect(3, y, w - 6, 14, "#2a1e3a", rx=2)
                s.rect(5, y + 2, w - 10, 10, GLOW, stroke=None, rx=1, extra=' opacity="0.8"')
        else:
            x = 10 + variant * 4
            while x < w - 8:
                s.circle(x, top + (h - top) / 2, 1.6, AMBER, sw=0.6)
                x += 24
        s.rect(0.5, 0.5, w - 1, top, "#2c2650")
        tile = 10
        for k in range(int(math.ceil(w / tile))):
            s.rect(k * tile + 1, 1, tile - 2, top - 1.5, "#4a3f85" if (k + variant) % 3 else "#3a3070", stroke=None, rx=2)
    else:
        # cut stone blocks
        s.rect(0.5, 0.5, w - 1, h - 1, c["dark"])
        rows = max(1, int(h // 15))
        rh = (h - 1) / rows
        for row in range(rows):
            y = 0.5 + row * rh
            bw = 30 if w >= 30 else w
            x = -((row + variant) % 2) * bw / 2 + 0.5
            while x < w - 0.5:
                x0, x1 = max(x, 0.5), min(x + bw, w - 0.5)
                shade = c["body"] if r.next() > 0.3 else "#566080"
                s.rect(x0 + 0.8, y + 0.8, x1 - x0 - 1.6, rh - 1.6, shade, stroke=None, rx=1.5)
                s.rect(x0 + 1.6, y + 1.4, x1 - x0 - 3.2, min(3, rh * 0.2), c["light"], stroke=None, rx=1)
                x += bw
        if w >= 60 and h <= 30:
            s.rect(0.5, 0.5, w - 1, 3, "#8d98bb", stroke=None)
        s.rect(0.5, 0.5, w - 1, h - 1, "none")
    if one_way:
        s.rect(0, 0, w, h, "none")
    return s


def one_way(theme, w, h):
    c = THEMES[theme]
    s = Svg(w, h)
    # a thin bridge: a top board and posts hanging under it
    s.rect(0.5, 0.5, w - 1, 6, c["light"] if theme != "3" else "#8d98bb")
    s.rect(1.5, 1.5, w - 3, 1.8, "#ffffff", stroke=None, extra=' opacity="0.25"')
    x = 6
    while x < w - 4:
        s.rect(x, 6, 3, h - 7, c["dark"], sw=0.8)
        x += 20
    s.rect(0.5, 9, w - 1, 2.5, c["band"] if theme == "1" else c["body"], sw=0.8)
    return s


# ------------------------------------------------------------------------------------------------
# Pick-ups, doors, switches, shadows, monks, the gate, the lantern, decorations.

def gem(i, n):
    s = Svg(24, 24)
    t = i / n
    squash = 0.55 + 0.45 * abs(math.cos(math.pi * t))
    cx, cy = 12, 12 + math.sin(2 * math.pi * t) * 1.2
    w = 9 * squash
    s.circle(cx, cy, 10.5, GEM, stroke=None, extra=' opacity="0.18"')
    s.poly([(cx, cy - 10), (cx + w, cy - 3), (cx, cy + 10), (cx - w, cy - 3)], GEM)
    s.poly([(cx, cy - 10), (cx + w, cy - 3), (cx, cy - 1)], GEM_LIGHT, stroke=None)
    s.poly([(cx, cy + 10), (cx - w, cy - 3), (cx, cy - 1)], GEM_DARK, stroke=None)
    s.poly([(cx, cy - 10), (cx + w, cy - 3), (cx, cy + 10), (cx - w, cy - 3)], "none")
    if i in (1, 2):
        s.poly(star(cx + 5, cy - 6, 3.5, 1.0, 4, -90), "#ffffff", stroke=None)
    return s


def scroll_picture(s, cx, cy, roll=0.0):
    s.rect(cx - 8, cy - 6.5, 16, 13, PAPER_PALE)
    s.rect(cx - 7, cy - 5, 14, 3, PAPER_PALE_DARK, stroke=None)
    for k in range(3):
        s.line([(cx - 4.5, cy - 1 + k * 2.6), (cx + 4.5 - k * 1.5, cy - 1 + k * 2.6)], "#6a5a4a", 0.9)
    for side in (-1, 1):
        s.rect(cx + side * 9 - 2.2, cy - 8.5, 4.4, 17, WOOD)
        s.rect(cx + side * 9 - 1.2, cy - 10.5 + roll, 2.4, 2.4, AMBER, sw=0.6)
    s.circle(cx + 0.5, cy + 3.5, 2.1, DANGER, sw=0.6)


def scroll_frame(i, n):
    s = Svg(24, 24)
    t = i / n
    s.circle(12, 12, 11, AMBER_LIGHT, stroke=None, extra=f' opacity="{fmt(0.12 + 0.1 * math.sin(2 * math.pi * t))}"')
    g = sub()
    scroll_picture(g, 12, 12.5 + math.sin(2 * math.pi * t) * 1.0)
    s.group(g, f"rotate({fmt(6 * math.sin(2 * math.pi * t))} 12 12)")
    return s


def hourglass_picture(s, cx, cy, sand_top):
    s.rect(cx - 8, cy - 12, 16, 3, WOOD)
    s.rect(cx - 8, cy + 9, 16, 3, WOOD)
    s.poly([(cx - 6, cy - 9), (cx + 6, cy - 9), (cx + 1.2, cy), (cx + 6, cy + 9), (cx - 6, cy + 9), (cx - 1.2, cy)],
           "#bfe9ff", sw=0.8, extra=' fill-opacity="0.55"')
    top = 7 * sand_top
    if top > 0.3:
        s.poly([(cx - 6 * sand_top, cy - top - 0.5), (cx + 6 * sand_top, cy - top - 0.5), (cx, cy - 0.3)], AMBER,
               stroke=None)
    bottom = 7 * (1 - sand_top)
    if bottom > 0.3:
        s.poly([(cx - 6, cy + 9), (cx + 6, cy + 9), (cx + 6 - 4 * (1 - sand_top), cy + 9 - bottom),
                (cx - 6 + 4 * (1 - sand_top), cy + 9 - bottom)], AMBER, stroke=None)
    s.line([(cx, cy), (cx, cy + 8)], AMBER_LIGHT, 0.8)
    for side in (-1, 1):
        s.rect(cx + side * 7 - 1, cy - 9, 2, 18, WOOD_DARK, sw=0.5)


def hourglass_frame(i, n):
    s = Svg(24, 28)
    t = i / n
    s.circle(12, 14, 12, "#bfe9ff", stroke=None, extra=f' opacity="{fmt(0.1 + 0.08 * math.sin(2 * math.pi * t))}"')
    g = sub()
    hourglass_picture(g, 12, 14, 1 - t)
    s.group(g, f"rotate({fmt(5 * math.sin(2 * math.pi * t))} 12 14)")
    return s


def door_picture(s, w, h, colour):
    main, light, dark = colour
    s.rect(0.5, 0.5, w - 1, h - 1, "#2b2d44")
    for k in range(int(h // 30)):
        y = k * 30 + 1
        s.rect(2.5, y + 1.5, w - 5, 26, "#3b3e5a", stroke="#1e2034", sw=1, rx=1.5)
        s.rect(4, y + 3, w - 8, 3, "#4c5070", stroke=None)
    s.rect(w / 2 - 5, 4, 10, h - 8, main, rx=2)
    s.rect(w / 2 - 3.5, 6, 3, h - 12, light, stroke=None, rx=1)
    for y in (h * 0.25, h * 0.5, h * 0.75):
        s.circle(w / 2, y, 5, dark)
        s.circle(w / 2, y, 2, light, stroke=None)


def door(colour):
    s = Svg(30, 120)
    door_picture(s, 30, 120, colour)
    return s


def switch_frame(colour, i, n):
    main, light, dark = colour
    s = Svg(30, 40)
    t = i / (n - 1)
    s.rect(4, 26, 22, 13, "#3b3e5a", rx=3)
    s.rect(6, 28, 18, 3, "#55597c", stroke=None, rx=1)
    angle = -40 + 80 * min(1, t * 1.4)
    tip = polar(15, 30, 20, -90 + angle)
    s.limb([(15, 30), tip], "#8b8fae", 3)
    s.circle(tip[0], tip[1], 4.2, main)
    s.circle(tip[0] - 1.2, tip[1] - 1.2, 1.4, light, stroke=None)
    s.circle(15, 30, 3, dark)
    if t > 0.6:
        s.circle(tip[0], tip[1], 7, light, stroke=None, extra=f' opacity="{fmt(0.5 * (1 - t) + 0.1)}"')
    return s


def shadow_bg(i, n, overlay=False):
    # 176x110, the shadow's own 80x100 picture starts at x 48, y 10
    s = Svg(176, 110)
    t = i / n
    r = Rand(3 if overlay else 9)
    if not overlay:
        s.ellipse(88, 62, 58, 44, "#0a0b1e", stroke=None, extra=' opacity="0.55"')
        s.ellipse(88, 66, 44, 38, "#06060f", stroke=None, extra=' opacity="0.8"')
    for k in range(9):
        a = 2 * math.pi * (k / 9 + t * (0.5 if k % 2 else -0.5) / 3)
        x = 88 + math.cos(a) * r.uniform(30, 52)
        y = 60 + math.sin(a) * r.uniform(22, 40)
        rad = r.uniform(8, 16)
        if overlay:
            s.circle(x, y + 10, rad * 0.7, "#0b0c22", stroke=None, extra=' opacity="0.55"')
        else:
            s.circle(x, y, rad, "#101230", stroke=None, extra=' opacity="0.7"')
    for k in range(3):
        wx = 60 + k * 28 + 4 * math.sin(2 * math.pi * (t + k / 3))
        wy = 100 - ((t * 60 + k * 20) % 60)
        s.circle(wx, wy, 2.2, "#6a5cff" if not overlay else "#3a2f9a", stroke=None, extra=' opacity="0.5"')
    return s


def monk_picture(s, cx, feet, t=0.0, fade=1.0):
    bob = math.sin(2 * math.pi * t) * 0.8
    s.path(f"M{fmt(cx - 15)},{fmt(feet)} Q{fmt(cx - 13)},{fmt(feet - 28)} {fmt(cx)},{fmt(feet - 30 + bob)} "
           f"Q{fmt(cx + 13)},{fmt(feet - 28)} {fmt(cx + 15)},{fmt(feet)} Z", "#d9742b")
    s.path(f"M{fmt(cx - 15)},{fmt(feet)} Q{fmt(cx - 13)},{fmt(feet - 28)} {fmt(cx)},{fmt(feet - 30 + bob)} "
           f"L{fmt(cx - 3)},{fmt(feet)} Z", "#f2a04a", stroke=None)
    s.line([(cx - 10, feet - 22 + bob), (cx + 9, feet - 6)], "#a34a1a", 3)
    s.circle(cx, feet - 37 + bob, 9, "#e9c29a")
    s.path(f"M{fmt(cx - 5)},{fmt(feet - 37 + bob)} q2.5,-2 5,0 M{fmt(cx + 1)},{fmt(feet - 37 + bob)} q2.5,-2 5,0",
           "none", "#5a3a2a", 1.0)
    s.circle(cx, feet - 45.5 + bob, 1.6, "#e9c29a", sw=0.6)
    s.ellipse(cx, feet - 18 + bob, 6, 3, "#e9c29a", sw=0.8)
    for k in range(5):
        s.circle(cx - 8 + k * 4, feet - 27.5 + bob + abs(k - 2) * 0.8, 1.5, "#6b3a1e", sw=0.4)


def monk_idle(i, n):
    s = Svg(46, 64)
    s.ellipse(23, 62, 16, 2, "#000000", stroke=None, extra=' opacity="0.35"')
    monk_picture(s, 23, 61, i / n)
    return s


def monk_disappear(i, n):
    s = Svg(58, 76)
    t = i / (n - 1)
    if t < 0.6:
        g = sub()
        monk_picture(g, 29, 71)
        s.group(g, f"translate(29 71) scale({fmt(1 - t * 0.6)} {fmt(1 + t * 0.4)}) translate(-29 -71)", opacity=1 - t / 0.6)
    r = Rand(17)
    for k in range(9):
        a = k / 9 * 2 * math.pi
        d = 6 + t * 20
        x, y = 29 + math.cos(a) * d, 48 + math.sin(a) * d * 0.8 - t * 10
        rad = max(0.5, (4 + r.uniform(0, 4)) * (1 - t * 0.7))
        s.circle(x, y, rad, "#e6e1f5", stroke=None, extra=f' opacity="{fmt(max(0.05, 0.85 * (1 - t)))}"')
    if t > 0.2:
        s.poly(star(29, 40 - t * 10, 6 * (1 - t) + 1, 2, 4), AMBER_LIGHT, stroke=None)
    return s


# the gate: a shrine gate of two posts and a double door, 70x102 (the catalogue's 50x90 box starts at 17, 12)
def gate_body(i, n):
    s = Svg(70, 102)
    t = i / (n - 1)
    open_ = min(1.0, t * 1.25)
    # the glow behind the doors
    s.rect(14, 22, 42, 78, "#2a1a4a", stroke=None)
    s.rect(16, 26, 38, 74, GLOW, stroke=None, extra=f' opacity="{fmt(0.15 + 0.75 * open_)}"')
    s.rect(22, 36, 26, 64, GLOW_HOT, stroke=None, extra=f' opacity="{fmt(0.8 * open_)}"')
    dw = 19 * (1 - open_ * 0.85)
    for side in (0, 1):
        x = 16 if side == 0 else 54 - dw
        s.rect(x, 26, dw, 74, "#5a2630")
        if dw > 5:
            s.rect(x + 2, 30, dw - 4, 66, "#7a3438", stroke=None)
            s.circle(x + (dw - 3 if side == 0 else 3), 64, 1.8, AMBER, sw=0.6)
    # posts and lintels
    for x in (8, 56):
        s.rect(x, 14, 8, 87, "#b0302c")
        s.rect(x + 1.5, 16, 2.5, 83, "#de5a48", stroke=None)
        s.rect(x - 2, 96, 12, 5, "#2b2233")
    s.path("M2,8 Q35,2 68,8 L66,15 Q35,10 4,15 Z", "#2b2233")
    s.rect(6, 18, 58, 5, "#b0302c")
    s.rect(31, 14, 8, 10, AMBER, sw=0.8)
    return s


def gate_closed():
    return gate_body(0, 2)


def chain_frame(i, n):
    # at (-5, 0) in the gate's container: 80x102, two chains crossed over the doors with a padlock
    s = Svg(80, 102)
    t = i / (n - 1)
    split = t * 14
    for k in range(10):
        u = k / 9
        for side in (-1, 1):
            x = 21 + 38 * u if side > 0 else 59 - 38 * u
            y = 32 + 50 * u
            if abs(u - 0.5) < 0.08:
                continue
            away = (1 if u > 0.5 else -1) * split
            fall = split * split * 0.25
            s.ellipse(x + away * 0.6 * side, y + fall, 3.2, 2.2, "#9aa0b8", sw=0.8,
                      extra=f' transform="rotate({fmt(50 * side)} {fmt(x)} {fmt(y)})"')
    if t < 0.5:
        s.rect(34, 51, 12, 11, AMBER, rx=2)
        s.path("M36,51 v-4 a4,4 0 0 1 8,0 v4", "none", "#9aa0b8", 1.6)
        s.circle(40, 56, 1.4, OUTLINE, stroke=None)
    else:
        u = (t - 0.5) * 2
        s.rect(34, 51 + u * 40, 12, 11, AMBER, rx=2, extra=f' opacity="{fmt(1 - u)}"')
        s.poly(star(40, 56, 12 * (1 - u) + 2, 4, 6), AMBER_LIGHT, stroke=None, extra=f' opacity="{fmt(1 - u)}"')
    return s


def flame(s, cx, base, height, width, phase):
    sway = math.sin(phase) * width * 0.25
    s.path(f"M{fmt(cx - width / 2)},{fmt(base)} Q{fmt(cx - width / 2)},{fmt(base - height * 0.55)} "
           f"{fmt(cx + sway)},{fmt(base - height)} Q{fmt(cx + width / 2)},{fmt(base - height * 0.55)} "
           f"{fmt(cx + width / 2)},{fmt(base)} Z", FIRE_RED)
    s.path(f"M{fmt(cx - width / 3)},{fmt(base)} Q{fmt(cx - width / 3)},{fmt(base - height * 0.4)} "
           f"{fmt(cx + sway * 0.7)},{fmt(base - height * 0.72)} Q{fmt(cx + width / 3)},{fmt(base - height * 0.4)} "
           f"{fmt(cx + width / 3)},{fmt(base)} Z", FIRE, stroke=None)
    s.ellipse(cx + sway * 0.3, base - height * 0.22, width * 0.16, height * 0.2, GLOW_HOT, stroke=None)


def gate_fire(i, n, initial):
    s = Svg(24, 26)
    t = i / n
    if initial:
        grow = (i + 1) / n
        s.circle(12, 24 - 9 * grow, 10 * grow, GLOW, stroke=None, extra=f' opacity="{fmt(0.25 * grow)}"')
        flame(s, 12, 25, 4 + 17 * grow, 4 + 8 * grow, 2 * math.pi * t)
    else:
        s.circle(12, 15, 10, GLOW, stroke=None, extra=' opacity="0.22"')
        flame(s, 12, 25, 20 + 2 * math.sin(4 * math.pi * t), 12, 2 * math.pi * t)
    return s


def lantern_body():
    s = Svg(30, 36)
    s.circle(15, 19, 14.5, GLOW, stroke=None, extra=' opacity="0.25"')
    s.rect(8, 1, 14, 4, "#2b2233", rx=1)
    s.rect(10, 31, 10, 4, "#2b2233", rx=1)
    s.ellipse(15, 18, 11, 13.5, "#e0452e")
    s.ellipse(15, 18, 7, 12, "#ff8a3a", stroke=None)
    s.ellipse(15, 17, 3.5, 8, GLOW_HOT, stroke=None)
    for y in (10, 18, 26):
        s.line([(5, y), (25, y)], "#a02a1e", 0.8)
    return s


def lantern_pin():
    s = Svg(10, 10)
    s.circle(5, 5, 4.2, "#9aa0b8")
    s.circle(4, 4, 1.5, "#e2e6f5", stroke=None)
    return s


def lantern_rope():
    s = Svg(4, 30)
    s.rect(0.5, 0, 3, 30, "#c9a45a", sw=0.6)
    for y in range(2, 30, 5):
        s.line([(0.8, y), (3.2, y + 2.5)], "#8a6a2a", 0.6)
    return s


def lantern_whole():
    s = Svg(30, 60)
    s.rect(13, 4, 4, 24, "#c9a45a", sw=0.6)
    s.circle(15, 5, 4.2, "#9aa0b8")
    g = sub()
    g.items.extend(lantern_body().items)
    s.group(g, "translate(0 23)")
    return s


def crate_picture(s, x, y, size=40, lid=True):
    s.rect(x + 0.5, y + 0.5, size - 1, size - 1, WOOD)
    for k in range(4):
        s.rect(x + 2, y + 2 + k * (size - 4) / 4, size - 4, (size - 4) / 4 - 1.5, WOOD_LIGHT if k % 2 else WOOD,
               stroke=WOOD_DARK, sw=0.8)
    s.line([(x + 4, y + 4), (x + size - 4, y + size - 4)], WOOD_DARK, 4)
    s.line([(x + 4, y + 4), (x + size - 4, y + size - 4)], "#c48a52", 2)
    for cx, cy in ((x + 4, y + 4), (x + size - 4, y + 4), (x + 4, y + size - 4), (x + size - 4, y + size - 4)):
        s.circle(cx, cy, 1.6, "#9aa0b8", sw=0.6)
    s.poly(star(x + size / 2, y + size / 2 - 1, 6, 2.6, 5), AMBER, sw=0.8)


def crate():
    s = Svg(40, 40)
    crate_picture(s, 0, 0)
    return s


# Decorations (our names): static pictures and two animated ones.
def decor_stone_lantern():
    s = Svg(30, 50)
    s.rect(6, 44, 18, 5, "#5e6684")
    s.rect(11, 26, 8, 18, "#737c9c")
    s.rect(4, 20, 22, 6, "#5e6684", rx=1)
    s.rect(7, 10, 16, 10, "#737c9c")
    s.rect(11, 12, 8, 6, GLOW, stroke=None)
    s.poly([(2, 10), (15, 1), (28, 10)], "#5e6684")
    return s


def decor_bamboo():
    s = Svg(24, 160)
    for x, w, c in ((6, 7, "#2f6a34"), (15, 6, "#3f7a3a")):
        s.rect(x - w / 2, 0.5, w, 159, c)
        for y in range(18, 160, 34):
            s.rect(x - w / 2 - 0.5, y, w + 1, 2, "#24502a", stroke=None)
    s.path("M7,40 q10,-8 16,-4 q-8,6 -16,4 Z", "#6fae54")
    s.path("M15,90 q-10,-8 -15,-3 q8,6 15,3 Z", "#6fae54")
    return s


def decor_grass():
    s = Svg(48, 16)
    for k in range(9):
        x = 3 + k * 5.2
        h = 8 + (k * 37 % 7)
        s.path(f"M{fmt(x - 2)},16 Q{fmt(x)},{fmt(16 - h)} {fmt(x + 2 + (k % 3) - 1)},{fmt(15 - h)} Q{fmt(x + 1)},{fmt(16 - h / 2)} {fmt(x + 2)},16 Z",
               "#3f7a3a" if k % 2 else "#55924a", sw=0.8)
    return s


def decor_rock():
    s = Svg(44, 26)
    s.path("M2,25 Q4,8 16,5 Q26,1 34,8 Q43,14 42,25 Z", "#4d5673")
    s.path("M8,12 Q16,6 26,7", "none", "#7380a3", 2)
    return s


def decor_banner():
    s = Svg(22, 64)
    s.rect(0.5, 0.5, 21, 3, WOOD_DARK)
    s.poly([(2, 3.5), (20, 3.5), (20, 62), (11, 54), (2, 62)], "#8e2f2f")
    s.poly([(4, 5), (8, 5), (8, 56), (4, 59)], "#c4534a", stroke=None)
    s.circle(11, 20, 5.5, PAPER_PALE, sw=0.8)
    s.path("M8,20 h6 M11,17 v6", "none", "#8e2f2f", 1.4)
    return s


def decor_roof_tip():
    s = Svg(40, 24)
    s.path("M1,22 Q14,18 24,6 L38,2 L34,10 Q22,20 8,23 Z", "#2c2650")
    s.circle(37, 2.5, 2, AMBER, sw=0.6)
    return s


def decor_fire_brazier(i, n):
    s = Svg(24, 38)
    t = i / n
    s.circle(12, 16, 11, GLOW, stroke=None, extra=f' opacity="{fmt(0.22 + 0.06 * math.sin(2 * math.pi * t))}"')
    flame(s, 12, 24, 18 + 2 * math.sin(2 * math.pi * t * 2), 12, 2 * math.pi * t)
    s.path("M3,22 L21,22 L17,30 L7,30 Z", "#3b3e5a")
    s.rect(10, 30, 4, 6, "#3b3e5a", sw=0.8)
    s.rect(6, 35, 12, 2.5, "#3b3e5a", sw=0.8)
    return s


def decor_bell(i, n):
    s = Svg(24, 36)
    t = i / (n - 1)
    angle = 18 * math.sin(2 * math.pi * t * 1.5) * (1 - t) if i else 0
    s.rect(0.5, 0.5, 23, 3, WOOD_DARK)
    g = sub()
    g.line([(12, 3), (12, 10)], "#c9a45a", 1.4)
    g.path("M4,28 Q4,12 12,10 Q20,12 20,28 Z", AMBER)
    g.path("M6,26 Q6,14 11,12", "none", AMBER_LIGHT, 1.4)
    g.rect(3, 27, 18, 3, AMBER_DARK, rx=1)
    g.circle(12, 32, 2.2, AMBER_DARK)
    s.group(g, f"rotate({fmt(angle)} 12 3)")
    return s


# ------------------------------------------------------------------------------------------------
# Weapons: lying along +x with the grip at the pivot (5, 5); the view turns them upright.

def weapon(key, i, n):
    t = i / n
    glint_x = None
    if key == "Club":
        s = Svg(34, 12)
        s.path("M1,4 L12,3.5 Q26,0.5 33,3 Q34,7 33,9 Q26,11.5 12,7 L1,6.5 Z", WOOD)
        s.path("M14,4.5 Q24,2 31,4", "none", WOOD_LIGHT, 1.4)
        for x in (18, 24, 29):
            s.circle(x, 6.5, 1.1, "#9aa0b8", sw=0.4)
        s.rect(1, 3.5, 7, 3, "#3b2233", sw=0.6)
        glint_x = 14 + 18 * t
    elif key == "Knife":
        s = Svg(28, 10)
        s.rect(1, 3.5, 8, 3, "#3b2233", sw=0.6)
        s.rect(8.5, 2, 2, 6, AMBER, sw=0.5)
        s.path("M10.5,3 L24,3 Q27.5,4.5 27,5 L10.5,7 Z", "#d9dff0")
        s.line([(11, 4.2), (23, 4)], "#ffffff", 0.8)
        glint_x = 11 + 14 * t
    elif key == "Umbrella":
        s = Svg(40, 12)
        s.line([(1, 5), (36, 5)], WOOD_DARK, 1.6)
        s.path("M8,5 Q16,-1 36,3 L38,5 L36,7 Q16,11 8,5 Z", "#c4534a")
        for y in (3.3, 6.7):
            s.line([(12, 5), (36, y)], "#8e2f2f", 0.7)
        s.path("M1,5 q0,4 3,4", "none", WOOD_DARK, 1.6)
        glint_x = 12 + 22 * t
    elif key == "Sickle":
        s = Svg(30, 20)
        s.rect(1, 3.5, 14, 3, WOOD, sw=0.6)
        s.path("M14,2 Q27,0 29,12 Q26,18 20,19 Q25,12 21,7 Q18,5 14,7 Z", "#c7cde0")
        s.path("M16,3.5 Q25,3 27,11", "none", "#ffffff", 0.8)
        glint_x = 16 + 10 * t
    elif key == "Leg":
        s = Svg(30, 14)
        s.rect(1, 4, 10, 3, PAPER_PALE, sw=0.6)
        s.circle(2, 3.5, 2, PAPER_PALE, sw=0.6)
        s.circle(2, 7.5, 2, PAPER_PALE, sw=0.6)
        s.path("M10,3 Q20,-1 28,4 Q30,8 27,11 Q18,13 10,8 Z", "#b0562e")
        s.path("M13,4 Q20,1.5 26,4.5", "none", "#e08a52", 1.4)
        glint_x = 13 + 12 * t
    elif key == "Doubleblade":
        s = Svg(40, 10)
        s.rect(14, 3.5, 12, 3, "#3b2233", sw=0.6)
        s.path("M14,3.5 L2,3.5 L0.5,5 L2,6.5 L14,6.5 Z", "#d9dff0")
        s.path("M26,3 L37,3 L39.5,5 L37,7 L26,7 Z", "#d9dff0")
        s.rect(12.5, 2, 2, 6, AMBER, sw=0.5)
        s.rect(25.5, 2, 2, 6, AMBER, sw=0.5)
        glint_x = 28 + 9 * t
    elif key == "Axe":
        s = Svg(34, 20)
        s.rect(1, 8.5, 30, 3, WOOD, sw=0.6)
        s.path("M20,9 Q22,1 30,0.8 Q34,8 33,13 Q31,19 24,19 Q22,13 20,12 Z", "#c7cde0")
        s.path("M28,2 Q32,9 31,16", "none", "#ffffff", 0.9)
        glint_x = 24 + 7 * t
    elif key == "Fireknukles":
        s = Svg(22, 14)
        s.circle(13, 7, 6.5 + math.sin(2 * math.pi * t), FIRE, stroke=None, extra=' opacity="0.5"')
        s.rect(1, 3.5, 8, 3, "#3b2233", sw=0.6)
        s.rect(8, 1.5, 10, 9, AMBER, rx=2.5)
        for k in range(3):
            s.circle(18, 3.5 + k * 3, 1.5, AMBER_DARK, sw=0.5)
        flame(s, 20, 9 + math.sin(2 * math.pi * t), 8 + 2 * math.sin(4 * math.pi * t), 4, 2 * math.pi * t)
    elif key == "Laserbeam":
        s = Svg(46, 12)
        s.rect(1, 3.5, 10, 5, "#5a6080", rx=1.5, sw=0.8)
        s.rect(3, 4.8, 2, 2.4, DANGER, stroke=None)
        s.rect(11, 4.5, 34, 3, "#4dfff0", stroke=None, rx=1.5, extra=f' opacity="{fmt(0.45 + 0.2 * math.sin(2 * math.pi * t))}"')
        s.rect(11, 3, 34 - 2 * math.sin(2 * math.pi * t), 6, GEM, stroke=None, rx=3, extra=' opacity="0.45"')
        s.rect(11, 5.2, 33, 1.6, "#ffffff", stroke=None, rx=0.8)
    elif key == "Chainsaw":
        s = Svg(44, 16)
        s.rect(1, 3, 12, 10, "#e0452e", rx=2)
        s.rect(3, 4.5, 6, 3, "#ff8a3a", stroke=None, rx=1)
        s.path("M13,5 L40,5 Q43,8 40,11 L13,11 Z", "#9aa0b8")
        for k in range(9):
            x = 14 + ((k * 3 + i * 1.5) % 27)
            s.poly([(x, 5), (x + 1.5, 3.3), (x + 3, 5)], "#d9dff0", sw=0.4)
            s.poly([(x + 1.5, 11), (x + 3, 12.7), (x + 4.5, 11)], "#d9dff0", sw=0.4)
        flame(s, 38, 6, 6 + 2 * math.sin(2 * math.pi * t), 5, 2 * math.pi * t)
    if glint_x is not None:
        s.poly(star(glint_x, 4.0, 2.6, 0.7, 4), "#ffffff", stroke=None, extra=' opacity="0.9"')
    return s


WEAPONS = ["Club", "Knife", "Umbrella", "Sickle", "Leg", "Doubleblade", "Axe", "Fireknukles", "Laserbeam", "Chainsaw"]
WEAPON_KEYS = ["sword_hit_club", "sword_hit_knife", "sword_hit_umbrella", "sword_hit_sickle", "sword_hit_leg",
               "sword_hit_doubleblade", "sword_hit_axe", "sword_time_fireknukles", "sword_time_laserbeam",
               "sword_time_chainsaw"]


# ------------------------------------------------------------------------------------------------
# Monsters: art faces left; each frame fits the catalogue box (box x, y margins on both sides) from
# y = shift_y above the entity's top, the feet on the box's bottom edge.

MONSTERS = {  # texture: (width, height, feet)
    "monster1": (40, 48, 48),
    "monster2": (44, 32, 32),
    "monster3": (44, 46, 46),
    "monster4": (40, 63, 63),
    "monster5": (48, 60, 60),
    "monster6": (52, 72, 72),
}


def monster(name, i, n, s=None):
    w, h, feet = MONSTERS[name]
    s = s or Svg(w, h)
    t = i / n
    ph = 2 * math.pi * t
    if name == "monster1":
        # a hopping one-eyed oni blob with two horns
        hop = abs(math.sin(ph)) * 6
        sq = 1 + 0.12 * math.cos(2 * ph)
        cy = feet - 15 - hop
        s.ellipse(20, feet - 1, 12 - hop, 1.8, "#000000", stroke=None, extra=' opacity="0.3"')
        for side in (-1, 1):
            s.poly([(20 + side * 6, cy - 11), (20 + side * 12, cy - 24), (20 + side * 10, cy - 9)], PAPER_PALE)
        s.ellipse(20, cy, 15 * sq, 14 / sq, "#7a3fbf")
        s.ellipse(17, cy + 2, 11 * sq, 10 / sq, "#9a5fe0", stroke=None)
        s.circle(14, cy - 3, 5.5, "#ffffff")
        s.circle(12, cy - 3, 2.4, OUTLINE, stroke=None)
        s.path(f"M9,{fmt(cy + 6)} Q15,{fmt(cy + 11)} 22,{fmt(cy + 6)}", "#3a1a5a", sw=0.8)
        s.poly([(12, cy + 6.5), (14, cy + 9), (16, cy + 7)], "#ffffff", stroke=None)
    elif name == "monster2":
        # a low crawler covered in red spikes: it cannot be beaten
        cy = feet - 9
        crawl = math.sin(ph) * 1.5
        for k in range(7):
            x = 6 + k * 5.3
            tall = 12 + (2 if k % 2 else 0) + math.sin(ph + k) * 1.5
            s.poly([(x - 3.5, cy), (x + crawl * 0.3, cy - tall), (x + 3.5, cy)], "#c9c2d8")
            s.poly([(x - 1.2, cy - 2), (x + crawl * 0.3, cy - tall + 2), (x + 0.6, cy - 2)], "#ffffff", stroke=None)
        s.ellipse(22, cy + 2, 20, 7, DANGER)
        s.ellipse(20, cy + 3, 15, 4.5, "#ff6a5a", stroke=None)
        s.circle(7, cy + 1, 2.6, "#fff3a0")
        s.circle(6, cy + 1, 1.1, OUTLINE, stroke=None)
        for k in range(4):
            lx = 10 + k * 8 + crawl * (1 if k % 2 else -1)
            s.line([(lx, cy + 7), (lx - 2, feet - 0.5)], "#8e1f22", 1.6)
    elif name == "monster3":
        # a squat kappa frog that waddles: wide and green, a bowl on its head
        step = math.sin(ph)
        cy = feet - 16 + abs(step) * -1.5
        for side, ph2 in ((-1, 0), (1, math.pi)):
            fx = 22 + side * 10 + math.sin(ph + ph2) * 3
            s.ellipse(fx, feet - 2.5, 6, 2.5, "#3a8a3a")
        s.ellipse(22, cy, 19, 14, "#4caa4a")
        s.ellipse(26, cy + 3, 12, 9, "#e8d890", stroke=None)
        s.ellipse(22, cy - 13, 9, 3, "#9ad0ff")
        s.circle(10, cy - 8, 5, "#ffffff")
        s.circle(8.6, cy - 8, 2.2, OUTLINE, stroke=None)
        s.circle(22, cy - 8, 4.2, "#ffffff")
        s.circle(20.6, cy - 8, 1.9, OUTLINE, stroke=None)
        s.path(f"M5,{fmt(cy + 1)} Q12,{fmt(cy + 6)} 19,{fmt(cy + 1)}", "none", "#1e4e1e", 1.2)
        s.line([(36, cy - 2), (42, cy - 6 + step * 3)], "#3a8a3a", 3)
    elif name == "monster4":
        # a tall hooded wraith that rises out of smoke (the teleporting one): frame 0 is smoke only
        grow = min(1.0, (i + 1) / (n - 1)) if n > 1 else 1.0
        sw = math.sin(2 * math.pi * grow * 2) * 1.5
        s.ellipse(20, feet - 3, 16, 3.5, "#5a4aa0", stroke=None, extra=' opacity="0.55"')
        if grow > 0.12:
            g = sub()
            g.path(f"M6,{fmt(feet - 2)} Q4,{fmt(feet - 36)} 18,{fmt(feet - 52)} Q32,{fmt(feet - 58)} 34,{fmt(feet - 36)} "
                   f"Q36,{fmt(feet - 14)} 34,{fmt(feet - 2)} Q28,{fmt(feet - 7)} 24,{fmt(feet - 2)} Q18,{fmt(feet - 7)} "
                   f"12,{fmt(feet - 2)} Z", "#25806f")
            g.path(f"M10,{fmt(feet - 6)} Q9,{fmt(feet - 34)} 19,{fmt(feet - 47)} Q14,{fmt(feet - 30)} 16,{fmt(feet - 6)} Z",
                   "#3fb39a", stroke=None)
            g.ellipse(16, feet - 40, 8, 7.5, "#0c1a24", stroke=None)
            g.circle(13, feet - 41, 1.8, "#b8fff0", stroke=None)
            g.circle(19, feet - 41, 1.8, "#b8fff0", stroke=None)
            g.line([(10, feet - 24), (3 + sw, feet - 30)], "#25806f", 3)
            s.group(g, f"translate(20 {fmt(feet)}) scale({fmt(0.4 + 0.6 * grow)} {fmt(grow)}) translate(-20 {fmt(-feet)})",
                    opacity=min(1, grow * 1.3))
        for k in range(5):
            a = k / 5 * 2 * math.pi + ph
            s.circle(20 + math.cos(a) * 14 * (1.2 - grow), feet - 5 + math.sin(a) * 3, 3.5 * (1.2 - grow) + 0.5,
                     "#8a7ad8", stroke=None, extra=f' opacity="{fmt(0.6 * (1.1 - grow))}"')
    elif name == "monster5":
        # a tusked boar brute with a heavy round back, orange
        step = math.sin(ph)
        cy = feet - 22 - abs(step) * 1.5
        for k, (lx, ph2) in enumerate(((12, 0), (34, math.pi))):
            off = math.sin(ph + ph2) * 4
            s.rect(lx + off - 3.5, feet - 14, 7, 13, "#a34a1a", rx=2)
        s.ellipse(26, cy, 21, 16, "#e07a2a")
        s.path(f"M10,{fmt(cy - 10)} Q26,{fmt(cy - 22)} 44,{fmt(cy - 6)}", "none", "#7a3414", 3)
        for k in range(4):
            s.poly([(16 + k * 7, cy - 13 + abs(k - 1.5)), (18 + k * 7, cy - 20 + abs(k - 1.5)), (21 + k * 7, cy - 13 + abs(k - 1.5))],
                   "#7a3414", sw=0.6)
        s.ellipse(10, cy + 4, 9, 8, "#f0a050")
        s.ellipse(4.5, cy + 6, 4, 3.5, "#c8603a")
        s.path(f"M6,{fmt(cy + 9)} q-3,-1 -4,-6", "none", "#fff3d6", 2.2)
        s.circle(10, cy - 1, 2.2, OUTLINE, stroke=None)
        s.path(f"M7,{fmt(cy - 5)} L13,{fmt(cy - 3)}", "none", OUTLINE, 1.4)
    elif name == "monster6":
        # a stone giant in spiked armour, glowing red: it cannot be beaten
        step = math.sin(ph)
        cy = feet - 36
        for lx, ph2 in ((16, 0), (36, math.pi)):
            off = math.sin(ph + ph2) * 3
            s.rect(lx + off - 6, feet - 20, 12, 19, "#4a4f66", rx=2)
            s.rect(lx + off - 7, feet - 4, 14, 4, "#2d3045", rx=1)
        s.rect(8, cy - 14, 36, 32, "#5c627c", rx=6)
        s.rect(11, cy - 11, 12, 26, "#737a98", stroke=None, rx=4)
        for k in range(3):
            s.poly([(12 + k * 12, cy - 14), (18 + k * 12, cy - 25), (24 + k * 12, cy - 14)], "#8e94ae")
        s.rect(10, cy - 6, 16, 6, OUTLINE, stroke=None, rx=2)
        s.rect(12, cy - 4.5, 4, 3, DANGER, stroke=None, rx=1)
        s.rect(19, cy - 4.5, 4, 3, DANGER, stroke=None, rx=1)
        s.circle(26, cy + 8, 4, DANGER, sw=0.8, extra=f' opacity="{fmt(0.6 + 0.3 * math.sin(ph))}"')
        s.limb([(12, cy), (3, cy + 10 + step * 3)], "#5c627c", 6)
        s.circle(3, cy + 11 + step * 3, 4.5, "#4a4f66")
    return s


def monster_half(name, upper):
    w, h, feet = MONSTERS[name]
    top = h // 2
    body = monster(name, 7 if name == "monster4" else 0, 8)
    s = Svg(w, top if upper else h - top)
    # a jagged cut across the middle
    teeth = [(x, top + (2 if (x // 4) % 2 else -2)) for x in range(0, w + 4, 4)]
    if upper:
        clip = [(0, 0), (w, 0)] + [(x, y) for x, y in reversed(teeth)]
        shift = 0
    else:
        clip = [(x, y) for x, y in teeth] + [(w, h), (0, h)]
        shift = -top
    from svgkit import pts
    cid = f"cut{name}{'u' if upper else 'd'}"
    s.add(f'<defs><clipPath id="{cid}"><polygon points="{pts(clip)}"/></clipPath></defs>')
    g = sub()
    g.add(f'<g clip-path="url(#{cid})">')
    g.items.extend(body.items)
    g.add("</g>")
    g.line(teeth, "#ff5a4a", 1.2)
    s.group(g, f"translate(0 {shift})")
    return s


# ------------------------------------------------------------------------------------------------
# The ninja's clips. The container's middle is x 40 (half the 80-wide run frame) and his feet rest
# on y 50; each frame is drawn so that this point lands there from the clip's offset.

MIDDLE, FEET = 40, 50


def ninja_frame(w, h, offset, p, extra=None, scale=1.0):
    s = Svg(w, h)
    cx, feet = MIDDLE - offset[0], FEET - offset[1]
    if extra:
        extra(s, cx, feet, "under")
    info = ninja.draw(s, cx, feet, p, scale)
    if extra:
        extra(s, cx, feet, "over")
    return s, info


def run_pose(t):
    a = 38 * math.sin(2 * math.pi * t)
    c = math.cos(2 * math.pi * t)
    return ninja.pose(lean=16, legs=((a, a - 40 - 25 * max(0, c)), (-a, -a - 40 - 25 * max(0, -c))),
                      arms=((-a * 0.8 + 50, -a * 0.5 + 95), (a * 0.8, a * 0.8 + 35)), scarf=3 * math.sin(2 * math.pi * t))


def idle_pose(t, eyes="ahead"):
    b = math.sin(2 * math.pi * t)
    return ninja.pose(lean=4, legs=((14, -8), (-14, -24)), arms=((52 + 4 * b, 110 + 4 * b), (-18, 8)),
                      scarf=1.5 * b, eyes=eyes, blink=False)


# idle: its head stands still so that the eye clips fit it on every frame
IDLE_OFFSET, EYES_LEFT_OFFSET, EYES_RIGHT_OFFSET, SHADOW_EYES_OFFSET = (25, 9), (26, 14), (26, 12), (25, 10)


def idle_head():
    s = Svg(1, 1)
    info = ninja.draw(s, MIDDLE, FEET, idle_pose(0))
    return info["head"]


def ninja_clips():
    out = {}
    n = 8
    frames("vevadRun", n, lambda i, n: ninja_frame(80, 68, (-10, -15), run_pose(i / n))[0])
    out["vevadRun"] = n
    # grab weapon: he reaches up and pulls the weapon down to his side
    def grab(i, n):
        u = i / (n - 1)
        reach = math.sin(math.pi * u)
        return ninja_frame(80, 68, (-10, -15), ninja.pose(lean=6 - 8 * reach, legs=((10, -6), (-12, -20)),
                                                          arms=((60 + 110 * reach, 100 + 80 * reach), (-20, 10)),
                                                          scarf=2 * reach, eyes="ahead"))[0]
    frames("vevadGrabWeapon", 8, grab)
    out["vevadGrabWeapon"] = 8
    # attack: a jump-slash arc in front of him (the weapon clip is drawn by the view)
    def attack(i, n):
        u = i / (n - 1)
        swing = -60 + 200 * min(1, u * 1.6)

        def arc(s, cx, feet, layer):
            if layer == "over" and 0.15 < u < 0.85:
                k = 1 - abs(u - 0.5) * 2
                s.path(f"M{fmt(cx + 6)},{fmt(feet - 62)} A26,26 0 0 0 {fmt(cx - 22)},{fmt(feet - 22)} "
                       f"A22,22 0 0 1 {fmt(cx + 2)},{fmt(feet - 54)} Z", "#e8f4ff", stroke=None,
                       extra=f' opacity="{fmt(0.3 + 0.5 * k)}"')
        p = ninja.pose(lean=20 - 10 * u, legs=((40, -20), (-30, -50)), arms=((swing, swing + 10), (-40, -20)),
                       scarf=4 * math.sin(math.pi * u), hip=None)
        return ninja_frame(64, 86, (5, -33), p, arc)[0]
    frames("vevadAttack", 8, attack)
    out["vevadAttack"] = 8
    # wall slide: back to the wall at his right, one hand up on it, knees bent
    def wall(i, n):
        u = i / n
        p = ninja.pose(lean=-6, legs=((30, -20), (10, -40)), arms=((150, 170), (-160 + 5 * math.sin(2 * math.pi * u), -170)),
                       scarf=-4 + 1.5 * math.sin(2 * math.pi * u), eyes="ahead", hip=(MIDDLE - 22 + 2, FEET - 5 - 15))
        return ninja_frame(36, 48, (22, 5), p)[0]
    frames("wallSlide", 4, wall)
    out["wallSlide"] = 4
    # jumps: a tucked rise and a stretched fall
    def jump_up(i, n):
        u = i / (n - 1)
        p = ninja.pose(lean=10, legs=((60 * u + 20, -30 - 30 * u), (40 * u, -50 - 20 * u)),
                       arms=((140 - 40 * u, 170 - 40 * u), (-40, -10)), scarf=-4, hip=(MIDDLE - 20, FEET - 12 - 6 * u))
        return ninja_frame(40, 54, (20, 0), p)[0]
    frames("vevadJumpUp", 4, jump_up)
    out["vevadJumpUp"] = 4

    def jump_down(i, n):
        u = i / (n - 1)
        p = ninja.pose(lean=4, legs=((20 - 10 * u, -10 + 5 * u), (-15, -30 + 10 * u)),
                       arms=((100 + 30 * u, 140 + 20 * u), (-110, -90)), scarf=5, hip=(MIDDLE - 20, FEET - 16))
        return ninja_frame(40, 54, (20, 0), p)[0]
    frames("vevadJumpDown", 4, jump_down)
    out["vevadJumpDown"] = 4
    # idle body and the eye clips that are laid over it
    idle_n = 12
    frames("vevadIdleBody", idle_n, lambda i, n: ninja_frame(30, 42, IDLE_OFFSET, idle_pose(i / n))[0])
    out["vevadIdleBody"] = idle_n
    hx, hy = idle_head()

    def eyes_clip(offset, look):
        def make(i, n):
            s = Svg(16, 8)
            g = sub()
            blink = i in (5, 6) and look == "left"
            ninja.eyes_only(g, hx, hy, look, blink)
            s.group(g, f"translate({fmt(-offset[0])} {fmt(-offset[1])})")
            return s
        return make
    frames("vevadIdleEyesLeft", idle_n, eyes_clip(EYES_LEFT_OFFSET, "left"))
    frames("vevadIdleEyesRight", idle_n, eyes_clip(EYES_RIGHT_OFFSET, "right"))
    out["vevadIdleEyesLeft"] = idle_n
    out["vevadIdleEyesRight"] = idle_n

    # in a shadow: he crouches and fades into the dark; only his eyes stay
    def shadow_sta(i, n):
        u = i / (n - 1)
        p = ninja.pose(lean=4 + 20 * u, legs=((14 + 50 * u, -8 - 50 * u), (-14 + 30 * u, -24 - 60 * u)),
                       arms=((52 + 20 * u, 110 - 40 * u), (-18 + 30 * u, 8)), scarf=1)
        s = Svg(60, 68)
        g = sub()
        ninja.draw(g, MIDDLE - 5, FEET + 15, p)
        s.group(g, opacity=1 - 0.85 * u)
        return s
    frames("vevadInShadowSta", 8, shadow_sta)
    out["vevadInShadowSta"] = 8

    def shadow_eyes(i, n):
        u = i / (n - 1)
        s = Svg(20, 10)
        g = sub()
        ninja.eyes_only(g, hx, hy + 3, "left" if u < 0.5 else "right", blink=(i == n // 2), band=False)
        s.group(g, f"translate({fmt(-SHADOW_EYES_OFFSET[0] + 2 * (u - 0.5))} {fmt(-SHADOW_EYES_OFFSET[1])})")
        return s
    frames("vevadInShadowEyes", 8, shadow_eyes)
    out["vevadInShadowEyes"] = 8

    # knocked: thrown back and up, tumbling
    def knocked(i, n):
        u = i / (n - 1)
        lift = math.sin(math.pi * u) * 14
        p = ninja.pose(lean=-30 + 10 * u, legs=((50, 20), (20, -10)), arms=((-120, -150), (160, 120)),
                       scarf=-6, eyes="ahead", blink=True, rotate=-40 * math.sin(math.pi * u),
                       hip=(MIDDLE + 27 + 6 * u, FEET + 55 - 16 - lift))

        def stars(s, cx, feet, layer):
            if layer == "over":
                for k in range(3):
                    a = 2 * math.pi * (k / 3 + u)
                    s.poly(star(cx + math.cos(a) * 9, feet - 48 - lift + math.sin(a) * 3, 3, 1.2), AMBER_LIGHT, sw=0.5)
        return ninja_frame(100, 108, (-27, -55), p, stars)[0]
    frames("vevadKnocked", 8, knocked)
    out["vevadKnocked"] = 8

    # dies: he crumples and lies down, a last puff of smoke
    def dies(i, n):
        u = i / (n - 1)
        fall = min(1, u * 1.4)
        p = ninja.pose(lean=10 + 80 * fall, legs=((30 + 40 * fall, 10 + 60 * fall), (10 + 50 * fall, -10 + 70 * fall)),
                       arms=((60 + 40 * fall, 90 + 50 * fall), (20, 40)), scarf=-3 * fall, blink=fall > 0.6,
                       hip=(MIDDLE - 5 + 10 * fall, FEET + 15 - 16 + 10 * fall))

        def smoke(s, cx, feet, layer):
            if layer == "over" and u > 0.5:
                k = (u - 0.5) * 2
                for j in range(4):
                    s.circle(cx - 8 + j * 7, feet - 6 - k * 12 - j, 3 + 3 * k, "#c9c2e8", stroke=None,
                             extra=f' opacity="{fmt(0.55 * (1 - k) + 0.05)}"')
        return ninja_frame(70, 68, (5, -15), p, smoke)[0]
    frames("vevadDies", 12, dies)
    out["vevadDies"] = 12

    # into the gate: he walks in, shrinking and fading into the light
    def to_gate(i, n):
        u = i / (n - 1)
        p = run_pose(u * 2)
        p["lean"] = 6
        s, _ = ninja_frame(60, 62, (5, -10), p, scale=1 - 0.55 * u)
        out_svg = Svg(60, 62)
        out_svg.group(s, opacity=1 - 0.9 * max(0, u - 0.3) / 0.7)
        return out_svg
    frames("vevadGoesToGate", 12, to_gate)
    out["vevadGoesToGate"] = 12

    # hanging from a lantern: one hand up on it, the body swinging below (frame top at the lantern)
    def hanging(i, n):
        u = i / n
        sw = math.sin(2 * math.pi * u)
        s = Svg(44, 64)
        p = ninja.pose(lean=-8 + 6 * sw, legs=((15 + 12 * sw, -5 + 15 * sw), (-5 + 12 * sw, -25 + 15 * sw)),
                       arms=((130, 178), (-60 + 10 * sw, -20)), scarf=3 * sw, eyes="left", hip=(20, 48))
        ninja.draw(s, 20, 62, p)
        return s
    frames("vevadOnLantern", 6, hanging)
    out["vevadOnLantern"] = 6
    return out


def main(content=CONTENT, frame_counts=FRAME_COUNTS):
    global atlas
    atlas = os.path.join(content, "art", "levelObjects")
    written.clear()
    if os.path.isdir(atlas):
        shutil.rmtree(atlas)
    os.makedirs(atlas)
    with open(os.path.join(atlas, "atlas.json"), "w") as f:
        f.write('{"atlas": "levelAtlas", "folder": "levelObjects"}\n')
    counts = {}
    save(background_bamboo(), "background_01")
    save(background_temple(), "background_02")
    save(background_fortress(), "background_03")
    # platforms: catalogue box sizes, every variant the model may pick, once per theme
    shapes = {"platform1": (30, 90, 1), "platform2b": (60, 30, 2), "platform3a": (90, 30, 3), "platform3b": (90, 60, 3),
              "platform4": (120, 30, 1), "platform5": (180, 30, 1), "platform5a": (240, 30, 1),
              "wall_pattern": (30, 240, 3)}
    for theme in THEMES:
        for name, (w, h, variants) in shapes.items():
            if variants == 1:
                save(platform(theme, w, h), theme + name)
            else:
                for v in range(variants):
                    save(platform(theme, w, h, v), f"{theme}{name}{v}")
        save(one_way(theme, 120, 15), theme + "platformOneWay1")
        save(one_way(theme, 240, 15), theme + "platformOneWay2")
    save(platform("1", 240, 30), "platform5a")
    # pick-ups
    frames("gem", 8, gem)
    frames("scrollAnimation", 8, scroll_frame)
    frames("hourglassAnimation", 8, hourglass_frame)
    s = Svg(24, 24)
    scroll_picture(s, 12, 12.5)
    save(s, "scroll")
    s = Svg(24, 28)
    hourglass_picture(s, 12, 14, 0.6)
    save(s, "hourglass")
    counts.update(gem=8, scrollAnimation=8, hourglassAnimation=8)
    # doors and switches by colour
    for colour, name in (("Blue", "tile_blue"), ("Red", "tile_red"), ("Yellow", "tile_yellow")):
        frames(name, 1, lambda i, n, c=colour: door(COLOURS[c]))
        counts[name] = 1
        frames("switcher" + colour, 8, lambda i, n, c=colour: switch_frame(COLOURS[c], i, n))
        counts["switcher" + colour] = 8
    save(door(("#8b8fae", "#d9dff0", "#4a4f66")), "door")
    save(switch_frame(COLOURS["Blue"], 0, 8), "switcher")
    # shadows
    frames("shadowBG", 8, lambda i, n: shadow_bg(i, n))
    frames("shadowUp", 8, lambda i, n: shadow_bg(i, n, overlay=True))
    counts.update(shadowBG=8, shadowUp=8)
    s = Svg(80, 100)
    s.group(shadow_bg(0, 8), "translate(-48 -10)")
    save(s, "shadow")
    # monks
    frames("monkIdle", 12, monk_idle)
    frames("monkDisappear", 10, monk_disappear)
    counts.update(monkIdle=12, monkDisappear=10)
    s = Svg(40, 56)
    monk_picture(s, 20, 55)
    save(s, "monk")
    # the gate
    frames("gate_body", 12, gate_body)
    frames("gate_chain_breaking", 10, chain_frame)
    frames("gate_initial_fire", 8, lambda i, n: gate_fire(i, n, True))
    frames("gate_fire_loop", 8, lambda i, n: gate_fire(i, n, False))
    counts.update(gate_body=12, gate_chain_breaking=10, gate_initial_fire=8, gate_fire_loop=8)
    save(gate_closed(), "gate")
    # the lantern
    save(lantern_body(), "lanternBody")
    save(lantern_pin(), "lanternPin")
    save(lantern_rope(), "lanternRope")
    save(lantern_whole(), "lantern")
    # the crate as a still picture (the opening is a keyframe movie)
    save(crate(), "crate")
    # decorations
    save(decor_stone_lantern(), "decor_stone_lantern")
    save(decor_bamboo(), "decor_bamboo")
    save(decor_grass(), "decor_grass")
    save(decor_rock(), "decor_rock")
    save(decor_banner(), "decor_banner")
    save(decor_roof_tip(), "decor_roof_tip")
    frames("decor_fire_brazier", 8, decor_fire_brazier)
    frames("decor_bell", 12, decor_bell)
    counts.update(decor_fire_brazier=8, decor_bell=12)
    # weapons
    for name in WEAPONS:
        frames("sword" + name, 4, lambda i, n, k=name: weapon(k, i, n))
        counts["sword" + name] = 4
    # monsters and their death halves
    for k, name in enumerate(MONSTERS):
        frames(name, 8, lambda i, n, m=name: monster(m, i, n))
        counts[name] = 8
        save(monster_half(name, True), f"monsterdie{k + 1}_up")
        save(monster_half(name, False), f"monsterdie{k + 1}_down")
    counts.update(ninja_clips())
    import crates
    crates.write_all(content, weapon, WEAPONS, WEAPON_KEYS, crate_picture)
    with open(frame_counts, "w") as f:
        for name in sorted(counts):
            f.write(f"{name}\t{counts[name]}\n")
    print(f"{len(written)} pictures")


if __name__ == "__main__":
    main()
