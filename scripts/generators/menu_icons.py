#!/usr/bin/env python3
"""Draws the menus' button icons and the main menu's shade. Each icon is a white glyph with a soft
dark shadow on a clear background, 96x96, so a widget's colour tints it and it reads on any button:
play, settings, store, quests, spin, arsenal, levels, video, exit, back, close, retry, next, home,
rate, more, privacy, lock, ok, pause. Written as assets/ui/icons/<name>.png. The shade
(assets/ui/menu/shade.png) darkens the live street behind the main menu towards the bottom and the
edges, where the buttons stand. Shapes are signed distances in a unit square (y down); edges are
smoothed over one pixel. Standard library only; deterministic."""
import math
import os

from pngfile import write_rgba

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "ui")
SIZE = 96
STROKE = 0.075  # half the width of drawn lines, in icon units


def length(x, y):
    return math.hypot(x, y)


def disk(cx, cy, r):
    return lambda x, y: length(x - cx, y - cy) - r


def ring(cx, cy, r, w=STROKE):
    return lambda x, y: abs(length(x - cx, y - cy) - r) - w


def seg(ax, ay, bx, by, w=STROKE):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return length(px - vx * t, py - vy * t) - w
    return d


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return length(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def outline(shape, w=STROKE):
    return lambda x, y: abs(shape(x, y)) - w


def poly(pts, r=0.0):
    def d(x, y):
        best, inside = 1e9, False
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, length(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return (-best if inside else best) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def arc(cx, cy, r, start, end, w=STROKE):
    """A stroke along the circle from angle `start` to `end` (degrees, clockwise from east)."""
    a0, a1 = math.radians(start), math.radians(end)

    def d(x, y):
        ang = math.atan2(y - cy, x - cx)
        span = (a1 - a0) % (2 * math.pi)
        rel = (ang - a0) % (2 * math.pi)
        if rel <= span:
            return abs(length(x - cx, y - cy) - r) - w
        ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
        return min(length(x - ex, y - ey) for ex, ey in ends) - w
    return d


def star(cx, cy, ro, ri, points=5):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts, 0.01)


def gear():
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        c, s = math.cos(a), math.sin(a)
        pts = []
        for u, v in ((-0.07, 0.22), (0.07, 0.22), (0.055, 0.4), (-0.055, 0.4)):
            pts.append((0.5 + u * c - v * s, 0.5 + u * s + v * c))
        teeth.append(poly(pts))
    return cut(union(disk(0.5, 0.5, 0.29), *teeth), disk(0.5, 0.5, 0.12))


def wheel():
    spokes = [seg(0.5, 0.54, 0.5 + 0.26 * math.cos(a), 0.54 + 0.26 * math.sin(a), 0.035)
              for a in (i * math.pi / 3 for i in range(6))]
    pointer = poly([(0.41, 0.06), (0.59, 0.06), (0.5, 0.22)], 0.01)
    return union(ring(0.5, 0.54, 0.32, 0.06), disk(0.5, 0.54, 0.07), pointer, *spokes)


ICONS = {
    "play": poly([(0.32, 0.2), (0.32, 0.8), (0.8, 0.5)], 0.03),
    "settings": gear(),
    "store": union(poly([(0.12, 0.24), (0.86, 0.3), (0.78, 0.6), (0.26, 0.6)], 0.02),
                   seg(0.06, 0.18, 0.17, 0.2, 0.05), seg(0.26, 0.6, 0.24, 0.7, 0.05),
                   seg(0.24, 0.7, 0.8, 0.7, 0.05), disk(0.33, 0.82, 0.07), disk(0.72, 0.82, 0.07)),
    "quests": union(outline(box(0.46, 0.5, 0.28, 0.36, 0.06), 0.055),
                    seg(0.32, 0.34, 0.6, 0.34, 0.045), seg(0.32, 0.5, 0.54, 0.5, 0.045),
                    seg(0.56, 0.74, 0.66, 0.84, 0.06), seg(0.66, 0.84, 0.88, 0.58, 0.06)),
    "spin": wheel(),
    "arsenal": union(ring(0.5, 0.5, 0.28, 0.055), seg(0.5, 0.06, 0.5, 0.3, 0.05),
                     seg(0.5, 0.7, 0.5, 0.94, 0.05), seg(0.06, 0.5, 0.3, 0.5, 0.05),
                     seg(0.7, 0.5, 0.94, 0.5, 0.05), disk(0.5, 0.5, 0.07)),
    "levels": union(poly([(0.5, 0.9), (0.24, 0.5), (0.76, 0.5)]), cut(disk(0.5, 0.4, 0.27), disk(0.5, 0.4, 0.1))),
    "video": union(cut(box(0.42, 0.5, 0.32, 0.24, 0.06), poly([(0.34, 0.38), (0.34, 0.62), (0.52, 0.5)])),
                   poly([(0.78, 0.5), (0.94, 0.34), (0.94, 0.66)], 0.02)),
    "exit": union(outline(box(0.34, 0.5, 0.2, 0.36, 0.04), 0.055), seg(0.46, 0.5, 0.9, 0.5, 0.06),
                  seg(0.9, 0.5, 0.74, 0.34, 0.06), seg(0.9, 0.5, 0.74, 0.66, 0.06)),
    "back": union(seg(0.2, 0.5, 0.82, 0.5, 0.075), seg(0.2, 0.5, 0.46, 0.24, 0.075),
                  seg(0.2, 0.5, 0.46, 0.76, 0.075)),
    "close": union(seg(0.24, 0.24, 0.76, 0.76, 0.08), seg(0.76, 0.24, 0.24, 0.76, 0.08)),
    "retry": union(arc(0.5, 0.52, 0.3, -60, 230, 0.07), poly([(0.62, 0.06), (0.9, 0.22), (0.62, 0.4)], 0.01)),
    "next": union(poly([(0.18, 0.2), (0.18, 0.8), (0.62, 0.5)], 0.03), box(0.76, 0.5, 0.07, 0.3, 0.03)),
    "home": union(poly([(0.5, 0.1), (0.92, 0.48), (0.08, 0.48)], 0.02),
                  cut(box(0.5, 0.66, 0.3, 0.24, 0.03), box(0.5, 0.76, 0.08, 0.16))),
    "rate": star(0.5, 0.53, 0.44, 0.19),
    "more": union(disk(0.3, 0.3, 0.13), disk(0.7, 0.3, 0.13), disk(0.3, 0.7, 0.13), disk(0.7, 0.7, 0.13)),
    "privacy": cut(poly([(0.5, 0.06), (0.86, 0.2), (0.8, 0.58), (0.5, 0.94), (0.2, 0.58), (0.14, 0.2)], 0.02),
                   union(seg(0.34, 0.5, 0.46, 0.63, 0.05), seg(0.46, 0.63, 0.68, 0.36, 0.05))),
    "lock": union(cut(box(0.5, 0.66, 0.3, 0.24, 0.05), union(disk(0.5, 0.62, 0.07), box(0.5, 0.72, 0.03, 0.1))),
                  arc(0.5, 0.42, 0.19, 180, 360, 0.07), seg(0.31, 0.42, 0.31, 0.5, 0.07),
                  seg(0.69, 0.42, 0.69, 0.5, 0.07)),
    "ok": union(seg(0.16, 0.52, 0.4, 0.76, 0.09), seg(0.4, 0.76, 0.86, 0.26, 0.09)),
    "pause": union(box(0.33, 0.5, 0.1, 0.32, 0.03), box(0.67, 0.5, 0.1, 0.32, 0.03)),
}


def render(shape, size=SIZE):
    px = bytearray()
    pixel = 1.0 / size
    shadow = (0.02, 0.035)  # a drop to the lower right
    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) * pixel, (j + 0.5) * pixel
            # Inset so the shadow and the smoothing stay inside the picture.
            gx, gy = (x - 0.5) / 0.9 + 0.5, (y - 0.5) / 0.9 + 0.5
            g = max(0.0, min(1.0, 0.5 - shape(gx, gy) / (pixel / 0.9)))
            s = max(0.0, min(1.0, 0.5 - (shape(gx - shadow[0], gy - shadow[1]) - 0.01) / (2.5 * pixel)))
            s *= 0.5
            a = g + s * (1 - g)
            v = int(round(255 * (g / a))) if a > 0 else 0
            px += bytes((v, v, v, int(round(255 * a))))
    return px


def shade(w=192, h=108):
    """Clear at the top middle, darker towards the bottom and the sides."""
    px = bytearray()
    for j in range(h):
        for i in range(w):
            u, v = (i + 0.5) / w, (j + 0.5) / h
            side = abs(u - 0.5) * 2
            a = 0.34 + 0.38 * v ** 1.6 + 0.22 * side ** 2.2
            px += bytes((6, 8, 12, int(round(255 * min(0.9, a)))))
    return px


def main():
    for name, shape in ICONS.items():
        write_rgba(os.path.join(ROOT, "icons", name + ".png"), SIZE, SIZE, render(shape))
    write_rgba(os.path.join(ROOT, "menu", "shade.png"), 192, 108, shade())


if __name__ == "__main__":
    main()
