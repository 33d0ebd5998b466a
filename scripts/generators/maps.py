#!/usr/bin/env python3
"""Writes the four level scenes, the level HUD and the map props.

Run from anywhere: python3 scripts/generators/maps.py
Outputs (all committed):
  assets/scenes/{Hospital Map,Train Map,City Night,Industrial Map}.json
  assets/templates/Hud*.json, Map*.json, Prop*.json

Level geometry is built from boxes: each solid piece carries a MeshRenderer and a static
BoxCollider, sized by the object's scale, so bullets, the player's capsule and the navigation
bake all see the same shape. Ceilings and roofs are drawn only: nobody reaches them, and a
collider there would only add islands to the navigation mesh.
"""
import json
import math
import os
import re

import ground_occlusion

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, '..', '..', 'assets')
# The cells of the baked ground occlusion, metres.
OCCLUSION_CELL = 0.125

# Kill target of each level 0..29. Every target stays below the number of zombies the level's
# schedule is sure to spawn on its map (tests/game/maps checks it against the real files), and on
# each map a later level asks for no fewer kills and no smaller share. The targets were set from
# the human-like bot's balance runs: a level ends at its target, so a lower one is an easier level,
# and each target is where the map's win rate meets a curve from 90 % at level 9 down to 50 % at
# level 30 (shown numbers).
KILL_TARGETS = [
    3, 7, 11, 11,      # 0-3
    12, 12, 16, 13,    # 4-7
    13, 14, 19, 17,    # 8-11
    14, 16, 21, 20,    # 12-15
    14, 17, 23, 22,    # 16-19
    15, 19, 25, 23,    # 20-23
    17, 22, 27, 26,    # 24-27
    25, 28,            # 28-29
]
assert len(KILL_TARGETS) == 30

# Each director's template list: 0..4 ordinary, 5..7 bosses (the hospital's director uses 5 and 6).
# The maps draw their own variants of the common zombie and the bosses (assets/templates/Zombie*.json),
# so that each map is as hard as its levels' place in the campaign: the open night city and
# industrial site with faster zombies and tougher bosses, the hospital's corridors with zombies
# that take one more pistol shot.
ZOMBIES = {
    "HospitalSceneManager": ["@ZombieHospital"] * 5 + ["@ZombieBoss", "@ZombieBossBrute", "@ZombieBoss"],
    "TrainScenemanager": ["@Zombie"] * 5 + ["@ZombieBoss", "@ZombieBossBrute", "@ZombieBoss"],
    "CityNightSceneManager": ["@ZombieCity"] * 5 + ["@ZombieBossCity", "@ZombieBossBruteCity", "@ZombieBossCity"],
    "IndustorySceneManager": ["@ZombieIndustrial"] * 5
    + ["@ZombieBossIndustrial", "@ZombieBossBruteIndustrial", "@ZombieBossIndustrial"],
}


def r3(v):
    return [round(float(x), 3) for x in v]


def yaw_to(frm, to):
    """Yaw (degrees) that turns +z from `frm` towards `to` on the ground."""
    return round(math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2])), 1)


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, tag=None,
        layer=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def mesh(color, mesh_name="box", **kw):
    m = {"type": "MeshRenderer", "mesh": mesh_name, "color": color}
    m.update(kw)
    return m


def solid(name, center, size, color, yaw=0.0, **mesh_kw):
    """A box piece that blocks: drawn and collided."""
    return obj(name, pos=center, rot=[0, yaw, 0] if yaw else None, scale=size,
               comps=[mesh(color, **mesh_kw), {"type": "BoxCollider"}])


def drawn(name, center, size, color, yaw=0.0, **mesh_kw):
    """A box piece that is only drawn (ceilings, roofs, rails, glow panels). A flat one lying on
    the floor (lane paint, a stripe) only takes shadows: it would cast none worth the time."""
    if size[1] <= 0.02:
        mesh_kw.setdefault("castShadows", False)
    return obj(name, pos=center, rot=[0, yaw, 0] if yaw else None, scale=size,
               comps=[mesh(color, **mesh_kw)])


def span(name, a, b, y0, y1, thick, color):
    """A wall from ground point a to b (x, z), from height y0 to y1."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    c = [(a[0] + b[0]) / 2, (y0 + y1) / 2, (a[1] + b[1]) / 2]
    return solid(name, c, [thick, y1 - y0, length], color, yaw=round(yaw, 3))


def wall_with_gaps(name, a, b, gaps, height, thick, color, lintel=None):
    """A straight wall along x or z with door gaps given as (centre offset from a, width)."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    pieces, cursor, k = [], 0.0, 0
    for off, width in sorted(gaps) + [(length + 1e9, 0)]:
        start = min(off - width / 2, length)
        if start - cursor > 0.05:
            pieces.append(span(f"{name}_{k}", (a[0] + ux * cursor, a[1] + uz * cursor),
                               (a[0] + ux * start, a[1] + uz * start), 0, height, thick, color))
            k += 1
        if lintel and off < length:
            s, e = off - width / 2, off + width / 2
            pieces.append(span(f"{name}_{k}", (a[0] + ux * s, a[1] + uz * s), (a[0] + ux * e, a[1] + uz * e),
                               lintel, height, thick, color))
            k += 1
        cursor = off + width / 2
    return pieces


def point_light(name, pos, color, intensity, rng, fixture=None, fixture_size=(0.6, 0.08, 0.6)):
    comps = [{"type": "Light", "kind": "point", "color": color, "intensity": intensity, "range": rng}]
    if fixture:
        comps.append(mesh(fixture, unlit=True, emissive=fixture, size=list(fixture_size)))
    return obj(name, pos=pos, comps=comps)


def sun(direction_euler, color, intensity):
    return obj("Sun", rot=direction_euler,
               comps=[{"type": "Light", "kind": "directional", "color": color, "intensity": intensity, "range": 1}])


def group(name, children, pos=None):
    return obj(name, pos=pos, children=children)


def instance(template, name, pos, yaw=0.0, comps=None, children=None):
    o = {"template": template, "name": name, "position": r3(pos)}
    if yaw:
        o["rotation"] = [0, round(yaw, 1), 0]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


# The HUD's texts name their entries in assets/lang/<code>.json; the English text here is what
# the scene shows until the language is applied.
HUD_TEXT_KEYS = {
    "II": "hud.pauseGlyph", "G": "hud.grenadeGlyph", "WARNING: THE HORDE IS COMING": "hud.hordeWarning",
    "OBJECTIVE": "hud.objective", "Continue": "hud.continue", "PAUSED": "hud.paused",
    "Mission": "hud.mission", "Zombies killed": "hud.zombiesKilled", "Headshots": "hud.headshots",
    "Resume": "hud.resume", "Restart": "hud.restart", "Home": "hud.home",
    "MISSION COMPLETE": "hud.missionComplete", "Headshot cash": "hud.headshotCash",
    "Combo cash": "hud.comboCash", "Item drops": "hud.itemDrops", "Total reward": "hud.totalReward",
    "Next": "hud.next", "Replay": "hud.replay", "MISSION FAILED": "hud.missionFailed", "Retry": "hud.retry",
    "Enjoying Quarantine Line?": "hud.rateQuestion", "Rate": "hud.rate", "Later": "hud.later",
    "+ CASH BONUS": "hud.cashBonus", "HEADSHOT!": "hud.headshot",
}


