"""The menus and prompts: the pause menu, help and quit pictures and buttons and the message, rating,
no-connection and game-over pictures (start-up textures, atlas "menus" in content/art/panels/menus/,
baked into the game folder panels/common), the social login splash (atlas "facebookAtlas" in
content/art/panels/facebook/) and the help pages, the animation library "help_flump" (rig and parts in
content/anim/help_flump/). Run from anywhere; the output is committed."""

import json
import os

from palette import (
    GOLD, GOLD_LIGHT, GREEN, INDIGO, MAHOGANY, MAHOGANY_LIGHT, NAVY, ORANGE, ORANGE_LIGHT, OUTLINE, PAPER,
    PAPER_DARK_WARM, RED_DEEP, RED_LIGHT, SOCIAL, SOCIAL_LIGHT, VIOLET
)
from svgkit import CONTENT, Svg, star

FONT = "DejaVu Sans"


def words(s, x, y, size, text, fill="#ffffff", anchor="middle", outline=OUTLINE):
    """Lettering drawn into a picture: bold, with a dark outline under the fill."""
    common = (f'x="{x}" y="{y}" font-family="{FONT}" font-weight="bold" font-size="{size}" '
              f'text-anchor="{anchor}"')
    if outline:
        s.add(f'<text {common} fill="{outline}" stroke="{outline}" stroke-width="{size / 6:.1f}" '
              f'stroke-linejoin="round">{text}</text>')
    s.add(f'<text {common} fill="{fill}">{text}</text>')


def round_button(face, light, size=56):
    """A round button with a shadow and a light upper half; its symbol is drawn by the caller."""
    s = Svg(size, size)
    c = size / 2
    r = c - 2
    s.circle(c, c + 2, r, "#000000", stroke=None, extra=' opacity="0.3"')
    s.circle(c, c, r, face, sw=2)
    s.path(f"M{c - r + 1},{c} A{r - 1},{r - 1} 0 0 1 {c + r - 1},{c} Z", light, stroke=None)
    s.circle(c, c, r - 6, "none", stroke="#ffffff", sw=1.2, extra=' opacity="0.5"')
    return s


def speaker(s, muted):
    s.poly([(15, 23), (22, 23), (30, 15), (30, 41), (22, 33), (15, 33)], "#ffffff", sw=2)
    if muted:
        s.line([(34, 21), (44, 35)], RED_DEEP, 4)
        s.line([(44, 21), (34, 35)], RED_DEEP, 4)
    else:
        s.path("M34,21 A9,9 0 0 1 34,35", "none", stroke="#ffffff", sw=3)
        s.path("M38,16 A15,15 0 0 1 38,40", "none", stroke="#ffffff", sw=3)


def pause_buttons():
    resume = round_button(GREEN, "#5ad873")
    resume.poly([(22, 16), (40, 28), (22, 40)], "#ffffff", sw=2)
    leave = round_button(ORANGE, ORANGE_LIGHT)
    leave.rect(16, 14, 8, 28, "#ffffff", sw=1.5, rx=1)  # a gate post and an arrow back to the map
    leave.poly([(42, 22), (30, 22), (30, 16), (20, 28), (30, 40), (30, 34), (42, 34)], "#ffffff", sw=2)
    on = round_button(INDIGO, "#5a49aa")
    speaker(on, False)
    off = round_button("#5a5470", "#7a7490")
    speaker(off, True)
    question = round_button(INDIGO, "#5a49aa")
    question_mark(question, 28, 28)
    return {"btn_pause_resume_normal": resume, "btn_pause_replay_normal": leave,
            "btn_pause_volume_normal": on, "btn_pause_volumeOff_normal": off,
            "btn_pause_question_normal": question}


def question_mark(s, cx, cy):
    s.path(f"M{cx - 7},{cy - 6} C{cx - 7},{cy - 16} {cx + 8},{cy - 16} {cx + 8},{cy - 6} "
           f"C{cx + 8},{cy} {cx},{cy} {cx},{cy + 5}", "none", stroke=OUTLINE, sw=7)
    s.path(f"M{cx - 7},{cy - 6} C{cx - 7},{cy - 16} {cx + 8},{cy - 16} {cx + 8},{cy - 6} "
           f"C{cx + 8},{cy} {cx},{cy} {cx},{cy + 5}", "none", stroke="#ffffff", sw=4)
    s.circle(cx, cy + 12, 3.2, "#ffffff", sw=1.5)


