#!/usr/bin/env python3
"""Fails when a folder of the program includes a folder above it in the layering of
the README's layout table: core < astro < data < disc < cover < render < shell, and
platform beside them, including only core (shell includes platform). bench/, tests/
and tools/ stand outside the layers and are not checked.

    tests/layering.py SOURCE_ROOT
"""
import pathlib
import re
import sys

LAYERS = ["core", "astro", "data", "disc", "cover", "render", "shell"]
# The folders each folder may include, its own among them.
ALLOWED = {layer: set(LAYERS[: i + 1]) for i, layer in enumerate(LAYERS)}
ALLOWED["platform"] = {"core", "platform"}
ALLOWED["shell"] |= {"platform"}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def included_folder(root, source, name):
    """The top folder of the program that `name`, included from `source`, lies in,
    or None for a header outside the program."""
    for base in (source.parent, root):
        target = (base / name).resolve()
        if target.exists():
            try:
                return target.relative_to(root).parts[0]
            except ValueError:
                return None
    # A header made by the build (core/ProgramInfo.h) has no file in the tree.
    first = pathlib.PurePosixPath(name).parts[0]
    return first if first in ALLOWED else None


def faults(root):
    found = []
    for folder, allowed in sorted(ALLOWED.items()):
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = included_folder(root, source, m.group(1))
                if target is not None and target not in allowed:
                    where = source.relative_to(root)
                    found.append(f"{where}:{number}: {folder}/ includes {m.group(1)} ({target}/ is not below it)")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    missing = [f for f in ALLOWED if not (root / f).is_dir()]
    if missing:
        print(f"layering: no folder {', '.join(missing)} in {root}", file=sys.stderr)
        return 1
    found = faults(root)
    for f in found:
        print(f, file=sys.stderr)
    if found:
        print(f"layering: {len(found)} upward includes", file=sys.stderr)
        return 1
    print("layering: every include goes to a folder below or beside as allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