def localize(o):
    """Gives every keyed text of the tree its LocalizedText, and each mission text its key."""
    comps = o.get("components", [])
    for i, c in enumerate(list(comps)):
        if c.get("type") == "Text" and c.get("text") in HUD_TEXT_KEYS and \
                not any(x.get("type") == "LocalizedText" for x in comps):
            comps.insert(comps.index(c) + 1, {"type": "LocalizedText", "key": HUD_TEXT_KEYS[c["text"]]})
        if c.get("type") == "TaskManager" and c.get("task") in BRIEFING:
            c["taskKey"] = "hud.task%d" % (BRIEFING.index(c["task"]) + 1)
    for ch in o.get("children", []):
        localize(ch)
    return o


# ----------------------------------------------------------------------------------------------
# Materials: the textures the game draws itself (MaterialTextures), laid along the world's axes
# ("box": nothing stretches, neighbouring pieces continue each other; "triplanar" for round
# things) at `scale` repeats per metre. The piece's colour tints the texture. Rules match the
# piece's name, first match wins; pieces that match none keep their flat colour (glass, glow,
# lane paint, sheets).

def surface(texture, scale, mapping="box"):
    return {"texture": texture, "mapping": mapping, "uvScale": [scale, scale]}


def texture_rules(rules):
    return [(re.compile(pattern), look) for pattern, look in rules]


TEMPLATE_RULES = texture_rules([
    (r"^Car/(Body|Cabin)$", surface("metal_painted", 0.5)),
    (r"^WreckedCar/(Body|Cabin)$", surface("metal_rusted", 0.5)),
    (r"^StreetLamp/(Pole|Arm)$", surface("metal_painted", 1.0)),
    (r"^FloodLight/Mast$", surface("metal_rusted", 0.7)),
    (r"^Container/Box$", surface("container", 0.45)),
    (r"^Container/Ribs$", surface("metal_rusted", 0.5)),
    (r"^Crate/Box$", surface("wood", 0.8)),
    (r"^Crate/Band$", surface("metal_rusted", 1.0)),
    (r"^Barrel/Drum$", surface("metal_rusted", 0.8, "triplanar")),
    (r"^HospitalBed/(Frame|Headboard)$", surface("metal_painted", 1.0)),
    (r"^Bench/(Seat|Back)$", surface("wood", 0.9)),
    (r"^Barrier/Block$", surface("concrete", 0.6)),
    (r"^Carriage/Floor$", surface("linoleum", 0.5)),
    (r"^Carriage/(Roof|Side|End)", surface("metal_painted", 0.35)),
    (r"^Carriage/Seat", surface("seat_fabric", 1.2)),
])

MAP_RULES = {
    "hospital": texture_rules([
        (r"^Floor$", surface("linoleum", 0.25)),
        (r"^FloorLobby$", surface("tiles", 0.5)),
        (r"^Ceiling$", surface("plaster", 0.3)),
        (r"^(Outer|Lobby|Corridor|Ward)[NSEW]", surface("plaster", 0.3)),
        (r"^ReceptionDesk$", surface("wood", 0.8)),
        (r"^Pillar", surface("concrete", 0.5)),
    ]),
    "train": texture_rules([
        (r"^Ground$", surface("asphalt", 0.25)),
        (r"^Platform$", surface("concrete", 0.35)),
        (r"^Canopy$", surface("metal_rusted", 0.3)),
        (r"^BackWall$", surface("brick", 0.45)),
        (r"^Column", surface("metal_painted", 0.8)),
        (r"^Gangway", surface("metal_rusted", 0.8)),
        (r"^Rail", surface("metal_rusted", 1.0)),
        (r"^Sleeper", surface("wood", 1.0)),
        (r"^(YardWall|EndW|EndE)", surface("concrete", 0.4)),
    ]),
    "city": texture_rules([
        (r"^Road$", surface("asphalt", 0.25)),
        (r"^Sidewalk", surface("tiles", 0.6)),
        (r"^Building\d+_\d+$", surface("brick", 0.4)),
        (r"^Edge[NSEW]", surface("concrete", 0.4)),
    ]),
    "industrial": texture_rules([
        (r"^Yard$", surface("concrete", 0.2)),
        (r"^Warehouse[AB][NSEW]", surface("container", 0.35)),
        (r"^Warehouse[AB]Roof$", surface("metal_rusted", 0.2)),
        (r"^Rack", surface("metal_painted", 0.6)),
        (r"^Fence", surface("metal_rusted", 0.5)),
    ]),
}


def apply_textures(o, rules, path=""):
    """Gives each drawn piece of `o` (and its children) the look of the first rule its name (for
    templates, "Root/Child") matches."""
    name = o.get("name", "")
    here = f"{path}/{name}" if path else name
    key = here if path else name
    for comp in o.get("components", []):
        if comp.get("type") != "MeshRenderer" or "texture" in comp:
            continue
        for pattern, look in rules:
            if pattern.search(key) or pattern.search(name):
                comp.update(look)
                break
    for child in o.get("children", []):
        apply_textures(child, rules, here)
    return o


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ----------------------------------------------------------------------------------------------
# Props and map pieces (templates)

def prop_templates():
    t = {}
    t["PropCar"] = obj("Car", children=[
        solid("Body", [0, 0.55, 0], [1.9, 0.8, 4.4], "#5a1f1f"),
        solid("Cabin", [0, 1.2, -0.2], [1.7, 0.6, 2.3], "#3a1515"),
        drawn("Windscreen", [0, 1.2, 0.96], [1.6, 0.5, 0.04], "#1c2430"),
        drawn("WheelFL", [0.9, 0.35, 1.3], [0.25, 0.7, 0.7], "#111111", mesh_name="cylinder"),
        drawn("WheelFR", [-0.9, 0.35, 1.3], [0.25, 0.7, 0.7], "#111111", mesh_name="cylinder"),
        drawn("WheelBL", [0.9, 0.35, -1.3], [0.25, 0.7, 0.7], "#111111", mesh_name="cylinder"),
        drawn("WheelBR", [-0.9, 0.35, -1.3], [0.25, 0.7, 0.7], "#111111", mesh_name="cylinder"),
        drawn("TailLights", [0, 0.75, -2.21], [1.6, 0.12, 0.02], "#ff2a1a", unlit=True, emissive="#ff2a1a"),
    ])
    t["PropWreckedCar"] = obj("WreckedCar", children=[
        solid("Body", [0, 0.45, 0], [1.9, 0.7, 4.3], "#3b3f44"),
        solid("Cabin", [0, 1.0, 0.3], [1.7, 0.5, 1.9], "#2a2d31"),
        drawn("Scorch", [0, 0.81, -1.2], [1.8, 0.02, 1.6], "#151515"),
    ])
    t["PropStreetLamp"] = obj("StreetLamp", children=[
        solid("Pole", [0, 2.5, 0], [0.18, 5.0, 0.18], "#2b2e33"),
        drawn("Arm", [0, 4.95, 0.6], [0.12, 0.12, 1.3], "#2b2e33"),
        point_light("Lamp", [0, 4.8, 1.2], "#ffc878", 2.6, 18, fixture="#ffe3b0", fixture_size=(0.5, 0.12, 0.35)),
    ])
    t["PropCeilingLight"] = obj("CeilingLight", children=[
        point_light("Lamp", [0, 0, 0], "#e8f4ff", 1.3, 9, fixture="#f4faff", fixture_size=(1.2, 0.05, 0.3)),
    ])
    t["PropFloodLight"] = obj("FloodLight", children=[
        solid("Mast", [0, 4, 0], [0.3, 8, 0.3], "#4d5055"),
        point_light("Lamp", [0, 7.8, 0.4], "#fff2d8", 2.5, 22, fixture="#fff6e6", fixture_size=(1.0, 0.5, 0.2)),
    ])
    t["PropContainer"] = obj("Container", children=[
        solid("Box", [0, 1.3, 0], [2.44, 2.6, 6.06], "#8a3324"),
        drawn("DoorLine", [0, 1.3, -3.04], [0.04, 2.4, 0.02], "#3a140e"),
        drawn("Ribs", [0, 1.3, 0], [2.48, 2.5, 0.1], "#6e281c"),
    ])
    t["PropCrate"] = obj("Crate", children=[
        solid("Box", [0, 0.6, 0], [1.2, 1.2, 1.2], "#8b6b3e"),
        drawn("Band", [0, 0.6, 0], [1.22, 0.12, 1.22], "#5e4727"),
    ])
    t["PropBarrel"] = obj("Barrel", children=[
        solid("Drum", [0, 0.45, 0], [0.6, 0.9, 0.6], "#2f5d8a", mesh_name="cylinder"),
    ])
    t["PropHospitalBed"] = obj("HospitalBed", children=[
        solid("Frame", [0, 0.35, 0], [0.95, 0.7, 2.1], "#c9d0d6"),
        drawn("Sheet", [0, 0.72, 0.1], [0.9, 0.06, 1.7], "#eef3f6"),
        drawn("Pillow", [0, 0.78, -0.8], [0.6, 0.1, 0.35], "#ffffff"),
        drawn("Headboard", [0, 0.9, -1.03], [0.95, 0.5, 0.05], "#8c98a3"),
    ])
    t["PropBench"] = obj("Bench", children=[
        solid("Seat", [0, 0.25, 0], [2.0, 0.5, 0.5], "#5b4633"),
        drawn("Back", [0, 0.75, -0.22], [2.0, 0.5, 0.06], "#5b4633"),
    ])
    t["PropBarrier"] = obj("Barrier", children=[
        solid("Block", [0, 0.45, 0], [0.6, 0.9, 2.8], "#b8b2a6"),
        drawn("Stripe", [0, 0.75, 0], [0.62, 0.12, 2.82], "#c23a22"),
    ])
    return t


