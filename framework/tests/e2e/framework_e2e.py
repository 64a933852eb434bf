"""What the framework's end-to-end drivers share: the test support on the path, the test
pages, and a main that takes the test application's path and an output folder."""

import argparse
import os
import pathlib
import sys
import unittest

sys.path.insert(0, os.fspath(pathlib.Path(__file__).resolve().parents[3] / "tests" / "support"))

kPages = pathlib.Path(__file__).resolve().parent / "pages"
kWait = 30


class Options:
    program = None  # the test application
    out = None      # where screenshots go


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parsed, rest = parser.parse_known_args()
    Options.program, Options.out = parsed.program, parsed.out
    unittest.main(argv=[sys.argv[0], *rest])