def pause_base():
    """A hanging paper scroll on two wooden rods, 120 x 300: room for four buttons in a column."""
    s = Svg(120, 300)
    s.rect(6, 16, 108, 268, "#000000", stroke=None, rx=8, extra=' opacity="0.3"')
    s.rect(10, 10, 100, 276, PAPER, sw=2, rx=6)
    s.rect(14, 150, 92, 130, PAPER_DARK_WARM, stroke=None, rx=4)
    s.rect(10, 10, 100, 276, "none", sw=2, rx=6)
    for y in (4, 282):
        s.rect(2, y, 116, 14, MAHOGANY, sw=2, rx=7)
        s.rect(6, y + 2, 108, 4, MAHOGANY_LIGHT, stroke=None, rx=2)
    return s


def close_button():
    s = round_button(RED_DEEP, "#e85a4a", 44)
    s.line([(14, 14), (30, 30)], OUTLINE, 7)
    s.line([(30, 14), (14, 30)], OUTLINE, 7)
    s.line([(14, 14), (30, 30)], "#ffffff", 4)
    s.line([(30, 14), (14, 30)], "#ffffff", 4)
    return s


def pill(face, light, w=76, h=52):
    s = Svg(w, h)
    s.rect(2, 5, w - 4, h - 6, "#000000", stroke=None, rx=(h - 6) / 2, extra=' opacity="0.3"')
    s.rect(2, 2, w - 4, h - 6, face, sw=2, rx=(h - 6) / 2)
    s.rect(8, 5, w - 16, (h - 6) / 2 - 4, light, stroke=None, rx=(h - 6) / 4)
    return s


def confirm_button():
    s = pill(GREEN, "#5ad873")
    s.path("M24,25 L34,35 L52,15", "none", stroke=OUTLINE, sw=8)
    s.path("M24,25 L34,35 L52,15", "none", stroke="#ffffff", sw=5)
    return s


def cancel_button():
    s = pill(RED_DEEP, "#e85a4a")
    for a, b in (((28, 13), (48, 33)), ((48, 13), (28, 33))):
        s.line([a, b], OUTLINE, 8)
    for a, b in (((28, 13), (48, 33)), ((48, 13), (28, 33))):
        s.line([a, b], "#ffffff", 5)
    return s


def arrow(left):
    s = Svg(44, 64)
    pts = [(36, 4), (8, 32), (36, 60), (36, 44), (24, 32), (36, 20)]
    if not left:
        pts = [(44 - x, y) for x, y in pts]
    s.poly([(x + 1, y + 3) for x, y in pts], "#000000", stroke=None, extra=' opacity="0.3"')
    s.poly(pts, GOLD, sw=2.5)
    return s


def help_icon_base():
    """A ribbon banner, 150 x 48, that the page icon sits on."""
    s = Svg(150, 48)
    s.poly([(2, 12), (26, 12), (26, 44), (14, 36), (2, 44)], "#a8321f", sw=2)
    s.poly([(148, 12), (124, 12), (124, 44), (136, 36), (148, 44)], "#a8321f", sw=2)
    s.rect(18, 2, 114, 40, RED_DEEP, sw=2, rx=6)
    s.rect(22, 6, 106, 10, RED_LIGHT, stroke=None, rx=4)
    return s


def ninja(s, x, y, k=1.0, crying=False):
    """The ninja's head and shoulders at (x, y) (the head's centre), k times 40 px tall."""
    def p(a, b):
        return x + a * k, y + b * k
    s.ellipse(*p(0, 26), 22 * k, 14 * k, "#1b1b2a", sw=2)
    s.circle(*p(0, 0), 20 * k, "#1b1b2a", sw=2)
    s.rect(*p(-21, -6), 42 * k, 8 * k, RED_DEEP, sw=1.5, rx=3 * k)
    s.poly([p(18, -4), p(34, -12), p(30, 2)], RED_DEEP, sw=1.5)
    s.rect(*p(-14, 4), 28 * k, 10 * k, "#e8d0b0", stroke=None, rx=4 * k)
    for side in (-1, 1):
        s.ellipse(*p(side * 7, 9), 3.5 * k, 3 * k, "#ffffff", stroke=None)
        s.circle(*p(side * 7, 9.5), 1.6 * k, OUTLINE, stroke=None)
    if crying:
        for side in (-1, 1):
            s.path(f"M{p(side * 8, 13)[0]},{p(side * 8, 13)[1]} q{side * 3 * k},{8 * k} 0,{12 * k} "
                   f"q{-side * 3 * k},{-4 * k} 0,{-12 * k} Z", "#7fd0ff", sw=1)


