"""The story and rewards screens: the cut-scene pages start01..08 and end01..09 with their gradient
(content/art/panels/cutscenes/), the intro library flumpIntro (content/anim/flumpIntro/), the daily
reward pictures and day numbers (content/art/panels/dailyRewards/) with the tick and chest libraries
(content/anim/flumpCheckAnimation/, content/anim/flumpChest/), and the credits sheet's logo, tile and
section headings (content/art/panels/credits/). Run from anywhere; the output is committed.

The story: Vevad, a young ninja, watches over the Tower of Seven Floors, whose monks keep the gems of
light. The shadow monsters steal the gems, scatter them over the seven floors, seal each floor with a
gate and lock Vevad in a cage. He breaks out and climbs. At the end the gems are home, the monsters flee
and the tower shines again."""

import json
import os

import ninja
from palette import (
    DANGER_VIVID, GEM_PALE, GEM_PALE_LIGHT, GOLD, GOLD_DARK_WARM, INDIGO, LANTERN, MAHOGANY, MAHOGANY_PALE,
    MOON, NAVY, NIGHT, OUTLINE, PAPER, SCARF
)
from svgkit import CONTENT, Svg, star, sub, write_rig

FONT = "DejaVu Sans"

PAGE_W, PAGE_H = 640, 193


def reset(folder, atlas):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    with open(os.path.join(folder, "atlas.json"), "w") as out:
        json.dump({"atlas": atlas}, out)
        out.write("\n")


def text(s, x, y, words, size, fill="#ffffff", anchor="middle", weight="bold", outline=True):
    esc = words.replace("&", "&amp;").replace("<", "&lt;")
    style = f'font-family="{FONT}" font-size="{size}" font-weight="{weight}" text-anchor="{anchor}"'
    if outline:
        s.add(f'<text x="{x}" y="{y}" {style} fill="none" stroke="{OUTLINE}" stroke-width="{size / 5:.1f}" '
              f'stroke-linejoin="round">{esc}</text>')
    s.add(f'<text x="{x}" y="{y}" {style} fill="{fill}">{esc}</text>')


# ---------------------------------------------------------------- picture pieces

def sky(s, w, h, top=NIGHT, bottom=INDIGO, stars=12, seed=1):
    s.rect(0, 0, w, h, top, stroke=None)
    s.rect(0, h * 0.55, w, h * 0.45, bottom, stroke=None, extra=' opacity="0.6"')
    for i in range(stars):
        x = (i * 97 + seed * 53) % w
        y = (i * 37 + seed * 29) % int(h * 0.5)
        s.circle(x, y, 1.1 + (i % 3) * 0.4, "#ffffff", stroke=None, extra=' opacity="0.7"')


def moon(s, x, y, r=16):
    s.circle(x, y, r + 6, MOON, stroke=None, extra=' opacity="0.2"')
    s.circle(x, y, r, MOON, sw=1.5)
    s.circle(x - r * 0.3, y - r * 0.2, r * 0.2, "#f0dca0", stroke=None)


def hills(s, w, h, colour="#17103a"):
    s.path(f"M0,{h} L0,{h - 40} C{w * 0.2},{h - 70} {w * 0.35},{h - 30} {w * 0.5},{h - 50} "
           f"C{w * 0.7},{h - 80} {w * 0.85},{h - 35} {w},{h - 55} L{w},{h} Z", colour, stroke=None)


def tower(s, x, base, floors=7, width=46, glow=False, dark=False):
    """A pagoda of `floors` roofs on the ground at base, centred on x; 16 units a floor."""
    body = "#3a2a6e" if not dark else "#231a48"
    for i in range(floors):
        fw = width - i * 4
        y = base - (i + 1) * 16
        s.rect(x - fw / 2 + 4, y + 4, fw - 8, 12, body, sw=1)
        win = LANTERN if glow or i % 2 == 0 else "#4a3a80"
        s.rect(x - 3, y + 7, 6, 6, win, sw=0.8)
        s.poly([(x - fw / 2 - 4, y + 5), (x, y - 2), (x + fw / 2 + 4, y + 5)], "#5a2030" if not dark else "#3a1828", sw=1)
    s.poly([(x - 3, base - floors * 16 - 1), (x, base - floors * 16 - 12), (x + 3, base - floors * 16 - 1)], GOLD, sw=0.8)
    if glow:
        s.circle(x, base - floors * 16 - 14, 9, GEM_PALE, stroke=None, extra=' opacity="0.35"')


