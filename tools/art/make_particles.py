#!/usr/bin/env python3
"""Writes the particle configurations of the ninja, the shadows and the teleporting monster
(content/particles/*.pex) and their small textures (content/art/particles/*.svg).

Run from the repository root: python3 tools/art/make_particles.py
The weapon trails are one configuration per weapon key of content/config/gameConfig.xml, in the
weapon's colour; every trail draws with "textureSword".
"""

import os
import xml.etree.ElementTree as ET

from svgkit import CONTENT

# Where the configurations and textures go; main() points them at its content folder.
pex_folder = os.path.join(CONTENT, "particles")
texture_folder = os.path.join(CONTENT, "art", "particles")

ADDITIVE = 1
NORMAL = 771


def pex(name, comment, *, max_particles, life, life_var, angle, angle_var, speed, speed_var, gravity=(0, 0),
        source=(0, 0), size, size_var, end_size, end_size_var=0, start, end, blend, emitter=0, max_radius=0,
        min_radius=0, rotate=0, rotation=(0, 0, 0, 0), radial=(0, 0), tangential=(0, 0)):
    def colour(tag, rgba, var=(0, 0, 0, 0)):
        r, g, b, a = rgba
        vr, vg, vb, va = var
        return (f'  <{tag} red="{r:g}" green="{g:g}" blue="{b:g}" alpha="{a:g}"/>\n'
                f'  <{tag}Variance red="{vr:g}" green="{vg:g}" blue="{vb:g}" alpha="{va:g}"/>\n')

    values = [("emitterType", emitter), ("maxParticles", max_particles), ("particleLifeSpan", life),
              ("particleLifespanVariance", life_var), ("duration", -1), ("angle", angle), ("angleVariance", angle_var),
              ("speed", speed), ("speedVariance", speed_var)]
    points = [("gravity", gravity), ("sourcePositionVariance", source)]
    values2 = [("radialAcceleration", radial[0]), ("radialAccelVariance", radial[1]),
               ("tangentialAcceleration", tangential[0]), ("tangentialAccelVariance", tangential[1])]
    if emitter == 1:
        values2 += [("maxRadius", max_radius), ("maxRadiusVariance", 0), ("minRadius", min_radius),
                    ("rotatePerSecond", rotate), ("rotatePerSecondVariance", 0)]
    values2 += [("startParticleSize", size), ("startParticleSizeVariance", size_var),
                ("finishParticleSize", end_size), ("FinishParticleSizeVariance", end_size_var),
                ("rotationStart", rotation[0]), ("rotationStartVariance", rotation[1]),
                ("rotationEnd", rotation[2]), ("rotationEndVariance", rotation[3])]
    text = f"<!-- {comment} -->\n<particleEmitterConfig>\n"
    text += "".join(f'  <{tag} value="{v:g}"/>\n' for tag, v in values)
    text += "".join(f'  <{tag} x="{x:g}" y="{y:g}"/>\n' for tag, (x, y) in points)
    text += "".join(f'  <{tag} value="{v:g}"/>\n' for tag, v in values2)
    text += colour("startColor", start) + colour("finishColor", end)
    text += f'  <blendFuncSource value="770"/>\n  <blendFuncDestination value="{blend}"/>\n'
    text += "</particleEmitterConfig>\n"
    with open(os.path.join(pex_folder, name + ".pex"), "w") as out:
        out.write(text)


def radial_svg(name, size, stops):
    body = "".join(f'      <stop offset="{o:g}" stop-color="{c}" stop-opacity="{a:g}"/>\n' for o, c, a in stops)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" width="{size}" height="{size}">\n'
           f'  <defs>\n    <radialGradient id="g">\n{body}    </radialGradient>\n  </defs>\n'
           f'  <circle cx="{size / 2:g}" cy="{size / 2:g}" r="{size / 2:g}" fill="url(#g)"/>\n</svg>\n')
    with open(os.path.join(texture_folder, name + ".svg"), "w") as out:
        out.write(svg)


