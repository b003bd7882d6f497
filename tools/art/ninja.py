"""The ninja puppet: a black-suited figure facing left, posed by joint angles, drawn flat with an outline.

Angles are degrees from straight down; positive swings a limb forward (toward -x, the way he faces).
"""

import math

from palette import EYE, EYE_BAND, RIM, SCARF, SCARF_DARK, SUIT, SUIT_BACK, SUIT_LIGHT
from svgkit import Svg, fmt, sub

# The width of the moonlit rim (RIM) round the whole figure, so the black suit reads on the night backdrops.
RIM_WIDTH = 1.6

THIGH = 7.5
SHIN = 7.5
TORSO = 11
UPPER_ARM = 6.5
FOREARM = 6.5
HEAD_R = 8


def along(x, y, length, deg):
    a = math.radians(deg)
    return x - length * math.sin(a), y + length * math.cos(a)


def leg_drop(thigh, shin):
    return THIGH * math.cos(math.radians(thigh)) + SHIN * math.cos(math.radians(shin))


def pose(**kw):
    base = dict(lean=8, legs=((20, -10), (-20, -30)), arms=((40, 80), (-30, 10)), head=(0, 0), scarf=0,
                eyes="ahead", hip=None, rotate=0, blink=False, feet_y=None)
    base.update(kw)
    return base


def draw(svg, cx, feet, p, scale=1.0):
    """Draws the posed ninja with his hip centre above (cx, feet); the lower foot rests on feet unless
    p["hip"] gives the hip point."""
    g = sub()
    (fl_t, fl_s), (bl_t, bl_s) = p["legs"]
    if p["hip"] is not None:
        hx, hy = p["hip"]
    else:
        hx, hy = cx, feet - max(leg_drop(fl_t, fl_s), leg_drop(bl_t, bl_s)) - 1.5
    lean = p["lean"]
    sx, sy = hx - TORSO * math.sin(math.radians(lean)), hy - TORSO * math.cos(math.radians(lean))
    hdx, hdy = p["head"]
    headx = sx - (HEAD_R + 1) * math.sin(math.radians(lean)) + hdx
    heady = sy - (HEAD_R + 1) * math.cos(math.radians(lean)) + hdy

    def leg(thigh, shin):
        kx, ky = along(hx, hy, THIGH, thigh)
        fx, fy = along(kx, ky, SHIN, shin)
        toe = (fx - 3.2, fy + 0.3)
        return [(hx, hy), (kx, ky), (fx, fy), toe]

    def arm(upper, fore):
        ex, ey = along(sx, sy + 1.5, UPPER_ARM, upper)
        wx, wy = along(ex, ey, FOREARM, fore)
        return [(sx, sy + 1.5), (ex, ey), (wx, wy)]

    back_leg, front_leg = leg(bl_t, bl_s), leg(fl_t, fl_s)
    back_arm, front = arm(*p["arms"][1]), arm(*p["arms"][0])
    rim(g, [(back_leg, 4.6), (back_arm, 3.8), ([(hx, hy), (sx, sy + 1)], 9.5), (front_leg, 4.8), (front, 4.0)],
        [(back_arm[-1], 2.1), ((headx, heady), HEAD_R), (front[-1], 2.3)])
    # back limbs, in shadow
    g.limb(back_leg, SUIT_BACK, 4.6)
    g.limb(back_arm, SUIT_BACK, 3.8)
    g.circle(back_arm[-1][0], back_arm[-1][1], 2.1, SUIT_BACK)
    # scarf tails streaming behind the neck
    w = p["scarf"]
    nx, ny = sx + 2, sy - 1
    tail = [(nx, ny), (nx + 6, ny - 1 + w * 0.4), (nx + 11, ny + 1 - w * 0.8), (nx + 16, ny + w)]
    g.path(f"M{fmt(nx)},{fmt(ny - 1.6)} Q{fmt(nx + 8)},{fmt(ny - 3 + w * 0.3)} {fmt(tail[3][0])},{fmt(tail[3][1] - 1.5)} "
           f"L{fmt(tail[3][0] - 1)},{fmt(tail[3][1] + 2)} Q{fmt(nx + 7)},{fmt(ny + 2 + w * 0.2)} {fmt(nx)},{fmt(ny + 1.8)} Z",
           SCARF)
    g.path(f"M{fmt(nx)},{fmt(ny)} Q{fmt(nx + 6)},{fmt(ny + 3 + w * 0.2)} {fmt(nx + 11)},{fmt(ny + 5 + w * 0.6)} "
           f"L{fmt(nx + 10)},{fmt(ny + 7.5 + w * 0.6)} Q{fmt(nx + 5)},{fmt(ny + 5)} {fmt(nx - 1)},{fmt(ny + 2)} Z", SCARF_DARK)
    # torso
    g.limb([(hx, hy), (sx, sy + 1)], SUIT, 9.5)
    g.line([(hx + 1.2, hy - 1), (sx + 1.6, sy + 2)], SUIT_LIGHT, 2.2)
    # sash
    g.line([(hx - 4.2, hy - 1.2), (hx + 4.2, hy - 0.2)], SCARF, 2.0)
    # front leg
    g.limb(front_leg, SUIT, 4.8)
    # head
    g.circle(headx, heady, HEAD_R, SUIT)
    g.path(f"M{fmt(headx - 5.5)},{fmt(heady - 5)} A{fmt(HEAD_R - 1.6)},{fmt(HEAD_R - 1.6)} 0 0 1 {fmt(headx + 2.5)},{fmt(heady - 6.6)}",
           "none", SUIT_LIGHT, 1.6)
    # headband and knot
    g.line([(headx - 7.6, heady - 2.6), (headx + 7.6, heady - 2.6)], SCARF, 2.0)
    g.circle(headx + 8, heady - 2.6, 1.7, SCARF, sw=0.8)
    g.line([(headx + 8.5, heady - 2.2), (headx + 13, heady - 0.5 + w * 0.5)], SCARF, 1.4)
    # eye band and eyes (he looks to the left by habit)
    eyes(g, headx, heady, p["eyes"], p["blink"])
    # front arm
    g.limb(front, SUIT, 4.0)
    g.circle(front[-1][0], front[-1][1], 2.3, SUIT)
    t = []
    if p["rotate"]:
        t.append(f"rotate({fmt(p['rotate'])} {fmt(hx)} {fmt(hy - 8)})")
    if scale != 1.0:
        t.append(f"translate({fmt(cx)} {fmt(feet)}) scale({fmt(scale)}) translate({fmt(-cx)} {fmt(-feet)})")
    svg.group(g, " ".join(t))
    return {"head": (headx, heady), "hand": front[-1], "hip": (hx, hy)}