def gem(s, x, y, r=6, fill=GEM_PALE):
    s.poly([(x, y - r), (x + r * 0.8, y - r * 0.2), (x, y + r), (x - r * 0.8, y - r * 0.2)], fill, sw=1)
    s.poly([(x, y - r * 0.7), (x + r * 0.35, y - r * 0.2), (x, y + r * 0.1), (x - r * 0.35, y - r * 0.2)],
           GEM_PALE_LIGHT, stroke=None)


def monster(s, x, y, kind=0, size=1.0):
    """One of the shadow monsters, standing on y."""
    k = size
    if kind == 0:  # round blob with horns
        s.ellipse(x, y - 12 * k, 13 * k, 12 * k, "#5b2a7a", sw=1.5)
        s.poly([(x - 9 * k, y - 20 * k), (x - 12 * k, y - 30 * k), (x - 4 * k, y - 23 * k)], "#e0d0ff", sw=1)
        s.poly([(x + 9 * k, y - 20 * k), (x + 12 * k, y - 30 * k), (x + 4 * k, y - 23 * k)], "#e0d0ff", sw=1)
    elif kind == 1:  # tall thin ghost
        s.path(f"M{x - 9 * k},{y} L{x - 9 * k},{y - 24 * k} C{x - 9 * k},{y - 38 * k} {x + 9 * k},{y - 38 * k} "
               f"{x + 9 * k},{y - 24 * k} L{x + 9 * k},{y} L{x + 4 * k},{y - 5 * k} L{x},{y} L{x - 4 * k},{y - 5 * k} Z",
               "#2f3a7a", sw=1.5)
    else:  # crab-like spiker
        s.ellipse(x, y - 8 * k, 16 * k, 8 * k, "#7a2a3a", sw=1.5)
        for i in range(5):
            px = x - 12 * k + i * 6 * k
            s.poly([(px - 3 * k, y - 13 * k), (px, y - 21 * k), (px + 3 * k, y - 13 * k)], "#c04050", sw=1)
    ey = y - (14 if kind != 2 else 9) * k - (8 * k if kind == 1 else 0)
    s.circle(x - 4 * k, ey, 2.4 * k, DANGER_VIVID, sw=0.6)
    s.circle(x + 4 * k, ey, 2.4 * k, DANGER_VIVID, sw=0.6)


def monk(s, x, y, bow=False):
    lean = 20 if bow else 0
    g = sub()
    g.path(f"M{x - 10},{y} L{x - 7},{y - 22} C{x - 6},{y - 27} {x + 6},{y - 27} {x + 7},{y - 22} L{x + 10},{y} Z", LANTERN, sw=1.4)
    g.rect(x - 8, y - 14, 16, 3, "#c25a20", stroke=None)
    g.circle(x, y - 31, 7, "#f0c89a", sw=1.4)
    g.path(f"M{x - 3},{y - 31} h2 M{x + 1},{y - 31} h2", "none", stroke=OUTLINE, sw=1)
    s.group(g, f"rotate({-lean} {x} {y})" if lean else "")


def vevad(s, x, feet, scale=1.0, **kw):
    return ninja.draw(s, x, feet, ninja.pose(**kw), scale)


def cage(s, x, base, w=44, h=56):
    s.rect(x - w / 2 - 3, base - h - 4, w + 6, 6, MAHOGANY, sw=1.4, rx=2)
    s.rect(x - w / 2 - 3, base - 2, w + 6, 6, MAHOGANY, sw=1.4, rx=2)
    for i in range(6):
        bx = x - w / 2 + i * w / 5
        s.rect(bx - 1.6, base - h + 2, 3.2, h - 4, "#b9b3c8", sw=1)


