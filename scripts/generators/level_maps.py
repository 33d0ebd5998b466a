"""Draws the level selection's map pictures: each map scene seen from straight above, its
floors, walls and pieces in their own colours (taller pieces lighter, with a drop shadow), the
zombies' spawn points in red and the player's start in green. Reads assets/scenes/<map>.json
and writes assets/ui/levels/<name>.png. Standard library only; deterministic."""
import json
import math
import os

from pngfile import write_rgba

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
W, H = 320, 180
SUPER = 2
MAPS = {"hospital": "Hospital Map", "train": "Train Map", "city": "City Night", "industrial": "Industrial Map"}


def png(path, w, h, px):
    write_rgba(path, w, h, px)


def colour(c):
    if isinstance(c, list):
        return [max(0.0, min(1.0, float(v))) for v in c[:3]]
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


def pieces(objects, origin=(0.0, 0.0, 0.0), yaw=0.0, out=None, marks=None):
    """Boxes as (centre x, z, half x, half z, yaw, bottom, top, rgb), and the marks."""
    for o in objects:
        if o.get("active") is False:
            continue
        p = o.get("position", [0, 0, 0])
        ry = math.radians(yaw)
        x = origin[0] + p[0] * math.cos(ry) + p[2] * math.sin(ry)
        z = origin[2] - p[0] * math.sin(ry) + p[2] * math.cos(ry)
        y = origin[1] + p[1]
        oy = yaw + (o.get("rotation") or [0, 0, 0])[1]
        comps = o.get("components", [])
        types = [c.get("type") for c in comps]
        name = o.get("name", "")
        if "NpcSpawnPoint" in types or (name.startswith("Spawn") and name[5:].isdigit()):
            marks.append((x, z, "spawn"))
        if name == "Player":
            marks.append((x, z, "player"))
        for c in comps:
            if c.get("type") == "MeshRenderer" and c.get("mesh", "box") == "box" and "color" in c:
                s = o.get("scale", [1, 1, 1])
                out.append((x, z, s[0] / 2, s[2] / 2, oy, y - s[1] / 2, y + s[1] / 2, colour(c["color"])))
        pieces(o.get("children", []), (x, y, z), oy, out, marks)
    return out, marks


def draw(scene):
    boxes, marks = pieces(json.load(open(scene, encoding="utf-8"))["objects"], out=[], marks=[])
    # Ceilings and roofs would hide the floor plan.
    boxes = [b for b in boxes if b[5] < 2.4 and b[6] - b[5] < 12]
    floors = [b for b in boxes if b[6] <= 0.3] or boxes
    def reach(b, along_x):  # half the box's extent along a world axis, turned as it stands
        c, s = abs(math.cos(math.radians(b[4]))), abs(math.sin(math.radians(b[4])))
        return b[2] * c + b[3] * s if along_x else b[2] * s + b[3] * c
    xs = [b[0] + s * reach(b, True) for b in floors for s in (-1, 1)]
    zs = [b[1] + s * reach(b, False) for b in floors for s in (-1, 1)]
    x0, x1, z0, z1 = min(xs), max(xs), min(zs), max(zs)
    w, h = W * SUPER, H * SUPER
    # A card is wide: a map longer north to south is laid on its side, and the plan is drawn
    # larger than would fit whole (up to a fifth cut off at the edges), so it fills the card.
    turned = (z1 - z0) > (x1 - x0)
    if turned:
        boxes = [(b[1], -b[0], b[3], b[2]) + tuple(b[4:]) for b in boxes]
        marks = [(z, -x, kind) for x, z, kind in marks]
        x0, x1, z0, z1 = z0, z1, -x1, -x0
    fit = min(w / (x1 - x0), h / (z1 - z0))
    scale = min(max(w / (x1 - x0), h / (z1 - z0)), fit * 1.25) * 0.96
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2

    def to_px(x, z):  # north (+z) up, or to the left when turned
        return w / 2 + (x - cx) * scale, h / 2 - (z - cz) * scale

    img = [[0.06, 0.07, 0.08] for _ in range(w * h)]

    def fill(b, rgb, shift=0.0, grow=0.0):
        bx, bz, hx, hz, yw = b[0], b[1], b[2] + grow, b[3] + grow, math.radians(b[4])
        cs, sn = math.cos(yw), math.sin(yw)
        r = math.hypot(hx, hz)
        px0, py0 = to_px(bx - r, bz + r)
        px1, py1 = to_px(bx + r, bz - r)
        for py in range(max(0, int(py0 + shift)), min(h, int(py1 + shift) + 2)):
            for px in range(max(0, int(px0 + shift)), min(w, int(px1 + shift) + 2)):
                wx = cx + (px - shift - w / 2) / scale
                wz = cz - (py - shift - h / 2) / scale
                dx, dz = wx - bx, wz - bz
                lx, lz = dx * cs - dz * sn, dx * sn + dz * cs
                if abs(lx) <= hx and abs(lz) <= hz:
                    img[py * w + px] = rgb

    for b in sorted(boxes, key=lambda b: b[6]):
        tall = max(0.0, min(1.0, b[6] / 3.0))
        if b[6] > 0.3:  # a drop shadow to the lower right for what stands up
            fill(b, [0.03, 0.03, 0.035], shift=1.5 * SUPER)
        rgb = [min(1.0, v * (0.72 + 0.45 * tall)) for v in b[7]]
        fill(b, rgb)
    # Marks: spawn points red, the start green, with a dark rim.
    for x, z, kind in marks:
        px, py = to_px(x, z)
        rad = 4.5 * SUPER
        col = [0.9, 0.15, 0.12] if kind == "spawn" else [0.2, 0.9, 0.3]
        for yy in range(int(py - rad - 2), int(py + rad + 3)):
            for xx in range(int(px - rad - 2), int(px + rad + 3)):
                if 0 <= xx < w and 0 <= yy < h:
                    d = math.hypot(xx - px, yy - py)
                    if d <= rad:
                        img[yy * w + xx] = col
                    elif d <= rad + 1.5 * SUPER:
                        img[yy * w + xx] = [0.02, 0.02, 0.02]
    out = bytearray()
    for y in range(H):
        for x in range(W):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    p = img[(y * SUPER + sy) * w + x * SUPER + sx] or [0.06, 0.07, 0.08]
                    for i in range(3):
                        acc[i] += p[i]
            out += bytes(int(round(255 * a / (SUPER * SUPER))) for a in acc) + b"\xff"
    return out


def main():
    for name, scene in MAPS.items():
        png(os.path.join(ROOT, "ui", "levels", name + ".png"), W, H,
            draw(os.path.join(ROOT, "scenes", scene + ".json")))


if __name__ == "__main__":
    main()
