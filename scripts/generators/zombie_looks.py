#!/usr/bin/env python3
"""Dresses the zombie templates: a SkinnedBody on the zombie that shapes one smooth body round the
box rig's parts (sized as their colliders) in the colours of each kind, every body straying from
them by its own seed. The parts keep their colliders and hit zones but draw nothing themselves.
Run again after changing a rig."""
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


BONES = ("torso", "head", "armL", "armR", "legL", "legR")
PARTS = {"Torso": "torso", "Head": "head", "ArmL": "armL", "ArmR": "armR", "LegL": "legL", "LegR": "legR"}
SIZE_FIELD = {"torso": "torsoSize", "head": "headSize", "armL": "armSize", "legL": "legSize"}


def dress(name, looks):
    path = os.path.join(ROOT, name + ".json")
    doc = json.load(open(path))
    root = doc["object"]
    sizes = {}
    for part in root.get("children", []):
        bone = PARTS.get(part.get("name"))
        if bone is None:
            continue
        part["components"] = [c for c in part.get("components", []) if c["type"] != "MeshRenderer"]
        box = next((c for c in part["components"] if c["type"] == "BoxCollider"), None)
        sizes[bone] = box.get("size", [1, 1, 1]) if box else [0.2, 0.2, 0.2]
        part["children"] = [c for c in part.get("children", []) if c.get("name") not in ("EyeL", "EyeR")]
        if not part["children"]:
            del part["children"]
    body = {"type": "SkinnedBody"}
    for bone in BONES:
        body[bone] = next(k for k, v in PARTS.items() if v == bone)
    for bone, field in SIZE_FIELD.items():
        if bone in sizes:
            body[field] = sizes[bone]
    body.update({"skin": looks[0], "shirt": looks[1], "trousers": looks[2], "eyes": looks[3]})
    if name.startswith("ZombieBoss"):
        body["variation"] = 0.35  # a boss keeps to its own colours
        body["tear"] = 0.7
    comps = [c for c in root["components"] if c["type"] != "SkinnedBody"]
    at = next(i for i, c in enumerate(comps) if c["type"] == "BoxRigPoser") + 1
    root["components"] = comps[:at] + [body] + comps[at:]
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for name, looks in LOOKS.items():
        dress(name, looks)


if __name__ == "__main__":
    main()