def gate(s, x, base, open_=0.0, h=70, w=50):
    s.rect(x - w / 2 - 8, base - h - 10, w + 16, 10, "#5a2030", sw=1.5, rx=2)
    s.rect(x - w / 2 - 6, base - h, 6, h, MAHOGANY, sw=1.2)
    s.rect(x + w / 2, base - h, 6, h, MAHOGANY, sw=1.2)
    door = (w / 2) * (1 - open_)
    s.rect(x - w / 2, base - h, door, h, "#3a2a6e", sw=1.2)
    s.rect(x + w / 2 - door, base - h, door, h, "#3a2a6e", sw=1.2)
    if open_ > 0:
        s.rect(x - w / 2 + door, base - h, w - 2 * door, h, MOON, stroke=None, extra=' opacity="0.5"')
    for i in range(7):
        gem(s, x - 21 + i * 7, base - h - 5, 2.4, GEM_PALE if open_ > 0 else "#4a5a70")


def lantern(s, x, y):
    s.line([(x, y - 14), (x, y - 8)], OUTLINE, 1)
    s.ellipse(x, y, 6, 8, LANTERN, sw=1.2)
    s.rect(x - 4, y - 8, 8, 2, GOLD_DARK_WARM, stroke=None)
    s.circle(x, y, 10, LANTERN, stroke=None, extra=' opacity="0.2"')


def frame_and_caption(s, caption):
    s.rect(0, PAGE_H - 34, PAGE_W, 34, PAPER, stroke=None, extra=' opacity="0.92"')
    s.line([(0, PAGE_H - 34), (PAGE_W, PAGE_H - 34)], OUTLINE, 2)
    text(s, PAGE_W / 2, PAGE_H - 12, caption, 17, fill=NAVY, outline=False)
    s.rect(1.5, 1.5, PAGE_W - 3, PAGE_H - 3, "none", stroke=OUTLINE, sw=3, rx=6)


def page(draw, caption, seed):
    s = Svg(PAGE_W, PAGE_H)
    sky(s, PAGE_W, PAGE_H, seed=seed)
    draw(s)
    frame_and_caption(s, caption)
    return s


GROUND = PAGE_H - 40

# ---------------------------------------------------------------- the opening

def start_pages():
    def p1(s):
        moon(s, 540, 40)
        hills(s, PAGE_W, GROUND + 6)
        tower(s, 320, GROUND, glow=True)
        vevad(s, 150, GROUND, 1.4)
    def p2(s):
        s.rect(0, GROUND, PAGE_W, 6, "#2a1a50", stroke=None)
        s.rect(250, 40, 140, 100, "#3a2a6e", sw=2, rx=6)
        for i in range(7):
            gem(s, 262 + i * 19.5, 90, 7)
        for x in (200, 440):
            monk(s, x, GROUND)
        lantern(s, 230, 40)
        lantern(s, 410, 40)
    def p3(s):
        hills(s, PAGE_W, GROUND + 6)
        tower(s, 520, GROUND, glow=True)
        for i, k in enumerate((0, 1, 2, 0, 1)):
            monster(s, 80 + i * 70, GROUND, k, 1.2)
        s.rect(0, 0, PAGE_W, PAGE_H, "#000000", stroke=None, extra=' opacity="0.25"')
    def p4(s):
        hills(s, PAGE_W, GROUND + 6)
        tower(s, 110, GROUND, dark=True)
        for i in range(7):
            gem(s, 220 + i * 55, 40 + (i % 3) * 25, 6)
        monster(s, 300, GROUND, 0, 1.3)
        monster(s, 470, GROUND, 2, 1.3)
    def p5(s):
        hills(s, PAGE_W, GROUND + 6)
        vevad(s, 250, GROUND, 1.5, lean=20, arms=((80, 120), (-40, 20)))
        monster(s, 360, GROUND, 1, 1.4)
        monster(s, 430, GROUND, 0, 1.2)
        s.poly(star(300, 60, 16, 7), GOLD, sw=1.2)
    def p6(s):
        s.rect(0, GROUND, PAGE_W, 6, "#2a1a50", stroke=None)
        for i, x in enumerate((120, 320, 520)):
            gate(s, x, GROUND, 0.0)
        monster(s, 220, GROUND, 2, 1.0)
        monster(s, 420, GROUND, 0, 1.0)
    def p7(s):
        s.rect(0, GROUND, PAGE_W, 6, "#2a1a50", stroke=None)
        cage(s, 320, GROUND, 70, 110)
        vevad(s, 320, GROUND - 4, 2.0, eyes="ahead", arms=((20, 40), (-20, 0)))
        monster(s, 170, GROUND, 0, 1.1)
        monster(s, 480, GROUND, 1, 1.1)
    def p8(s):
        moon(s, 100, 40)
        tower(s, 520, GROUND, glow=False, dark=True)
        cage(s, 260, GROUND, 70, 110)
        vevad(s, 260, GROUND - 4, 2.0, lean=10, arms=((120, 150), (-60, -20)), eyes="ahead")
        text(s, 420, 70, "!", 40, fill=GOLD)
    return [
        (p1, "High above the clouds stands the Tower of Seven Floors."),
        (p2, "Its monks keep the seven gems of light. Vevad keeps the monks."),
        (p3, "One moonless night the shadow monsters came."),
        (p4, "They stole the gems and scattered them over every floor."),
        (p5, "Vevad fought them alone, but they were too many..."),
        (p6, "They sealed each floor with a gate that only gems can open."),
        (p7, "And they locked the ninja in a cage of iron."),
        (p8, "But no cage holds a ninja for long. Break free, Vevad!"),
    ]

