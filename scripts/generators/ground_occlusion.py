"""Bakes a map's ground occlusion: over the floor, in cells of a fixed size, how much of the sky a
point just above the floor sees past the map's own boxes within a couple of metres. The picture's
red is that open fraction (255: nothing near), green the floor's height above the picture's base
in fiftieths of a metre; rows run along +z, columns along +x. Pure Python, deterministic."""
import math
import random

import pngfile

REACH = 1.8       # metres: boxes further away than this along a ray do not darken
STEP = 0.6        # a box top at most this far above the ground counts as floor (platforms, kerbs)
LIFT = 0.05       # rays start this far above the floor
RAYS = 24         # per cell, in two alternating sets
BUCKET = 2.0      # metres, the side of the buckets boxes are sorted into


def _rot(euler):
    """Rows of the rotation matrix for Euler angles in degrees: about z, then x, then y."""
    x, y, z = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return _mul3(ry, _mul3(rx, rz))


def _mul3(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _affine(pos, euler, scale):
    r = _rot(euler)
    return ([[r[i][j] * scale[j] for j in range(3)] for i in range(3)], list(pos))


def _compose(parent, child):
    (pm, pt), (cm, ct) = parent, child
    m = _mul3(pm, cm)
    t = [pt[i] + sum(pm[i][k] * ct[k] for k in range(3)) for i in range(3)]
    return m, t


def _inverse(m):
    a, b, c = m
    det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + \
        a[2] * (b[0] * c[1] - b[1] * c[0])
    if abs(det) < 1e-12:
        return None
    inv = [[(b[1] * c[2] - b[2] * c[1]), -(a[1] * c[2] - a[2] * c[1]), (a[1] * b[2] - a[2] * b[1])],
           [-(b[0] * c[2] - b[2] * c[0]), (a[0] * c[2] - a[2] * c[0]), -(a[0] * b[2] - a[2] * b[0])],
           [(b[0] * c[1] - b[1] * c[0]), -(a[0] * c[1] - a[1] * c[0]), (a[0] * b[1] - a[1] * b[0])]]
    return [[v / det for v in row] for row in inv]


def boxes(objects, templates):
    """World boxes (matrix, translation) of every drawn piece under `objects`; instances of
    `templates` (name -> object) are opened. Round meshes count as the box around them."""
    out = []

    def walk(o, parent):
        if o.get("active") is False:
            return
        node = o
        if "template" in o:
            base = templates.get(o["template"])
            if base is None:
                return
            node = dict(base)
            node["position"], node["rotation"] = o.get("position"), o.get("rotation")
            node["children"] = base.get("children", []) + o.get("children", [])
            node["components"] = base.get("components", []) + o.get("components", [])
        here = _compose(parent, _affine(node.get("position") or [0, 0, 0], node.get("rotation") or [0, 0, 0],
                                        node.get("scale") or [1, 1, 1]))
        if any(c.get("type") == "MeshRenderer" for c in node.get("components", [])):
            out.append(here)
        for ch in node.get("children", []):
            walk(ch, here)

    identity = ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0])
    for o in objects:
        walk(o, identity)
    return out


def _directions(seed):
    """Two sets of RAYS / 2 cosine-weighted directions over the upper hemisphere."""
    rng = random.Random(seed)
    sets = []
    for _ in range(2):
        dirs = []
        n = RAYS // 2
        for k in range(n):
            u = (k + rng.random()) / n
            phi = 2 * math.pi * rng.random()
            r = math.sqrt(u)
            dirs.append((r * math.cos(phi), math.sqrt(max(0.0, 1 - u)), r * math.sin(phi)))
        sets.append(dirs)
    return sets


class _Box:
    __slots__ = ("inv", "t", "lo", "hi", "dirs")

    def __init__(self, m, t, inv, dir_sets):
        self.inv, self.t = inv, t
        corners = [[t[i] + sum(m[i][k] * (0.5 if (c >> k) & 1 else -0.5) for k in range(3)) for i in range(3)]
                   for c in range(8)]
        self.lo = [min(c[i] for c in corners) for i in range(3)]
        self.hi = [max(c[i] for c in corners) for i in range(3)]
        # Each ray direction in the box's own frame, as (d, 1 / d) per axis.
        self.dirs = [[self._local_dir(d) for d in ds] for ds in dir_sets]

    def _local_dir(self, d):
        ld = [sum(self.inv[i][k] * d[k] for k in range(3)) for i in range(3)]
        return [(v, 1.0 / v if abs(v) > 1e-12 else 0.0) for v in ld]

    def local(self, p):
        q = [p[i] - self.t[i] for i in range(3)]
        return [sum(self.inv[i][k] * q[k] for k in range(3)) for i in range(3)]


def _hit(o, d):
    """Distance along the ray to the unit box [-0.5, 0.5]^3 from outside it, or None."""
    tmin, tmax = 0.0, REACH
    for i in range(3):
        v, inv = d[i]
        if inv == 0.0:
            if abs(o[i]) > 0.5:
                return None
            continue
        t1, t2 = (-0.5 - o[i]) * inv, (0.5 - o[i]) * inv
        if t1 > t2:
            t1, t2 = t2, t1
        if t1 > tmin:
            tmin = t1
        if t2 < tmax:
            tmax = t2
        if tmin > tmax:
            return None
    return tmin


