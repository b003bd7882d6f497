"""The level's two keyframe libraries: flumpAnimations (one crate-opening movie per weapon key) and
messageInGame (the ninja's speech bubbles). Writes each rig's rig.json and SVG parts."""

import json
import os
import shutil

from palette import DANGER, GLOW_HOT, OUTLINE, WOOD, WOOD_DARK, WOOD_LIGHT
from svgkit import Svg, star, sub

CRATE_FRAMES = 28  # 0 closed, 1-7 shaking, 8 burst, 19-27 the weapon hovering (the loop)
# The crate view puts the movie at (its width - 2, its height - 7) in the crate's 40x40 box, its size
# being the closed crate's: the movie draws the crate with its top-left corner here, so it lands on the box.
CRATE_ORIGIN = (-38, -33)


def _reset(folder):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)


def _part(folder, parts, name, svg, origin):
    svg.save(os.path.join(folder, name + ".svg"))
    parts[name] = {"svg": name + ".svg", "origin": origin}


def _crate_parts(folder, parts, crate_picture):
    s = Svg(40, 40)
    crate_picture(s, 0, 0)
    _part(folder, parts, "crate_closed", s, [20, 40])
    wood, dark, light = WOOD, WOOD_DARK, WOOD_LIGHT
    s = Svg(42, 9)
    s.rect(0.5, 0.5, 41, 8, light, rx=1.5)
    s.rect(2, 2, 38, 2, "#d09a62", stroke=None)
    _part(folder, parts, "crate_lid", s, [21, 4.5])
    s = Svg(9, 30)
    s.rect(0.5, 0.5, 8, 29, wood, rx=1)
    s.line([(4.5, 3), (4.5, 27)], dark, 1)
    _part(folder, parts, "crate_plank", s, [4.5, 15])
    s = Svg(40, 12)
    s.poly([(0.5, 11.5), (0.5, 3), (6, 6), (12, 1), (18, 5), (25, 0.5), (31, 6), (36, 2), (39.5, 4), (39.5, 11.5)], wood)
    s.rect(2, 8, 36, 2, dark, stroke=None)
    _part(folder, parts, "crate_base", s, [20, 12])
    s = Svg(48, 48)
    s.circle(24, 24, 23, GLOW_HOT, stroke=None, extra=' opacity="0.35"')
    s.circle(24, 24, 14, GLOW_HOT, stroke=None, extra=' opacity="0.45"')
    s.poly(star(24, 24, 23, 6, 8), "#fff6d0", stroke=None, extra=' opacity="0.6"')
    _part(folder, parts, "crate_glow", s, [24, 24])


def crate_movie(key, weapon_part):
    def kf(**kw):
        return kw
    shake = [kf(duration=2, ref="crate_closed", loc=[20, 40], rotate=0), kf(duration=2, rotate=-5),
             kf(duration=2, rotate=5), kf(duration=2, rotate=-3, loc=[20, 39]), kf(duration=20, ref=None)]
    glow = [kf(duration=8, ref=None), kf(duration=6, ref="crate_glow", loc=[20, 14], scale=0.2, alpha=1, ease=-1),
            kf(duration=5, scale=1.3, alpha=0.6), kf(duration=4, scale=1.1, alpha=0.45), kf(duration=4, scale=1.3, alpha=0.6),
            kf(duration=1, scale=1.1, alpha=0.45)]
    base = [kf(duration=8, ref=None), kf(duration=20, ref="crate_base", loc=[20, 40])]
    lid = [kf(duration=8, ref=None), kf(duration=8, ref="crate_lid", loc=[20, 5], ease=-1),
           kf(duration=11, loc=[30, -34], rotate=70, alpha=0), kf(duration=1, ref=None)]
    left = [kf(duration=8, ref=None), kf(duration=8, ref="crate_plank", loc=[5, 24], ease=-1),
            kf(duration=11, loc=[-16, 38], rotate=-85, alpha=0), kf(duration=1, ref=None)]
    right = [kf(duration=8, ref=None), kf(duration=8, ref="crate_plank", loc=[35, 24], ease=-1),
             kf(duration=11, loc=[56, 38], rotate=85, alpha=0), kf(duration=1, ref=None)]
    weapon = [kf(duration=10, ref=None),
              kf(duration=8, ref=weapon_part, loc=[20, 32], scale=0.3, rotate=0, alpha=0, ease=-0.6),
              kf(duration=1, loc=[20, 6], scale=1, rotate=-45, alpha=1),
              kf(duration=4, loc=[20, 6]), kf(duration=4, loc=[20, 2]), kf(duration=1, loc=[20, 6])]
    layers = [("glow", glow), ("base", base), ("body", shake), ("plankLeft", left), ("plankRight", right),
              ("lid", lid), ("weapon", weapon)]
    for _, keys in layers:
        for k in keys:
            if "loc" in k:
                k["loc"] = [k["loc"][0] + CRATE_ORIGIN[0], k["loc"][1] + CRATE_ORIGIN[1]]
    for name, keys in layers:
        total = sum(k["duration"] for k in keys)
        assert total == CRATE_FRAMES, (key, name, total)
    return {"id": key, "layers": [{"name": n, "keyframes": k} for n, k in layers]}


