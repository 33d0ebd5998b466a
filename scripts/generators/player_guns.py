#!/usr/bin/env python3
"""Gives every gun slot of the Player template a visible first-person model, built from the boxes
of the balance table (assets/config/guns.json), and the muzzle where its shots flash. The in-level
loadout repaints these parts with the equipped entry's colours; the names of the parts are the
table's part names."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCALE = 1.6  # first-person guns read better slightly larger than life at 0.4 m from the eye
METAL = "#2b2d31"
# Size of the muzzle flash by the gun's sound class: 0.4 m to 0.9 m from the eye, a flash much
# over a tenth of a metre would hide what the player shoots at.
FLASH = {"gunshot_pistol": 0.45, "gunshot_rifle": 0.6, "gunshot_shotgun": 0.85, "gunshot_sniper": 0.7,
         "gunshot_heavy": 0.75}


def muzzle(model):
    """The front end of the model's front-most part, in the slot's own frame."""
    front = max(model, key=lambda b: b["at"][2] + b["size"][2] / 2)
    tip = [front["at"][0], front["at"][1], front["at"][2] + front["size"][2] / 2]
    return [round(v * SCALE, 4) for v in tip]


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
        colours = {"body": gun["material"]["color"], "accent": gun["material"]["accent"], "metal": METAL}
        parts = []
        for box in gun["model"]:
            parts.append({"name": box["part"], "position": [v * SCALE for v in box["at"]], "components": [
                {"type": "MeshRenderer", "mesh": "box", "size": [v * SCALE for v in box["size"]],
                 "color": colours.get(box["paint"], METAL)}]})
        slot["children"] = parts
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
