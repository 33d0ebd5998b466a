#!/usr/bin/env python3
"""Lists the C++ functions in src/ longer than a limit (100 lines by default), longest first:
functions at namespace level and member functions defined in a class body, from the line of
their name to their closing brace. Braces after '=' (tables, initialisers) are data, not code.
A developer's check, not part of ./qline test; exits 1 when it lists anything.

    scripts/long-functions.py [--limit N] [PATH...]     PATH defaults to src/
"""
import argparse
import pathlib
import re
import sys

SKIP = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(m: re.Match) -> str:
    """Comments and literals blanked, their newlines kept so line numbers stay true."""
    return re.sub(r"[^\n]", " ", m.group(0))


def functions(text: str):
    """(name, first line, last line) of every function body at namespace or class level."""
    code = SKIP.sub(blank, text)
    stack = []  # kinds of the open braces: "scope" (namespace, class, extern) or "other"
    head_start = 0  # where the text before the next brace begins
    line_of = [0] * (len(code) + 1)
    n = 1
    for i, c in enumerate(code):
        line_of[i] = n
        if c == "\n":
            n += 1
    opened = []  # (start offset, name) of the function bodies on the stack, by depth
    for i, c in enumerate(code):
        if c in ";":
            head_start = i + 1
        elif c == "{":
            head = code[head_start:i]
            in_scope = all(k == "scope" for k in stack)
            kind = "other"
            if in_scope:
                if re.search(r"\b(namespace|class|struct|union|enum)\b[^()]*$", head) or re.search(r'\bextern\s*$', head):
                    kind = "scope"
                elif ")" in head and "=" not in head.split("(")[0] and not re.search(r"=\s*\[", head):
                    m = re.search(r"([\w:~<>]+|operator\s*\S+)\s*\(", head)
                    if m:
                        kind = "function"
                        start = head_start + len(head) - len(head.lstrip())
                        opened.append((len(stack), start, m.group(1)))
            stack.append(kind)
            head_start = i + 1
        elif c == "}":
            if stack:
                kind = stack.pop()
                if kind == "function" and opened and opened[-1][0] == len(stack):
                    _, start, name = opened.pop()
                    yield name, line_of[start], line_of[i]
            head_start = i + 1


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--limit", type=int, default=100)
    ap.add_argument("paths", nargs="*")
    args = ap.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    paths = [pathlib.Path(p) for p in args.paths] or [root / "src"]
    found = []
    for base in paths:
        files = [base] if base.is_file() else sorted(base.rglob("*"))
        for f in files:
            if f.suffix not in (".h", ".cpp"):
                continue
            for name, first, last in functions(f.read_text(encoding="utf-8", errors="replace")):
                length = last - first + 1
                if length > args.limit:
                    try:
                        shown = f.resolve().relative_to(root)
                    except ValueError:
                        shown = f
                    found.append((length, f"{shown}:{first}", name))
    for length, where, name in sorted(found, reverse=True):
        print(f"{length:5d}  {where}  {name}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