def write_flump(content, weapon, weapons, keys, crate_picture):
    folder = os.path.join(content, "anim", "flumpAnimations")
    _reset(folder)
    parts = {}
    _crate_parts(folder, parts, crate_picture)
    movies = []
    for name, key in zip(weapons, keys):
        svg = weapon(name, 0, 4)
        part = "weapon_" + name
        _part(folder, parts, part, svg, [round(svg.width / 2, 1), round(svg.height / 2, 1)])
        movies.append(crate_movie(key, part))
    rig = {"folder": "levelObjects", "library": "flumpAnimations", "parts": parts, "movies": movies}
    _write_rig(folder, rig)


def _write_rig(folder, rig):
    with open(os.path.join(folder, "rig.json"), "w") as out:
        out.write("{\n")
        out.write(f'  "folder": {json.dumps(rig["folder"])},\n  "library": {json.dumps(rig["library"])},\n')
        out.write('  "parts": {\n')
        items = list(rig["parts"].items())
        for i, (name, part) in enumerate(items):
            out.write(f"    {json.dumps(name)}: {json.dumps(part)}{',' if i < len(items) - 1 else ''}\n")
        out.write("  },\n  \"movies\": [\n")
        for i, movie in enumerate(rig["movies"]):
            out.write(f'    {{"id": {json.dumps(movie["id"])}, "layers": [\n')
            for j, layer in enumerate(movie["layers"]):
                keys = ",\n        ".join(json.dumps(k) for k in layer["keyframes"])
                out.write(f'      {{"name": {json.dumps(layer["name"])}, "keyframes": [\n        {keys}\n      ]}}'
                          f'{"," if j < len(movie["layers"]) - 1 else ""}\n')
            out.write(f'    ]}}{"," if i < len(rig["movies"]) - 1 else ""}\n')
        out.write("  ]\n}\n")


# ------------------------------------------------------------------------------------------------
# Speech bubbles: a paper bubble whose tail points down-left at the ninja's head.

def _bubble():
    s = Svg(64, 38)
    s.path("M4,37 L10,27 Q2,27 2,20 L2,8 Q2,2 8,2 L56,2 Q62,2 62,8 L62,20 Q62,27 56,27 L18,27 Z", "#f2e3c2", sw=1.2)
    s.rect(5, 5, 54, 4, "#fff6e0", stroke=None, rx=2)
    return s


def _digit(text):
    s = Svg(26, 30)
    s.add(f'<text x="13" y="25" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="28" '
          f'fill="#e03a3a" stroke="{OUTLINE}" stroke-width="1.2">{text}</text>')
    return s


def _icon_gate():
    s = Svg(30, 22)
    s.rect(4, 5, 4, 16, "#b0302c", sw=0.8)
    s.rect(22, 5, 4, 16, "#b0302c", sw=0.8)
    s.path("M1,3 Q15,0 29,3 L28,7 Q15,5 2,7 Z", "#2b2233", sw=0.8)
    s.rect(8, 8, 14, 13, "#ffb347", stroke=None)
    s.poly(star(15, 14, 5, 2), "#fff6d0", stroke=None)
    return s


