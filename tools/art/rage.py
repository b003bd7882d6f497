"""The rage screen's art: the meter rows, cap, pointer and price buttons, the power icons (lit and
disabled), the screen buttons, the level badge and its digits FloodStd_0_rage..9, and the rage
background, in content/art/panels/rage/ (the hint arrow replayLevelArrow is the level select's, in a
start-up folder); and the two animation rigs
content/anim/rageMeter_differentPower (the ninja's sixteen movies) and content/anim/flumpRageScreen
(buttonEffect, lockBreak). Run from anywhere; the output is committed."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import level_select  # noqa: E402
import ninja  # noqa: E402
from hud import _glyph  # noqa: E402
from palette import (  # noqa: E402
    GOLD, GOLD_LIGHT, GREEN, GREEN_LIGHT, GREY, GREY_LIGHT, INDIGO, NAVY, OUTLINE, PAPER, RED, RED_LIGHT, VIOLET
)
from svgkit import CONTENT, Svg, polar, star  # noqa: E402

ROW_W, ROW_H = 112, 55


# ---- meter ---------------------------------------------------------------------------------------

def row_back(locked):
    s = Svg(ROW_W, ROW_H)
    face = "#3a3550" if locked else INDIGO
    s.rect(1, 1, ROW_W - 2, ROW_H - 2, face, sw=2, rx=5)
    s.rect(5, 5, ROW_W - 10, ROW_H - 10, "none", stroke="#51409e" if not locked else "#4d4862", sw=1.2, rx=3)
    s.rect(6, 4, ROW_W - 12, 3, "#5a49b0" if not locked else "#55506a", stroke=None, rx=1.5)
    return s


def row_red():
    s = Svg(ROW_W, ROW_H)
    s.rect(3, 3, ROW_W - 6, ROW_H - 6, RED, stroke=None, rx=4)
    s.rect(6, 6, ROW_W - 12, 6, RED_LIGHT, stroke=None, rx=3)
    return s


def chain():
    s = Svg(ROW_W, ROW_H)
    for i in range(7):
        x = 6 + i * 15
        y = 24 + (4 if i % 2 else 0)
        s.rect(x, y, 12, 7, "none", stroke=OUTLINE, sw=3, rx=3)
        s.rect(x, y, 12, 7, "none", stroke="#c9c3d8", sw=1.4, rx=3)
    return s


def divider():
    s = Svg(8, ROW_H)
    s.rect(1, 0, 6, ROW_H, NAVY, stroke=None)
    s.rect(3, 0, 2, ROW_H, VIOLET, stroke=None)
    return s


def pointer():
    s = Svg(22, 18)
    s.poly([(21, 9), (5, 1), (1, 9), (5, 17)], GOLD, sw=1.6)
    s.poly([(17, 9), (6, 4), (5, 9)], GOLD_LIGHT, stroke=None)
    return s


def top_cap():
    s = Svg(ROW_W, 40)
    s.rect(1, 6, ROW_W - 2, 32, NAVY, sw=2, rx=8)
    s.rect(6, 2, ROW_W - 12, 10, "#d0263c", sw=1.8, rx=5)
    s.path("M12,26 C20,14 28,30 36,18 C44,8 50,26 58,16", "none", stroke=RED, sw=3)
    return s


def scroll_sides():
    s = Svg(12, ROW_H)
    s.rect(1, 0, 10, ROW_H, "#1f164a", sw=1.2, rx=3)
    return s


def buy_skin(pressed, w=50, h=26, face=GREEN):
    s = Svg(w, h)
    top = 1.5 if pressed else 0.5
    s.rect(1, top, w - 2, h - 2, "#2f9c47" if pressed else face, sw=1.6, rx=6)
    s.rect(4, top + 2, w - 8, 4, GREEN_LIGHT, stroke=None, rx=2)
    return s


def add_rage_icon():
    s = Svg(12, 12)
    s.circle(6, 6, 5, RED, sw=1.2)
    s.rect(5, 2.5, 2, 7, "#ffffff", stroke=None)
    s.rect(2.5, 5, 7, 2, "#ffffff", stroke=None)
    return s


def lock_icon():
    """The level select's padlock at half size."""
    s = Svg(12, 13)
    s.group(level_select.padlock(), "scale(0.5)")
    return s


