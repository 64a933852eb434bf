#!/usr/bin/env python3
"""Writes reproducers too large to keep in the tree: make_large_inputs.py FOLDER NAME..."""
import pathlib
import sys

DEPTH = 100_000
MEMBERS = 150_000

INPUTS = {
    # Deeper than any recursive copy or dump of a JSON value can go on a thread's stack.
    "nested_array_100000_deep.json": "[" * DEPTH + "]" * DEPTH,
    # Enough members that building the object in time quadratic in their count shows as a hang.
    "object_150000_members.json": "{" + ",".join(f'"k{i}":{i}' for i in range(MEMBERS)) + "}",
}

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for name in sys.argv[2:]:
    (folder / name).write_text(INPUTS[name], encoding="ascii")
