#!/usr/bin/env python3
"""Dresses the zombie templates: a MeshRenderer on every box-rig part, the size of its collider, in
the colours of each kind, and two glowing eyes on the head. Run again after changing a rig."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "templates")

LOOKS = {
    # skin, shirt, trousers, eyes
    "Zombie": ("#7d8f6b", "#4b5a66", "#34343f", "#ff3b1f"),
    "ZombieBoss": ("#6e5a55", "#5a2424", "#2c2a2a", "#ffb21f"),
    "ZombieBossBrute": ("#5f6b4c", "#3d3a2e", "#2a2d24", "#ff2a10"),
    "CrawlingZombie": ("#96a283", "#6b6f5d", "#45463c", "#9dff3a"),
}
PAINT = {"Torso": 1, "Head": 0, "ArmL": 0, "ArmR": 0, "LegL": 2, "LegR": 2}


def dress(name, looks):
    path = os.path.join(ROOT, name + ".json")
    doc = json.load(open(path))
    for part in doc["object"].get("children", []):
        which = PAINT.get(part.get("name"))
        if which is None:
            continue
        comps = [c for c in part.get("components", []) if c["type"] != "MeshRenderer"]
        box = next((c for c in comps if c["type"] == "BoxCollider"), None)
        size = box.get("size", [1, 1, 1]) if box else [0.2, 0.2, 0.2]
        comps.append({"type": "MeshRenderer", "mesh": "box", "size": size, "color": looks[which]})
        part["components"] = comps
        if part["name"] == "Head":
            eyes = []
            for side, x in (("EyeL", -0.065), ("EyeR", 0.065)):
                eyes.append({"name": side, "position": [x, 0.03, size[2] / 2 + 0.005], "components": [
                    {"type": "MeshRenderer", "mesh": "box", "size": [0.05, 0.03, 0.01], "color": looks[3],
                     "unlit": True, "emissive": looks[3]}]})
            part["children"] = [c for c in part.get("children", []) if c.get("name") not in ("EyeL", "EyeR")] + eyes
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for name, looks in LOOKS.items():
        dress(name, looks)


if __name__ == "__main__":
    main()
