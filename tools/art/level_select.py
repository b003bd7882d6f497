"""The level select's shared widgets: the level node (base, pressed base, swirl, scroll, chains,
padlock, the three star pictures and the title digits FloodStd_0..9) in content/art/panels/levelselect/,
and the coin balance's default background and add button in content/art/panels/common/; the floor map
and the rest of the screen come from floors.py. Run from
anywhere; the output is committed."""

import json
import os
import shutil

import floors

from hud import GLYPHS, _glyph
from palette import GOLD, GOLD_LIGHT, GREEN_LIGHT, INDIGO, NAVY, OUTLINE, PAPER, VIOLET
from svgkit import CONTENT, Svg, star


def node_base(pressed):
    """A round stone plate on a short plinth, 48 x 50; the pressed look is darker and sits lower."""
    s = Svg(48, 50)
    top = 3 if pressed else 1
    face = "#2c2166" if pressed else INDIGO
    rim = "#51409e" if pressed else VIOLET
    s.rect(6, 38, 36, 10, "#1f164a", sw=1.5, rx=4)
    s.circle(24, 21 + top, 19, face, sw=2)
    s.circle(24, 21 + top, 15.5, "none", stroke=rim, sw=1.5)
    s.path(f"M9,{17 + top} A15.5,15.5 0 0 1 39,{17 + top}", "none", stroke="#8f7fe0", sw=1.2)
    return s


def swirl():
    s = Svg(16, 16)
    s.path("M8,8 C8,6.5 10,6.5 10,8 C10,10.5 5.5,10.5 5.5,8 C5.5,4 12.5,4 12.5,8 C12.5,13 3,13 3,8",
           "none", stroke="#8f7fe0", sw=1.6)
    return s


def scroll():
    """The paper ribbon the stars stand on."""
    s = Svg(41, 12)
    s.path("M4,2 H37 C39.5,2 40,6 37.5,6 C40,6 39.5,10 37,10 H4 C1.5,10 1,6 3.5,6 C1,6 1.5,2 4,2 Z",
           PAPER, sw=1.2)
    s.line([(6, 4.5), (35, 4.5)], "#fff7dc", 0.8)
    return s


def chain():
    s = Svg(14, 16)
    for i, y in enumerate((1, 6, 11)):
        s.rect(2 + i * 3, y, 7, 4.5, "none", stroke=OUTLINE, sw=2.6, rx=2)
        s.rect(2 + i * 3, y, 7, 4.5, "none", stroke="#b9b3c8", sw=1.2, rx=2)
    return s


def padlock():
    s = Svg(22, 26)
    s.path("M6,12 V8 C6,2.5 16,2.5 16,8 V12", "none", stroke=OUTLINE, sw=4.4)
    s.path("M6,12 V8 C6,2.5 16,2.5 16,8 V12", "none", stroke="#c9c3d8", sw=2.2)
    s.rect(2, 11, 18, 13, "#e0a83a", sw=1.5, rx=2.5)
    s.rect(4, 13, 14, 2, "#f7d27a", stroke=None, rx=1)
    s.circle(11, 17.5, 2, NAVY, stroke=None)
    s.rect(10.2, 18, 1.6, 3.5, NAVY, stroke=None)
    return s


def node_star(fill, shine):
    s = Svg(10, 10)
    s.poly(star(5, 5.3, 4.6, 2.0), fill, sw=0.9)
    s.poly(star(5, 4.6, 2.2, 1.0), shine, stroke=None)
    return s


def balance_back():
    """The coin balance's plate: a dark rounded bar, 160 x 24. The widget puts the add button's left edge
    at 0.3 of its width, so this width keeps the widest balance text ("1,234,567" fills the 100-wide text
    box) clear of the button."""
    s = Svg(160, 24)
    s.rect(1, 1, 158, 22, NAVY, sw=2, rx=11)
    s.rect(4, 3.5, 152, 4, "#3b2d7a", stroke=None, rx=2)
    return s


def add_button():
    s = Svg(24, 24)
    s.circle(12, 12, 10.5, "#3fbf5a", sw=2)
    s.path("M5,10 A8,8 0 0 1 19,10", "none", stroke=GREEN_LIGHT, sw=1.4)
    s.rect(10, 5.5, 4, 13, "#ffffff", sw=1, rx=1)
    s.rect(5.5, 10, 13, 4, "#ffffff", sw=1, rx=1)
    s.rect(10.5, 10.5, 3, 3, "#ffffff", stroke=None)
    return s


def main(content=CONTENT):
    node = os.path.join(content, "art", "panels", "levelselect")
    common = os.path.join(content, "art", "panels", "common")
    os.makedirs(node, exist_ok=True)
    for name in os.listdir(node):
        path = os.path.join(node, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    with open(os.path.join(node, "atlas.json"), "w") as out:
        json.dump({"atlas": "levelselect"}, out)
        out.write("\n")
    node_base(False).save(os.path.join(node, "levelSelect_node_base.svg"))
    node_base(True).save(os.path.join(node, "levelSelect_node_base_press.svg"))
    swirl().save(os.path.join(node, "levelSelect_node_swirl.svg"))
    scroll().save(os.path.join(node, "levelSelect_node_scroll.svg"))
    chain().save(os.path.join(node, "levelSelect_node_chain.svg"))
    padlock().save(os.path.join(node, "levelSelect_node_lock.svg"))
    node_star(GOLD, GOLD_LIGHT).save(os.path.join(node, "levelSelect_node_star_active.svg"))
    node_star("#5a5470", "#7a7490").save(os.path.join(node, "levelSelect_node_star_disabled.svg"))
    node_star("#e02a2a", "#ff9a8a").save(os.path.join(node, "levelSelect_node_star_red.svg"))
    for d in range(10):
        _glyph(str(d), 2.0, "#ffffff", "#fff7dc").save(os.path.join(node, f"FloodStd_{d}.svg"))
    balance_back().save(os.path.join(common, "balance_Back_rageMeter.svg"))
    add_button().save(os.path.join(common, "btn_add_normal.svg"))
    floors.write(node, common, os.path.join(content, "anim"))


if __name__ == "__main__":
    main()
