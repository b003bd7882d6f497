"""The level select's floor map and screen art: the stairs of open and locked floors, the divider, the
floor chain, the tower walls (left_stage1..5, right_stage1..5; 1 is the bottom floor's side art), bamboo,
the star icon and digit sets of the star balance, lock counter and floor price, the floor buy button,
the coming-soon bubble and links, the feedback bubble, the side buttons (the top gradient is the story
screens'), the coin-balance plate, the
hint arrow frames and the two animation rigs (flumpLevelSelect/unlockSection and
comingSoonFlump/monk_comingSoon). Called by level_select.py, which owns the folders."""

import json
import os

from hud import GLYPHS, _glyph
from palette import (
    GOLD, GOLD_LIGHT, INDIGO, LOCKED, LOCKED_LIGHT, NAVY, OUTLINE, PINE, PINE_LIGHT, STONE, STONE_LIGHT
)
from svgkit import Svg, star


def stairs(locked):
    """One stair of the central column: 139 x 73, a wooden landing over a stone riser."""
    face, light = (LOCKED, LOCKED_LIGHT) if locked else (STONE, STONE_LIGHT)
    s = Svg(139, 73)
    s.rect(0.5, 0.5, 138, 72, face, sw=1)
    for x in range(4, 139, 27):
        s.rect(x, 30, 24, 38, light, stroke=None, rx=2)
    s.rect(0.5, 0.5, 138, 12, PINE if not locked else "#6a5a48", sw=1)
    s.rect(3, 2.5, 133, 3, PINE_LIGHT if not locked else "#857460", stroke=None)
    return s


def divider():
    s = Svg(150, 20)
    s.rect(1, 4, 148, 12, PINE, sw=1.5, rx=3)
    s.rect(4, 6, 142, 3, PINE_LIGHT, stroke=None)
    for x in (10, 75, 140):
        s.circle(x, 10, 2.4, GOLD, sw=0.8)
    return s


def stage_chain():
    """The heavy chain across a locked floor: 120 x 60."""
    s = Svg(120, 60)
    for i in range(7):
        x = 4 + i * 16
        y = 30 + (8 if i % 2 else -8) * 0.6
        s.ellipse(x + 8, y, 10, 6, "none", stroke=OUTLINE, sw=5)
        s.ellipse(x + 8, y, 10, 6, "none", stroke="#b9b3c8", sw=2.4)
    return s


