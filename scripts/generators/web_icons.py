#!/usr/bin/env python3
"""Draws the browser build's app icons: a scope sight over a strip of quarantine tape on a dark red
ground, written under web/icons/ (192 and 512 for the install prompt and the home screen, a 512 with
the sight inside the central safe circle for masked launchers, and a square 180 for iOS).
Standard library only; deterministic. Edges are anti-aliased by sampling each pixel on a 4x4 grid."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "icons")
ORANGE = (245, 140, 31)   # the warning orange of the game's logo and menus
RED = (214, 40, 40)
INK = (20, 14, 12)
GROUND_MID = (92, 16, 12)
GROUND_EDGE = (14, 4, 4)
SUB = 4                   # samples per pixel along each axis
TAPE_TILT = math.radians(-14)


def png(path, w, h, rows, alpha):
    """rows: one bytes object a row (RGBA or RGB). Each row takes the filter that packs it best."""
    bpp = 4 if alpha else 3
    stride = w * bpp
    prev = bytes(stride)
    raw = bytearray()
    for row in rows:
        best = None
        for kind in range(5):
            f = bytearray(stride)
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if kind == 0:
                    p = 0
                elif kind == 1:
                    p = a
                elif kind == 2:
                    p = b
                elif kind == 3:
                    p = (a + b) >> 1
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                f[i] = (row[i] - p) & 0xFF
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, kind, f)
        raw += bytes([best[1]]) + best[2]
        prev = row

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def sample(x, y, k):
    """Colour at (x, y) in [-1, 1] (y down); k scales the sight so it can keep to a safe zone."""
    r = math.hypot(x, y)
    c = mix(GROUND_MID, GROUND_EDGE, min(1.0, r / 1.35) ** 0.8)

    # The tape: a tilted band of diagonal stripes with dark hems, running behind the sight.
    v = -math.sin(TAPE_TILT) * x + math.cos(TAPE_TILT) * y
    u = math.cos(TAPE_TILT) * x + math.sin(TAPE_TILT) * y
    if abs(v) < 0.30 * k:
        if abs(v) > 0.25 * k:
            c = INK
        else:
            c = ORANGE if math.floor((u - v) / (0.16 * k)) % 2 == 0 else INK
            c = mix(c, (255, 255, 255), 0.10 * (1 - abs(v) / (0.25 * k)))  # a soft sheen along the tape

    # The sight: a dark lens, an orange ring lit from above, cross ticks and a red centre.
    r /= k
    ax, ay = abs(x) / k, abs(y) / k
    along, across = max(ax, ay), min(ax, ay)
    tick = across < 0.045 and (0.20 < along < 0.62)
    tick_hem = across < 0.085 and (0.17 < along < 0.66)
    if r < 0.60 or tick_hem:
        c = INK
    if r < 0.44:
        c = mix((34, 12, 10), INK, r / 0.44)
    if 0.46 < r < 0.57:
        lit = 0.5 - 0.5 * (y / k) / 0.57  # brighter towards the top edge
        c = mix(mix(ORANGE, (140, 62, 10), 0.55), mix(ORANGE, (255, 214, 140), 0.35), lit)
    if tick:
        c = ORANGE
    if r < 0.12:
        c = RED if r < 0.095 else INK
    if r < 0.05 and x / k < 0 and y / k < 0:
        c = mix(RED, (255, 190, 180), 0.5)  # a glint on the dot
    return c


def rounded_square(x, y, radius):
    """True inside a square of [-1, 1] with rounded corners."""
    qx, qy = abs(x) - (1 - radius), abs(y) - (1 - radius)
    if qx <= 0 or qy <= 0:
        return abs(x) <= 1 and abs(y) <= 1
    return qx * qx + qy * qy <= radius * radius


def draw(size, k, corner):
    """corner: None for a full square (opaque), else the corner radius (transparent outside)."""
    rows = []
    step = 2.0 / (size * SUB)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(SUB):
                y = -1 + (py * SUB + sy + 0.5) * step
                for sx in range(SUB):
                    x = -1 + (px * SUB + sx + 0.5) * step
                    if corner is not None and not rounded_square(x, y, corner):
                        continue
                    s = sample(x, y, k)
                    acc[0] += s[0]; acc[1] += s[1]; acc[2] += s[2]
                    cover += 1
            if corner is None:
                n = SUB * SUB
                row += bytes(int(round(v / n)) for v in acc)
            elif cover == 0:
                row += bytes(4)
            else:
                row += bytes(int(round(v / cover)) for v in acc) + bytes([round(255 * cover / (SUB * SUB))])
        rows.append(bytes(row))
    return rows


def main():
    # (file, size, sight scale, corner radius or None for an opaque square)
    jobs = [
        ("icon-192.png", 192, 1.12, 0.22),
        ("icon-512.png", 512, 1.12, 0.22),
        # Masked launchers may cut the icon to a circle of 80% of its width: the sight (reach 0.67
        # with its hems) scaled by 0.92 stays inside radius 0.8; only tape and ground are cut.
        ("icon-maskable-512.png", 512, 0.92, None),
        # iOS rounds the corners itself and wants no transparency.
        ("apple-touch-icon.png", 180, 1.0, None),
    ]
    for name, size, k, corner in jobs:
        png(os.path.join(OUT, name), size, size, draw(size, k, corner), corner is not None)


if __name__ == "__main__":
    main()
