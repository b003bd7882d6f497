"""The result screens: the level-complete pictures (statistics strip and icons, replay and leaderboard
buttons, the three star pictures and the rage fire frames) in content/art/panels/levelcomplete/, the
level-failed pictures (one per way of losing, the revive button) in content/art/panels/levelfail/, both
atlases baked into the start-up folder panels/common; and the keyframe library level_complete_animations
(the cup) in content/anim/ (the daily tick and chest are made with the daily reward, in story.py).
Run from anywhere; the output is committed."""

import json
import math
import os
import shutil

from palette import GOLD, GOLD_LIGHT, GOLD_MID, NAVY, ORANGE_LIGHT, OUTLINE, PAPER, PAPER_DARK, RED_WARM
from svgkit import CONTENT, Svg, polar, star, write_rig


def reset(folder, atlas=None):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    if atlas:
        with open(os.path.join(folder, "atlas.json"), "w") as out:
            json.dump({"atlas": atlas, "folder": "panels/common"}, out)
            out.write("\n")


# ---- level complete ----

def bottom_back():
    """The paper strip the statistics stand on, 560 x 48, across the panel's lower part (from 0.87 of its
    height, so that it ends inside the 420-high panel)."""
    s = Svg(560, 48)
    s.path("M14,3 H546 C556,3 558,24 548,24 C558,24 556,45 546,45 H14 C4,45 2,24 12,24 C2,24 4,3 14,3 Z",
           PAPER, sw=2)
    s.line([(24, 10), (536, 10)], "#fff7dc", 2)
    s.line([(24, 38), (536, 38)], PAPER_DARK, 2)
    return s


def icon_timer():
    s = Svg(28, 28)
    s.circle(14, 15, 11, "#ffffff", sw=2)
    s.circle(14, 15, 8, "#e8f0ff", stroke=None)
    s.rect(11, 1.5, 6, 3.5, ORANGE_LIGHT, sw=1.2, rx=1)
    s.line([(14, 15), (14, 9)], NAVY, 2)
    s.line([(14, 15), (18.5, 17)], NAVY, 2)
    return s


def icon_enemy():
    """A little horned monster head."""
    s = Svg(28, 28)
    s.poly([(5, 9), (3, 2), (10, 6)], "#b02424", sw=1.2)
    s.poly([(23, 9), (25, 2), (18, 6)], "#b02424", sw=1.2)
    s.ellipse(14, 16, 11, 10, "#7a3fb0", sw=2)
    s.ellipse(14, 13, 8, 5, "#9a5fd0", stroke=None)
    s.circle(10, 15, 2.4, "#ffffff", sw=0.8)
    s.circle(18, 15, 2.4, "#ffffff", sw=0.8)
    s.path("M9,21 L11,19.5 L13,21 L15,19.5 L17,21 L19,19.5", "none", sw=1.4)
    return s


def icon_scroll():
    s = Svg(28, 28)
    s.rect(6, 6, 16, 16, PAPER, sw=1.6)
    s.rect(3, 3, 22, 5, "#b8702f", sw=1.6, rx=2.5)
    s.rect(3, 20, 22, 5, "#b8702f", sw=1.6, rx=2.5)
    s.line([(9, 12), (19, 12)], "#8a6a3a", 1.2)
    s.line([(9, 16), (17, 16)], "#8a6a3a", 1.2)
    return s


def round_button(face, light, symbol):
    """A round 56 x 56 button in the look of the next button, with a white symbol."""
    s = Svg(56, 56)
    s.circle(28, 30, 26, "#000000", stroke=None, extra=' opacity="0.3"')
    s.circle(28, 28, 26, face, sw=2)
    s.path("M3,28 A25,25 0 0 1 53,28 Z", light, stroke=None)
    s.circle(28, 28, 26, "none", sw=2)
    symbol(s)
    return s