def rim(g, limbs, dots):
    """The rim: every limb and round part drawn a little wider in the rim colour, under the figure."""
    extra = 2 + 2 * RIM_WIDTH  # the outline's 1 on each side, then the rim
    for points, width in limbs:
        g.line(points, RIM, width + extra)
    for (x, y), r in dots:
        g.circle(x, y, r + extra / 2, RIM, stroke=None)


def eye_centres(headx, heady):
    return (headx - 5.0, heady + 0.6), (headx + 0.2, heady + 0.6)


def eyes(g, headx, heady, look, blink=False):
    g.rect(headx - 8.2, heady - 1.6, 12.6, 4.6, EYE_BAND, stroke=None, rx=2.3)
    shift = {"ahead": -0.6, "left": -1.3, "right": 1.1}.get(look, -0.6)
    for ex, ey in eye_centres(headx, heady):
        if blink:
            g.line([(ex - 1.8, ey), (ex + 1.8, ey)], EYE, 0.8)
            continue
        g.ellipse(ex, ey, 2.3, 1.45, EYE, stroke=None)
        g.circle(ex + shift, ey, 0.85, SUIT, stroke=None)


def eyes_only(svg, headx, heady, look, blink=False, band=True):
    g = sub()
    if band:
        eyes(g, headx, heady, look, blink)
    else:
        shift = {"ahead": -0.6, "left": -1.3, "right": 1.1}.get(look, -0.6)
        for ex, ey in eye_centres(headx, heady):
            g.ellipse(ex, ey, 2.3, 1.45, EYE, stroke=None)
            g.circle(ex + shift, ey, 0.85, SUIT, stroke=None)
    svg.group(g)