def shape_svg(name, size, shapes):
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" width="{size}" height="{size}">\n'
           f'{shapes}</svg>\n')
    with open(os.path.join(texture_folder, name + ".svg"), "w") as out:
        out.write(svg)


# The weapons' colours, light then deep, from the look of their pictures.
WEAPON_COLOURS = {
    "sword_hit_club": ((1.0, 0.78, 0.5), (0.75, 0.42, 0.16)),
    "sword_hit_knife": ((0.92, 0.96, 1.0), (0.62, 0.72, 0.86)),
    "sword_hit_umbrella": ((1.0, 0.7, 0.86), (0.86, 0.3, 0.55)),
    "sword_hit_sickle": ((0.82, 1.0, 0.74), (0.4, 0.78, 0.36)),
    "sword_hit_leg": ((1.0, 0.93, 0.62), (0.9, 0.66, 0.24)),
    "sword_hit_doubleblade": ((0.7, 0.98, 1.0), (0.2, 0.7, 0.95)),
    "sword_hit_axe": ((1.0, 0.72, 0.6), (0.85, 0.22, 0.16)),
    "sword_time_fireknukles": ((1.0, 0.86, 0.35), (1.0, 0.3, 0.05)),
    "sword_time_laserbeam": ((0.72, 1.0, 0.86), (0.1, 0.95, 0.6)),
    "sword_time_chainsaw": ((1.0, 0.95, 0.6), (1.0, 0.55, 0.1)),
}


def weapon_keys():
    tree = ET.parse(os.path.join(CONTENT, "config", "gameConfig.xml"))
    return [s.get("key") for s in tree.getroot().find("swords").findall("sword")]


