#!/usr/bin/env python3
"""Draws the HUD's pictures of a fight: the hit markers that flash on the crosshair (four
diagonal ticks for a body hit, a bolder, longer set for a head hit, white on a soft dark rim so
the HUD's tint colours them and they read on a bright wall as on the night sky), and the red rim
of a hurt player, clear over the middle of the view. Written as PNG files under assets/ui/
(hit_marker.png, hit_marker_head.png, hurt_vignette.png). Standard library only; deterministic."""
import math
import os

from pngfile import write_rgba

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SIZE = 128
SUPER = 4  # samples per pixel along each axis, for smooth edges


def png(path, w, h, px):
    write_rgba(path, w, h, px)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def marker(inner, outer, width, notch):
    """Ticks along the diagonals from `inner` to `outer` pixels off the centre, `width` thick; a
    notch (a short tick across each one's outer end) when `notch` > 0."""
    c = SIZE / 2
    strokes = []
    for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        ux, uy = sx / math.sqrt(2), sy / math.sqrt(2)
        strokes.append((c + ux * inner, c + uy * inner, c + ux * outer, c + uy * outer))
        if notch > 0:
            ex, ey = c + ux * outer, c + uy * outer
            # Across the tick: the perpendicular of (ux, uy).
            strokes.append((ex - uy * notch, ey + ux * notch, ex + uy * notch, ey - ux * notch))
    rim = 2.5
    px = [0] * (SIZE * SIZE * 4)
    for y in range(SIZE):
        for x in range(SIZE):
            white = dark = 0.0
            for j in range(SUPER):
                for i in range(SUPER):
                    sxp, syp = x + (i + 0.5) / SUPER, y + (j + 0.5) / SUPER
                    d = min(segment_distance(sxp, syp, *s) for s in strokes)
                    if d <= width / 2:
                        white += 1
                    elif d <= width / 2 + rim:
                        dark += 1
            n = SUPER * SUPER
            w, k = white / n, dark / n
            a = w + 0.55 * k
            v = int(round(255 * (w / a))) if a > 0 else 0
            o = (y * SIZE + x) * 4
            px[o:o + 4] = [v, v, v, int(round(255 * min(1.0, a)))]
    return px


def vignette(w, h):
    """A red rim, clear over the middle two thirds, deepest in the corners."""
    px = [0] * (w * h * 4)
    for y in range(h):
        for x in range(w):
            u = (x + 0.5) / w * 2 - 1
            v = (y + 0.5) / h * 2 - 1
            r = math.sqrt(u * u * 0.9 + v * v * 1.1)
            t = max(0.0, min(1.0, (r - 0.62) / 0.7))
            a = t * t * (3 - 2 * t)
            o = (y * w + x) * 4
            px[o:o + 4] = [150, 8, 6, int(round(255 * a))]
    return px


def main():
    png(os.path.join(ROOT, "ui", "hit_marker.png"), SIZE, SIZE, marker(18, 38, 6, 0))
    png(os.path.join(ROOT, "ui", "hit_marker_head.png"), SIZE, SIZE, marker(12, 54, 11, 0))
    png(os.path.join(ROOT, "ui", "hurt_vignette.png"), 256, 144, vignette(256, 144))


if __name__ == "__main__":
    main()
