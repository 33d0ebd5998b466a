#!/usr/bin/env python3
"""Gives every gun slot of the Player template a visible first-person model, built from the boxes
of the balance table (assets/config/guns.json). The in-level loadout repaints these parts with the
equipped entry's colours; the names of the parts are the table's part names."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCALE = 1.6  # first-person guns read better slightly larger than life at 0.4 m from the eye
METAL = "#2b2d31"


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
