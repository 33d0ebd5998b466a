#!/usr/bin/env python3
"""One-line mutation pass over the game's rules: a developer tool, never run by ./qline test.

Each edit replaces one exact piece of one source line (a timing, a range, a comparison, a flag or
a call), builds the test programs of that folder, runs them, and puts the source back. An edit
that no test notices "survives": either a test is missing or the change is one no player could
see. Edits live in tools/mutation/edits/<folder>.txt, one per line:

    src/game/ai/AI.cpp ||| old text ||| new text

The old text must occur exactly once in the file; "\\n" in it stands for a line break, to take
the next line as context. Lines starting with # are comments.

The pass works on a copy of the committed tree (so the worktree stays untouched while it runs) with its own
build directory, plain Debug without sanitizers for speed:

    tools/mutation/mutate.py --work /tmp/qlmut            # every folder
    tools/mutation/mutate.py --work /tmp/qlmut ai camera  # some folders

Prints one line per edit and a table of tried / survived per folder at the end.
"""
import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent

# The test programs whose tests can see a fault in each folder.
TARGETS = {
    "ai": ["test_game_ai", "test_game_level"],
    "camera": ["test_game_camera"],
    "level": ["test_game_level", "test_game_maps"],
    "arsenal": ["test_game_arsenal"],
    "progress": ["test_game_progress", "test_game_menus", "test_game_arsenal"],
    "rewards": ["test_game_rewards"],
    "sound": ["test_game_sound", "test_game_level"],
}


def read_edits(folder):
    edits = []
    for n, line in enumerate((HERE / "edits" / f"{folder}.txt").read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = [p.strip() for p in line.split("|||")]
        if len(parts) != 3:
            sys.exit(f"edits/{folder}.txt:{n}: want 'path ||| old ||| new'")
        # "\\n" stands for a line break, for context around a line that is not unique by itself.
        edits.append((n, parts[0], parts[1].replace("\\n", "\n"), parts[2].replace("\\n", "\n")))
    return edits


def sync(work):
    """Brings the copy to the repository's committed HEAD, rewriting only files that changed so
    the copy's build stays incremental."""
    src = work / "src"
    src.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        archive = subprocess.run(["git", "-C", REPO, "archive", "HEAD"], check=True, stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", tmp], input=archive.stdout, check=True)
        for f in pathlib.Path(tmp).rglob("*"):
            if f.is_dir():
                continue
            dest = src / f.relative_to(tmp)
            data = f.read_bytes()
            if not dest.exists() or dest.read_bytes() != data:
                dest.parent.mkdir(parents=True, exist_ok=True)
                dest.write_bytes(data)
    build = work / "build"
    if not (build / "build.ninja").exists():
        subprocess.run(["cmake", "-S", src, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                        "-DQL_BUILD_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
    return src, build


def build_targets(build, targets):
    r = subprocess.run(["cmake", "--build", build, "--target", *targets],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return r.returncode == 0, r.stdout


def run_tests(build, targets):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    labels = "|".join(f"^{t}$" for t in targets)
    r = subprocess.run(["ctest", "-L", labels, "-j", str(os.cpu_count() or 4), "--stop-on-failure",
                        "--timeout", "180", "-Q"], cwd=build, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return r.returncode == 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--work", default="/tmp/qlmut", type=pathlib.Path)
    ap.add_argument("--no-sync", action="store_true", help="mutate the copy as it is")
    ap.add_argument("folders", nargs="*", default=list(TARGETS))
    a = ap.parse_args()
    src, build = (a.work / "src", a.work / "build") if a.no_sync else sync(a.work)
    summary = {}
    for folder in a.folders:
        targets = TARGETS[folder]
        ok, out = build_targets(build, targets)
        if not ok or not run_tests(build, targets):
            sys.exit(f"{folder}: the unmutated tree does not build or pass:\n{out[-3000:]}")
        tried = survived = broken = 0
        for n, path, old, new in read_edits(folder):
            f = src / path
            text = f.read_text()
            if text.count(old) != 1:
                print(f"{folder}:{n}: SKIP, found {text.count(old)} times: {old}")
                continue
            started = time.time()
            f.write_text(text.replace(old, new))
            try:
                ok, _ = build_targets(build, targets)
                if not ok:
                    broken += 1
                    verdict = "DOES NOT BUILD"
                else:
                    tried += 1
                    if run_tests(build, targets):
                        survived += 1
                        verdict = "SURVIVED"
                    else:
                        verdict = "killed"
            finally:
                f.write_text(text)
            print(f"{folder}:{n}: {verdict:14} {time.time() - started:5.0f}s  {old}  ->  {new}", flush=True)
        summary[folder] = (tried, survived, broken)
        build_targets(build, targets)
    print("\nfolder     tried  survived  (did not build)")
    for folder, (tried, survived, broken) in summary.items():
        print(f"{folder:10} {tried:5}  {survived:8}  ({broken})")


if __name__ == "__main__":
    main()