def picture(w=360, h=220):
    """A paper card for a message picture."""
    s = Svg(w, h)
    s.rect(4, 6, w - 8, h - 8, "#000000", stroke=None, rx=18, extra=' opacity="0.25"')
    s.rect(2, 2, w - 6, h - 8, PAPER, sw=2, rx=16)
    s.rect(8, h * 0.55, w - 18, h * 0.45 - 14, PAPER_DARK_WARM, stroke=None, rx=12)
    s.rect(2, 2, w - 6, h - 8, "none", sw=2, rx=16)
    return s


def vevad_crying(question="Leave the level?"):
    # The screen sets its two buttons over the lower third of the card: the question stays above them.
    s = picture(300, 220)
    ninja(s, 150, 56, 1.2, crying=True)
    words(s, 150, 134, 28, question, fill=GOLD)
    return s


def rate_this_game():
    s = picture()
    for i, x in enumerate((100, 140, 180, 220, 260)):
        s.poly(star(x, 70 - (10 if i == 2 else 0), 20, 9), GOLD, sw=2)
        s.poly(star(x, 66 - (10 if i == 2 else 0), 8, 4), GOLD_LIGHT, stroke=None)
    words(s, 180, 140, 28, "Enjoying Quorvale?", fill=ORANGE)
    words(s, 180, 178, 22, "Rate it in the store!", fill="#ffffff")
    return s


def shop_error():
    s = picture()
    s.rect(130, 40, 100, 70, MAHOGANY, sw=2, rx=4)
    s.poly([(120, 44), (180, 14), (240, 44)], RED_DEEP, sw=2)
    s.rect(150, 66, 26, 44, PAPER_DARK_WARM, sw=1.5)
    s.circle(214, 96, 18, RED_DEEP, sw=2)
    s.line([(206, 88), (222, 104)], "#ffffff", 4)
    s.line([(222, 88), (206, 104)], "#ffffff", 4)
    words(s, 180, 150, 26, "The store is closed", fill=RED_DEEP)
    words(s, 180, 184, 18, "Please try again later", fill="#ffffff")
    return s


def no_connection():
    s = picture()
    for i, r in enumerate((52, 36, 20)):
        s.path(f"M{180 - r},{100 - r * 0.4} A{r},{r} 0 0 1 {180 + r},{100 - r * 0.4}", "none",
               stroke=INDIGO, sw=7)
    s.circle(180, 100, 7, INDIGO, sw=1.5)
    s.line([(140, 40), (222, 112)], OUTLINE, 10)
    s.line([(140, 40), (222, 112)], RED_DEEP, 6)
    words(s, 180, 150, 26, "No connection", fill=RED_DEEP)
    words(s, 180, 184, 18, "Check your network", fill="#ffffff")
    return s


def game_over():
    s = picture()
    ninja(s, 180, 66, 1.2, crying=True)
    words(s, 180, 162, 38, "Game over", fill=RED_DEEP)
    return s