# ---------------------------------------------------------------- the ending

def end_pages():
    def e1(s):
        s.rect(0, GROUND, PAGE_W, 6, "#2a1a50", stroke=None)
        gate(s, 380, GROUND, 0.8, h=90, w=60)
        vevad(s, 250, GROUND, 1.6, lean=16)
    def e2(s):
        hills(s, PAGE_W, GROUND + 6)
        vevad(s, 160, GROUND, 1.5, lean=10, arms=((100, 140), (-30, 10)))
        for i, k in enumerate((0, 2, 1)):
            monster(s, 380 + i * 80, GROUND - i * 10, k, 0.9 - i * 0.15)
    def e3(s):
        s.rect(0, GROUND, PAGE_W, 6, "#2a1a50", stroke=None)
        s.rect(250, 40, 140, 100, "#3a2a6e", sw=2, rx=6)
        for i in range(7):
            gem(s, 262 + i * 19.5, 90, 7)
            s.circle(262 + i * 19.5, 90, 11, GEM_PALE, stroke=None, extra=' opacity="0.3"')
        vevad(s, 470, GROUND, 1.3)
    def e4(s):
        moon(s, 560, 40)
        hills(s, PAGE_W, GROUND + 6)
        for r, o in ((120, 0.12), (80, 0.18), (45, 0.25)):
            s.circle(320, 40, r, GEM_PALE, stroke=None, extra=f' opacity="{o}"')
        tower(s, 320, GROUND, glow=True)
    def e5(s):
        s.rect(0, GROUND, PAGE_W, 6, "#2a1a50", stroke=None)
        for x in (180, 250, 390, 460):
            monk(s, x, GROUND, bow=True)
        vevad(s, 320, GROUND, 1.4)
    def e6(s):
        hills(s, PAGE_W, GROUND + 6)
        for i in range(9):
            lantern(s, 40 + i * 70, 35 + (i % 2) * 15)
        for x in (150, 260, 380, 490):
            monk(s, x, GROUND)
    def e7(s):
        moon(s, 470, 55, 26)
        s.poly([(150, GROUND), (320, GROUND - 60), (490, GROUND)], "#5a2030", sw=2)
        vevad(s, 320, GROUND - 58, 1.3)
    def e8(s):
        moon(s, 120, 45)
        hills(s, PAGE_W, GROUND + 6)
        tower(s, 400, GROUND, glow=True)
        s.path("M180,80 C230,60 260,110 320,85 C360,70 380,95 420,80", "none", stroke=SCARF, sw=6)
    def e9(s):
        moon(s, 540, 50, 24)
        for i in range(7):
            gem(s, 200 + i * 40, 120, 6)
        text(s, 320, 70, "The End", 36, fill=GOLD)
    return [
        (e1, "The last gate opens. Seven floors, every gem found."),
        (e2, "The shadow monsters flee into the night."),
        (e3, "The seven gems of light are home again."),
        (e4, "Light pours from the top of the tower."),
        (e5, "The monks bow to the ninja who never gave up."),
        (e6, "Lanterns shine in every window of the valley."),
        (e7, "Vevad watches from the roof, as he always has."),
        (e8, "The tower sleeps in peace once more."),
        (e9, "Thank you for playing Quorvale!"),
    ]


