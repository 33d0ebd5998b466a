#!/usr/bin/env python3
"""Draws the arsenal's gun pictures with the game itself: the gallery (`qline --gallery DIR`)
renders every entry's gun from the models the player holds, painted as the level's loadout
paints it, into DIR/arsenal/icons (iconMain 512x256, iconSmall 192x96, 112x56 for skins, with a
transparent background); this copies them over assets/ui/arsenal/icons, where the arsenal looks
for them. Stops the gallery once the pictures are written. Needs build/release/qline (`./qline`
builds it) and an OpenGL driver (SDL's offscreen driver with Mesa works without a display)."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def main():
    program = os.path.join(ROOT, "build", "release", "qline")
    if not os.path.exists(program):
        sys.exit("gun_icons.py: build the game first (./qline, or cmake --build build/release)")
    out = tempfile.mkdtemp(prefix="qline-icons-")
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               ALSOFT_DRIVERS=os.environ.get("ALSOFT_DRIVERS", "null"))
    errors = tempfile.TemporaryFile(mode="w+")
    proc = subprocess.Popen([program, "--gallery", out], stdout=subprocess.PIPE, stderr=errors, env=env, text=True)
    done = False
    for line in proc.stdout:
        if line.strip() == "GALLERY " + os.path.join(out, "arsenal"):
            done = True
            break
    proc.terminate()
    proc.wait()
    icons = os.path.join(out, "arsenal", "icons")
    if not done or not os.path.isdir(icons):
        shutil.rmtree(out, ignore_errors=True)
        errors.seek(0)
        sys.stderr.write(errors.read())
        sys.exit("gun_icons.py: the game did not write the arsenal pictures")
    dest = os.path.join(ROOT, "assets", "ui", "arsenal", "icons")
    for name in sorted(os.listdir(icons)):
        shutil.copyfile(os.path.join(icons, name), os.path.join(dest, name))
    shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