def coin_icon():
    s = Svg(10, 10)
    s.circle(5, 5, 4.3, GOLD, sw=1)
    s.circle(5, 5, 2.4, "none", stroke="#c98a12", sw=0.8)
    return s


def infinite_icon():
    s = Svg(26, 14)
    s.path("M13,7 C9,1 3,1 3,7 C3,13 9,13 13,7 C17,1 23,1 23,7 C23,13 17,13 13,7 Z", "none", stroke=OUTLINE, sw=4)
    s.path("M13,7 C9,1 3,1 3,7 C3,13 9,13 13,7 C17,1 23,1 23,7 C23,13 17,13 13,7 Z", "none", stroke=RED, sw=2)
    return s


# ---- power icons ---------------------------------------------------------------------------------

def icon(kind, lit, value=""):
    s = Svg(34, 34)
    main = {"time": "#5ec8ff", "shield": "#8fd0ff", "magnet": RED, "sword": "#d9dde8", "speed": GOLD,
            "backpack": "#c98a4b", "discount": GREEN}[kind] if lit else GREY
    light = GOLD_LIGHT if lit else GREY_LIGHT
    s.circle(17, 17, 15.5, NAVY if lit else "#2f2b40", sw=1.6)
    if kind == "time":
        s.poly([(9, 6), (25, 6), (17, 17)], main, sw=1.4)
        s.poly([(9, 28), (25, 28), (17, 17)], main, sw=1.4)
        s.poly([(13, 24), (21, 24), (17, 19)], light, stroke=None)
    elif kind == "shield":
        s.path("M17,5 L27,9 C27,19 23,25 17,29 C11,25 7,19 7,9 Z", main, sw=1.5)
        s.path("M17,9 L23,11.5 C23,18 20.5,22 17,24.5 Z", light, stroke=None)
    elif kind == "magnet":
        s.path("M9,8 V18 C9,28 25,28 25,18 V8 H20 V18 C20,22 14,22 14,18 V8 Z", main, sw=1.5)
        s.rect(9, 6, 5, 5, "#e8e8f0", sw=1)
        s.rect(20, 6, 5, 5, "#e8e8f0", sw=1)
    elif kind == "sword":
        s.poly([(25, 5), (28, 6), (13, 21), (11, 19)], main, sw=1.3)
        s.rect(7, 19, 10, 3, light, sw=1, extra=' transform="rotate(-45 12 20.5)"')
        s.rect(6, 23, 4, 6, "#8b5a2b", sw=1, extra=' transform="rotate(-45 8 26)"')
    elif kind == "speed":
        s.path("M10,24 H22 L26,20 V16 L18,14 L16,8 H11 Z", main, sw=1.4)
        s.line([(4, 12), (9, 12)], light, 1.6)
        s.line([(3, 17), (9, 17)], light, 1.6)
        s.line([(5, 22), (9, 22)], light, 1.6)
    elif kind == "backpack":
        s.rect(9, 9, 16, 19, main, sw=1.5, rx=4)
        s.path("M13,9 C13,4 21,4 21,9", "none", stroke=OUTLINE, sw=2)
        s.rect(12, 17, 10, 6, light, sw=1, rx=2)
    elif kind == "discount":
        s.poly([(7, 12), (14, 5), (28, 5), (28, 19), (21, 26)], main, sw=1.4)
        s.circle(23, 10, 2, NAVY, stroke=None)
    if value:
        for i, ch in enumerate(value):
            s.add(f'<text x="{6 + i * 7}" y="31" font-family="sans-serif" font-weight="bold" font-size="10" '
                  f'fill="{light}" stroke="{OUTLINE}" stroke-width="0.6">{ch}</text>')
    return s


ICONS = {
    "rage-increase-time-10": ("time", "10"), "rage-increase-time-20": ("time", "20"),
    "rage-increase-time-30": ("time", "30"), "rage-survive-hit-1": ("shield", ""),
    "rage-magnet-ability-42": ("magnet", ""), "rage-magnet-ability-84": ("magnet", "2"),
    "rage-specific-weapon-1": ("sword", "1"), "rage-specific-weapon-2": ("sword", "2"),
    "rage-specific-weapon-3": ("sword", "3"), "rage-move-faster": ("speed", ""),
    "rage-monk-discount-10": ("discount", "10"), "rage-monk-discount-20": ("discount", "20"),
    "rage-backpack": ("backpack", ""),
}


# ---- screen --------------------------------------------------------------------------------------