def gradient():
    """Dark at the top, clear at the bottom: the strip's fade at the stage edges."""
    s = Svg(8, 30)
    s.add('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
          f'<stop offset="0" stop-color="{NIGHT}" stop-opacity="1"/>'
          f'<stop offset="1" stop-color="{NIGHT}" stop-opacity="0"/></linearGradient></defs>')
    s.rect(0, 0, 8, 30, "url(#g)", stroke=None)
    return s

# ---------------------------------------------------------------- the intro library

def rig(anim, name, folder, parts, movies):
    write_rig(os.path.join(anim, name), name, folder, parts, movies)


def intro_library(anim):
    """intro_idle: Vevad in his cage, breathing, the bars shaking now and then (24 frames, loops).
    intro_tap: the bars burst apart, he leaps, turns in the air, shouts and lands (96 frames). Centred on the origin within
    80 x 280."""
    CY = 0  # the cage's middle on the origin: the leap and the shout above it stay inside the 280
    hero = Svg(56, 80)  # room for the whole figure at 1.5, its rim included
    vevad(hero, 28, 72, 1.5)
    bar = Svg(6, 120)
    bar.rect(1, 1, 4, 118, "#b9b3c8", sw=1)
    beam = Svg(76, 10)
    beam.rect(1, 1, 74, 8, MAHOGANY, sw=1.4, rx=2)
    flash = Svg(60, 60)
    flash.poly(star(30, 30, 29, 12, n=8), GOLD, sw=1.5)
    word = Svg(80, 24)
    text(word, 40, 19, "BANZAI!", 18, fill=DANGER_VIVID)
    parts = {"intro_hero": (hero, [28, 72]), "intro_bar": (bar, [3, 60]), "intro_beam": (beam, [38, 5]),
             "intro_flash": (flash, [30, 30]), "intro_word": (word, [40, 12])}

    def bars(shake, burst):
        layers = []
        for i in range(5):
            x = -28 + i * 14
            keys = [{"duration": 12, "ref": "intro_bar", "loc": [x, 40 + CY], "ease": 0},
                    {"duration": 12, "loc": [x + shake * (1 if i % 2 else -1), 40 + CY]}]
            if burst:
                keys = [{"duration": 4, "ref": "intro_bar", "loc": [x, 40 + CY]},
                        {"duration": 26, "loc": [x * 3.5, 40 + (i - 2) * 30 + CY], "rotate": (i - 2) * 60, "alpha": 0,
                         "ease": -1},
                        {"duration": 66, "alpha": 0}]
            layers.append({"name": f"bar{i}", "keyframes": keys})
        return layers

    hero_idle = {"name": "hero", "keyframes": [
        {"duration": 12, "ref": "intro_hero", "loc": [0, 98 + CY], "scale": 1, "ease": 1},
        {"duration": 12, "loc": [0, 98 + CY], "scale": [1.04, 0.96], "ease": 1}]}
    beams_idle = [{"name": "top", "keyframes": [{"duration": 24, "ref": "intro_beam", "loc": [0, -22 + CY]}]},
                  {"name": "bottom", "keyframes": [{"duration": 24, "ref": "intro_beam", "loc": [0, 102 + CY]}]}]
    idle = {"id": "intro_idle", "layers": [hero_idle] + bars(1.5, False) + beams_idle}

    # The break-out lasts 4 s: the burst, the leap and a turn in the air, the shout, the landing.
    hero_tap = {"name": "hero", "keyframes": [
        {"duration": 4, "ref": "intro_hero", "loc": [0, 98 + CY], "scale": [1.1, 0.85]},
        {"duration": 16, "loc": [0, -40 + CY], "scale": 1.2, "ease": 1},
        {"duration": 20, "loc": [0, -60 + CY], "scale": 1.25, "rotate": 360},
        {"duration": 20, "loc": [0, -60 + CY], "scale": 1.25, "rotate": 360, "ease": -1},
        {"duration": 12, "loc": [0, 40 + CY], "scale": [1.35, 1.15]},
        {"duration": 24, "loc": [0, 40 + CY], "scale": 1.3}]}
    flash_tap = {"name": "flash", "keyframes": [
        {"duration": 4, "ref": "intro_flash", "loc": [0, 40 + CY], "scale": 0.2, "alpha": 0},
        {"duration": 8, "scale": 2.4, "alpha": 1},
        {"duration": 84, "scale": 3, "alpha": 0}]}
    beams_tap = [{"name": "top", "keyframes": [{"duration": 4, "ref": "intro_beam", "loc": [0, -22 + CY]},
                                               {"duration": 26, "loc": [0, -100 + CY], "rotate": -40, "alpha": 0},
                                               {"duration": 66, "alpha": 0}]},
                 {"name": "bottom", "keyframes": [{"duration": 96, "ref": "intro_beam", "loc": [0, 102 + CY]}]}]
    word_tap = {"name": "word", "keyframes": [
        {"duration": 30, "ref": None},
        {"duration": 8, "ref": "intro_word", "loc": [0, -120 + CY], "scale": 0.3, "ease": 1},
        {"duration": 46, "loc": [0, -120 + CY], "scale": 1.4},
        {"duration": 12, "loc": [0, -122 + CY], "scale": 1.4, "alpha": 0}]}
    tap = {"id": "intro_tap", "layers": [flash_tap] + bars(0, True) + beams_tap + [hero_tap, word_tap]}
    rig(anim, "flumpIntro", "panels/cutscenes", parts, [idle, tap])

