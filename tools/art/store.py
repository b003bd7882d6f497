"""The store screens' art: the store-panel atlas (panel half, weapon and coin-pack tiles, weapon and pack
icons, info icons, the free-video badge, the bonus badge and its digits) in content/art/panels/store/, the
start-up buttons and pictures the stores share with other screens in content/art/panels/common/, and the
monk's animation library in content/anim/monk_store_panel/. Run from anywhere; the output is committed."""

import json
import os
import shutil

from hud import GLYPHS, _glyph
from palette import (
    GOLD, GOLD_DARK, GREEN_COOL, INDIGO, NAVY, OUTLINE, PAPER, RED_DEEP_SOFT, STEEL, STEEL_DARK, WOOD_WARM,
    WOOD_WARM_DARK, WOOD_WARM_LIGHT
)
from svgkit import CONTENT, Svg, fmt, star


def reset(folder):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)


# --- the panel and tiles ---------------------------------------------------------------------------

def shop_base():
    """The left half of the store panel, 130 x 240: a wooden board with a paper inset. Its mirror image
    overlaps it by 3 px on the right to make the whole panel."""
    s = Svg(130, 240)
    s.rect(2, 2, 140, 236, WOOD_WARM_DARK, sw=2, rx=14)
    s.rect(6, 6, 140, 226, WOOD_WARM, sw=0, rx=11)
    for y in (40, 90, 140, 190):
        s.line([(10, y), (130, y)], WOOD_WARM_LIGHT, 1.2, ' opacity="0.5"')
    s.rect(16, 40, 130, 188, PAPER, sw=1.5, rx=8)
    s.rect(20, 44, 130, 180, "#fbf0cf", sw=0, rx=6)
    s.circle(14, 16, 3.2, GOLD, sw=1)
    s.circle(14, 224, 3.2, GOLD, sw=1)
    return s


def tile(face, rim, pressed=False):
    s = Svg(79, 83)
    top = 2 if pressed else 0
    s.rect(1, 1 + top, 77, 81 - top, rim, sw=1.8, rx=9)
    s.rect(5, 5 + top, 69, 73 - top, face, sw=0, rx=7)
    s.path(f"M9,{12 + top} H70", "none", stroke="#ffffff", sw=1.4, extra=' opacity="0.35"')
    return s


def info_time():
    s = Svg(14, 14)
    s.circle(7, 7.5, 5.6, "#fff7dc", sw=1.4)
    s.line([(7, 7.5), (7, 4)], OUTLINE, 1.3)
    s.line([(7, 7.5), (9.5, 8.8)], OUTLINE, 1.3)
    return s


def info_hit():
    s = Svg(14, 14)
    s.poly(star(7, 7, 6.4, 3, n=6), "#ffb23c", sw=1.2)
    return s


def free_badge():
    """The free-video offer: a green ribbon with a white play triangle, 30 x 16."""
    s = Svg(30, 16)
    s.poly([(1, 2), (29, 2), (25, 8), (29, 14), (1, 14)], GREEN_COOL, sw=1.4)
    s.poly([(11, 4.5), (19, 8), (11, 11.5)], "#ffffff", sw=0.8)
    return s


def discount_base():
    s = Svg(44, 28)
    s.poly(star(22, 14, 21, 15, n=12, rot=0), RED_DEEP_SOFT, sw=1.6)
    s.ellipse(22, 14, 15, 10, "#e85a4a", sw=0)
    return s


def digit_extra(name):
    """'+' and '%' in the digit style of the badge."""
    shapes = {"plus": '<path d="M5,4 V10 M2,7 H8"/>',
              "percent": '<circle cx="3" cy="3.5" r="1.5"/><circle cx="7" cy="10.5" r="1.5"/>'
                         '<path d="M7.8,2.2 L2.2,11.8"/>'}
    GLYPHS.setdefault(name, shapes[name])
    return _glyph(name, 1.0, "#ffffff", "#fff4c8")


# --- icons -----------------------------------------------------------------------------------------

def blade(s, x0, y0, x1, y1, width, colour=STEEL):
    s.line([(x0, y0), (x1, y1)], OUTLINE, width + 2.4)
    s.line([(x0, y0), (x1, y1)], colour, width)


def handle(s, x0, y0, x1, y1):
    s.line([(x0, y0), (x1, y1)], OUTLINE, 6)
    s.line([(x0, y0), (x1, y1)], WOOD_WARM, 3.6)