def background():
    """The dojo wall beside the meter, 400 x 320: a dusk gradient, a moon, paper screens and a floor."""
    s = Svg(400, 320)
    s.add('<defs><linearGradient id="dusk" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="#2a1d5c"/><stop offset="1" stop-color="#6b2a5e"/></linearGradient></defs>')
    s.rect(0, 0, 400, 320, "url(#dusk)", stroke=None)
    s.circle(300, 70, 34, "#ffe9b0", stroke=None)
    s.circle(312, 62, 30, "#f7d98a", stroke=None, extra=' opacity="0.5"')
    for i in range(5):
        x = 20 + i * 76
        s.rect(x, 140, 64, 120, PAPER, sw=2)
        s.line([(x + 32, 140), (x + 32, 260)], "#c9b78a", 1.5)
        s.line([(x, 200), (x + 64, 200)], "#c9b78a", 1.5)
    s.rect(0, 260, 400, 60, "#3b2414", stroke=None)
    s.rect(0, 260, 400, 6, "#5a3a22", stroke=None)
    return s


def round_button(w, h, face, inner):
    s = Svg(w, h)
    s.rect(1, 1, w - 2, h - 2, face, sw=2, rx=h / 2 - 1)
    s.rect(6, 4, w - 12, 5, "#ffffff", stroke=None, rx=2.5, extra=' opacity="0.35"')
    inner(s)
    return s


def play_button():
    """The Play pill; after a failed level the screen wears the shared round replay button instead."""
    def inner(s):
        s.poly([(38, 8), (56, 19), (38, 30)], "#ffffff", sw=1.5)
    return round_button(92, 38, GREEN, inner)


def menu_button():
    def inner(s):
        for y in (11, 17, 23):
            s.rect(12, y, 16, 3, "#ffffff", stroke=None, rx=1.5)
    return round_button(40, 34, VIOLET, inner)


def recoloured(svg, colours):
    """The level select's picture in the rage screen's colours."""
    for old, new in colours.items():
        svg.items = [item.replace(old, new) for item in svg.items]
    return svg


# The badge and the coin balance are the level select's node and balance, in red.
BADGE_COLOURS = {INDIGO: "#7a1e2e", VIOLET: "#c2354a", "#8f7fe0": RED_LIGHT, "#51409e": "#c2354a"}
BALANCE_COLOURS = {NAVY: "#5a1424", "#3b2d7a": "#7a2434", GREEN: RED, GREEN_LIGHT: RED_LIGHT}


def badge_base():
    return recoloured(level_select.node_base(False), BADGE_COLOURS)


def badge_swirl():
    return recoloured(level_select.swirl(), BADGE_COLOURS)


def balance_back():
    return recoloured(level_select.balance_back(), BALANCE_COLOURS)


def balance_add():
    return recoloured(level_select.add_button(), BALANCE_COLOURS)


# ---- the ninja's movies --------------------------------------------------------------------------

MIDDLE, FEET = 40, 70


def ninja_part(p):
    s = Svg(80, 76)
    info = ninja.draw(s, MIDDLE, FEET, p)
    hx, hy = info["head"]
    ninja.eyes_only(s, hx, hy, p["eyes"], p["blink"])
    return s


def poses():
    stand = ninja.pose(lean=4, legs=((14, -8), (-14, -24)), arms=((52, 110), (-18, 8)))
    run = ninja.pose(lean=16, legs=((38, -2), (-38, -78)), arms=((20, 65), (30, 65)), scarf=3)
    fired = ninja.pose(lean=-4, legs=((24, -10), (-24, -20)), arms=((150, 170), (-150, -170)), eyes="ahead")
    crouch = ninja.pose(lean=24, legs=((70, -40), (-10, -80)), arms=((60, 20), (-40, -10)), blink=True)
    return {"ninja_stand": stand, "ninja_run": run, "ninja_fired": fired, "ninja_crouch": crouch}


def flame():
    s = Svg(30, 40)
    s.path("M15,39 C2,34 3,20 9,12 C10,20 14,20 13,10 C13,4 18,1 18,1 C18,10 27,16 26,26 C25,34 20,39 15,39 Z",
           "#ff6a2a", sw=1.5)
    s.path("M15,36 C9,33 9,26 12,21 C13,26 16,26 16,20 C20,24 22,28 20,32 C19,35 17,36 15,36 Z", GOLD, stroke=None)
    return s