def carriage_template():
    """A passenger carriage 18 m long, 3.2 m wide: floor 0.3 m above the ground, two doors per
    side and a wide gangway at each end so the fight can pass through the train."""
    L, W, H, floor = 18.0, 3.2, 2.4, 0.3
    body, trim = "#3d5a73", "#d8dde2"
    hx, hz = W / 2, L / 2
    parts = [
        solid("Floor", [0, floor / 2, 0], [W, floor, L], "#4a4a4a"),
        drawn("Roof", [0, floor + H + 0.1, 0], [W + 0.1, 0.2, L + 0.1], "#9aa3ab"),
        drawn("Stripe+", [hx + 0.09, floor + 1.0, 0], [0.02, 0.2, L], trim),
        drawn("Stripe-", [-hx - 0.09, floor + 1.0, 0], [0.02, 0.2, L], trim),
    ]
    doors = [(4.0, 1.4), (14.0, 1.4)]
    parts += wall_with_gaps("SideA", (hx, -hz), (hx, hz), doors, floor + H, 0.15, body)
    parts += wall_with_gaps("SideB", (-hx, -hz), (-hx, hz), doors, floor + H, 0.15, body)
    parts += wall_with_gaps("EndA", (-hx, hz), (hx, hz), [(W / 2, 1.6)], floor + H, 0.15, body)
    parts += wall_with_gaps("EndB", (-hx, -hz), (hx, -hz), [(W / 2, 1.6)], floor + H, 0.15, body)
    # Windows along both sides, drawn over the walls inside and out (each pane its own picture).
    for i, z in enumerate([-7.0, -3.5, 3.5, 7.0]):
        for side, sx in (("A", 1), ("B", -1)):
            for face, off in (("Out", 0.085), ("In", -0.085)):
                parts.append(drawn(f"Window{side}{face}{i}", [sx * (hx + off), floor + 1.55, z], [0.01, 0.9, 2.6],
                                   "#ffffff", texture="train_window", mapping="uv"))
    # Seat rows against the windows, leaving the aisle and the door bays free.
    for i, z in enumerate([-6.5, -3.5, 3.5, 6.5, -8.2, 8.2]):
        parts.append(solid(f"SeatA{i}", [hx - 0.45, floor + 0.25, z], [0.75, 0.5, 1.4], "#7a2e2e"))
        parts.append(solid(f"SeatB{i}", [-hx + 0.45, floor + 0.25, z], [0.75, 0.5, 1.4], "#7a2e2e"))
    parts.append(point_light("Lamp", [0, floor + H - 0.1, 0], "#dde8ff", 1.2, 10, fixture="#eef4ff",
                             fixture_size=(0.3, 0.04, 6.0)))
    return obj("Carriage", children=parts)


# ----------------------------------------------------------------------------------------------
# HUD

def rt(anchor_min, anchor_max, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def center_rt(pos=(0, 0), size=(100, 100)):
    return rt((0.5, 0.5), (0.5, 0.5), pos, size)


def fill_rt():
    return rt((0, 0), (1, 1), (0, 0), (0, 0))


def ui(name, rect, comps=None, children=None, active=None):
    return obj(name, comps=[rect] + (comps or []), children=children, active=active)


def text(value, size=40, color="#ffffff", align=1):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}


def image(color, sprite=None):
    i = {"type": "Image", "color": color}
    if sprite:
        i["sprite"] = sprite
    return i


def quiet_group(alpha=0.0):
    """A fader for a widget that shows something and never takes a tap."""
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": False, "blocksRaycasts": False}


def button(name, rect, label, method, color="#8c1c13", arg=None, interactable=None, size=44, back=False,
           icon=None):
    click = {"target": ".", "method": method}
    if arg is not None:
        click["arg"] = arg
    b = {"type": "Button", "onClick": [click]}
    if interactable is not None:
        b["interactable"] = interactable
    if back:  # what Esc or the controller's B presses on its panel
        b["back"] = True
    if icon is None:
        return ui(name, rect, [image(color), b], [ui("Label", fill_rt(), [text(label, size)])])
    # The menus' drawn icon at the left end, the caption centred in what is left of the button.
    glyph = ui("Icon", rt((0, 0.5), (0, 0.5), (22, 0), (57, 57), (0, 0.5)),
               [dict(image("#ffffff", f"icons/{icon}"), raycastTarget=False)])
    caption = ui("Label", rt((0, 0), (1, 1), (34, 0), (-90, 0)), [text(label, size)])
    return ui(name, rect, [image(color), b], [glyph, caption])


def panel(name, title, rows, buttons, tint="#0b0d10e6"):
    """A centred panel: a title, label/value rows (value objects named after the row) and a
    button row."""
    children = [ui("Title", center_rt((0, 330), (1100, 110)), [text(title, 72, "#f2d16b")])]
    for i, (row, label) in enumerate(rows):
        y = 210 - i * 78
        children.append(ui(row + "Label", center_rt((-170, y), (560, 70)), [text(label, 40, "#c9ced6", 0)]))
        children.append(ui(row, center_rt((300, y), (280, 70)), [text("0", 44, "#ffffff", 2)]))
    n = len(buttons)
    for i, (bname, label, method) in enumerate(buttons):
        x = (i - (n - 1) / 2) * 340
        children.append(button(bname, center_rt((x, -330), (300, 110)), label, method,
                               icon=PANEL_ICONS.get(label)))
    return ui(name, fill_rt(), [image(tint)], children, active=False)


