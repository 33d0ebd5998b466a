#!/usr/bin/env python3
"""Every #include in src/ points down: a folder includes only itself and the folders the table
below allows. Prints each offending file:line and exits 1; silent and 0 when all is well.

    scripts/check-includes.py [ROOT]     ROOT defaults to the repository
"""
import pathlib
import re
import sys

# Which folder may include which, lowest first. A folder always includes itself; anything not
# named here (the standard library, third-party headers) is not this check's business.
MAY_INCLUDE = {
    "platform/prefs": [],
    "platform/web": [],
    "platform/sdl": [],
    "platform/core": ["platform/prefs"],
    "platform/ads": ["platform/core"],
    "platform/physics": ["platform/core"],
    "platform/nav": ["platform/core", "platform/physics"],
    "platform/anim": ["platform/core"],
    "platform/audio": ["platform/core"],
    "platform/input": ["platform/core"],
    "platform/l10n": ["platform/core"],
    "platform/ui": ["platform/core", "platform/l10n", "platform/anim"],
    "platform/render": ["platform/core", "platform/anim", "platform/ui"],
    "platform/kit": ["platform/core", "platform/physics", "platform/nav", "platform/anim",
                     "platform/audio", "platform/input", "platform/ui", "platform/render"],
    # The game sees every platform folder; among its own folders, each only those below it.
    "game/sound": ["platform/*"],
    "game/progress": ["platform/*"],
    "game/camera": ["platform/*", "game/progress"],
    "game/rewards": ["platform/*", "game/progress"],
    "game/arsenal": ["platform/*", "game/progress"],
    "game/ai": ["platform/*", "game/progress"],
    "game/level": ["platform/*", "game/sound", "game/progress", "game/camera", "game/rewards",
                   "game/arsenal", "game/ai"],
    "game/menus": ["platform/*", "game/sound", "game/progress", "game/rewards", "game/arsenal"],
    "app": ["platform/*", "game/*"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path: str):
    """The table's folder a src-relative path lies in (app, platform/x, game/x), or None."""
    parts = path.split("/")
    if parts[0] == "app":
        return "app"
    if parts[0] in ("platform", "game") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return None


def allowed(source: str, target: str) -> bool:
    if source == target:
        return True
    for rule in MAY_INCLUDE.get(source, []):
        if rule == target or (rule.endswith("/*") and target.startswith(rule[:-1])):
            return True
    return False


def check(root: pathlib.Path) -> list:
    src = root / "src"
    problems = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        rel = file.relative_to(src).as_posix()
        source = folder_of(rel)
        if source is None:
            continue
        if source not in MAY_INCLUDE:
            problems.append(f"src/{rel}: folder {source} is not in the table of scripts/check-includes.py")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = folder_of(m.group(1))
            if target is not None and not allowed(source, target):
                problems.append(f"src/{rel}:{number}: {source} may not include {m.group(1)}")
    return problems


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) point the wrong way (see the layout in README.md)", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