def help_icons():
    icons = {}
    run = Svg(32, 32)
    run.path("M4,16 H20", "none", stroke="#ffffff", sw=4)
    run.poly([(18, 8), (28, 16), (18, 24)], "#ffffff", sw=1.5)
    icons["help_icon_movement"] = run
    wall = Svg(32, 32)
    wall.rect(22, 2, 8, 28, "#c9c3d8", sw=1.5)
    wall.path("M20,26 Q8,22 6,6", "none", stroke="#ffffff", sw=4)
    wall.poly([(2, 10), (6, 2), (11, 9)], "#ffffff", sw=1.2)
    icons["help_icon_wallJump"] = wall
    shadow = Svg(32, 32)
    shadow.ellipse(16, 22, 14, 7, "#120c2a", sw=1.5)
    shadow.circle(16, 12, 7, "#1b1b2a", stroke="#ffffff", sw=1.5)
    icons["help_icon_shadow"] = shadow
    sword = Svg(32, 32)
    sword.poly([(26, 2), (30, 6), (12, 24), (8, 20)], "#e8f4ff", sw=1.5)
    sword.line([(6, 16), (16, 26)], GOLD, 4)
    sword.line([(4, 28), (10, 22)], MAHOGANY, 4)
    icons["help_icon_weapon"] = sword
    stop = Svg(32, 32)
    stop.poly([(11, 2), (21, 2), (30, 11), (30, 21), (21, 30), (11, 30), (2, 21), (2, 11)], RED_DEEP, sw=1.5)
    stop.rect(8, 14, 16, 4, "#ffffff", stroke=None, rx=1)
    icons["help_icon_stop"] = stop
    return icons


def facebook_art():
    art = {}
    splash = Svg(640, 360)
    splash.rect(0, 0, 640, 360, NAVY, stroke=None)
    splash.rect(0, 220, 640, 140, "#1f164a", stroke=None)
    splash.circle(520, 80, 40, GOLD_LIGHT, stroke=None, extra=' opacity="0.9"')
    for x, y in ((60, 40), (140, 90), (250, 30), (380, 70), (600, 160), (90, 170)):
        splash.circle(x, y, 2, "#ffffff", stroke=None)
    splash.path("M0,250 Q160,190 320,240 T640,230 V360 H0 Z", "#120c2a", stroke=None)
    ninja(splash, 320, 150, 2.0)
    words(splash, 320, 60, 34, "Play with your friends!", fill=GOLD)
    art["facebook_splashScreen"] = splash
    for name, face in (("btn_facebook_normal", SOCIAL), ("btn_facebook_press", "#2c4590")):
        b = pill(face, SOCIAL_LIGHT if face == SOCIAL else "#4f6bb8", 220, 60)
        b.rect(18, 12, 30, 30, "#ffffff", stroke=None, rx=6)
        words(b, 33, 38, 26, "f", fill=face, outline=None)
        words(b, 132, 38, 22, "Log in", fill="#ffffff")
        art[name] = b
    bubble = Svg(120, 56)
    bubble.rect(2, 2, 116, 42, "#ffffff", sw=2, rx=20)
    bubble.poly([(52, 43), (60, 54), (68, 43)], "#ffffff", sw=2)
    bubble.rect(6, 36, 108, 6, "#ffffff", stroke=None)
    bubble.circle(22, 23, 12, GOLD, sw=1.5)
    bubble.circle(22, 23, 7, "none", stroke="#c99a10", sw=1.5)
    art["facebook_coinValue"] = bubble
    success = picture()
    success.circle(180, 80, 40, GREEN, sw=2)
    success.path("M160,80 L175,95 L202,64", "none", stroke="#ffffff", sw=8)
    words(success, 180, 160, 28, "You are logged in!", fill=GREEN)
    art["facebook_connectionSuccess"] = success
    fail = picture()
    fail.circle(180, 80, 40, RED_DEEP, sw=2)
    fail.line([(162, 62), (198, 98)], "#ffffff", 8)
    fail.line([(198, 62), (162, 98)], "#ffffff", 8)
    words(fail, 180, 160, 28, "Login failed", fill=RED_DEEP)
    art["facebook_connectionFail"] = fail
    return art


# ---- The help pages: five looping movies of 48 frames on a 300 x 150 stage ----

