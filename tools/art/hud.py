"""The in-level HUD and the first-use hints: the atlas "top-ui" (clock, gem counter, weapon views, pause
button, their digit sets and the swipe-hint pictures) in content/art/hud/, and the keyframe library
fueClips (the tapping finger FUE_tap) in content/anim/fueClips/. Run from anywhere; the output is
committed."""

import json
import os
import shutil

from palette import CYAN, NAVY, OUTLINE
from svgkit import CONTENT, Svg, fmt

# Stroke glyphs in a 10 x 14 box, shared by every digit set of the HUD (the price digits' shapes).
GLYPHS = {
    "0": '<ellipse cx="5" cy="7" rx="3" ry="5"/>',
    "1": '<path d="M3,4 L5.5,2 V12"/>',
    "2": '<path d="M2.2,4.5 C2.5,1.4 7.8,1.4 7.8,4.5 C7.8,7 2.2,9.5 2.2,12 H7.8"/>',
    "3": '<path d="M2.3,3.2 C3.5,1.4 7.8,1.6 7.6,4.4 C7.5,6.3 5.6,6.9 4.4,6.9 C6.6,6.9 7.9,8.2 7.8,9.7 '
         'C7.6,12.8 3.3,12.8 2.2,11"/>',
    "4": '<path d="M6.3,12 V2 L2,9.3 H8.2"/>',
    "5": '<path d="M7.6,2 H3 L2.6,6.5 C4.5,5.4 7.8,5.8 7.8,9 C7.8,12.5 3.5,12.8 2.2,11"/>',
    "6": '<path d="M7.2,2.4 C4,1.6 2.2,4.5 2.2,8.5 C2.2,11 3.5,12 5,12 C6.8,12 7.8,10.8 7.8,9 C7.8,7.2 6.7,6 5,6 '
         'C3.6,6 2.5,7 2.2,8.5"/>',
    "7": '<path d="M2.2,2 H7.8 L4,12"/>',
    "8": '<circle cx="5" cy="4.5" r="2.5"/><circle cx="5" cy="9.4" r="2.7"/>',
    "9": '<path d="M2.8,11.6 C6,12.4 7.8,9.5 7.8,5.5 C7.8,3 6.5,2 5,2 C3.2,2 2.2,3.2 2.2,5 C2.2,6.8 3.3,8 5,8 '
         'C6.4,8 7.5,7 7.8,5.5"/>',
    "slash": '<path d="M7.4,1.6 L2.6,12.4"/>',
    "two_points": '<path d="M3,4.4 V4.8 M3,9.9 V10.3"/>',
}
NARROW = {"two_points": 6}  # glyph box width where it is not 10


def _reset(folder):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)


def _glyph(name, scale, fill, shade):
    """One digit: the dark outline, the fill, and a lighter stroke along its upper half."""
    w = NARROW.get(name, 10)
    shape = GLYPHS[name]
    s = Svg(w * scale, 14 * scale)
    common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    s.add(f'<g transform="scale({fmt(scale)})" {common} stroke="{OUTLINE}" stroke-width="4.4">{shape}</g>')
    s.add(f'<g transform="scale({fmt(scale)})" {common} stroke="{fill}" stroke-width="2.2">{shape}</g>')
    s.add(f'<g transform="scale({fmt(scale)}) translate(-0.35,-0.45)" {common} stroke="{shade}" stroke-width="0.8" '
          f'opacity="0.8">{shape}</g>')
    return s


def digit_sets(art):
    for name in [str(d) for d in range(10)] + ["slash"]:
        _glyph(name, 1.5, "#7ff5d0", "#e6fff6").save(os.path.join(art, f"DomCasualStd_ingameGem_{name}.svg"))
    for name in [str(d) for d in range(10)] + ["two_points"]:
        _glyph(name, 1.5, "#ffe7a8", "#fffaf0").save(os.path.join(art, f"DomCasualStd_ingameTime_{name}.svg"))
    for d in range(10):
        _glyph(str(d), 1.1, "#ff9d4a", "#ffe0b8").save(os.path.join(art, "weaponHitsNumberFont", f"000{d}.svg"))