def burst(colour):
    s = Svg(60, 60)
    for i in range(8):
        x1, y1 = polar(30, 30, 12, i * 45)
        x2, y2 = polar(30, 30, 27, i * 45)
        s.line([(x1, y1), (x2, y2)], colour, 3)
    s.circle(30, 30, 9, "none", stroke=colour, sw=2.5)
    return s


def spark():
    s = Svg(12, 12)
    s.poly(star(6, 6, 5.5, 2), GOLD_LIGHT, sw=0.8)
    return s


def padlock_half(left):
    s = Svg(14, 24)
    if left:
        s.path("M7,10 V6 C7,2 12,1 13,2", "none", stroke=OUTLINE, sw=3.4)
        s.rect(1, 9, 12, 13, "#e0a83a", sw=1.2, rx=2)
    else:
        s.path("M7,10 V6 C7,2 2,1 1,2", "none", stroke=OUTLINE, sw=3.4)
        s.rect(1, 9, 12, 13, "#e0a83a", sw=1.2, rx=2)
    return s


def kf(duration, **kw):
    out = {"duration": duration}
    out.update(kw)
    return out


def ninja_layer(ref, frames, loc=(0, 0), **kw):
    return {"name": "ninja", "keyframes": [kf(frames, ref=ref, loc=list(loc), **kw)]}


def ninja_movies():
    power_icons = {
        "vevad_power_magnet": "icon_magnet", "vevad_power_magnet2": "icon_magnet2", "vevad_power_timeUp": "icon_time",
        "vevad_power_defense": "icon_shield", "vevad_power_sword": "icon_sword", "vevad_power_sword2": "icon_sword2",
        "vevad_power_sword3": "icon_sword3", "vevad_power_speedUp": "icon_speed",
        "vevad_power_backpack": "icon_backpack", "vevad_power_discount10": "icon_discount10",
        "vevad_power_discount20": "icon_discount20",
    }
    movies = [
        {"id": "vevad_idle", "layers": [{"name": "ninja", "keyframes": [
            kf(12, ref="ninja_stand", loc=[0, 0], scale=1, ease=0.5), kf(12, loc=[0, -1.5]), kf(1, loc=[0, 0])]}]},
        {"id": "vevad_run", "layers": [{"name": "ninja", "keyframes": [
            kf(12, ref="ninja_run", loc=[220, 0], ease=1), kf(4, ref="ninja_stand", loc=[0, 0]), kf(1, loc=[0, 0])]}]},
        {"id": "vevad_run_out", "layers": [{"name": "ninja", "keyframes": [
            kf(3, ref="ninja_crouch", loc=[0, 0]), kf(10, ref="ninja_run", loc=[0, 0], ease=-1),
            kf(1, loc=[260, 0], alpha=0)]}]},
        {"id": "vevad_coolDown", "layers": [{"name": "ninja", "keyframes": [
            kf(8, ref="ninja_crouch", loc=[0, -200], ease=-1), kf(8, loc=[0, 0]), kf(6, ref="ninja_stand", loc=[0, 0]),
            kf(1, loc=[0, 0])]}]},
        {"id": "vevad_firedUp", "layers": [
            {"name": "flame", "keyframes": [kf(4), kf(12, ref="flame", loc=[0, -6], scale=0.3, alpha=0, ease=1),
                                            kf(6, scale=2.2, alpha=1), kf(1, scale=2.6, alpha=0)]},
            {"name": "ninja", "keyframes": [kf(10, ref="ninja_crouch", loc=[0, 0]), kf(12, ref="ninja_fired", loc=[0, 0]),
                                            kf(1, loc=[0, 0])]}]},
    ]
    for movie, part in power_icons.items():
        movies.append({"id": movie, "layers": [
            {"name": "ninja", "keyframes": [kf(18, ref="ninja_fired", loc=[0, 0]), kf(1, loc=[0, 0])]},
            {"name": "icon", "keyframes": [kf(2), kf(8, ref=part, loc=[0, -60], scale=0.2, alpha=0, ease=1),
                                           kf(8, loc=[0, -78], scale=1.3, alpha=1), kf(1, loc=[0, -82], scale=1.1)]}]})
    return movies


