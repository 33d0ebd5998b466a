#!/usr/bin/env python3
"""Draws the spin reel's nine reward pictures: banknotes for cash (one note, a fan of two, a
strapped stack), gold bricks (one, a pyramid of three), a grenade, a health kit, a curved arrow for
"try again" and a heap of coins under a burst for the jackpot. Each is a 320x260 PNG with a clear
background, the size of a reel cell, written as assets/ui/reward_<name>.png. Standard library
only; deterministic."""
import math
import os

from pngfile import write_rgba

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "ui")
W, H = 320, 260
SUPER = 3  # samples per pixel along each axis, for smooth edges


def png(path, px):
    write_rgba(path, W, H, px)


def rgb(hexcode, a=1.0):
    return (int(hexcode[1:3], 16) / 255, int(hexcode[3:5], 16) / 255, int(hexcode[5:7], 16) / 255, a)


# A shape is (inside(x, y) -> bool, bounding box, colour); shapes paint over one another in order.
def rect(cx, cy, w, h, colour, angle=0.0, radius=0.0):
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        qx, qy = abs(u) - (w / 2 - radius), abs(v) - (h / 2 - radius)
        out = math.hypot(max(qx, 0), max(qy, 0))
        return out + min(max(qx, qy), 0) <= radius

    r = math.hypot(w, h) / 2 + 1
    return inside, (cx - r, cy - r, cx + r, cy + r), colour


def circle(cx, cy, r, colour, hole=0.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        return hole <= d <= r

    return inside, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), colour


def polygon(points, colour):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return inside, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1), colour


def arc(cx, cy, r, width, start, end, colour):
    """A band `width` thick along the circle of radius r, from angle `start` to `end` (radians,
    counter-clockwise on screen, y down)."""

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        a = math.atan2(cy - y, x - cx) % (2 * math.pi)
        s, e = start % (2 * math.pi), end % (2 * math.pi)
        return s <= a <= e if s <= e else (a >= s or a <= e)

    rr = r + width
    return inside, (cx - rr, cy - rr, cx + rr, cy + rr), colour


def paint(shapes):
    acc = [[0.0, 0.0, 0.0, 0.0] for _ in range(W * H)]
    for inside, (x0, y0, x1, y1), (r, g, b, a) in shapes:
        for y in range(max(0, int(y0)), min(H, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(W, int(x1) + 1)):
                n = 0
                for j in range(SUPER):
                    for i in range(SUPER):
                        if inside(x + (i + 0.5) / SUPER, y + (j + 0.5) / SUPER):
                            n += 1
                if n == 0:
                    continue
                cover = a * n / (SUPER * SUPER)
                p = acc[y * W + x]
                out_a = cover + p[3] * (1 - cover)
                for k, c in enumerate((r, g, b)):
                    p[k] = (c * cover + p[k] * p[3] * (1 - cover)) / out_a
                p[3] = out_a
    px = []
    for p in acc:
        px += [round(p[0] * 255), round(p[1] * 255), round(p[2] * 255), round(p[3] * 255)]
    return px


GREEN, GREEN_DARK, GREEN_LIGHT = rgb("#3f9a4e"), rgb("#23602e"), rgb("#9fdc9c")
GOLD, GOLD_DARK, GOLD_LIGHT = rgb("#f2b632"), rgb("#a8741a"), rgb("#ffe38a")
SHADOW = rgb("#000000", 0.35)


def note(cx, cy, angle=0.0):
    """A banknote: dark rim, green face, a light oval with the value mark in the middle."""
    return [rect(cx + 4, cy + 6, 200, 104, SHADOW, angle, 10),
            rect(cx, cy, 200, 104, GREEN_DARK, angle, 10),
            rect(cx, cy, 186, 90, GREEN, angle, 6),
            circle(cx, cy, 30, GREEN_LIGHT),
            circle(cx, cy, 18, GREEN_DARK, hole=10)]


def brick(cx, cy, w=130, h=64):
    """A gold bar seen from the front: the slanted top lighter, the face, the dark base."""
    top = polygon([(cx - w / 2 + 16, cy - h / 2), (cx + w / 2 - 16, cy - h / 2),
                   (cx + w / 2 - 4, cy - h / 2 + 18), (cx - w / 2 + 4, cy - h / 2 + 18)], GOLD_LIGHT)
    face = polygon([(cx - w / 2 + 4, cy - h / 2 + 18), (cx + w / 2 - 4, cy - h / 2 + 18),
                    (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)], GOLD)
    base = rect(cx, cy + h / 2 - 4, w, 8, GOLD_DARK)
    return [rect(cx + 5, cy + 7, w, h, SHADOW, 0, 6), face, top, base]


def coin(cx, cy, r=34):
    return [circle(cx + 3, cy + 4, r, SHADOW), circle(cx, cy, r, GOLD_DARK), circle(cx, cy, r - 5, GOLD),
            circle(cx, cy, r - 12, GOLD_LIGHT, hole=r - 17)]


def star(cx, cy, outer, inner, points, colour, turn=0.0):
    pts = []
    for k in range(points * 2):
        a = turn + math.pi * k / points - math.pi / 2
        rr = outer if k % 2 == 0 else inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, colour)