def help_parts():
    parts = {}
    n = Svg(40, 48)
    n.rect(10, 22, 20, 22, "#1b1b2a", sw=2, rx=6)
    n.circle(20, 14, 12, "#1b1b2a", sw=2)
    n.rect(8, 9, 24, 6, RED_DEEP, sw=1.2, rx=2)
    n.rect(12, 15, 16, 6, "#e8d0b0", stroke=None, rx=2)
    n.circle(16, 18, 1.6, OUTLINE, stroke=None)
    n.circle(24, 18, 1.6, OUTLINE, stroke=None)
    parts["help_ninja"] = (n, (20, 44))
    ground = Svg(300, 20)
    ground.rect(0, 2, 300, 16, "#4a3a8a", sw=2, rx=4)
    ground.rect(4, 4, 292, 4, VIOLET, stroke=None, rx=2)
    parts["help_ground"] = (ground, (0, 0))
    wall = Svg(24, 130)
    wall.rect(2, 2, 20, 126, "#6a6480", sw=2, rx=3)
    for y in range(14, 120, 22):
        wall.line([(4, y), (20, y)], "#4a4460", 2)
    parts["help_wall"] = (wall, (0, 0))
    shadow = Svg(90, 70)
    shadow.ellipse(45, 40, 44, 28, "#120c2a", stroke=None, extra=' opacity="0.85"')
    parts["help_shadow"] = (shadow, (45, 70))
    sword = Svg(40, 10)
    sword.rect(0, 3, 10, 4, MAHOGANY, stroke=None)
    sword.poly([(10, 1), (36, 3), (40, 5), (36, 7), (10, 9)], "#e8f4ff", sw=1.2)
    parts["help_sword"] = (sword, (0, 5))
    monster = Svg(40, 40)
    monster.ellipse(20, 24, 18, 15, "#7a2a6a", sw=2)
    monster.circle(14, 20, 4, "#ffffff", stroke=None)
    monster.circle(26, 20, 4, "#ffffff", stroke=None)
    monster.poly([(8, 10), (12, 2), (16, 10)], "#7a2a6a", sw=1.5)
    monster.poly([(24, 10), (28, 2), (32, 10)], "#7a2a6a", sw=1.5)
    parts["help_monster"] = (monster, (20, 40))
    finger = Svg(24, 36)
    finger.rect(6, 2, 12, 30, "#f2d2b0", sw=1.5, rx=6)
    parts["help_finger"] = (finger, (12, 2))
    trail = Svg(80, 8)
    trail.rect(0, 2, 80, 4, "#ffffff", stroke=None, rx=2, extra=' opacity="0.8"')
    parts["help_trail"] = (trail, (0, 4))
    gate = Svg(40, 60)
    gate.rect(2, 2, 36, 56, GOLD, sw=2, rx=4)
    gate.rect(8, 8, 24, 50, "#1f164a", sw=1.5, rx=10)
    parts["help_gate"] = (gate, (20, 60))
    return parts


def layer(name, keys):
    return {"name": name, "keyframes": keys}


def still(name, ref, x, y, frames=48):
    return layer(name, [{"duration": frames, "ref": ref, "loc": [x, y], "tweened": False}])