# The icon beside each panel button's caption (assets/ui/icons, drawn by menu_icons.py).
PANEL_ICONS = {"Resume": "play", "Restart": "retry", "Replay": "retry", "Retry": "retry", "Home": "home",
               "Next": "next"}

REWARD_ROWS = [("Mission", "Mission"), ("Kills", "Zombies killed"), ("HeadshotCash", "Headshot cash"),
               ("ComboCash", "Combo cash"), ("ItemDrops", "Item drops"), ("Total", "Total reward")]

BRIEFING = [
    "The quarantine line broke at St. Agnes Hospital. Find out what is moving in the wards.",
    "Staff report the infected are drawn to noise. Every shot you fire will bring more of them.",
    "Hold the lobby until the evacuation team arrives. Do not let them past the reception.",
]


def hud_template():
    crosshair = ui("Crosshair", center_rt((0, 0), (64, 64)), [], [
        ui("Top", center_rt((0, 20), (4, 18)), [image("#ffffffd0")]),
        ui("Bottom", center_rt((0, -20), (4, 18)), [image("#ffffffd0")]),
        ui("Left", center_rt((-20, 0), (18, 4)), [image("#ffffffd0")]),
        ui("Right", center_rt((20, 0), (18, 4)), [image("#ffffffd0")]),
        ui("Dot", center_rt((0, 0), (4, 4)), [image("#ff3b30")]),
        # Hit markers: hidden until the player's shot lands (HitMarker fades them).
        ui("HitMarker", center_rt((0, 0), (84, 84)), [image("#ffffff", "hit_marker"), quiet_group()]),
        ui("HeadMarker", center_rt((0, 0), (112, 112)), [image("#ff3b30", "hit_marker_head"), quiet_group()]),
    ])
    top_left = (0, 1)
    hit_points = ui("HitPoints", rt(top_left, top_left, (40, -40), (420, 70), (0, 1)), [image("#00000080")], [
        ui("Bar", rt((0, 0), (1, 1), (0, 0), (-16, -16)), [image("#b3261e")]),
        ui("Value", fill_rt(), [text("200", 40, "#ffffff", 1)]),
    ])
    kills = ui("Kills", rt((0.5, 1), (0.5, 1), (0, -40), (520, 80), (0.5, 1)), [image("#00000080")], [
        ui("Value", fill_rt(), [text("0 / 0", 46, "#ffffff", 1)]),
    ])
    bottom_right = (1, 0)
    ammo_shadow = ui("AmmoShadow", rt(bottom_right, bottom_right, (-357, 357), (300, 80), (1, 0)),
                     [text("10 / 0", 60, "#000000b0", 2)])
    ammo = ui("Ammo", rt(bottom_right, bottom_right, (-360, 360), (300, 80), (1, 0)),
              [text("10 / 0", 60, "#ffffff", 2)])
    top_right = (1, 1)
    controls = ui("Controls", fill_rt(), [], [
        button("Pause", rt(top_right, top_right, (-40, -40), (120, 120), (1, 1)), "II", "pause_fn",
               color="#00000090", size=56),
        ui("Healthkit", rt(bottom_right, bottom_right, (-560, 60), (150, 150), (1, 0)),
           [image("#1f7a3a"), {"type": "Button", "onClick": [{"target": ".", "method": "Healthkit_fn"}]}], [
               ui("Label", center_rt((0, 10), (140, 60)), [text("+", 72)]),
               ui("Count", rt((1, 0), (1, 0), (-8, 8), (80, 50), (1, 0)), [text("0", 36, "#ffffff", 2)]),
           ]),
        ui("Grenades", rt(bottom_right, bottom_right, (-740, 60), (150, 150), (1, 0)), [image("#3d4a2a")], [
            ui("Label", center_rt((0, 10), (140, 60)), [text("G", 60)]),
            ui("Count", rt((1, 0), (1, 0), (-8, 8), (80, 50), (1, 0)), [text("0", 36, "#ffffff", 2)]),
        ]),
    ])
    player_ui = ui("PlayerUI", fill_rt(), [], [
        # Under everything else of the HUD: the red rim of a hurt player (HurtVignette fades it).
        ui("HurtVignette", fill_rt(), [image("#ffffff", "hurt_vignette"), quiet_group()]),
        crosshair, hit_points, kills, ammo_shadow, ammo, controls,
        ui("Indicators", center_rt((0, 0), (0, 0))),
        ui("HeadshotAnchor", center_rt((0, 260), (10, 10))),
        ui("CashAnchor", center_rt((0, 180), (10, 10))),
    ])
    # The banner's animator carries "IsAlert"; its widget animation shows it while the flag is on.
    alert = ui("Alert", rt((0.5, 1), (0.5, 1), (0, -170), (1000, 110), (0.5, 1)),
               [image("#8c1c13d0"), {"type": "Animator"}, {"type": "CanvasGroup", "alpha": 0.0,
                                                             "interactable": False, "blocksRaycasts": False},
                {"type": "WidgetAnimation", "parameter": "IsAlert", "pulse": True, "rise": 0}],
               [ui("Label", fill_rt(), [text("WARNING: THE HORDE IS COMING", 52, "#ffffff")])])
    pause = panel("Pause", "PAUSED", [("Mission", "Mission"), ("Kills", "Zombies killed"),
                                      ("Headshots", "Headshots")],
                  [("Resume", "Resume", "resume_fn"), ("Restart", "Restart", "restart_fn"),
                   ("Home", "Home", "home_fn")])
    complete = panel("Complete", "MISSION COMPLETE", REWARD_ROWS,
                     [("Next", "Next", "next_fn"), ("Restart", "Replay", "replay_fn"), ("Home", "Home", "home_fn")])
    fail = panel("Fail", "MISSION FAILED", REWARD_ROWS,
                 [("Restart", "Retry", "restart_fn"), ("Home", "Home", "home_fn")])
    rate = ui("RateUs", fill_rt(), [image("#000000c0")], [
        ui("Box", center_rt((0, 0), (1000, 560)), [image("#1b1f24")], [
            ui("Title", center_rt((0, 190), (900, 90)), [text("Enjoying Quarantine Line?", 56, "#f2d16b")]),
            button("Stars", center_rt((0, 40), (620, 120)), "* * * * *", "FiveStar_click", color="#2b3036",
                   size=72),
            button("Rate", center_rt((-180, -170), (300, 110)), "Rate", "Rate_Us_Yes", color="#1f7a3a",
                   interactable=False),
            button("Later", center_rt((180, -170), (300, 110)), "Later", "Rate_Us_No", color="#4a4f57",
                   back=True),
        ]),
    ], active=False)
    tasks = []
    for i, line in enumerate(BRIEFING):
        tasks.append(obj(f"Task{i + 1}", active=(i == 0), comps=[
            center_rt((0, 40), (1300, 300)),
            {"type": "TaskManager", "taskDescription": f"Objective/Task{i + 1}/Description", "task": line,
             "next": "Objective/Continue", "NextChrecterTime": 0.03},
        ], children=[ui("Description", fill_rt(), [text("", 44, "#e6e9ee", 0)])]))
    objective = ui("Objective", fill_rt(), [image("#05070ae0")], [
        ui("Title", center_rt((0, 330), (1100, 100)), [text("OBJECTIVE", 68, "#f2d16b")]),
        *tasks,
        button("Continue", center_rt((0, -330), (360, 110)), "Continue", "CutScene_end", color="#8c1c13"),
    ], active=False)
    objective["children"][-1]["active"] = False

    ui_manager = {
        "type": "GamePlayUIManager",
        "pause_pnl": "Pause", "levelfail_pnl": "Fail", "levelcmplt_pnl": "Complete", "RateUs_pnl": "RateUs",
        "RateUs_Btn": "RateUs/Box/Rate", "alert_text": "Alert",
        "headshot_Image": "@HudHeadshotPopup", "headshortspowner": "PlayerUI/HeadshotAnchor",
        "cash_Image": "@HudCashPopup", "CashSpowner": "PlayerUI/CashAnchor",
        "Grenade_text": "PlayerUI/Controls/Grenades/Count", "Healthkit_text": "PlayerUI/Controls/Healthkit/Count",
        "messionLevelPause_text": "Pause/Mission", "zombiekilledLevelPause_text": "Pause/Kills",
        "headshotCashLevelPause_text": "Pause/Headshots",
        "rateUsUrl": "https://play.google.com/store/apps/details?id=com.quarantineline.game",
    }
    for suffix, pnl in (("complete", "Complete"), ("Fail", "Fail")):
        ui_manager["messionLevel" + suffix + "_text"] = pnl + "/Mission"
        ui_manager["zombiekilledLevel" + suffix + "_text"] = pnl + "/Kills"
        ui_manager["headshotCashLevel" + suffix + "_text"] = pnl + "/HeadshotCash"
        ui_manager["CombocashLevel" + suffix + "_text"] = pnl + "/ComboCash"
        ui_manager["ItemdropsLevel" + suffix + "_text"] = pnl + "/ItemDrops"
        ui_manager["totalrewardLevel" + suffix + "_text"] = pnl + "/Total"
    level_handler = {
        "type": "LevelHandler", "objectivepanel": "Objective", "task1": "Objective/Task1",
        "task2": "Objective/Task2", "task3": "Objective/Task3", "controlls": "PlayerUI/Controls",
        "Ammo_text": "PlayerUI/Ammo", "ShadoAmmo_text": "PlayerUI/AmmoShadow",
    }
    indicators = {"type": "DISystem", "indicatorPrefab": "@HudDamageIndicator", "holder": "PlayerUI/Indicators"}
    hit_marker = {"type": "HitMarker", "bodyMarker": "PlayerUI/Crosshair/HitMarker",
                  "headMarker": "PlayerUI/Crosshair/HeadMarker", "sounds": "."}
    hit_sounds = {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0.0}
    hurt = {"type": "HurtVignette", "vignette": "PlayerUI/HurtVignette"}
    readout = {"type": "HudReadout", "hitPoints": "PlayerUI/HitPoints/Value", "hitPointsBar": "PlayerUI/HitPoints/Bar",
               "ammo": "PlayerUI/Ammo", "ammoShadow": "PlayerUI/AmmoShadow", "kills": "PlayerUI/Kills/Value"}
    # What Enter, Space or the controller's A presses: the main button of the topmost panel up.
    shortcuts = {"type": "LevelShortcuts", "panelButtons": [
        "RateUs/Box/Later", "Complete/Next", "Fail/Restart", "Pause/Resume", "Objective/Continue"]}
    # Children draw in order: the play HUD first, the briefing and the panels over it.
    root = obj("HUD", comps=[{"type": "RectTransform", "sizeDelta": [1920, 1080]}, ui_manager, level_handler,
                             indicators, readout, hit_sounds, hit_marker, hurt, shortcuts],
               children=[player_ui, alert, objective, pause, complete, fail, rate])
    return root