def replay_symbol(s):
    s.path("M38,20 A12,12 0 1 0 40,32", "none", stroke=OUTLINE, sw=7)
    s.path("M38,20 A12,12 0 1 0 40,32", "none", stroke="#ffffff", sw=4)
    s.poly([(33, 13), (44, 15), (39, 25)], "#ffffff", sw=1.5)


def leaderboard_symbol(s):
    for x, h in ((15, 14), (25, 22), (35, 18)):
        s.rect(x, 40 - h, 8, h, "#ffffff", sw=1.5, rx=1)
    s.poly(star(29, 13, 5, 2.2), GOLD, sw=1)


def share_symbol(on):
    def draw(s):
        s.circle(19, 28, 4.5, "#ffffff", sw=1.5)
        s.circle(36, 18, 4.5, "#ffffff", sw=1.5)
        s.circle(36, 38, 4.5, "#ffffff", sw=1.5)
        s.line([(22.5, 26), (32.5, 20)], "#ffffff", 2.5)
        s.line([(22.5, 30), (32.5, 36)], "#ffffff", 2.5)
        if not on:
            s.line([(12, 44), (44, 12)], OUTLINE, 6)
            s.line([(12, 44), (44, 12)], RED_WARM, 3.5)
    return draw


def big_star(fill, shine, stroke=OUTLINE, size=56):
    s = Svg(size, size)
    c = size / 2
    s.poly(star(c, c + 1.5, c - 2, c * 0.42), fill, stroke=stroke, sw=2.5)
    s.poly(star(c, c - 1, c * 0.55, c * 0.24), shine, stroke=None)
    return s


def star_meter():
    """The meter fill, the dim star's shape in amber: revealed from the left as the meter fills."""
    s = Svg(56, 56)
    s.poly(star(28, 29.5, 26, 11.8), "#ff9a1c", stroke=OUTLINE, sw=2.5)
    s.poly(star(28, 27, 15, 6.7), "#ffc04a", stroke=None)
    return s


def rage_fire(frame, frames=6):
    """One of the rage fire's frames, 90 x 90: flames that flare up around the star (held at 45, 60)."""
    s = Svg(90, 90)
    t = frame / (frames - 1)
    grow = math.sin(t * math.pi) * 0.7 + 0.3
    alpha = 1.0 if frame < frames - 1 else 0.5
    for i, (dx, h, colour) in enumerate(((-20, 34, RED_WARM), (20, 34, RED_WARM), (-9, 46, ORANGE_LIGHT),
                                           (9, 46, ORANGE_LIGHT), (0, 56, GOLD))):
        height = h * grow * (1.0 + 0.12 * math.sin(frame * 1.7 + i))
        base_x = 45 + dx
        w = 11 if colour != GOLD else 9
        d = (f"M{base_x - w},{60} C{base_x - w},{60 - height * 0.5} {base_x - 2},{60 - height * 0.7} "
             f"{base_x},{60 - height} C{base_x + 2},{60 - height * 0.7} {base_x + w},{60 - height * 0.5} "
             f"{base_x + w},{60} Z")
        s.path(d, colour, stroke=OUTLINE, sw=1.5, extra=f' opacity="{alpha}"')
    for k in range(6):
        x, y = polar(45, 60, 18 + 18 * grow, k * 60 + frame * 11)
        s.circle(x, y, 2.5 * grow + 0.5, GOLD_LIGHT, stroke=None, extra=f' opacity="{alpha}"')
    return s


# ---- level failed ----

def picture_frame():
    """The paper card every failure picture is drawn on, 220 x 140 (shown at 0.6 of that)."""
    s = Svg(220, 140)
    s.rect(3, 5, 214, 132, "#000000", stroke=None, rx=14, extra=' opacity="0.3"')
    s.rect(2, 2, 216, 132, PAPER, sw=2, rx=14)
    s.rect(8, 8, 204, 120, "#1f1650", stroke=None, rx=10)
    for x, y in ((30, 24), (70, 40), (180, 28), (150, 50), (196, 70)):
        s.circle(x, y, 1.6, "#fff7dc", stroke=None)
    s.rect(8, 104, 204, 24, "#2c2166", stroke=None, rx=4)
    return s