def pause_button(art):
    s = Svg(40, 40)
    s.circle(20, 20, 18.5, "#e9c98f", sw=2)
    s.path("M5,20 A15,15 0 0 1 35,20 A15,12 0 0 0 5,20 Z", "#f8e6bd", stroke=None)
    s.circle(20, 20, 14, "none", stroke="#b88a4e", sw=1)
    s.rect(13.5, 12, 4.5, 16, NAVY, sw=1, rx=1.5)
    s.rect(22, 12, 4.5, 16, NAVY, sw=1, rx=1.5)
    s.save(os.path.join(art, "btn_pause_ingame_normal.svg"))


def icons(art):
    s = Svg(24, 22)
    s.poly([(5, 2), (19, 2), (23, 8), (12, 21), (1, 8)], CYAN, sw=1.5)
    s.poly([(5, 2), (12, 2), (8.5, 8), (1, 8)], "#8ff7dc", stroke=None)
    s.poly([(12, 2), (19, 2), (15.5, 8), (8.5, 8)], "#b8fff0", stroke=None)
    s.poly([(1, 8), (8.5, 8), (12, 21)], "#2bb08e", stroke=None)
    s.line([(1, 8), (23, 8)], OUTLINE, 0.8)
    s.line([(8.5, 8), (12, 21), (15.5, 8)], OUTLINE, 0.6)
    s.poly([(5, 2), (19, 2), (23, 8), (12, 21), (1, 8)], "none", sw=1.5)
    s.save(os.path.join(art, "top-ui-diamond.svg"))

    s = Svg(20, 24)
    s.rect(2, 1, 16, 3.5, "#d9823b", rx=1.5)
    s.rect(2, 19.5, 16, 3.5, "#d9823b", rx=1.5)
    s.path("M4.5,4.5 H15.5 C15.5,9 11.5,10.5 11.5,12 C11.5,13.5 15.5,15 15.5,19.5 H4.5 C4.5,15 8.5,13.5 8.5,12 "
           "C8.5,10.5 4.5,9 4.5,4.5 Z", "#dff3ff", sw=1.2)
    s.path("M6.5,7 H13.5 C12.8,9 10.6,10 10,11.4 C9.4,10 7.2,9 6.5,7 Z", "#ffcf5a", stroke=None)
    s.path("M10,13 L10.6,16 C12.5,16.5 14,17.5 14.4,19 H5.6 C6,17.5 7.5,16.5 9.4,16 Z", "#ffcf5a", stroke=None)
    s.save(os.path.join(art, "top-ui-time.svg"))

    s = Svg(30, 30)
    s.poly([(26.5, 2), (28, 3.5), (12.5, 19.5), (10.5, 17.5)], "#e8f4ff", sw=1.2)
    s.line([(26.2, 3.2), (12, 17.8)], "#ffffff", 0.8)
    s.line([(7.5, 15.5), (14.5, 22.5)], OUTLINE, 4.6)
    s.line([(7.5, 15.5), (14.5, 22.5)], "#ffc53d", 2.6)
    s.line([(10.5, 19.5), (3.5, 26.5)], OUTLINE, 5)
    s.line([(10.5, 19.5), (3.5, 26.5)], "#c8302c", 3)
    s.circle(3, 27, 1.8, "#ffc53d", sw=1)
    s.save(os.path.join(art, "top-ui-regular-sword.svg"))


