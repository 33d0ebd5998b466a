#!/usr/bin/env python3
"""Writes the main menu's walking zombie (assets/templates/MenuWalker.json) from the zombie
template: the same rig, body and animator, without its mind, its hit zones and its colliders, so
the menu's street can show a few bodies that walk and nothing more. Run again after changing the
zombie's rig or looks."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "templates")
KEEP = {"Animator", "BoxRigPoser", "SkinnedBody"}


def strip(o):
    out = {k: v for k, v in o.items() if k not in ("components", "children", "tag", "layer")}
    comps = [c for c in o.get("components", []) if c.get("type") in KEEP]
    out["components"] = comps
    kids = [strip(c) for c in o.get("children", [])]
    if kids:
        out["children"] = kids
    return out


def main():
    zombie = json.load(open(os.path.join(ROOT, "Zombie.json")))["object"]
    walker = strip(zombie)
    walker["name"] = "MenuWalker"
    with open(os.path.join(ROOT, "MenuWalker.json"), "w") as f:
        f.write(json.dumps({"object": walker}, indent=1) + "\n")


if __name__ == "__main__":
    main()