def hud_small_templates():
    t = {}
    t["HudDamageIndicator"] = obj("DamageIndicator", comps=[
        center_rt((0, 0), (0, 0)),
        {"type": "CanvasGroup", "alpha": 0.0, "interactable": False, "blocksRaycasts": False},
        {"type": "DamageIndicator"},
    ], children=[
        # Pieces of an arc, largest in the middle; DamageIndicator lays them out around the screen's
        # centre towards the hit (the HUD draws no turned rectangles).
        ui(f"Arc{i}", center_rt((0, -300), (size, size)), [image("#d8231ad8")])
        for i, size in enumerate([18, 26, 34, 42, 34, 26, 18])])
    # The pop-ups' animators carry "IsHeadShot" and "IsCash"; each copy plays once and goes.
    t["HudHeadshotPopup"] = obj("HeadshotPopup", comps=[
        center_rt((0, 0), (520, 90)), {"type": "Animator"},
        {"type": "CanvasGroup", "alpha": 0.0, "interactable": False, "blocksRaycasts": False},
        text("HEADSHOT!", 64, "#ff4b3a"), {"type": "WidgetAnimation", "destroyWhenDone": True}])
    t["HudCashPopup"] = obj("CashPopup", comps=[
        center_rt((0, 0), (520, 90)), {"type": "Animator"},
        {"type": "CanvasGroup", "alpha": 0.0, "interactable": False, "blocksRaycasts": False},
        text("+ CASH BONUS", 56, "#f2d16b"), {"type": "WidgetAnimation", "destroyWhenDone": True}])
    return t


# ----------------------------------------------------------------------------------------------
# Scene assembly shared by the four maps

def spawn_points(points, target):
    """points: list of (x, z); each faces `target` (x, z)."""
    out = []
    for i, (x, z) in enumerate(points):
        out.append(obj(f"Spawn{i}", pos=[x, 0, z], rot=[0, yaw_to((x, 0, z), (target[0], 0, target[1])), 0]))
    return out


def level_scene(director_type, look, geometry, lights, player_start, player_yaw, spawns, music):
    """One level scene: HUD, level singletons, director, player, spawn points, geometry."""
    n_spawns = len(spawns)
    # The three music tracks are layers of one piece; the surge layer comes in with a wave or a
    # boss (MusicIntensity), and the zombies' voices share one small pool of sources (ZombieVoices).
    audio = obj("LevelAudio", comps=[
        {"type": "MusicIntensity", "bed": "LevelAudio/Music1",
         "layers": [f"LevelAudio/Music{i + 1}" for i in range(3)], "surge": "LevelAudio/MusicSurge"},
        {"type": "ZombieVoices"},
    ], children=[
        obj("Tap", comps=[{"type": "AudioSource", "clip": "button_tap", "playOnAwake": False}]),
        *[obj(f"Music{i + 1}", comps=[{"type": "AudioSource", "clip": f"music_{music}_{i + 1}", "loop": True,
                                        "music": True, "playOnAwake": False}]) for i in range(3)],
        obj("MusicSurge", comps=[{"type": "AudioSource", "clip": f"music_{music}_surge", "loop": True,
                                  "music": True, "volume": 0, "playOnAwake": False}]),
    ])
    hud = instance("HudLevel", "HUD", [0, 0, 0], comps=[
        {"type": "GamePlayUIManager", "tap_sound": "LevelAudio/Tap", "GP_Music1": "LevelAudio/Music1",
         "GP_Music2": "LevelAudio/Music2", "GP_Music3": "LevelAudio/Music3"},
        {"type": "LevelHandler", "GameSounds": "LevelAudio"},
        {"type": "DISystem", "player": "Player"},
    ])
    director = obj("Director", comps=[{
        "type": director_type, "playerUI": "HUD/PlayerUI", "Zombie": ZOMBIES[director_type],
        "CrowlingZombie": "@CrawlingZombie",
        "spowners": [f"Spawns/Spawn{i}" for i in range(n_spawns)],
    }])
    player = instance("Player", "Player", [player_start[0], 0.9, player_start[1]], yaw=player_yaw)
    objects = [
        obj("Look", comps=[look]),
        audio,
        obj("CoinManager", comps=[{"type": "MyCoinManager", "Coins": 1000, "Gold": 10}]),
        obj("GameManager", comps=[{"type": "GameManager", "Killcounter": KILL_TARGETS}]),
        obj("NPC Manager", comps=[{"type": "NpcRoster", "playerObj": "Player"}]),
        hud,
        player,
        # The loadout: the equipped gun and those below it, from the stored arsenal state.
        obj("GunSpecs", comps=[{"type": "GunSpecs"}]),
        group("Spawns", spawns),
        director,
        group("Geometry", geometry),
        group("Lights", lights),
    ]
    return {"objects": objects}