def main(content=CONTENT):
    global pex_folder, texture_folder
    pex_folder = os.path.join(content, "particles")
    texture_folder = os.path.join(content, "art", "particles")
    os.makedirs(pex_folder, exist_ok=True)
    os.makedirs(texture_folder, exist_ok=True)
    for key in weapon_keys():
        light, deep = WEAPON_COLOURS[key]
        timed = key.startswith("sword_time")
        pex(f"particleSword_{key}", f"the trail of {key}: sparks left where the weapon passed",
            max_particles=40, life=0.45 if timed else 0.35, life_var=0.1, angle=270, angle_var=40,
            speed=12 if timed else 6, speed_var=6, gravity=(0, -10 if timed else 15), source=(3, 3),
            size=12 if timed else 9, size_var=3, end_size=2, start=(*light, 1), end=(*deep, 0),
            blend=ADDITIVE)

    pex("particleRunDust", "dust kicked up behind the running ninja's feet, endless",
        max_particles=24, life=0.5, life_var=0.15, angle=270, angle_var=35, speed=22, speed_var=10,
        gravity=(0, -12), source=(4, 1), size=8, size_var=3, end_size=16, end_size_var=3,
        start=(0.93, 0.9, 0.84, 0.7), end=(0.8, 0.76, 0.68, 0), blend=NORMAL)
    pex("particleSlideDust", "dust scraped off the wall while the ninja slides down it, endless",
        max_particles=30, life=0.6, life_var=0.15, angle=270, angle_var=20, speed=30, speed_var=10,
        gravity=(0, -20), source=(2, 4), size=7, size_var=3, end_size=14, end_size_var=3,
        start=(0.9, 0.86, 0.78, 0.75), end=(0.75, 0.7, 0.62, 0), blend=NORMAL)
    pex("particleLandDust", "a puff to both sides where the ninja lands",
        max_particles=30, life=0.45, life_var=0.1, angle=270, angle_var=80, speed=70, speed_var=20,
        gravity=(0, 60), source=(6, 1), size=9, size_var=3, end_size=18, end_size_var=4,
        start=(0.95, 0.92, 0.86, 0.8), end=(0.82, 0.78, 0.7, 0), blend=NORMAL)
    pex("particleHitMonster", "sparks flying off a monster struck by the ninja",
        max_particles=40, life=0.35, life_var=0.1, angle=0, angle_var=180, speed=150, speed_var=50,
        gravity=(0, 200), source=(4, 4), size=12, size_var=4, end_size=3,
        start=(1, 0.95, 0.7, 1), end=(1, 0.35, 0.15, 0), blend=ADDITIVE, rotation=(0, 180, 0, 180))
    pex("particleWeaponBroke", "shards of a broken weapon, thrown up and falling",
        max_particles=30, life=0.7, life_var=0.2, angle=270, angle_var=70, speed=120, speed_var=40,
        gravity=(0, 380), source=(4, 4), size=8, size_var=3, end_size=5,
        start=(0.9, 0.92, 0.98, 1), end=(0.55, 0.6, 0.7, 0), blend=NORMAL, rotation=(0, 180, 360, 180))
    pex("particleShadowEnter", "the ninja melts into a shadow: dark wisps drawn inwards, endless",
        max_particles=30, life=0.8, life_var=0.2, angle=270, angle_var=180, speed=0, speed_var=0,
        emitter=1, max_radius=40, min_radius=4, rotate=90, size=16, size_var=5, end_size=6,
        start=(0.28, 0.2, 0.5, 0.7), end=(0.08, 0.05, 0.18, 0), blend=NORMAL)
    pex("particleShadowExit", "a shadow the ninja is not in, while he hides in another: slow violet smoke, endless",
        max_particles=24, life=1.2, life_var=0.3, angle=270, angle_var=25, speed=25, speed_var=10,
        gravity=(0, -10), source=(14, 8), size=14, size_var=5, end_size=26, end_size_var=5,
        start=(0.45, 0.35, 0.7, 0.55), end=(0.2, 0.15, 0.35, 0), blend=NORMAL)
    pex("particleTeleportMonsterWarning", "where a teleporting monster will appear: a swirl of red sparks, endless",
        max_particles=40, life=0.9, life_var=0.2, angle=0, angle_var=180, speed=0, speed_var=0,
        emitter=1, max_radius=26, min_radius=2, rotate=240, size=10, size_var=3, end_size=3,
        start=(1, 0.45, 0.4, 1), end=(0.7, 0.1, 0.3, 0), blend=ADDITIVE)

    radial_svg("textureRunDust", 24, [(0, "#f4eee2", 0.9), (0.6, "#dcd2c0", 0.45), (1, "#c8bda8", 0)])
    radial_svg("textureSlideDust", 24, [(0, "#ece4d4", 0.9), (0.55, "#d2c6b0", 0.5), (1, "#bcae96", 0)])
    radial_svg("textureShadowEnter", 32, [(0, "#4a3a7a", 0.9), (0.5, "#2a2050", 0.55), (1, "#120c28", 0)])
    radial_svg("textureShadowExit", 32, [(0, "#7a68b0", 0.8), (0.5, "#4a3c7a", 0.45), (1, "#241a44", 0)])
    radial_svg("textureTeleportMonsterWarning", 24, [(0, "#ffffff", 1), (0.35, "#ff8a7a", 0.8), (1, "#d0205a", 0)])
    shape_svg("textureHitMonster", 32,
              '  <path d="M16,0 L19,12 L32,16 L19,20 L16,32 L13,20 L0,16 L13,12 Z" fill="#fff6d8"/>\n'
              '  <circle cx="16" cy="16" r="5" fill="#ffffff"/>\n')
    shape_svg("textureWeaponBroke", 16,
              '  <path d="M2,9 L9,1 L14,4 L8,15 Z" fill="#dfe6f2" stroke="#2a2840" stroke-width="1"/>\n'
              '  <path d="M9,1 L14,4 L10,7 Z" fill="#ffffff"/>\n')


if __name__ == "__main__":
    main()