def sword_bar(art):
    """The timed weapon: the base (hilt and an empty groove) and the blade that fills the groove; the
    game shows the blade from a quarter of its width on."""
    w, h = 96, 22
    s = Svg(w, h)
    s.rect(22, 5, 72, 12, "#261a4d", sw=1.5, rx=6)
    s.rect(25, 7.5, 66, 3, "#3a2c6e", stroke=None, rx=1.5)
    s.line([(5, 11), (16, 11)], OUTLINE, 8)
    s.line([(5, 11), (16, 11)], "#c8302c", 6)
    for x in (7.5, 11, 14.5):
        s.line([(x - 1.2, 8.5), (x + 1.2, 13.5)], "#7e1b1b", 1)
    s.circle(4, 11, 3, "#ffc53d", sw=1.2)
    s.rect(17, 3, 5, 16, "#ffc53d", sw=1.2, rx=2)
    s.save(os.path.join(art, "top-ui-sword.svg"))

    s = Svg(w, h)
    s.path("M24,7 H86 L92,11 L86,15 H24 Z", "#7fe8ff", sw=1.2)
    s.path("M24,7.8 H85.5 L90,10.6 H24 Z", "#dcfbff", stroke=None)
    s.line([(26, 13.2), (84, 13.2)], "#3fb8d8", 1)
    s.save(os.path.join(art, "top-ui-sword-maskable-part.svg"))


def _finger(s, ox, oy, fill="#fff4e6", shade="#f0d4b8"):
    """A hand pointing up, its fingertip at (ox, oy)."""
    s.path(f"M{fmt(ox - 4.5)},{fmt(oy + 4)} C{fmt(ox - 4.5)},{fmt(oy - 1.5)} {fmt(ox + 4.5)},{fmt(oy - 1.5)} "
           f"{fmt(ox + 4.5)},{fmt(oy + 4)} V{fmt(oy + 17)} C{fmt(ox + 7)},{fmt(oy + 15)} {fmt(ox + 11)},{fmt(oy + 16)} "
           f"{fmt(ox + 11.5)},{fmt(oy + 19)} C{fmt(ox + 14)},{fmt(oy + 17.5)} {fmt(ox + 18)},{fmt(oy + 19)} "
           f"{fmt(ox + 18)},{fmt(oy + 22)} C{fmt(ox + 20.5)},{fmt(oy + 21)} {fmt(ox + 23)},{fmt(oy + 23)} "
           f"{fmt(ox + 23)},{fmt(oy + 26)} V{fmt(oy + 33)} C{fmt(ox + 23)},{fmt(oy + 40)} {fmt(ox + 17)},{fmt(oy + 44)} "
           f"{fmt(ox + 10)},{fmt(oy + 44)} H{fmt(ox + 3)} C{fmt(ox - 3)},{fmt(oy + 44)} {fmt(ox - 6)},{fmt(oy + 39)} "
           f"{fmt(ox - 9)},{fmt(oy + 33)} L{fmt(ox - 11)},{fmt(oy + 27)} C{fmt(ox - 12)},{fmt(oy + 23.5)} "
           f"{fmt(ox - 7)},{fmt(oy + 22)} {fmt(ox - 4.5)},{fmt(oy + 26)} Z", fill, sw=1.6)
    s.path(f"M{fmt(ox + 2)},{fmt(oy + 43)} C{fmt(ox + 12)},{fmt(oy + 43)} {fmt(ox + 21)},{fmt(oy + 40)} "
           f"{fmt(ox + 22)},{fmt(oy + 31)} V{fmt(oy + 35)} C{fmt(ox + 20)},{fmt(oy + 41)} {fmt(ox + 14)},{fmt(oy + 43.2)} "
           f"{fmt(ox + 2)},{fmt(oy + 43)} Z", shade, stroke=None)
    s.line([(ox - 2, oy + 3), (ox - 2, oy + 9)], "#ffffff", 1.4)
    s.path(f"M{fmt(ox - 2.5)},{fmt(oy + 1.2)} C{fmt(ox - 1)},{fmt(oy - 0.2)} {fmt(ox + 1)},{fmt(oy - 0.2)} "
           f"{fmt(ox + 2.5)},{fmt(oy + 1.2)}", "none", stroke="#c9a78a", sw=0.8)