def floor_tiles(name, x0, x1, z0, z1, color, thick=0.4, top=0.0):
    # Nothing stands under the floor: it takes shadows but casts none, which keeps it out of
    # the shadow map it would otherwise fill.
    return solid(name, [(x0 + x1) / 2, top - thick / 2, (z0 + z1) / 2], [x1 - x0, thick, z1 - z0], color,
                 castShadows=False)


# ----------------------------------------------------------------------------------------------
# Hospital: a lobby in the south, a corridor running north between two rows of wards.

def hospital():
    wall, trim, H = "#d9dcd3", "#9fb3a8", 3.4
    geo = [floor_tiles("Floor", -22, 22, -22, 26, "#b9c2c0")]
    geo.append(drawn("FloorLobby", [0, 0.005, -14], [40, 0.01, 14], "#c8cfcf"))
    geo.append(drawn("CorridorStripe", [0, 0.006, 10], [1.0, 0.01, 32], "#7c9a8c"))
    geo.append(drawn("Ceiling", [0, H + 0.1, 2], [44, 0.2, 48], "#eef0ec"))
    # Outer shell.
    geo += wall_with_gaps("OuterS", (-22, -22), (22, -22), [], H, 0.4, wall)
    geo += wall_with_gaps("OuterN", (-22, 26), (22, 26), [], H, 0.4, wall)
    geo += wall_with_gaps("OuterW", (-22, -22), (-22, 26), [], H, 0.4, wall)
    geo += wall_with_gaps("OuterE", (22, -22), (22, 26), [], H, 0.4, wall)
    # The lobby's north wall opens into the corridor and into the two side halls.
    geo += wall_with_gaps("LobbyN", (-22, -7), (22, -7), [(22, 4.0), (6, 2.4), (38, 2.4)], H, 0.3, wall)
    # Corridor walls (x = +-2.5) with a ward door every 6 m.
    ward_z = [-4, 2, 8, 14, 20]
    doors = [(z + 3 - (-7), 1.8) for z in ward_z]  # door at the middle of each ward, offsets from z=-7
    geo += wall_with_gaps("CorridorW", (-2.5, -7), (-2.5, 26), doors, H, 0.25, trim)
    geo += wall_with_gaps("CorridorE", (2.5, -7), (2.5, 26), doors, H, 0.25, trim)
    # Ward partitions along x, with a back door between neighbouring wards near the outer wall.
    for k, z in enumerate(ward_z[1:]):
        geo += wall_with_gaps(f"WardW{k}", (-22, z - 1), (-2.5, z - 1), [(3.0, 1.6)], H, 0.2, wall)
        geo += wall_with_gaps(f"WardE{k}", (2.5, z - 1), (22, z - 1), [(16.5, 1.6)], H, 0.2, wall)
    lights = []
    # Beds in each ward, against the outer walls.
    for k, z in enumerate(ward_z):
        zc = z + 2
        for side, sx in (("W", -1), ("E", 1)):
            for j, x in enumerate([8, 12, 16]):
                geo.append(instance("PropHospitalBed", f"Bed{side}{k}_{j}", [sx * x, 0, zc + 1.2], yaw=0))
            lights.append(instance("PropCeilingLight", f"WardLight{side}{k}", [sx * 11, H - 0.05, zc]))
        lights.append(instance("PropCeilingLight", f"CorridorLight{k}", [0, H - 0.05, zc]))
    # Lobby: reception desk, waiting benches, pillars.
    geo.append(solid("ReceptionDesk", [0, 0.55, -11], [6, 1.1, 1.2], "#6f5a45"))
    geo.append(solid("ReceptionTop", [0, 1.12, -11], [6.2, 0.05, 1.4], "#e4e0d6"))
    for i, x in enumerate([-14, -8, 8, 14]):
        geo.append(instance("PropBench", f"Bench{i}", [x, 0, -17], yaw=0))
        geo.append(solid(f"Pillar{i}", [x, H / 2, -12], [0.7, H, 0.7], "#c7cbc4"))
    for i, x in enumerate([-12, 0, 12]):
        lights.append(instance("PropCeilingLight", f"LobbyLight{i}", [x, H - 0.05, -14]))
    look = {"type": "SceneLook", "ambient": "#4a5058", "fog": True, "fogColor": "#2a3033", "fogStart": 18,
            "fogEnd": 70, "skyTop": "#1b2228", "skyHorizon": "#3c464c", "sunDirection": [-0.3, -1.0, -0.2],
            "sunColor": "#cfd8e0", "sunIntensity": 0.35}
    start = (0, -18)
    # Ordinary points in the far wards and the corridor's north end; the bosses come out of the
    # two side halls beyond the lobby, well apart from the others.
    spawns = spawn_points([(-12, 21), (12, 21), (-14, 9), (14, 9), (-18, -3), (18, -3)], start)
    return level_scene("HospitalSceneManager", look, geo, lights, start, 0, spawns, "hospital")


# ----------------------------------------------------------------------------------------------
# Train: a long platform with a stopped train of four carriages alongside and a yard behind it.