# ---------------------------------------------------------------- the daily reward

def coin(s, x, y, r):
    s.circle(x, y, r, GOLD, sw=1.4)
    s.circle(x, y, r * 0.7, "none", stroke=GOLD_DARK_WARM, sw=1)
    s.rect(x - r * 0.15, y - r * 0.45, r * 0.3, r * 0.9, GOLD_DARK_WARM, stroke=None)


def tile_back(fill, rim):
    s = Svg(52, 69)
    s.rect(1, 1, 50, 67, fill, sw=1.5, rx=6)
    s.rect(4, 4, 44, 6, rim, stroke=None, rx=3)
    return s


def daily_pictures(folder):
    reset(folder, "dailyRewards")
    tile_back("#4a3a80", "#5e4e9a").save(os.path.join(folder, "daily_rewards_disabled.svg"))
    tile_back("#e0a83a", "#f7d27a").save(os.path.join(folder, "daily_rewards_enabled.svg"))
    s = Svg(28, 24)
    for i, (dx, dy) in enumerate(((9, 15), (19, 15), (14, 8))):
        coin(s, dx, dy, 7)
    s.save(os.path.join(folder, "daily_rewards_day1-4_disabled.svg"))
    s = Svg(30, 24)
    s.path("M4,13 L11,20 L26,4", "none", stroke=OUTLINE, sw=7)
    s.path("M4,13 L11,20 L26,4", "none", stroke="#6ae07a", sw=4)
    s.save(os.path.join(folder, "daily_rewards_check.svg"))
    s = Svg(4, 60)
    s.rect(1, 0, 2, 60, NAVY, stroke=None)
    s.save(os.path.join(folder, "daily_rewards_divider.svg"))
    s = Svg(40, 4)
    s.rect(0, 1, 40, 2, GOLD, stroke=None)
    s.save(os.path.join(folder, "daily_rewards_line.svg"))
    s = Svg(30, 18)
    s.rect(1, 1, 28, 16, NAVY, sw=1.4, rx=8)
    s.save(os.path.join(folder, "daily_rewards_numberBaseDisabled.svg"))
    for d in range(1, 6):
        s = Svg(12, 12)
        text(s, 6, 10.5, str(d), 12, fill="#ffffff")
        s.save(os.path.join(folder, f"daily_rewards_number_{d}_disabled.svg"))
    s = Svg(14, 14)
    coin(s, 7, 7, 6)
    s.save(os.path.join(folder, "daily_rewards_coinSmall.svg"))
    s = Svg(56, 56)
    s.circle(28, 30, 26, "#000000", stroke=None, extra=' opacity="0.3"')
    s.circle(28, 28, 25, "#3fbf5a", sw=2)
    s.poly([(21, 16), (39, 28), (21, 40)], "#ffffff", sw=1.5)
    s.save(os.path.join(folder, "dailyRewards_btn_next_normal.svg"))
    s = Svg(150, 90)
    s.ellipse(75, 60, 70, 26, GOLD, sw=2)
    text(s, 75, 70, "DAILY BONUS", 17, fill="#ffffff")
    vevad(s, 75, 40, 1.6, arms=((150, 170), (-150, -170)))
    s.save(os.path.join(folder, "daily_rewards_vevad.svg"))