WEAPONS = {
    "sword_hit_club": lambda s: (handle(s, 14, 46, 30, 30), s.ellipse(38, 20, 11, 14, WOOD_WARM_LIGHT, sw=2,
                                                                       extra=' transform="rotate(45 38 20)"')),
    "sword_hit_knife": lambda s: (handle(s, 12, 48, 22, 38), blade(s, 22, 38, 44, 14, 5)),
    "sword_hit_umbrella": lambda s: (handle(s, 30, 50, 30, 22),
                                     s.path("M8,26 C8,8 52,8 52,26 C45,22 38,22 30,26 C22,22 15,22 8,26 Z",
                                            RED_DEEP_SOFT, sw=2)),
    "sword_hit_sickle": lambda s: (handle(s, 14, 50, 26, 30),
                                   s.path("M26,30 C30,10 50,8 52,22 C44,14 34,18 29,32 Z", STEEL, sw=2)),
    "sword_hit_leg": lambda s: (s.path("M22,6 H34 V34 L46,44 V52 H22 Z", "#e9c39b", sw=2),
                                s.rect(18, 44, 30, 9, NAVY, sw=2, rx=3)),
    "sword_hit_doubleblade": lambda s: (blade(s, 6, 54, 26, 34, 4), handle(s, 24, 36, 36, 24),
                                        blade(s, 34, 26, 54, 6, 4)),
    "sword_hit_axe": lambda s: (handle(s, 12, 50, 40, 18),
                                s.path("M34,12 C44,4 56,12 54,26 C48,22 42,24 38,28 Z", STEEL, sw=2)),
    "sword_time_fireknukles": lambda s: (s.path("M30,8 C40,18 44,24 38,34 C44,30 46,40 30,50 C14,40 16,30 22,34 "
                                                "C16,24 22,16 30,8 Z", "#ff8a2a", sw=2),
                                         s.rect(16, 38, 28, 12, GOLD, sw=2, rx=5)),
    "sword_time_laserbeam": lambda s: (handle(s, 10, 52, 20, 42), blade(s, 20, 42, 50, 12, 5, "#7ff5d0")),
    "sword_time_chainsaw": lambda s: (s.rect(8, 30, 20, 18, "#e05a2a", sw=2, rx=4),
                                      s.rect(26, 32, 28, 12, STEEL, sw=2, rx=6),
                                      s.line([(28, 38), (52, 38)], STEEL_DARK, 1.5, ' stroke-dasharray="3 2"')),
}


def weapon_icon(draw):
    s = Svg(60, 60)
    s.circle(30, 30, 27, "#e9dcc0", sw=0, extra=' opacity="0.55"')
    draw(s)
    return s


def coin(s, cx, cy, r):
    s.circle(cx, cy, r, GOLD, sw=1.4)
    s.circle(cx, cy, r * 0.62, "none", stroke=GOLD_DARK, sw=1)


def pack_icon(coins):
    """A pile of coins, taller for bigger packs."""
    s = Svg(60, 60)
    s.ellipse(30, 50, 24, 6, "#000000", sw=0, extra=' opacity="0.18"')
    spots = [(30, 44), (20, 46), (40, 46), (25, 36), (36, 37), (30, 28), (19, 30), (41, 29), (30, 19), (30, 11)]
    for cx, cy in spots[:coins]:
        coin(s, cx, cy, 8)
    return s


# --- shared start-up buttons and pictures ----------------------------------------------------------


def purchase_successful():
    """The success picture: a scroll with a ticked coin, 200 x 120."""
    s = Svg(200, 120)
    s.rect(20, 14, 160, 92, PAPER, sw=2, rx=10)
    s.rect(10, 8, 14, 104, WOOD_WARM, sw=2, rx=6)
    s.rect(176, 8, 14, 104, WOOD_WARM, sw=2, rx=6)
    coin(s, 100, 56, 30)
    s.add('<path d="M84,56 L96,68 L118,44" fill="none" stroke="#1b1035" stroke-width="9" stroke-linecap="round" '
          'stroke-linejoin="round"/>')
    s.add(f'<path d="M84,56 L96,68 L118,44" fill="none" stroke="{GREEN_COOL}" stroke-width="5" stroke-linecap="round" '
          'stroke-linejoin="round"/>')
    return s


# --- the monk --------------------------------------------------------------------------------------

def monk_parts():
    body = Svg(52, 50)
    body.path("M6,48 C6,24 14,8 26,8 C38,8 46,24 46,48 Z", "#e07a1f", sw=2)
    body.path("M14,48 C16,30 20,16 26,12 L30,48 Z", "#f29a3c", sw=0)
    body.rect(8, 28, 36, 6, "#7a3b12", sw=1.4, rx=2)
    head = Svg(30, 30)
    head.circle(15, 15, 13, "#e9c39b", sw=2)
    head.circle(10, 14, 1.8, OUTLINE, sw=0)
    head.circle(20, 14, 1.8, OUTLINE, sw=0)
    head.path("M10,21 C13,23 17,23 20,21", "none", stroke=OUTLINE, sw=1.4)
    head.path("M3,9 C7,2 23,2 27,9", "none", stroke="#ffffff", sw=1.2, extra=' opacity="0.5"')
    mouth = Svg(8, 6)
    mouth.ellipse(4, 3, 3, 2.2, "#7a2418", sw=1)
    bubble = Svg(40, 28)
    bubble.rect(1, 1, 38, 20, "#ffffff", sw=1.6, rx=8)
    bubble.poly([(8, 20), (6, 27), (15, 20)], "#ffffff", sw=1.4)
    for i, x in enumerate((12, 20, 28)):
        bubble.circle(x, 11, 2, GOLD_DARK if i == 1 else OUTLINE, sw=0)
    return {"monk_body": (body, [26, 48]), "monk_head": (head, [15, 28]), "monk_mouth": (mouth, [4, 3]),
            "monk_bubble": (bubble, [8, 27])}