def _icon_broken(weapon):
    s = Svg(34, 24)
    w = weapon("Knife", 0, 4)
    g = sub()
    g.items.extend(w.items)
    s.group(g, "translate(3 7) rotate(-20 14 5)")
    s.line([(20, 4), (30, 20)], DANGER, 3)
    s.line([(30, 4), (20, 20)], DANGER, 3)
    return s


def write_messages(content, weapon):
    folder = os.path.join(content, "anim", "messageInGame")
    _reset(folder)
    parts = {}
    _part(folder, parts, "msg_bubble", _bubble(), [4, 37])
    _part(folder, parts, "msg_gate", _icon_gate(), [15, 11])
    s = Svg(46, 22)
    g = sub()
    g.items.extend(weapon("Club", 0, 4).items)
    s.group(g, "translate(2 3) rotate(-15 17 6)")
    s.poly(star(40, 8, 5, 2), "#ffe27a", sw=0.6)
    _part(folder, parts, "msg_weapon", s, [23, 11])
    _part(folder, parts, "msg_broken", _icon_broken(weapon), [17, 12])
    for n in ("1", "2", "3"):
        _part(folder, parts, "msg_digit" + n, _digit(n), [13, 15])

    def card(movie_id, icon):
        return {"id": movie_id, "layers": [
            {"name": "bubble", "keyframes": [{"duration": 1, "ref": "msg_bubble", "loc": [0, 0]}]},
            {"name": "icon", "keyframes": [{"duration": 1, "ref": icon, "loc": [32, -22]}]}]}

    def pop(movie_id, card_id):
        keys = [{"duration": 4, "ref": card_id, "loc": [0, 0], "scale": 0.2, "alpha": 0, "ease": -1},
                {"duration": 3, "scale": 1.12, "alpha": 1},
                {"duration": 9, "scale": 1},
                {"duration": 2, "scale": 1, "alpha": 1},
                {"duration": 1, "scale": 0.6, "alpha": 0}]
        return {"id": movie_id, "layers": [{"name": "sign", "keyframes": keys}]}

    movies = [card("~cardGate", "msg_gate"), card("~cardWeapon", "msg_weapon"), card("~cardBroken", "msg_broken"),
              pop("GateMessage", "~cardGate"), pop("SwordMessage", "~cardWeapon"),
              pop("SwordBrokenMessage", "~cardBroken")]
    # the countdown: the bubble stays while 3, 2 and 1 pop in, about a second each
    layers = [{"name": "bubble", "keyframes": [
        {"duration": 3, "ref": "msg_bubble", "loc": [0, 0], "scale": 0.3, "alpha": 0, "ease": -1},
        {"duration": 64, "scale": 1, "alpha": 1}, {"duration": 3, "scale": 1, "alpha": 1},
        {"duration": 1, "scale": 0.6, "alpha": 0}]}]
    for k, digit in enumerate(("3", "2", "1")):
        keys = []
        if k:
            keys.append({"duration": 24 * k, "ref": None})
        keys.append({"duration": 4, "ref": "msg_digit" + digit, "loc": [32, -22], "scale": 1.6, "alpha": 0, "ease": -1})
        last = 71 - 24 * k - 4 if k == 2 else 20
        keys.append({"duration": last, "scale": 1, "alpha": 1})
        if k < 2:
            keys.append({"duration": 71 - 24 * (k + 1), "ref": None})
        assert sum(x["duration"] for x in keys) == 71
        layers.append({"name": "digit" + digit, "keyframes": keys})
    movies.append({"id": "SwordRunningOutOfTimeMessage", "layers": layers})
    _write_rig(folder, {"folder": "levelObjects", "library": "messageInGame", "parts": parts, "movies": movies})


def write_all(content, weapon, weapons, keys, crate_picture):
    write_flump(content, weapon, weapons, keys, crate_picture)
    write_messages(content, weapon)