def ninja(s, x, y, angle=0, scale=1.0):
    """The ninja's head and shoulders (black suit, red scarf, white eyes) around (x, y)."""
    inner = Svg(0, 0)
    inner.ellipse(0, 18, 15, 12, "#151520", sw=2)
    inner.circle(0, 0, 14, "#151520", sw=2)
    inner.rect(-14, -4, 28, 8, RED_WARM, sw=1.5, rx=3)
    inner.path("M12,0 C22,-4 26,4 30,-2", "none", stroke=RED_WARM, sw=4)
    inner.ellipse(-5, 0, 3.2, 2.2, "#ffffff", stroke=None)
    inner.ellipse(5, 0, 3.2, 2.2, "#ffffff", stroke=None)
    s.group(inner, f"translate({x},{y}) rotate({angle}) scale({scale})")


def fail_by_time():
    s = picture_frame()
    s.poly([(84, 26), (136, 26), (112, 70), (136, 114), (84, 114), (108, 70)], "#cfe6ff", sw=2.5)
    s.rect(78, 18, 64, 9, "#b8702f", sw=2, rx=3)
    s.rect(78, 112, 64, 9, "#b8702f", sw=2, rx=3)
    s.poly([(92, 112), (128, 112), (110, 94)], "#e8c26a", stroke=None)
    s.line([(110, 74), (110, 94)], "#e8c26a", 2)
    s.poly([(100, 38), (120, 38), (110, 52)], "#e8c26a", stroke=None)
    ninja(s, 170, 86, angle=12, scale=0.9)
    return s


def fail_fall():
    s = picture_frame()
    s.rect(8, 96, 70, 32, "#3b2d7a", sw=2)
    for k in range(4):
        s.line([(120 + k * 14, 22), (120 + k * 14, 50)], "#8f7fe0", 2)
    ninja(s, 130, 78, angle=160, scale=1.0)
    s.poly([(176, 40), (192, 40), (192, 84), (202, 84), (184, 104), (166, 84), (176, 84)], "#ffffff", sw=2)
    return s


MONSTERS = {
    "0": ("#7a3fb0", "walker"),
    "1": ("#b9b3c8", "spikes"),
    "2": ("#3fb07a", "jumper"),
    "3": ("#3f7ab0", "ghost"),
    "4": ("#b05a3f", "brute"),
    "5": ("#b0a03f", "flyer"),
}


def fail_monster(kind):
    colour, shape = MONSTERS[kind]
    s = picture_frame()
    if shape == "spikes":
        for k in range(7):
            x = 30 + k * 24
            s.poly([(x - 12, 104), (x, 44), (x + 12, 104)], colour, sw=2)
            s.poly([(x - 3, 80), (x, 52), (x + 3, 80)], "#ffffff", stroke=None, extra=' opacity="0.6"')
    else:
        cx, cy = 110, 66
        if shape == "walker":
            s.ellipse(cx, cy, 46, 38, colour, sw=2.5)
            s.poly([(cx - 40, cy - 20), (cx - 48, cy - 50), (cx - 22, cy - 34)], "#b02424", sw=2)
            s.poly([(cx + 40, cy - 20), (cx + 48, cy - 50), (cx + 22, cy - 34)], "#b02424", sw=2)
        elif shape == "jumper":
            s.poly([(cx - 50, cy + 34), (cx, cy - 46), (cx + 50, cy + 34)], colour, sw=2.5)
        elif shape == "ghost":
            s.path(f"M{cx - 40},{cy + 40} V{cy - 10} C{cx - 40},{cy - 60} {cx + 40},{cy - 60} {cx + 40},{cy - 10} "
                   f"V{cy + 40} L{cx + 26},{cy + 28} L{cx + 13},{cy + 40} L{cx},{cy + 28} L{cx - 13},{cy + 40} "
                   f"L{cx - 26},{cy + 28} Z", colour, sw=2.5)
        elif shape == "brute":
            s.rect(cx - 52, cy - 40, 104, 80, colour, sw=2.5, rx=18)
        else:
            s.ellipse(cx, cy, 34, 26, colour, sw=2.5)
            s.path(f"M{cx - 30},{cy - 6} C{cx - 70},{cy - 50} {cx - 80},{cy} {cx - 34},{cy + 8}", "#e8e0a0", sw=2)
            s.path(f"M{cx + 30},{cy - 6} C{cx + 70},{cy - 50} {cx + 80},{cy} {cx + 34},{cy + 8}", "#e8e0a0", sw=2)
        s.circle(cx - 14, cy - 6, 8, "#ffffff", sw=1.5)
        s.circle(cx + 14, cy - 6, 8, "#ffffff", sw=1.5)
        s.circle(cx - 12, cy - 4, 3.5, OUTLINE, stroke=None)
        s.circle(cx + 12, cy - 4, 3.5, OUTLINE, stroke=None)
        s.path(f"M{cx - 18},{cy + 16} L{cx - 9},{cy + 10} L{cx},{cy + 16} L{cx + 9},{cy + 10} L{cx + 18},{cy + 16}",
               "none", stroke="#ffffff", sw=3)
    ninja(s, 188, 104, angle=80, scale=0.7)
    return s