def hint_pictures(art):
    s = Svg(36, 47)
    _finger(s, 11, 1.5)
    s.save(os.path.join(art, "ui-gesture-finger-hint.svg"))

    s = Svg(110, 34)
    s.poly([(2, 11), (76, 11), (76, 2), (108, 17), (76, 32), (76, 23), (2, 23)], "#ffffff", sw=2,
           extra=' fill-opacity="0.85"')
    s.poly([(4, 13), (78, 13), (78, 5.5), (103, 17), (4, 17)], "#fff6d8", stroke=None, extra=' fill-opacity="0.7"')
    s.save(os.path.join(art, "ui-gesture-arrow-hint.svg"))

    s = Svg(100, 90)
    s.rect(1, 1, 16, 88, "#4a3a7a", sw=1.5, rx=2)
    for i, y in enumerate(range(1, 89, 11)):
        s.line([(1, y), (17, y)], OUTLINE, 1)
        x = 9 if i % 2 == 0 else 5
        s.line([(x, y), (x, min(y + 11, 89))], OUTLINE, 1)
    s.line([(92, 82), (30, 46), (90, 10)], OUTLINE, 9)
    s.line([(92, 82), (30, 46), (90, 10)], "#ffffff", 6, extra=' stroke-opacity="0.9"')
    s.poly([(97, 6), (80, 5), (88, 19)], "#ffffff", sw=2)
    s.circle(30, 46, 5, "#ffd27a", sw=1.5)
    s.save(os.path.join(art, "ui-gesture-wall-jump-hint.svg"))


def tap_library(rig_folder):
    """fueClips: FUE_tap, 17 frames at 24 fps, a finger pressing down while a ring grows and fades."""
    _reset(rig_folder)
    s = Svg(36, 47)
    _finger(s, 11, 1.5)
    s.save(os.path.join(rig_folder, "fue_finger.svg"))
    s = Svg(44, 44)
    s.circle(22, 22, 19, "none", stroke=OUTLINE, sw=5)
    s.circle(22, 22, 19, "none", stroke="#ffd27a", sw=3)
    s.save(os.path.join(rig_folder, "fue_ring.svg"))
    rig = {
        "folder": "common",
        "library": "fueClips",
        "parts": {
            "fue_finger": {"svg": "fue_finger.svg", "origin": [11, 1.5]},
            "fue_ring": {"svg": "fue_ring.svg", "origin": [22, 22]},
        },
        "movies": [
            {"id": "FUE_tap", "layers": [
                {"name": "ring", "keyframes": [
                    {"duration": 6, "ref": "fue_ring", "loc": [0, 0], "scale": 0.2, "alpha": 0, "tweened": False},
                    {"duration": 10, "scale": 0.35, "alpha": 1, "ease": 1},
                    {"duration": 1, "scale": 1.4, "alpha": 0},
                ]},
                {"name": "finger", "keyframes": [
                    {"duration": 5, "ref": "fue_finger", "loc": [4, 14], "scale": 1, "ease": -1},
                    {"duration": 4, "loc": [0, 2], "scale": 0.9},
                    {"duration": 7, "loc": [0, 2], "scale": 0.9, "ease": 1},
                    {"duration": 1, "loc": [4, 14], "scale": 1},
                ]},
            ]},
        ],
    }
    with open(os.path.join(rig_folder, "rig.json"), "w", encoding="utf-8") as out:
        json.dump(rig, out, indent=2)
        out.write("\n")


def main(content=CONTENT):
    art = os.path.join(content, "art", "hud")
    _reset(art)
    with open(os.path.join(art, "atlas.json"), "w", encoding="utf-8") as out:
        out.write('{"atlas": "top-ui", "folder": "common"}\n')
    digit_sets(art)
    pause_button(art)
    icons(art)
    sword_bar(art)
    hint_pictures(art)
    tap_library(os.path.join(content, "anim", "fueClips"))


if __name__ == "__main__":
    main()