def wall(number):
    """A tower wall tile, 76 x 365: stone blocks, a lantern every other tile; number 1 is warmer."""
    s = Svg(76, 365)
    base = "#2b2160" if number != 1 else "#3a2a5c"
    s.rect(0, 0, 76, 365, base, stroke=None)
    for row in range(0, 365, 30):
        off = 0 if (row // 30) % 2 else 19
        for x in range(-19 + off, 76, 38):
            s.rect(x + 1, row + 1, 36, 28, "#35297a" if number != 1 else "#46336e", stroke="#1f1748", sw=1.5, rx=2)
    if number % 2:
        s.rect(30, 150, 16, 22, "#ff9d4a", sw=1.5, rx=4)
        s.circle(38, 161, 5, "#ffe0a0", stroke=None)
    return s


def bamboo():
    s = Svg(40, 120)
    for x, h in ((8, 120), (22, 100)):
        s.rect(x, 120 - h, 8, h, "#4fa04a", sw=1.5, rx=3)
        for y in range(120 - h + 20, 120, 24):
            s.rect(x - 1, y, 10, 3, "#2f7a33", stroke=None)
    s.path("M16,30 C28,20 36,22 40,28 C32,30 24,32 16,30 Z", "#6cc35a", sw=1)
    return s


def stage_star():
    s = Svg(20, 20)
    s.poly(star(10, 10.5, 9.2, 4.0), GOLD, sw=1.2)
    s.poly(star(10, 9.4, 4.4, 2.0), GOLD_LIGHT, stroke=None)
    return s


def small_glyph(kind, fill):
    """The comma and the point of the price (GLYPHS has no such shapes)."""
    s = Svg(5 * 1.2, 14 * 1.2)
    if kind == "comma":
        s.path("M2.4,14.5 L1.6,17.5", "none", stroke=OUTLINE, sw=3.4)
        s.path("M2.4,14.5 L1.6,17.5", "none", stroke=fill, sw=1.6)
    else:
        s.circle(2.5, 15, 1.8, fill, sw=1)
    return s


def digits(folder):
    for d in range(10):
        _glyph(str(d), 1.2, "#ffffff", "#fff7dc").save(os.path.join(folder, "DomCasualStd", f"000{d}.svg"))
        _glyph(str(d), 1.2, "#ff3b30", "#ffb0a8").save(os.path.join(folder, "DomCasualStdRed", f"000{d}.svg"))
        _glyph(str(d), 1.2, "#3a3050", "#5a5070").save(os.path.join(folder, "DomCasualStd - Black", f"000{d}.svg"))
    _glyph("slash", 1.2, "#ffffff", "#fff7dc").save(os.path.join(folder, "DomCasualStd", "0010.svg"))
    _glyph("slash", 1.2, "#3a3050", "#5a5070").save(os.path.join(folder, "DomCasualStd - Black", "0010.svg"))
    small_glyph("comma", "#3a3050").save(os.path.join(folder, "DomCasualStd - Black", "0011.svg"))
    small_glyph("point", "#3a3050").save(os.path.join(folder, "DomCasualStd - Black", "0012.svg"))


def unit_lock():
    s = Svg(20, 24)
    s.path("M5,11 V7 C5,2 15,2 15,7 V11", "none", stroke=OUTLINE, sw=4)
    s.path("M5,11 V7 C5,2 15,2 15,7 V11", "none", stroke="#c9c3d8", sw=2)
    s.rect(2, 10, 16, 12, "#e0a83a", sw=1.5, rx=2.5)
    s.circle(10, 16, 1.8, NAVY, stroke=None)
    return s


def buy_button(pressed):
    s = Svg(96, 48)
    y = 2 if pressed else 0
    s.rect(1, 1 + y, 94, 44, "#2f8f47" if pressed else "#3fbf5a", sw=2, rx=12)
    s.rect(6, 4 + y, 84, 8, "#6fdc86" if not pressed else "#4aa862", stroke=None, rx=4)
    return s


def coin():
    s = Svg(14, 14)
    s.circle(7, 7, 6.2, GOLD, sw=1.2)
    s.circle(7, 7, 3.6, "none", stroke="#c8921a", sw=1)
    return s


def bubble(w, h, tail_left):
    s = Svg(w, h)
    if tail_left:
        s.path(f"M14,{h * 0.45} L1,{h * 0.5} L14,{h * 0.6} Z", "#fff4dc", sw=1.5)
        s.rect(12, 1, w - 13, h - 2, "#fff4dc", sw=1.8, rx=14)
    else:
        s.rect(1, 1, w - 2, h - 14, "#fff4dc", sw=1.8, rx=14)
        s.path(f"M{w * 0.35},{h - 14} L{w * 0.3},{h - 1} L{w * 0.48},{h - 14} Z", "#fff4dc", sw=1.5)
    return s


def round_button(fill, draw):
    s = Svg(44, 44)
    s.circle(22, 22, 20.5, fill, sw=2)
    s.path("M6,20 A16,16 0 0 1 38,20", "none", stroke="#ffffff", sw=1.4, extra=' opacity="0.45"')
    draw(s)
    return s


def link_icon(kind):
    def draw(s):
        if kind == "fb":
            s.path("M24,34 V23 H28 L29,19 H24 V16.5 C24,15 24.8,14.5 26,14.5 H29 V11 H25.5 C21.5,11 20,13 20,16.5 V19 H16.5 V23 H20 V34 Z",
                   "#ffffff", stroke=None)
        elif kind == "mail":
            s.rect(11, 14, 22, 16, "#ffffff", sw=1, rx=2)
            s.path("M11,15 L22,24 L33,15", "none", stroke=NAVY, sw=1.6)
        else:
            s.path("M12,27 C18,29 26,27 29,19 C31,18 32,17 33,15 C31,16 30,16 29,15 C27,12 22,13 22,18 C18,18 15,16 13,14 "
                   "C12,17 13,20 15,21 C14,21 13,21 12,20 C12,23 14,25 16,25 C15,26 13,27 12,27 Z", "#ffffff", stroke=None)
    colour = {"fb": "#3b5bb0", "mail": "#d0603a", "tw": "#2aa3d8"}[kind]
    return round_button(colour, draw)


def side_button(kind):
    def draw(s):
        if kind == "cutscene":
            s.rect(12, 13, 20, 18, "#fff4dc", sw=1.2, rx=2)
            s.poly([(19, 17), (27, 22), (19, 27)], NAVY, stroke=None)
        elif kind == "feedback":
            s.path("M11,14 H33 V28 H20 L14,33 V28 H11 Z", "#fff4dc", sw=1.2)
            for x in (17, 22, 27):
                s.circle(x, 21, 1.6, NAVY, stroke=None)
        elif kind in ("login", "logout"):
            s.path("M23,34 V23 H27 L28,19 H23 V16.5 C23,15 23.8,14.5 25,14.5 H28 V11 H24.5 C20.5,11 19,13 19,16.5 V19 H15.5 V23 H19 V34 Z",
                   "#ffffff", stroke=None)
            if kind == "logout":
                s.line([(12, 32), (32, 12)], "#ff5a4a", 3)
        else:  # leaderboard
            for x, h in ((12, 10), (19, 18), (26, 14)):
                s.rect(x, 32 - h, 6, h, GOLD, sw=1)
    colour = {"cutscene": PINE, "feedback": PINE,
              "login": "#3b5bb0", "logout": "#3b5bb0", "leaderboard": INDIGO}[kind]
    return round_button(colour, draw)


def balance_back():
    s = Svg(160, 26)
    s.rect(1, 1, 158, 24, NAVY, sw=2, rx=12)
    s.rect(4, 3.5, 152, 4, "#3b2d7a", stroke=None, rx=2)
    s.circle(13, 13, 8, GOLD, sw=1.2)
    return s


def add_button():
    s = Svg(26, 26)
    s.circle(13, 13, 11.5, "#3fbf5a", sw=2)
    s.rect(11, 6, 4, 14, "#ffffff", sw=1, rx=1)
    s.rect(6, 11, 14, 4, "#ffffff", sw=1, rx=1)
    s.rect(11.5, 11.5, 3, 3, "#ffffff", stroke=None)
    return s


def arrow(frame):
    """The hint arrow pointing down at a node, bobbing over six frames."""
    bob = [0, 1.5, 3, 4, 3, 1.5][frame]
    s = Svg(22, 30)
    s.poly([(6, 2 + bob), (16, 2 + bob), (16, 14 + bob), (21, 14 + bob), (11, 26 + bob), (1, 14 + bob), (6, 14 + bob)],
           "#ff5a4a", sw=1.6)
    return s


def chain_link():
    s = Svg(26, 16)
    s.ellipse(13, 8, 11, 6, "none", stroke=OUTLINE, sw=5)
    s.ellipse(13, 8, 11, 6, "none", stroke="#b9b3c8", sw=2.4)
    return s


def monk():
    s = Svg(60, 80)
    s.ellipse(30, 62, 22, 17, "#e07a2a", sw=2)
    s.path("M12,62 C14,48 46,48 48,62", "#f0a040", stroke=None)
    s.circle(30, 30, 15, "#f3cfa0", sw=2)
    s.path("M22,31 Q25,28 28,31 M32,31 Q35,28 38,31", "none", stroke=OUTLINE, sw=1.6)
    s.path("M25,38 Q30,42 35,38", "none", stroke=OUTLINE, sw=1.4)
    return s


def save_rig(folder, library, parts, movies):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, (picture, origin) in parts.items():
        picture.save(os.path.join(folder, name + ".svg"))
    rig = {"folder": "panels/levelselect", "library": library,
           "parts": {name: {"svg": name + ".svg", "origin": origin} for name, (_, origin) in parts.items()},
           "movies": movies}
    with open(os.path.join(folder, "rig.json"), "w") as out:
        json.dump(rig, out, indent=2)
        out.write("\n")


def rigs(anim):
    # The chain-break: two halves of the chain fly apart and fade over 18 frames.
    links = []
    for i, (dx, dy, rot) in enumerate(((-40, -30, -0.8), (40, -24, 0.9), (-20, 30, 0.5), (24, 34, -0.6))):
        links.append({"name": f"link{i}", "keyframes": [
            {"duration": 4, "ref": "chain_link", "loc": [(i - 1.5) * 18, 0], "scale": 1, "alpha": 1},
            {"duration": 13, "loc": [(i - 1.5) * 18, 0], "scale": 1.1, "alpha": 1, "ease": -1},
            {"duration": 1, "loc": [(i - 1.5) * 18 + dx, dy], "scale": 0.6, "alpha": 0, "rotate": rot}]})
    save_rig(os.path.join(anim, "flumpLevelSelect"), "flumpLevelSelect",
             {"chain_link": (chain_link(), [13, 8])}, [{"id": "unlockSection", "layers": links}])
    save_rig(os.path.join(anim, "comingSoonFlump"), "comingSoonFlump",
             {"monk": (monk(), [30, 80])},
             [{"id": "monk_comingSoon", "layers": [{"name": "monk", "keyframes": [
                 {"duration": 12, "ref": "monk", "loc": [0, 0], "scale": 1, "ease": 1},
                 {"duration": 12, "loc": [0, -3], "scale": 1.02, "ease": -1},
                 {"duration": 1, "loc": [0, 0], "scale": 1}]}]}])


def write(node_folder, common_folder, anim_folder):
    for sub in ("DomCasualStd", "DomCasualStdRed", "DomCasualStd - Black"):
        os.makedirs(os.path.join(node_folder, sub), exist_ok=True)
    put = lambda svg, name: svg.save(os.path.join(node_folder, name + ".svg"))
    put(stairs(False), "levelSelect_stairs")
    put(stairs(True), "levelSelect_stairs_locked")
    put(divider(), "levelSelect_center_top")
    put(stage_chain(), "levelSelect_stage_chain")
    for n in range(1, 6):
        put(wall(n), f"left_stage{n}")
        put(wall(n), f"right_stage{n}")
    put(bamboo(), "levelSelect_bamboo")
    put(stage_star(), "levelSelect_stage_star")
    digits(node_folder)
    put(unit_lock(), "levelSelect_lock")
    put(buy_button(False), "btn_unlock_floor_buy_normal")
    put(buy_button(True), "btn_unlock_floor_buy_press")
    put(coin(), "levelSelect_icon_coin")
    put(bubble(150, 64, False), "comingSoon_bubble")
    put(bubble(160, 56, True), "help_bubble")
    put(link_icon("fb"), "btn_comingSoon_fb_normal")
    put(link_icon("mail"), "btn_comingSoon_email_normal")
    put(link_icon("tw"), "btn_comingSoon_twiiter_normal")
    # "gradient_cutscenes" is drawn by story.py (into panels/common); texture names are unique.
    for kind, name in (("cutscene", "btn_cutscene_normal"), ("feedback", "btn_feedback_normal"),
                       ("login", "btn_facebook_login"), ("logout", "btn_facebook_logout"),
                       ("leaderboard", "btn_leaderboard")):
        put(side_button(kind), name)
    put(balance_back(), "levelSelect_currency_balane_back")
    put(add_button(), "levelSelect_currency_balane_btn_add_normal")
    # Shared with the rage screen: a start-up folder. The sound switch's pictures are the pause menu's
    # (menus.py).
    for f in range(6):
        arrow(f).save(os.path.join(common_folder, f"replayLevelArrow{f:04d}.svg"))
    rigs(anim_folder)