def layer(name, keyframes):
    return {"name": name, "keyframes": keyframes}


def monk_rig():
    head_rest = [0, -36]

    def idle_head(frames):
        return [{"duration": frames // 2, "ref": "monk_head", "loc": head_rest, "ease": -1},
                {"duration": frames - frames // 2, "loc": [0, -37.5], "ease": 1}]

    def idle_body(frames):
        return [{"duration": frames // 2, "ref": "monk_body", "loc": [0, 0], "scale": [1, 1], "ease": -1},
                {"duration": frames - frames // 2, "scale": [1.02, 0.98], "ease": 1}]

    fall = [
        layer("body", [{"duration": 8, "ref": "monk_body", "loc": [0, -160], "ease": -1},
                       {"duration": 3, "loc": [0, 0], "scale": [1.12, 0.86]},
                       {"duration": 4, "scale": [0.96, 1.04], "ease": 1},
                       {"duration": 1, "scale": [1, 1]}]),
        layer("head", [{"duration": 8, "ref": "monk_head", "loc": [0, -196], "ease": -1},
                       {"duration": 3, "loc": [0, -30]},
                       {"duration": 4, "loc": [0, -38], "ease": 1},
                       {"duration": 1, "loc": head_rest}]),
    ]
    talk = [layer("body", idle_body(16)), layer("head", idle_head(16)),
            layer("mouth", [{"duration": 4, "ref": "monk_mouth", "loc": [0, -29], "scale": [1, 0.4]},
                            {"duration": 4, "scale": [1, 1.2]}, {"duration": 4, "scale": [1, 0.4]},
                            {"duration": 4, "scale": [1, 1]}])]
    bubble = [layer("body", idle_body(20)), layer("head", idle_head(20)),
              layer("bubble", [{"duration": 6, "ref": "monk_bubble", "loc": [14, -62], "scale": 0.2, "alpha": 0},
                               {"duration": 14, "scale": 1, "alpha": 1, "ease": 1}])]
    return {
        "folder": "panels/store",
        "library": "monk_store_panel",
        "parts": {name: {"svg": name + ".svg", "origin": origin} for name, (_, origin) in monk_parts().items()},
        "movies": [
            {"id": "monk_fall", "layers": fall},
            {"id": "normal_monk", "layers": [layer("body", idle_body(36)), layer("head", idle_head(36))]},
            {"id": "talk_monk", "layers": talk},
            {"id": "show_bubble_monk", "layers": bubble},
        ],
    }


def main(content=CONTENT):
    store = os.path.join(content, "art", "panels", "store")
    reset(store)
    with open(os.path.join(store, "atlas.json"), "w", encoding="utf-8") as out:
        out.write(json.dumps({"atlas": "store-panel"}) + "\n")
    shop_base().save(os.path.join(store, "shop_base.svg"))
    tile("#5a47a8", NAVY).save(os.path.join(store, "shop_renderer_back.svg"))
    tile(INDIGO, NAVY, pressed=True).save(os.path.join(store, "shop_renderer_back_press.svg"))
    tile("#2f7e8a", "#1a3f52").save(os.path.join(store, "shop_option_coinBase.svg"))
    info_time().save(os.path.join(store, "shop_weaponIcon_time.svg"))
    info_hit().save(os.path.join(store, "shop_weaponIcon_hit.svg"))
    free_badge().save(os.path.join(store, "shop_free.svg"))
    discount_base().save(os.path.join(store, "shop_discountBase.svg"))
    for d in range(10):
        _glyph(str(d), 1.0, "#ffffff", "#fff4c8").save(os.path.join(store, "discountFont", f"000{d}.svg"))
    digit_extra("plus").save(os.path.join(store, "discountFont", "0010.svg"))
    digit_extra("percent").save(os.path.join(store, "discountFont", "0011.svg"))
    for key, draw in WEAPONS.items():
        weapon_icon(draw).save(os.path.join(store, key + ".svg"))
    for i, coins in enumerate((3, 5, 8, 10), start=1):
        pack_icon(coins).save(os.path.join(store, f"quorvale.coins.pack{i}.svg"))

    # The close, confirm and cancel buttons are the prompts' (menus.py), in a start-up folder too.
    purchase_successful().save(os.path.join(content, "art", "panels", "common", "result_purchaseSuccessful.svg"))

    monk = os.path.join(content, "anim", "monk_store_panel")
    reset(monk)
    for name, (svg, _) in monk_parts().items():
        svg.save(os.path.join(monk, name + ".svg"))
    with open(os.path.join(monk, "rig.json"), "w", encoding="utf-8") as out:
        out.write(json.dumps(monk_rig(), indent=2) + "\n")


if __name__ == "__main__":
    main()