def help_movies():
    floor = still("ground", "help_ground", 0, 130)
    movies = []
    # Movement: a swipe right and the ninja runs across, then a swipe left and back.
    movies.append({"id": "help_01_movement", "layers": [
        floor,
        layer("ninja", [{"duration": 24, "ref": "help_ninja", "loc": [60, 130]},
                        {"duration": 23, "loc": [240, 130], "scale": [-1, 1]},
                        {"duration": 1, "loc": [60, 130], "scale": [1, 1]}]),
        layer("finger", [{"duration": 10, "ref": "help_finger", "loc": [110, 40]},
                         {"duration": 14, "loc": [190, 40]},
                         {"duration": 10, "loc": [190, 40]},
                         {"duration": 13, "loc": [110, 40]},
                         {"duration": 1, "loc": [110, 40]}]),
    ]})
    # Wall jump: up one wall, off it and onto the other.
    movies.append({"id": "help_02_walljump", "layers": [
        floor,
        still("wallL", "help_wall", 40, 0),
        still("wallR", "help_wall", 236, 0),
        layer("ninja", [{"duration": 12, "ref": "help_ninja", "loc": [150, 130]},
                        {"duration": 12, "loc": [84, 70]},
                        {"duration": 12, "loc": [216, 40], "scale": [-1, 1]},
                        {"duration": 11, "loc": [150, 130], "scale": [1, 1]},
                        {"duration": 1, "loc": [150, 130]}]),
    ]})
    # Shadows: a tap on the shadow, the ninja fades into it while a monster passes.
    movies.append({"id": "help_03_shadows", "layers": [
        floor,
        still("shadow", "help_shadow", 150, 130),
        layer("ninja", [{"duration": 10, "ref": "help_ninja", "loc": [150, 130]},
                        {"duration": 28, "alpha": 0.25},
                        {"duration": 9, "alpha": 0.25},
                        {"duration": 1, "alpha": 1}]),
        layer("monster", [{"duration": 14, "ref": "help_monster", "loc": [20, 130]},
                          {"duration": 33, "loc": [280, 130]},
                          {"duration": 1, "loc": [20, 130]}]),
        layer("finger", [{"duration": 6, "ref": "help_finger", "loc": [150, 60], "alpha": 0},
                         {"duration": 4, "loc": [150, 80], "alpha": 1},
                         {"duration": 37, "loc": [150, 60], "alpha": 0},
                         {"duration": 1, "alpha": 0}]),
    ]})
    # Sword: the ninja strikes the monster, which vanishes.
    movies.append({"id": "help_04_sword", "layers": [
        floor,
        layer("monster", [{"duration": 20, "ref": "help_monster", "loc": [200, 130]},
                          {"duration": 10, "scale": 1.2, "alpha": 1},
                          {"duration": 17, "scale": 0.2, "alpha": 0},
                          {"duration": 1, "scale": 1, "alpha": 1}]),
        layer("ninja", [{"duration": 20, "ref": "help_ninja", "loc": [80, 130]},
                        {"duration": 27, "loc": [160, 130]},
                        {"duration": 1, "loc": [80, 130]}]),
        layer("sword", [{"duration": 20, "ref": "help_sword", "loc": [92, 108], "rotate": -0.8},
                        {"duration": 10, "loc": [172, 108], "rotate": 0.6},
                        {"duration": 17, "loc": [172, 108], "rotate": 0.6},
                        {"duration": 1, "loc": [92, 108], "rotate": -0.8}]),
    ]})
    # Stop: a swipe down stops the run just before the gate.
    movies.append({"id": "help_05_stop", "layers": [
        floor,
        still("gate", "help_gate", 250, 130),
        layer("ninja", [{"duration": 24, "ref": "help_ninja", "loc": [40, 130]},
                        {"duration": 23, "loc": [180, 130]},
                        {"duration": 1, "loc": [40, 130]}]),
        layer("finger", [{"duration": 20, "ref": "help_finger", "loc": [180, 10], "alpha": 0},
                         {"duration": 8, "loc": [180, 20], "alpha": 1},
                         {"duration": 19, "loc": [180, 70], "alpha": 0},
                         {"duration": 1, "alpha": 0}]),
    ]})
    return movies


def clear(folder):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))


def write_atlas(folder, atlas, pictures, into=None):
    clear(folder)
    with open(os.path.join(folder, "atlas.json"), "w") as out:
        json.dump({"atlas": atlas, "folder": into} if into else {"atlas": atlas}, out)
        out.write("\n")
    for name, svg in pictures.items():
        svg.save(os.path.join(folder, name + ".svg"))


def main(content=CONTENT):
    menus = dict(pause_buttons())
    menus.update({
        "pause_base": pause_base(),
        "btn_close_normal": close_button(),
        "btn_confirm_normal": confirm_button(),
        "btn_cancel_normal": cancel_button(),
        "btn_help_arrowL_normal": arrow(True),
        "btn_help_arrowR_normal": arrow(False),
        "help_icon_base": help_icon_base(),
        "vevad-crying": vevad_crying(),
        "vevad-crying-game": vevad_crying("Leave the game?"),
        "rateThisGame": rate_this_game(),
        "shop_error": shop_error(),
        "result_noConnection": no_connection(),
        "result_gameOver": game_over(),
    })
    question = round_button(INDIGO, "#5a49aa", 48)
    question_mark(question, 24, 24)
    menus["btn_question_normal"] = question
    menus.update(help_icons())
    write_atlas(os.path.join(content, "art", "panels", "menus"), "menus", menus, into="panels/common")
    write_atlas(os.path.join(content, "art", "panels", "facebook"), "facebookAtlas", facebook_art())

    help_folder = os.path.join(content, "anim", "help_flump")
    clear(help_folder)
    parts = {}
    for name, (svg, origin) in help_parts().items():
        svg.save(os.path.join(help_folder, name + ".svg"))
        parts[name] = {"svg": name + ".svg", "origin": list(origin)}
    rig = {"folder": "panels/help", "library": "help_flump", "parts": parts, "movies": help_movies()}
    with open(os.path.join(help_folder, "rig.json"), "w") as out:
        json.dump(rig, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