def fail_any():
    s = picture_frame()
    s.line([(60, 110), (150, 30)], OUTLINE, 10)
    s.line([(60, 110), (150, 30)], "#c9c3d8", 6)
    s.line([(120, 112), (170, 60)], OUTLINE, 10)
    s.line([(120, 112), (170, 60)], "#c9c3d8", 6)
    ninja(s, 110, 90, angle=90, scale=0.9)
    return s


def card(picture):
    """The picture at the size the screen shows it, 132 x 84: small enough that the revive button, just
    below the stage's middle, leaves the centred picture whole."""
    s = Svg(132, 84)
    s.group(picture, "scale(0.6)")
    return s


def revive_icon():
    """A heart with a rising spark: the ninja gets back up."""
    s = Svg(36, 36)
    s.path("M18,32 C4,22 2,14 4,9 C6,3 14,2 18,9 C22,2 30,3 32,9 C34,14 32,22 18,32 Z", RED_WARM, sw=2)
    s.path("M9,9 C10,6 13,6 14,8", "none", stroke="#ff9a8a", sw=2)
    s.poly(star(18, 17, 6, 2.6), GOLD_LIGHT, sw=1)
    return s


def revive_button(pressed):
    """The revive button's plate, 128 x 72: the icon goes at the top, the price along the bottom."""
    s = Svg(128, 72)
    face = "#2f8f45" if pressed else "#3fbf5a"
    light = "#4fae63" if pressed else "#7ee08f"
    top = 3 if pressed else 0
    s.rect(3, 6, 122, 64, "#000000", stroke=None, rx=16, extra=' opacity="0.3"')
    s.rect(2, 2 + top, 124, 64, face, sw=2, rx=16)
    s.rect(6, 5 + top, 116, 20, light, stroke=None, rx=10)
    s.rect(14, 44 + top, 100, 18, "#1f6a30", stroke=None, rx=9)
    return s


# ---- animation libraries ----

def rig(anim, library, folder, parts, movies):
    write_rig(os.path.join(anim, library), library, folder, parts, movies)


def cup():
    s = Svg(80, 96)
    s.path("M16,10 C0,10 0,40 22,44", "none", stroke=OUTLINE, sw=7)
    s.path("M16,10 C0,10 0,40 22,44", "none", stroke=GOLD_MID, sw=4)
    s.path("M64,10 C80,10 80,40 58,44", "none", stroke=OUTLINE, sw=7)
    s.path("M64,10 C80,10 80,40 58,44", "none", stroke=GOLD_MID, sw=4)
    s.path("M12,4 H68 C68,40 56,56 40,58 C24,56 12,40 12,4 Z", GOLD, sw=2.5)
    s.path("M20,8 C20,30 28,44 36,50", "none", stroke=GOLD_LIGHT, sw=4)
    s.rect(34, 56, 12, 16, GOLD_MID, sw=2)
    s.rect(20, 72, 40, 10, GOLD, sw=2, rx=3)
    s.rect(14, 82, 52, 12, "#b8702f", sw=2, rx=3)
    s.poly(star(40, 26, 9, 4), RED_WARM, sw=1.2)
    return s


