"""Small helpers that write our flat-vector SVG sources (shared by the art generators)."""

import json
import math
import os
import shutil

from palette import OUTLINE

# Where the generators write unless told otherwise: the repository's content folder.
CONTENT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "content")


def fmt(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.items = []

    def add(self, text):
        self.items.append(text)
        return self

    def rect(self, x, y, w, h, fill, stroke=OUTLINE, sw=1, rx=0, extra=""):
        s = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
        r = f' rx="{fmt(rx)}"' if rx else ""
        return self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r} fill="{fill}"{s}{extra}/>')

    def circle(self, cx, cy, r, fill, stroke=OUTLINE, sw=1, extra=""):
        s = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
        return self.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{s}{extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill, stroke=OUTLINE, sw=1, extra=""):
        s = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
        return self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"{s}{extra}/>')

    def poly(self, points, fill, stroke=OUTLINE, sw=1, extra=""):
        s = f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round"' if stroke else ""
        return self.add(f'<polygon points="{pts(points)}" fill="{fill}"{s}{extra}/>')

    def path(self, d, fill, stroke=OUTLINE, sw=1, extra=""):
        s = f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
        return self.add(f'<path d="{d}" fill="{fill}"{s}{extra}/>')

    def line(self, points, colour, width, extra=""):
        return self.add(f'<polyline points="{pts(points)}" fill="none" stroke="{colour}" stroke-width="{fmt(width)}" '
                        f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')

    def limb(self, points, fill, width, outline=OUTLINE):
        """A rounded limb: the outline drawn under a slightly narrower stroke of the fill."""
        self.line(points, outline, width + 2)
        return self.line(points, fill, width)

    def group(self, inner, transform="", opacity=None):
        t = f' transform="{transform}"' if transform else ""
        o = f' opacity="{fmt(opacity)}"' if opacity is not None else ""
        self.add(f"<g{t}{o}>")
        self.items.extend(inner.items)
        return self.add("</g>")

    def text(self):
        body = "\n  ".join(self.items)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {fmt(self.width)} {fmt(self.height)}" '
                f'width="{fmt(self.width)}" height="{fmt(self.height)}">\n  {body}\n</svg>\n')

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(self.text())


def sub():
    """A bare list of items to be grouped into another picture."""
    return Svg(0, 0)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def star(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        out.append(polar(cx, cy, r, rot + i * 180 / n))
    return out


class Rand:
    """A tiny deterministic generator, so the sources come out the same on every run."""

    def __init__(self, seed):
        self.state = seed * 2654435761 % 4294967296 or 1

    def next(self):
        self.state = (1103515245 * self.state + 12345) % 2147483648
        return self.state / 2147483648

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def write_rig(out, library, folder, parts, movies):
    """An animation library's source in a fresh folder out: each part's SVG, and rig.json naming the
    library, the asset folder it is baked into, the parts with their origins and the movies."""
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    spec = {"folder": folder, "library": library, "parts": {}, "movies": movies}
    for name, (picture, origin) in parts.items():
        picture.save(os.path.join(out, name + ".svg"))
        spec["parts"][name] = {"svg": name + ".svg", "origin": origin}
    with open(os.path.join(out, "rig.json"), "w") as f:
        json.dump(spec, f, indent=2)
        f.write("\n")