def check_library(anim):
    """selectAnimation: a gold ring pops and the tick draws in; the last frame is the tick at rest."""
    ring = Svg(40, 40)
    ring.circle(20, 20, 17, "none", stroke=GOLD, sw=4)
    tick = Svg(30, 24)
    tick.path("M4,13 L11,20 L26,4", "none", stroke=OUTLINE, sw=7)
    tick.path("M4,13 L11,20 L26,4", "none", stroke="#6ae07a", sw=4)
    movie = {"id": "selectAnimation", "layers": [
        {"name": "ring", "keyframes": [{"duration": 6, "ref": "check_ring", "loc": [0, 0], "scale": 0.2, "alpha": 1},
                                       {"duration": 8, "scale": 1.6, "alpha": 0},
                                       {"duration": 4, "scale": 1.6, "alpha": 0}]},
        {"name": "tick", "keyframes": [{"duration": 4, "ref": "check_tick", "loc": [0, 0], "scale": 0.1},
                                       {"duration": 6, "scale": 1.4, "ease": 1},
                                       {"duration": 8, "scale": 1.0}]}]}
    rig(anim, "flumpCheckAnimation", "panels/dailyRewards",
              {"check_ring": (ring, [20, 20]), "check_tick": (tick, [15, 12])}, [movie])


def chest_library(anim, max_rage=3):
    """dailyawardsChest0..N: the chest shakes, its lid flies open and N red rage flames rise. The screen
    puts every chest movie at the same point of the row (two tile widths in, 19 down at 1x), so the
    chest is drawn (DX, DY) from there: over the fifth tile."""
    DX, DY = 102, 46  # the lid below the tile's number
    body = Svg(60, 36)
    body.rect(1, 1, 58, 34, MAHOGANY, sw=2, rx=4)
    body.rect(1, 14, 58, 6, GOLD_DARK_WARM, sw=1)
    body.rect(26, 10, 8, 12, GOLD, sw=1.2, rx=2)
    lid = Svg(62, 20)
    lid.path("M2,19 L2,10 C2,0 60,0 60,10 L60,19 Z", MAHOGANY_PALE, sw=2)
    glow = Svg(60, 40)
    glow.ellipse(30, 20, 28, 18, GOLD, stroke=None, extra=' opacity="0.6"')
    flame = Svg(16, 24)
    flame.path("M8,23 C0,23 0,13 5,7 C5,12 8,12 8,1 C14,9 16,15 14,19 C13,22 11,23 8,23 Z", DANGER_VIVID, sw=1.2)
    flame.path("M8,22 C5,22 4,18 7,14 C8,17 10,17 10,19 C10,21 9,22 8,22 Z", LANTERN, stroke=None)
    parts = {"chest_body": (body, [30, 36]), "chest_lid": (lid, [4, 19]), "chest_glow": (glow, [30, 20]),
             "chest_flame": (flame, [8, 23])}
    movies = []
    for n in range(max_rage + 1):
        layers = [
            {"name": "glow", "keyframes": [{"duration": 10, "ref": None},
                                           {"duration": 6, "ref": "chest_glow", "loc": [30 + DX, 26 + DY], "scale": 0.2, "alpha": 0},
                                           {"duration": 14, "scale": 1.4, "alpha": 1}]},
            {"name": "body", "keyframes": [{"duration": 2, "ref": "chest_body", "loc": [30 + DX, 60 + DY]},
                                           {"duration": 2, "loc": [28 + DX, 60 + DY], "rotate": -4},
                                           {"duration": 2, "loc": [32 + DX, 60 + DY], "rotate": 4},
                                           {"duration": 24, "loc": [30 + DX, 60 + DY], "rotate": 0}]},
            {"name": "lid", "keyframes": [{"duration": 8, "ref": "chest_lid", "loc": [4 + DX, 25 + DY]},
                                          {"duration": 6, "rotate": -70, "loc": [2 + DX, 22 + DY], "ease": -1},
                                          {"duration": 16, "rotate": -110, "loc": [0 + DX, 24 + DY]}]}]
        for i in range(n):
            x = 30 + (i - (n - 1) / 2) * 16
            layers.append({"name": f"flame{i}", "keyframes": [
                {"duration": 12 + i * 2, "ref": None},
                {"duration": 8, "ref": "chest_flame", "loc": [x + DX, 30 + DY], "scale": 0.3, "ease": 1},
                {"duration": 10 - i * 2, "loc": [x + DX, 4 + DY], "scale": 1.2}]})
        movies.append({"id": f"dailyawardsChest{n}", "layers": layers})
    rig(anim, "flumpChest", "panels/dailyRewards", parts, movies)

