#!/usr/bin/env python3
"""Draws the arsenal's gun pictures: a side view of each entry's box model (assets/config/guns.json)
in the entry's colours and pattern, written as PNG files under assets/ui/ where the arsenal looks
for them (iconMain 512x256, iconSmall 192x96, 112x56 for skins). Standard library only; deterministic."""
import json
import os
import random

from pngfile import write_rgba

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
METAL = (0x2b, 0x2d, 0x31)


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def png(path, w, h, px):
    write_rgba(path, w, h, px)


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def pattern_colour(pattern, base, accent, x, y, rnd_cells):
    if pattern == "camo":
        return accent if rnd_cells(x // 14, y // 10) else base
    if pattern == "stripes":
        return accent if ((x + y) // 10) % 2 else base
    if pattern == "digital":
        return accent if rnd_cells(x // 5, y // 5) else base
    if pattern == "hex":
        return accent if ((x // 9) + (y // 8) * 2) % 3 == 0 else base
    if pattern == "marble":
        return shade(base, 1.15) if (x * 3 + y * 7 + (x * y) // 11) % 23 < 4 else base
    return base


def draw(entry, model, w, h):
    px = [0] * (w * h * 4)
    boxes = [(b["at"][2] - b["size"][2] / 2, b["at"][2] + b["size"][2] / 2,
              b["at"][1] - b["size"][1] / 2, b["at"][1] + b["size"][1] / 2, b) for b in model]
    z0 = min(b[0] for b in boxes); z1 = max(b[1] for b in boxes)
    y0 = min(b[2] for b in boxes); y1 = max(b[3] for b in boxes)
    scale = min((w * 0.86) / (z1 - z0), (h * 0.80) / (y1 - y0))
    ox = (w - (z1 - z0) * scale) / 2 - z0 * scale
    oy = (h + (y1 - y0) * scale) / 2 + y0 * scale
    mat = entry["material"]
    base, accent = rgb(mat["color"]), rgb(mat["accent"])
    rnd = random.Random(entry["name"])
    cells = {}

    def rnd_cells(cx, cy):
        if (cx, cy) not in cells:
            cells[(cx, cy)] = rnd.random() < 0.4
        return cells[(cx, cy)]

    # Far parts first (smaller x is nearer the viewer's side), so the near side covers them.
    for za, zb, ya, yb, b in sorted(boxes, key=lambda t: -t[4]["at"][0]):
        xa, xb = int(ox + za * scale), int(ox + zb * scale)
        top, bottom = int(oy - yb * scale), int(oy - ya * scale)
        paint = b["paint"]
        for y in range(max(0, top), min(h, bottom + 1)):
            for x in range(max(0, xa), min(w, xb + 1)):
                if paint == "body":
                    c = pattern_colour(mat["pattern"], base, accent, x, y, rnd_cells)
                elif paint == "accent":
                    c = accent
                else:
                    c = METAL
                t = (y - top) / max(1, bottom - top)
                c = shade(c, 1.9 - 0.7 * t)  # light from above; the arsenal's panels are dark
                if x in (xa, xb) or y in (top, bottom):
                    c = tuple(int(v * 0.6 + 255 * 0.4) for v in c)  # a pale rim reads on dark panels
                i = (y * w + x) * 4
                px[i:i + 4] = [c[0], c[1], c[2], 255]
    return px


def main():
    table = json.load(open(os.path.join(ROOT, "config", "guns.json")))
    models = {g["id"]: g["model"] for g in table["guns"]}
    for entry in table["guns"] + table["skins"]:
        base_id = entry["id"] if entry["id"] < 14 else (entry["id"] - 14) // 2
        model = models[base_id]
        # A skin's small picture sits in the small button under its gun, so it is drawn smaller.
        small = (192, 96) if entry["id"] < 14 else (112, 56)
        for key, (w, h) in (("iconMain", (512, 256)), ("iconSmall", small)):
            png(os.path.join(ROOT, "ui", entry[key] + ".png"), w, h, draw(entry, model, w, h))


if __name__ == "__main__":
    main()
