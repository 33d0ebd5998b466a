#!/usr/bin/env python3
"""Gives every gun slot of the Player template its first-person model and the muzzle where its
shots flash. The models are built by the game's own code (src/platform/render/GunModels.cpp):
each slot gets one child per part of its model ("gun/<model>/<part>", the model named after the
gun's arsenal picture), painted body, accent or bare metal as the balance table's model boxes
(assets/config/guns.json) say, so the in-level loadout repaints them with the equipped entry's
colours and pattern. Each slot also gets its GunAction: the slide or pump that cycles, the
cylinder or barrels that turn, the magazine that drops out on a reload, and where the spent
cases fly from."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCALE = 1.6  # first-person guns read better slightly larger than life at 0.4 m from the eye
METAL = "#4a4d52"
# Size of the muzzle flash by the gun's sound class: 0.4 m to 0.9 m from the eye, a flash much
# over a tenth of a metre would hide what the player shoots at.
FLASH = {"gunshot_pistol": 0.45, "gunshot_rifle": 0.6, "gunshot_shotgun": 0.85, "gunshot_sniper": 0.7,
         "gunshot_heavy": 0.75}

# The parts of each model, as GunModels builds them, and where a turning part sits (model metres).
PARTS = {
    "service_pistol": ["receiver", "grip", "barrel"],
    "magnum_revolver": ["receiver", "grip", "barrel", "cylinder"],
    "compact_smg": ["receiver", "grip", "barrel", "magazine"],
    "tactical_smg": ["receiver", "grip", "barrel", "magazine"],
    "pump_shotgun": ["receiver", "grip", "barrel", "pump"],
    "battle_rifle": ["receiver", "grip", "barrel", "magazine"],
    "flamethrower": ["receiver", "grip", "barrel", "tank"],
    "light_machine_gun": ["receiver", "grip", "barrel", "drum"],
    "assault_rifle": ["receiver", "grip", "barrel", "magazine"],
    "marksman_rifle": ["receiver", "grip", "barrel", "magazine"],
    "sniper_rifle": ["receiver", "grip", "barrel", "magazine"],
    "heavy_carbine": ["receiver", "grip", "barrel", "magazine"],
    "auto_shotgun": ["receiver", "grip", "barrel", "pump", "magazine"],
    "minigun": ["receiver", "grip", "barrel", "barrel1", "drum"],
}
PLACED = {"cylinder": [0, 0.035, 0], "barrel1": [0, 0.05, 0]}
METAL_PARTS = {"barrel", "cylinder", "barrel1"}
# Long guns sit a little lower and further out than the pistols, turned a touch in towards the
# crosshair with the muzzle raised, so the stock runs out of the view's corner instead of filling it.
HANDGUNS = {"service_pistol", "magnum_revolver"}
LONG_GUN_PLACE = {"position": [0.0, -0.04, 0.1], "rotation": [-1.5, -3.0, 0.0]}

# The moving parts and the ejection port (model metres; cases in metres long).
RIFLE_CASE = 0.034
ACTIONS = {
    "service_pistol": {"slide": "receiver", "slideTravel": 0.022, "cycleTime": 0.09,
                       "ejectPort": [0.014, 0.06, 0.05], "caseLength": 0.02},
    "magnum_revolver": {"spinner": "cylinder", "ejects": False},
    "compact_smg": {"magazine": "magazine", "ejectPort": [0.025, 0.055, 0.064], "caseLength": 0.02},
    "tactical_smg": {"magazine": "magazine", "ejectPort": [0.025, 0.055, 0.076], "caseLength": 0.02},
    "pump_shotgun": {"slide": "pump", "slideTravel": 0.07, "cycleDelay": 0.3, "cycleTime": 0.4,
                     "ejectPort": [0.025, 0.055, 0.144], "caseLength": 0.045},
    "battle_rifle": {"magazine": "magazine", "ejectPort": [0.025, 0.055, 0.124], "caseLength": RIFLE_CASE},
    "flamethrower": {"ejects": False},
    "light_machine_gun": {"magazine": "drum", "ejectPort": [0.027, 0.055, 0.136], "caseLength": RIFLE_CASE},
    "assault_rifle": {"magazine": "magazine", "ejectPort": [0.025, 0.055, 0.116], "caseLength": RIFLE_CASE},
    "marksman_rifle": {"magazine": "magazine", "ejectPort": [0.025, 0.055, 0.132], "caseLength": 0.04},
    "sniper_rifle": {"magazine": "magazine", "cycleDelay": 0.45, "cycleTime": 0.3,
                     "ejectPort": [0.025, 0.055, 0.156], "caseLength": 0.05},
    "heavy_carbine": {"magazine": "magazine", "ejectPort": [0.026, 0.055, 0.12], "caseLength": RIFLE_CASE},
    "auto_shotgun": {"magazine": "magazine", "ejectPort": [0.028, 0.055, 0.128], "caseLength": 0.045},
    "minigun": {"spinner": "barrel1", "ejectPort": [0.055, 0.02, 0.05], "ejectSpeed": [1.6, -0.3, -0.2],
                "caseLength": RIFLE_CASE},
}


def muzzle(model):
    """The front end of the model's front-most part, in the slot's own frame."""
    front = max(model, key=lambda b: b["at"][2] + b["size"][2] / 2)
    tip = [front["at"][0], front["at"][1], front["at"][2] + front["size"][2] / 2]
    return [round(v * SCALE, 4) for v in tip]


def finish(pattern, finish_, main, second):
    """The texture name of a gun finish (GunSkinTextures)."""
    return "gunskin/%s/%s/%s/%s" % (pattern, finish_, main.lstrip("#").lower(), second.lstrip("#").lower())


def action(model):
    a = dict(ACTIONS[model])
    for key in ("slideTravel", "magazineDrop"):
        if key in a:
            a[key] = round(a[key] * SCALE, 4)
    if "ejectPort" in a:
        a["ejectPort"] = [round(v * SCALE, 4) for v in a["ejectPort"]]
    if "caseLength" in a:
        a["caseLength"] = round(a["caseLength"] * SCALE, 4)
    a["type"] = "GunAction"
    return a


def parts_of(gun, model):
    mat = gun["material"]
    paint = {b["part"]: b["paint"] for b in gun["model"]}
    out = []
    for part in PARTS[model]:
        kind = "metal" if part in METAL_PARTS else paint.get(part, "accent")
        if kind == "body":
            colour, tex = mat["color"], finish(mat["pattern"], "paint", mat["color"], mat["accent"])
        elif kind == "accent":
            colour, tex = mat["accent"], finish("grip", "paint", mat["accent"], mat["accent"])
        else:
            colour, tex = METAL, finish("steel", "paint", METAL, METAL)
        child = {"name": part, "components": [
            {"type": "MeshRenderer", "mesh": "gun/%s/%s" % (model, part), "size": [SCALE] * 3, "color": colour,
             "texture": tex}]}
        if part in PLACED:
            child["position"] = [round(v * SCALE, 4) for v in PLACED[part]]
        out.append(child)
    return out


def main():
    table = json.load(open(os.path.join(ROOT, "config", "guns.json")))
    path = os.path.join(ROOT, "templates", "Player.json")
    player = json.load(open(path))

    def find(o, name):
        if o.get("name") == name:
            return o
        for c in o.get("children", []):
            r = find(c, name)
            if r:
                return r
        return None

    for gun in table["guns"]:
        slot = find(player["object"], "Gun%d" % gun["id"])
        if slot is None:
            continue
        model = os.path.basename(gun["iconMain"])
        slot["children"] = parts_of(gun, model)
        for key in ("position", "rotation"):
            slot.pop(key, None)
        if model not in HANDGUNS:
            slot.update(LONG_GUN_PLACE)
        slot["components"] = [c for c in slot["components"] if c["type"] != "GunAction"] + [action(model)]
        unit = next(c for c in slot["components"] if c["type"] == "WeaponUnit")
        unit["muzzle"] = muzzle(gun["model"])
        unit["muzzleFlash"] = FLASH.get(unit.get("fireSound"), 0.6)
    grenade = find(player["object"], "Grenade")
    if grenade is not None:
        grenade["children"] = [{"name": "body", "components": [
            {"type": "MeshRenderer", "mesh": "sphere", "size": [0.07, 0.085, 0.07], "color": "#3d4a2c"}]},
            {"name": "lever", "position": [0.015, 0.045, 0], "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [0.012, 0.03, 0.02], "color": METAL}]}]
    with open(path, "w") as f:
        json.dump(player, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