# ---------------------------------------------------------------- the credits

SECTIONS = [("productOwner", "PRODUCT"), ("gameDesigner", "GAME DESIGN"), ("programmer", "PROGRAMMING"),
            ("artist", "ART"), ("qa", "TESTING"), ("marketing", "COMMUNITY"), ("customerSupport", "SUPPORT"),
            ("production", "PRODUCTION"), ("analytics", "ANALYTICS"), ("specialThanks", "THANKS TO")]


def credits_pictures(folder):
    """The tile is the sheet's width at 1x stage pixels (the sheet is scaled to the stage's width)."""
    reset(folder, "creditsPanel")
    s = Svg(640, 160)
    s.rect(0, 0, 640, 160, NAVY, stroke=None)
    for i in range(12):
        s.circle((i * 53 + 17) % 640, (i * 29 + 11) % 160, 1.2, "#ffffff", stroke=None, extra=' opacity="0.35"')
    s.save(os.path.join(folder, "credits_background.svg"))
    s = Svg(360, 96)
    tower(s, 40, 92, floors=5, width=36, glow=True)
    text(s, 205, 52, "QUORVALE", 40, fill=GOLD)
    text(s, 205, 82, "the people and the free software", 13, fill=PAPER, outline=False)
    s.save(os.path.join(folder, "credits_logo.svg"))
    for key, words in SECTIONS:
        s = Svg(120, 22)
        s.rect(1, 1, 118, 20, INDIGO, sw=1.4, rx=10)
        text(s, 60, 16, words, 11, fill=GOLD, outline=False)
        s.save(os.path.join(folder, f"credits_icon_{key}.svg"))


def main(content=CONTENT):
    panels = os.path.join(content, "art", "panels")
    anim = os.path.join(content, "anim")
    pages = os.path.join(panels, "cutscenes")
    reset(pages, "cutscenes")
    for i, (draw, caption) in enumerate(start_pages(), 1):
        page(draw, caption, i).save(os.path.join(pages, f"start{i:02d}.svg"))
    for i, (draw, caption) in enumerate(end_pages(), 1):
        page(draw, caption, 20 + i).save(os.path.join(pages, f"end{i:02d}.svg"))
    # Shared with the level select: a start-up folder.
    gradient().save(os.path.join(panels, "common", "gradient_cutscenes.svg"))
    intro_library(anim)
    daily_pictures(os.path.join(panels, "dailyRewards"))
    check_library(anim)
    chest_library(anim)
    credits_pictures(os.path.join(panels, "credits"))


if __name__ == "__main__":
    main()