def shine():
    s = Svg(40, 40)
    s.poly(star(20, 20, 19, 4, n=4), GOLD_LIGHT, stroke=None)
    return s


def movies_of_cup():
    return [{"id": "Cup", "layers": [
        {"name": "shine", "keyframes": [
            {"duration": 8, "ref": "cup_shine", "loc": [0, -10], "scale": 0.2, "alpha": 0, "rotate": 0},
            {"duration": 10, "scale": 1.6, "alpha": 1, "rotate": 45, "ease": 1},
            {"duration": 1, "scale": 2.2, "alpha": 0, "rotate": 90},
        ]},
        {"name": "cup", "keyframes": [
            {"duration": 6, "ref": "cup", "loc": [0, 40], "scale": 0.1, "alpha": 0, "ease": 1},
            {"duration": 6, "loc": [0, 0], "scale": 1.2, "alpha": 1, "ease": 1},
            {"duration": 6, "scale": 0.95, "rotate": -6},
            {"duration": 1, "scale": 1.0, "rotate": 0},
        ]},
    ]}]


def main(content=CONTENT):
    complete = os.path.join(content, "art", "panels", "levelcomplete")
    fail = os.path.join(content, "art", "panels", "levelfail")
    reset(complete, "levelComplete")
    bottom_back().save(os.path.join(complete, "level-complete-bottom-back.svg"))
    icon_timer().save(os.path.join(complete, "result_win_scroll_icon_timer.svg"))
    icon_enemy().save(os.path.join(complete, "result_win_scroll_icon_enemy.svg"))
    icon_scroll().save(os.path.join(complete, "result_win_scroll_icon_scroll.svg"))
    round_button("#2f7fd0", "#5aa6f0", replay_symbol).save(os.path.join(complete, "btn_repeat_normal.svg"))
    round_button("#2fa070", "#5ad09a", leaderboard_symbol).save(
        os.path.join(complete, "btn_leaderboard_googlePlus.svg"))
    round_button("#3b5aa8", "#6a88d8", share_symbol(True)).save(
        os.path.join(complete, "btn_facebookShare_yes_normal.svg"))
    round_button("#5a5470", "#7a7490", share_symbol(False)).save(
        os.path.join(complete, "btn_facebookShare_no_normal.svg"))
    big_star("#4a4266", "#5e5680").save(os.path.join(complete, "level-complete-disabled-star.svg"))
    star_meter().save(os.path.join(complete, "result_win_starMeter.svg"))
    big_star(GOLD, GOLD_LIGHT).save(os.path.join(complete, "level-complete-enabled-star.svg"))
    for frame in range(6):
        rage_fire(frame).save(os.path.join(complete, f"ragefire{frame:04d}.svg"))

    reset(fail, "levelFail")
    card(fail_by_time()).save(os.path.join(fail, "fail_by_time.svg"))
    card(fail_fall()).save(os.path.join(fail, "fail_fall.svg"))
    for kind in MONSTERS:
        card(fail_monster(kind)).save(os.path.join(fail, f"fail_monster_{kind}.svg"))
    card(fail_any()).save(os.path.join(fail, "fail.svg"))
    revive_icon().save(os.path.join(fail, "revive_icon.svg"))
    revive_button(False).save(os.path.join(fail, "btn_revive_normal.svg"))
    revive_button(True).save(os.path.join(fail, "btn_revive_press.svg"))

    rig(os.path.join(content, "anim"), "level_complete_animations", "panels/levelcomplete",
        {"cup": (cup(), [40, 48]), "cup_shine": (shine(), [20, 20])}, movies_of_cup())


if __name__ == "__main__":
    main()