def train():
    geo = [floor_tiles("Ground", -50, 50, -18, 11.5, "#4b463f")]
    # The platform, 0.3 m up (one step), with its canopy columns and benches.
    geo.append(solid("Platform", [0, 0.15, 6.85], [96, 0.3, 7.3], "#8e8a82"))
    geo.append(drawn("PlatformEdge", [0, 0.305, 3.45], [96, 0.01, 0.4], "#d8c23a"))
    geo.append(drawn("Canopy", [0, 4.6, 8], [96, 0.2, 6], "#3f4449"))
    # The back wall meets the end walls, and they run to the ground's far edge: no way out behind.
    geo.append(solid("BackWall", [0, 2.2, 10.7], [100, 4.4, 0.4], "#6d6259"))
    for i, x in enumerate(range(-42, 43, 12)):
        geo.append(solid(f"Column{i}", [x, 2.45, 8.5], [0.5, 4.3, 0.5], "#3f4449"))
        if i % 2 == 0:
            geo.append(instance("PropBench", f"Bench{i}", [x + 4, 0.3, 9.6], yaw=180))
    # The train: carriages along x (each 18 m, turned so its length runs along x), 1 m apart with
    # gangway plates between them.
    xs = [-28.5, -9.5, 9.5, 28.5]
    for i, x in enumerate(xs):
        geo.append(instance("MapCarriage", f"Carriage{i}", [x, 0, 1.6], yaw=90))
    for i in range(3):
        geo.append(solid(f"Gangway{i}", [(xs[i] + xs[i + 1]) / 2, 0.15, 1.6], [1.2, 0.3, 1.8], "#333333"))
    # Rails of the second track, drawn only.
    for z in (-5.3, -3.9):
        geo.append(drawn(f"Rail{z}", [0, 0.08, z], [100, 0.16, 0.12], "#7a7a7a"))
    for i, x in enumerate(range(-48, 49, 3)):
        geo.append(drawn(f"Sleeper{i}", [x, 0.03, -4.6], [0.4, 0.06, 2.4], "#3a2e24"))
    # The yard: a low wall with gaps, crates and a wrecked car for cover.
    geo += wall_with_gaps("YardWall", (-50, -17.8), (50, -17.8), [], 2.5, 0.5, "#5d564d")
    geo += wall_with_gaps("EndW", (-50, -18), (-50, 11.5), [], 3, 0.5, "#5d564d")
    geo += wall_with_gaps("EndE", (50, -18), (50, 11.5), [], 3, 0.5, "#5d564d")
    for i, (x, z) in enumerate([(-30, -10), (-12, -12), (6, -9), (22, -13), (38, -10)]):
        geo.append(instance("PropCrate", f"Crate{i}", [x, 0, z], yaw=15 * i))
    geo.append(instance("PropWreckedCar", "Wreck", [-40, 0, -11], yaw=70))
    lights = [sun([50, -30, 0], "#ffd9b0", 0.55)]
    for i, x in enumerate(range(-40, 41, 16)):
        lights.append(point_light(f"PlatformLamp{i}", [x, 4.3, 7.5], "#ffe6c0", 1.6, 12, fixture="#fff0d8",
                                  fixture_size=(1.4, 0.08, 0.3)))
    look = {"type": "SceneLook", "ambient": "#4d4a52", "fog": True, "fogColor": "#6b5f58", "fogStart": 25,
            "fogEnd": 110, "skyTop": "#4a3f52", "skyHorizon": "#c98a62", "sunDirection": [0.5, -0.6, 0.3],
            "sunColor": "#ffd9b0", "sunIntensity": 0.55}
    start = (-40, 5.5)
    # Ordinary points at the far end of the platform, in the last carriage and in the yard; the
    # bosses climb out of the yard's far corners.
    spawns = spawn_points([(40, 7), (28, 1.6), (30, -9), (12, -14), (44, -15), (-20, -15)], start)
    return level_scene("TrainScenemanager", look, geo, lights, start, 90, spawns, "train")


# ----------------------------------------------------------------------------------------------
# City at night: a crossroads between four blocks, wrecked and parked cars as cover.

def city():
    geo = [floor_tiles("Road", -45, 45, -45, 45, "#34373e")]
    # A full moon: enough cold light to read a street and what walks down it.
    lights = [sun([35, 160, 0], "#9fb4e0", 0.42)]
    # Four blocks leave two 14 m streets crossing at the origin; sidewalks are one small step up.
    block_colors = ["#3a3532", "#2f3338", "#3b3a36", "#343036"]
    k = 0
    for sx in (-1, 1):
        for sz in (-1, 1):
            x0, x1 = sorted((sx * 7, sx * 45))
            z0, z1 = sorted((sz * 7, sz * 45))
            geo.append(solid(f"Sidewalk{k}", [(x0 + x1) / 2, 0.075, (z0 + z1) / 2], [x1 - x0, 0.15, z1 - z0],
                             "#55585c"))
            # Two buildings per block with an alley between them.
            bx0, bx1 = (x0 + 2.5, x1 - 2.5) if sx > 0 else (x0 + 2.5, x1 - 2.5)
            bz0, bz1 = z0 + 2.5, z1 - 2.5
            mid = (bz0 + bz1) / 2
            for j, (za, zb) in enumerate(((bz0, mid - 2), (mid + 2, bz1))):
                h = 9 + 5 * ((k + j) % 3)
                geo.append(solid(f"Building{k}_{j}", [(bx0 + bx1) / 2, h / 2, (za + zb) / 2],
                                 [bx1 - bx0, h, zb - za], block_colors[(k + j) % 4]))
                # Lit windows, drawn only, on the street side.
                face_x = bx1 + 0.02 if sx < 0 else bx0 - 0.02
                for w in range(3):
                    geo.append(drawn(f"Windows{k}_{j}_{w}", [face_x, 2.5 + w * 2.8, (za + zb) / 2],
                                     [0.02, 0.9, (zb - za) * 0.7], "#f3c26b" if (k + j + w) % 2 else "#1d2230",
                                     unlit=(k + j + w) % 2 == 1, emissive="#6b5424" if (k + j + w) % 2 else "#000000"))
            k += 1
    # Lane markings.
    for i in range(-40, 41, 6):
        if abs(i) > 7:
            geo.append(drawn(f"LaneX{i}", [i, 0.005, 0], [3, 0.01, 0.25], "#c9c2a3"))
            geo.append(drawn(f"LaneZ{i}", [0, 0.005, i], [0.25, 0.01, 3], "#c9c2a3"))
    # Cars: a crash at the crossroads and kerbside parking, leaving lanes free to walk.
    cars = [("PropWreckedCar", (2.5, 3.0), 35), ("PropCar", (-3.5, -3.0), 100), ("PropCar", (4.5, -21), 0),
            ("PropCar", (-4.5, 14), 180), ("PropWreckedCar", (-14, 4.5), 80), ("PropCar", (16, -4.5), 90),
            ("PropCar", (28, 4.5), 270), ("PropCar", (-30, -4.5), 90), ("PropCar", (4.5, 30), 5),
            ("PropWreckedCar", (-3.0, -32), 160)]
    for i, (tmpl, (x, z), yaw) in enumerate(cars):
        geo.append(instance(tmpl, f"Car{i}", [x, 0, z], yaw=yaw))
    for i, (x, z) in enumerate([(10, 10), (-10, -10), (10, -24), (-10, 24), (24, 10), (-24, -10)]):
        geo.append(instance("PropBarrier", f"Barrier{i}", [x * 0.6, 0, z * 0.6], yaw=45))
    # Street lamps on the corners and along the streets, their arms reaching over the road.
    lamp_spots = [(7.6, 7.6, 225), (-7.6, -7.6, 45), (7.6, -7.6, 315), (-7.6, 7.6, 135)]
    for d in (20, 34):
        lamp_spots += [(7.6, d, 270), (-7.6, -d, 90), (d, -7.6, 0), (-d, 7.6, 180)]
    for i, (x, z, yaw) in enumerate(lamp_spots):
        lights.append(instance("PropStreetLamp", f"StreetLamp{i}", [x, 0.15, z], yaw=yaw))
    for name, (pa, pb) in {"EdgeN": ((-45, 45), (45, 45)), "EdgeS": ((-45, -45), (45, -45)),
                           "EdgeW": ((-45, -45), (-45, 45)), "EdgeE": ((45, -45), (45, 45))}.items():
        geo += wall_with_gaps(name, pa, pb, [], 3.0, 0.5, "#2a2622")
    # Night, not black: a blue-grey haze that zombies stand out against far down the street
    # rather than melt into, and a moonlit ambient that keeps the shaded sides readable.
    look = {"type": "SceneLook", "ambient": "#56627e", "fog": True, "fogColor": "#222b3c", "fogStart": 14,
            "fogEnd": 80, "skyTop": "#0a0f1c", "skyHorizon": "#2b3750", "sunDirection": [0.3, -0.8, -0.5],
            "sunColor": "#9fb4e0", "sunIntensity": 0.42}
    start = (0, -8)
    # Ordinary points at the four street ends, in the fog; the bosses walk in down the middle of
    # the east and north streets, apart from them.
    spawns = spawn_points([(0, 40), (40, 0), (-40, 0), (0, -40), (26, 0), (-3, 26)], start)
    return level_scene("CityNightSceneManager", look, geo, lights, start, 0, spawns, "city_night")