def effect_movies():
    return [
        {"id": "buttonEffect", "layers": [{"name": "burst", "keyframes": [
            kf(8, ref="effect_burst", loc=[0, 0], scale=0.3, alpha=1, ease=1), kf(1, scale=1.2, alpha=0)]}]},
        {"id": "lockBreak", "layers": [
            {"name": "left", "keyframes": [kf(10, ref="lock_left", loc=[-2, 0], ease=-1), kf(1, loc=[-26, 30], rotate=-40, alpha=0)]},
            {"name": "right", "keyframes": [kf(10, ref="lock_right", loc=[2, 0], ease=-1), kf(1, loc=[26, 30], rotate=40, alpha=0)]},
            {"name": "spark", "keyframes": [kf(10, ref="effect_spark", loc=[0, 0], scale=0.5, ease=1), kf(1, scale=2.4, alpha=0)]}]},
    ]


def write_rig(folder, library, into, parts, movies):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    rig_parts = {}
    for name, (svg, origin) in parts.items():
        svg.save(os.path.join(folder, name + ".svg"))
        rig_parts[name] = {"svg": name + ".svg", "origin": list(origin)}
    with open(os.path.join(folder, "rig.json"), "w") as out:
        json.dump({"folder": into, "library": library, "parts": rig_parts, "movies": movies}, out, indent=1)
        out.write("\n")


def main(content=CONTENT):
    panel = os.path.join(content, "art", "panels", "rage")
    os.makedirs(panel, exist_ok=True)
    for name in os.listdir(panel):
        os.remove(os.path.join(panel, name))
    with open(os.path.join(panel, "atlas.json"), "w") as out:
        json.dump({"atlas": "rage"}, out)
        out.write("\n")
    pictures = {
        "rage-renderer-background": row_back(False), "rageMeter_scroll_disabled": row_back(True),
        "rage-renderer-background-red": row_red(), "rageMeter_scroll_disabled_chain": chain(),
        "rageMeter_divider1": divider(), "rageMeter_pointer": pointer(), "rageMeter_Top": top_cap(),
        "rageMeter_scroll_sides": scroll_sides(), "rage_addrage": add_rage_icon(), "rageMeter_lock": lock_icon(),
        "rage_InfiniteRage": infinite_icon(), "btn_buy_infinit_rage_normal": buy_skin(False, 60, 30, RED),
        "btn_buy_infinit_rage_press": buy_skin(True, 60, 30, RED), "rageMeter_background": background(),
        "btn_play_normal": play_button(),
        "rage_btn_levelSelect_normal": menu_button(), "rage_BackNode_base": badge_base(),
        "rage_NodeSwirl": badge_swirl(), "rage_currency_balane_back": balance_back(),
        "rage_currency_balane_btn_add_normal": balance_add(),
    }
    for key, (kind, value) in ICONS.items():
        pictures[key] = icon(kind, True, value)
        pictures[key + "-disabled"] = icon(kind, False, value)
    for d in range(10):
        pictures[f"FloodStd_{d}_rage"] = _glyph(str(d), 2.0, "#ffffff", "#ffd0c8")
    for name, svg in pictures.items():
        svg.save(os.path.join(panel, name + ".svg"))

    ninja_parts = {name: (ninja_part(p), (MIDDLE, FEET)) for name, p in poses().items()}
    ninja_parts["flame"] = (flame(), (15, 39))
    for part, (kind, value) in {"icon_magnet": ("magnet", ""), "icon_magnet2": ("magnet", "2"),
                                "icon_time": ("time", ""), "icon_shield": ("shield", ""), "icon_sword": ("sword", "1"),
                                "icon_sword2": ("sword", "2"), "icon_sword3": ("sword", "3"),
                                "icon_speed": ("speed", ""), "icon_backpack": ("backpack", ""),
                                "icon_discount10": ("discount", "10"), "icon_discount20": ("discount", "20")}.items():
        ninja_parts[part] = (icon(kind, True, value), (17, 17))
    write_rig(os.path.join(content, "anim", "rageMeter_differentPower"), "rageMeter_differentPower",
              "panels/rage/animations", ninja_parts, ninja_movies())
    effect_parts = {"effect_burst": (burst(GOLD_LIGHT), (30, 30)), "effect_spark": (spark(), (6, 6)),
                    "lock_left": (padlock_half(True), (13, 16)), "lock_right": (padlock_half(False), (1, 16))}
    write_rig(os.path.join(content, "anim", "flumpRageScreen"), "flumpRageScreen", "panels/rage/animations",
              effect_parts, effect_movies())


if __name__ == "__main__":
    main()