def icons():
    cx, cy = W / 2, H / 2
    yield "reward_cash_small", note(cx, cy)
    yield "reward_cash", note(cx - 18, cy - 14, -0.18) + note(cx + 18, cy + 16, 0.12)
    stack = []
    for k in range(4):
        stack += note(cx, cy + 42 - k * 22)
    stack += [rect(cx, cy - 24, 40, 104, rgb("#e8e2c8"), 0, 4), rect(cx, cy - 24, 40, 10, rgb("#b8ae88"))]
    yield "reward_cash_stack", stack
    yield "reward_gold_small", brick(cx, cy + 10)
    yield "reward_gold", brick(cx - 68, cy + 40) + brick(cx + 68, cy + 40) + brick(cx, cy - 22)
    body = rgb("#4d5a2c")
    yield "reward_grenade", [
        circle(cx + 5, cy + 28, 66, SHADOW),
        circle(cx, cy + 22, 66, rgb("#2f3a1a")),
        circle(cx, cy + 22, 58, body),
        rect(cx, cy + 22, 116, 6, rgb("#2f3a1a")),
        rect(cx, cy + 2, 6, 100, rgb("#2f3a1a")),
        rect(cx, cy - 54, 44, 28, rgb("#6d6f73"), 0, 4),
        rect(cx + 34, cy - 34, 16, 74, rgb("#8a8d92"), -0.5, 6),
        circle(cx - 36, cy - 64, 18, rgb("#c9ccd1"), hole=11),
    ]
    yield "reward_healthkit", [
        rect(cx + 6, cy + 8, 190, 150, SHADOW, 0, 18),
        rect(cx, cy - 78, 70, 30, rgb("#9aa0a6"), 0, 8),
        rect(cx, cy - 78, 44, 14, rgb("#000000", 0.0)),
        rect(cx, cy, 190, 150, rgb("#f4f4f4"), 0, 18),
        rect(cx, cy + 66, 190, 18, rgb("#d6d6d6"), 0, 8),
        rect(cx, cy, 42, 110, rgb("#d32f2f"), 0, 4),
        rect(cx, cy, 110, 42, rgb("#d32f2f"), 0, 4),
    ]
    grey = rgb("#b0bec5")
    head_a = math.radians(-20)
    hx, hy = cx + 78 * math.cos(head_a), cy - 78 * math.sin(head_a)
    yield "reward_try_again", [
        arc(cx + 4, cy + 5, 78, 26, math.radians(20), math.radians(340), SHADOW),
        arc(cx, cy, 78, 26, math.radians(20), math.radians(340), grey),
        polygon([(hx - 34, hy - 6), (hx + 34, hy - 6), (hx, hy + 40)], grey),
    ]
    jackpot = [star(cx, cy - 10, 128, 92, 12, rgb("#ff7043", 0.9)),
               star(cx, cy - 10, 104, 78, 12, rgb("#ffca28"), turn=math.pi / 12)]
    for dx, dy in ((-70, 60), (0, 66), (70, 60), (-36, 22), (36, 22), (0, -18)):
        jackpot += coin(cx + dx, cy + dy)
    yield "reward_jackpot", jackpot


def main():
    for name, shapes in icons():
        path = os.path.join(ROOT, name + ".png")
        png(path, paint(shapes))
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