# ----------------------------------------------------------------------------------------------
# Industrial: two warehouses and a container yard, all on one ground level.

def industrial():
    geo = [floor_tiles("Yard", -45, 45, -45, 45, "#6b6a64")]
    lights = [sun([40, -50, 0], "#fff1da", 0.8)]
    steel, roof = "#7f8a8f", "#596268"

    def warehouse(name, x0, x1, z0, z1, doors_n, doors_s):
        out = []
        h = 7.0
        out += wall_with_gaps(name + "N", (x0, z1), (x1, z1), doors_n, h, 0.4, steel, lintel=4.5)
        out += wall_with_gaps(name + "S", (x0, z0), (x1, z0), doors_s, h, 0.4, steel, lintel=4.5)
        out += wall_with_gaps(name + "W", (x0, z0), (x0, z1), [], h, 0.4, steel)
        out += wall_with_gaps(name + "E", (x1, z0), (x1, z1), [], h, 0.4, steel)
        out.append(drawn(name + "Roof", [(x0 + x1) / 2, h + 0.15, (z0 + z1) / 2], [x1 - x0 + 0.6, 0.3, z1 - z0 + 0.6],
                         roof))
        return out

    geo += warehouse("WarehouseA", -40, -12, 14, 40, [(7, 5), (21, 5)], [(14, 6)])
    geo += warehouse("WarehouseB", 12, 40, 14, 40, [(14, 6)], [(7, 5), (21, 5)])
    # Racks and crates inside, rows with aisles between.
    for w, cx in (("A", -26), ("B", 26)):
        for r, z in enumerate([22, 30]):
            geo.append(solid(f"Rack{w}{r}", [cx, 1.5, z], [16, 3, 1.4], "#3c5a7a"))
        for i, (dx, dz) in enumerate([(-9, 35), (8, 36), (0, 18)]):
            geo.append(instance("PropCrate", f"Crate{w}{i}", [cx + dx, 0, dz], yaw=10 * i))
        for j in range(3):
            lights.append(instance("PropCeilingLight", f"Bay{w}{j}", [cx - 8 + 8 * j, 6.8, 26]))
    # Container yard south of the warehouses: single stacks on the ground, rows with lanes.
    k = 0
    for row, z in enumerate([-6, -22]):
        for col, x in enumerate([-30, -18, 18, 30]):
            geo.append(instance("PropContainer", f"Container{k}", [x, 0, z], yaw=90 if row else 0))
            k += 1
    for i, (x, z) in enumerate([(-6, -8), (6, -12), (-10, -30), (10, -34), (0, -40), (-24, -38), (24, -38)]):
        geo.append(instance("PropBarrel" if i % 2 else "PropCrate", f"Cover{i}", [x, 0, z], yaw=20 * i))
    geo += wall_with_gaps("FenceS", (-45, -44.8), (45, -44.8), [], 2.4, 0.2, "#4d5055")
    geo += wall_with_gaps("FenceW", (-44.8, -45), (-44.8, 45), [], 2.4, 0.2, "#4d5055")
    geo += wall_with_gaps("FenceE", (44.8, -45), (44.8, 45), [], 2.4, 0.2, "#4d5055")
    geo += wall_with_gaps("FenceN", (-45, 44.8), (45, 44.8), [], 2.4, 0.2, "#4d5055")
    for i, (x, z) in enumerate([(-8, 8), (8, 8), (-8, -26), (8, -26)]):
        lights.append(instance("PropFloodLight", f"Flood{i}", [x, 0, z], yaw=180 if z > 0 else 0))
    look = {"type": "SceneLook", "ambient": "#5a5e63", "fog": True, "fogColor": "#8d9093", "fogStart": 30,
            "fogEnd": 140, "skyTop": "#59636d", "skyHorizon": "#a8adb0", "sunDirection": [-0.5, -0.8, 0.4],
            "sunColor": "#fff1da", "sunIntensity": 0.8}
    start = (0, -14)
    # 0..3: ordinary (and boss) points at the yard's corners; from 4 up: crawlers, from the aisles
    # of the two warehouses and the gap between them.
    spawns = spawn_points([(-38, -40), (38, -40), (-38, 8), (38, 8), (-26, 26), (26, 26), (0, 38)], start)
    return level_scene("IndustorySceneManager", look, geo, lights, start, 0, spawns, "industrial")


def bake_occlusion(data, key):
    """Bakes the ground occlusion of the map's geometry into assets/textures/ao/<key>.png and
    points the scene's look at it."""
    templates = dict(prop_templates())
    templates["MapCarriage"] = carriage_template()
    geometry = [o for o in data["objects"] if o.get("name") == "Geometry"]
    boxes = ground_occlusion.boxes(geometry, templates)
    # Over the floors: the union of the low pieces' footprints.
    ext = None
    for m, t in boxes:
        hx = sum(abs(m[0][k]) for k in range(3)) / 2
        hy = sum(abs(m[1][k]) for k in range(3)) / 2
        hz = sum(abs(m[2][k]) for k in range(3)) / 2
        if t[1] + hy > ground_occlusion.STEP or hx * hz < 100:
            continue
        box = (t[0] - hx, t[2] - hz, t[0] + hx, t[2] + hz)
        ext = box if ext is None else (min(ext[0], box[0]), min(ext[1], box[1]), max(ext[2], box[2]),
                                       max(ext[3], box[3]))
    if ext is None:
        return
    fields = ground_occlusion.write(os.path.join(ASSETS, "textures", "ao", key + ".png"), boxes, ext,
                                    OCCLUSION_CELL)
    for o in data["objects"]:
        if o.get("name") == "Look":
            o["components"][0].update({"occlusion": "ao/" + key, **fields})


def main():
    tdir = os.path.join(ASSETS, "templates")
    sdir = os.path.join(ASSETS, "scenes")
    for name, o in prop_templates().items():
        write(os.path.join(tdir, name + ".json"), {"object": apply_textures(o, TEMPLATE_RULES)})
    write(os.path.join(tdir, "MapCarriage.json"), {"object": apply_textures(carriage_template(), TEMPLATE_RULES)})
    write(os.path.join(tdir, "HudLevel.json"), {"object": localize(hud_template())})
    for name, o in hud_small_templates().items():
        write(os.path.join(tdir, name + ".json"), {"object": localize(o)})
    for scene, build, rules in (("Hospital Map", hospital, "hospital"), ("Train Map", train, "train"),
                                ("City Night", city, "city"), ("Industrial Map", industrial, "industrial")):
        data = build()
        for o in data["objects"]:
            if o.get("name") == "Geometry":
                apply_textures(o, MAP_RULES[rules])
        bake_occlusion(data, rules)
        write(os.path.join(sdir, scene + ".json"), data)


if __name__ == "__main__":
    main()