def bake(box_list, extent, cell, seed=7):
    """The open fraction and floor height of each cell over extent (x0, z0, x1, z1):
    (width, height, base y, rgba bytes)."""
    x0, z0, x1, z1 = extent
    w, h = max(1, int(math.ceil((x1 - x0) / cell))), max(1, int(math.ceil((z1 - z0) / cell)))
    dir_sets = _directions(seed)
    items = []
    for m, t in box_list:
        inv = _inverse(m)
        if inv is not None:
            items.append(_Box(m, t, inv, dir_sets))
    buckets = {}
    for b in items:
        for bx in range(int(math.floor((b.lo[0] - REACH - x0) / BUCKET)), int((b.hi[0] + REACH - x0) / BUCKET) + 1):
            for bz in range(int(math.floor((b.lo[2] - REACH - z0) / BUCKET)),
                            int((b.hi[2] + REACH - z0) / BUCKET) + 1):
                buckets.setdefault((bx, bz), []).append(b)
    base = min((b.hi[1] for b in items), default=0.0)
    base = min(base, 0.0)
    open_ = [[1.0] * w for _ in range(h)]
    floor = [[base] * w for _ in range(h)]
    inside = [[False] * w for _ in range(h)]
    for j in range(h):
        z = z0 + (j + 0.5) * cell
        for i in range(w):
            x = x0 + (i + 0.5) * cell
            near = buckets.get((int((x - x0) // BUCKET), int((z - z0) // BUCKET)), [])
            # The floor: the highest low top under the cell's middle.
            fy = None
            for b in near:
                if b.hi[1] <= base + STEP and (fy is None or b.hi[1] > fy):
                    lo = b.local([x, (b.lo[1] + b.hi[1]) / 2, z])
                    if abs(lo[0]) <= 0.5 and abs(lo[2]) <= 0.5:
                        fy = b.hi[1]
            fy = base if fy is None else fy
            floor[j][i] = fy
            p = [x, fy + LIFT, z]
            cand = []
            for b in near:
                if b.hi[1] <= p[1] or b.lo[1] >= p[1] + REACH:
                    continue
                if b.lo[0] > x + REACH or b.hi[0] < x - REACH or b.lo[2] > z + REACH or b.hi[2] < z - REACH:
                    continue
                lo = b.local(p)
                if abs(lo[0]) < 0.5 and abs(lo[1]) < 0.5 and abs(lo[2]) < 0.5:
                    inside[j][i] = True
                    break
                cand.append((b, lo))
            if inside[j][i]:
                continue
            k = (i + j) & 1
            total = 0.0
            for r in range(len(dir_sets[k])):
                best = REACH
                for b, lo in cand:
                    t = _hit(lo, b.dirs[k][r])
                    if t is not None and t < best:
                        best = t
                f = best / REACH
                total += f * f
            open_[j][i] = total / len(dir_sets[k])
    _fill_inside(open_, floor, inside, w, h)
    open_ = _blur(open_, w, h)
    px = bytearray()
    for j in range(h):
        for i in range(w):
            px += bytes((int(round(max(0.0, min(1.0, open_[j][i])) * 255)),
                         int(round(max(0.0, min(255.0, (floor[j][i] - base) * 50)))), 0, 255))
    return w, h, base, px


def _fill_inside(open_, floor, inside, w, h):
    """Cells inside a solid take their open neighbours' mean, so a wall's foot reads the floor
    beside it; what stays enclosed reads as open."""
    for _ in range(4):
        done = []
        for j in range(h):
            for i in range(w):
                if not inside[j][i]:
                    continue
                vals = [(open_[b][a], floor[b][a]) for b in range(max(0, j - 1), min(h, j + 2))
                        for a in range(max(0, i - 1), min(w, i + 2)) if not inside[b][a]]
                if vals:
                    done.append((j, i, sum(v[0] for v in vals) / len(vals), min(v[1] for v in vals)))
        for j, i, o, f in done:
            open_[j][i], floor[j][i], inside[j][i] = o, f, False
        if not done:
            break


def _blur(v, w, h):
    out = [[0.0] * w for _ in range(h)]
    for j in range(h):
        for i in range(w):
            s, n = 0.0, 0
            for b in range(max(0, j - 1), min(h, j + 2)):
                for a in range(max(0, i - 1), min(w, i + 2)):
                    s += v[b][a]
                    n += 1
            out[j][i] = s / n
    return out


def write(path, box_list, extent, cell):
    """Bakes and writes the picture; returns the look's fields that point at it."""
    w, h, base, px = bake(box_list, extent, cell)
    pngfile.write_rgba(path, w, h, px)
    return {"occlusionOrigin": [round(extent[0], 3), round(base, 3), round(extent[1], 3)],
            "occlusionCell": cell}
