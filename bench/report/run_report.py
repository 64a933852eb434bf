"""Runs every figure of the benchmark report and writes it: report.md, report.svg,
report.png and the raw samples as results.json in OUT_DIR. Runs inside the private test
namespace with a display (scripts/run-benchmarks.sh starts it so):

    tests/support/isolated.sh --display -- python3 bench/report/run_report.py BUILD OUT_DIR [--rounds N]
"""

import argparse
import datetime
import json
import os
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "tests" / "support"))

import chart  # noqa: E402
import markdown  # noqa: E402
import summary  # noqa: E402
from figures import Figures, Programs  # noqa: E402
from platform_server import PlatformServerProcess  # noqa: E402


def engine_version() -> str:
    out = subprocess.run(["pkg-config", "--modversion", "webkit2gtk-4.1"], capture_output=True, text=True,
                         check=False)
    return out.stdout.strip() or "?"


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=5, help="rounds of the call figures")
    parser.add_argument("--memory-rounds", type=int, default=3)
    # A launch is quick and varies more with the machine's load than a call does.
    parser.add_argument("--launch-rounds", type=int, default=9)
    parser.add_argument("--only", choices=["round_trip", "chunks", "memory", "launch"], action="append",
                        help="measure only these figures and write only results.json (for trials)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    pages = HERE / "pages"
    programs = Programs(os.path.abspath(args.build), str(pages), os.environ["TOVIK_TEST_SCRATCH"])
    chromium = programs.chromium_version()

    def progress(line: str) -> None:
        print(line, flush=True)

    results = {}
    with PlatformServerProcess(port=443, pages_dir=pages) as server:
        figures = Figures(programs, server, args.rounds, args.memory_rounds, args.launch_rounds, progress)
        for name in args.only or ["round_trip", "chunks", "memory", "launch"]:
            results[name] = getattr(figures, name)()
    with open(os.path.join(args.out, "results.json"), "w", encoding="utf-8") as out:
        json.dump(results, out, indent=1)
    if args.only:
        return 0

    rows = summary.rows(results)
    when = datetime.datetime.now().strftime("%Y-%m-%d %H:%M")
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
    header = [f"{when}; {os.cpu_count()} processors (load average at the end {load}); WebKitGTK {engine_version()}; "
              f"{chromium or 'Chromium or certutil not installed: its figures are not measured'}.",
              f"Every figure ran its contenders one at a time, each in a fresh process, alternating "
              f"(forwards, then backwards) over {args.rounds} rounds ({args.memory_rounds} for memory, "
              f"{args.launch_rounds} for launch and PSS); "
              f"the values are the rounds' medians. The shell is the built program calling through its "
              f"public page API (`window.__DESKTOP_SHELL__.core.invoke`) on a page of the stand-in platform; "
              f"the raw peers are bare WebKitGTK programs with the shell's engine settings. A chunk is 1 MiB "
              f"of bytes as base64 text; MiB/s counts those bytes. Launch figures follow one uncounted "
              f"launch of every contender."]
    markdown.write(os.path.join(args.out, "report.md"), rows, header, "report.png")
    chart.write(os.path.join(args.out, "report.svg"), os.path.join(args.out, "report.png"), rows,
                f"{when}, medians of the rounds")
    for row in rows:
        print(f"{row.figure}: shell {summary.number(row.values['shell'])} {row.unit}; "
              + "; ".join(f"{k} {summary.number(v)}" for k, v in row.ratios.items())
              + f"; goal met: {row.met}")
    print(f"report: {os.path.join(args.out, 'report.md')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
