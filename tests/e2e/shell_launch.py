"""The fixture of the shell's end-to-end suites: the program as built, the stand-in
platform serving the probe pages, and what the X server says about the windows."""

from __future__ import annotations

import argparse
import contextlib
import json
import os
import pathlib
import re
import subprocess
import sys
import unittest

kHere = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(kHere.parent / "support"))

import testlib  # noqa: E402
from platform_server import PlatformServer  # noqa: E402

kPages = kHere / "pages" / "shell"
kHost = "app.tovik.ir"
kPanelAddress = f"https://{kHost}/app/sanevo?standalone=1&sv=1.0.0.2"
kResultTimeout = 30.0

# Where the probe page is served, and which page; every probe reports under its path.
kPageRoutes = {
    "/app/sanevo": "report.html",
    "/app/other": "report.html",
    "/app/framed": "report.html",
    "/app/to-http": "to_http.html",
}

options = argparse.Namespace(program=None, out=None)


def main() -> None:
    """Runs the calling suite; takes --program and --out before unittest's own arguments."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", default=str(testlib.scratch_dir()))
    known, rest = parser.parse_known_args()
    options.program, options.out = known.program, known.out
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


def start_platform() -> PlatformServer:
    # The pages folder itself is served: the probe page loads the page-call helpers from it.
    server = PlatformServer(port=443, pages_dir=kPages.parent)
    for path, page in kPageRoutes.items():
        server.script("GET", path, body=(kPages / page).read_text(encoding="utf-8"),
                      headers={"Content-Type": "text/html; charset=utf-8"})
    return server.start()


@contextlib.contextmanager
def running(args: list[str] = (), env: dict[str, str] | None = None, shared_signin: bool = False):
    """The stand-in platform and the program, both ended afterwards."""
    server = start_platform()
    try:
        with launch(args, env, shared_signin) as program:
            yield server, program
    finally:
        server.stop()


def launch(args: list[str] = (), env: dict[str, str] | None = None,
           shared_signin: bool = False) -> testlib.Program:
    """Starts the program with ENV added; shared sign-in is off unless asked for."""
    extra = {} if shared_signin else {"TOVIK_SHARED_SIGNIN": "0"}
    extra.update(env or {})
    environment = dict(os.environ)
    # The program's own defaults apply unless a test gives these.
    for name in ("TOVIK_SHARED_SIGNIN", "WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"):
        environment.pop(name, None)
    return testlib.start_program([options.program, *args], env=environment, extra_env=extra)


def fake_program(name: str, script: str) -> pathlib.Path:
    """A folder holding an executable shell script NAME, to put first on PATH."""
    folder = pathlib.Path(testlib.scratch_dir()) / f"fake-{name}-{os.urandom(4).hex()}"
    folder.mkdir(parents=True)
    program = folder / name
    program.write_text("#!/bin/sh\n" + script)
    program.chmod(0o755)
    return folder


def with_path_first(folder: pathlib.Path) -> dict[str, str]:
    return {"PATH": f"{folder}:{os.environ.get('PATH', '/usr/bin:/bin')}"}


def descendants(root: int) -> list[int]:
    """The processes below ROOT, from the parent links in /proc."""
    parents = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                parents[int(entry.name)] = int((entry / "stat").read_text().rpartition(")")[2].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    found = [root]
    for pid in found:
        found.extend(child for child, parent in parents.items() if parent == pid)
    return found[1:]


def environment_of(pid: int) -> dict[str, str]:
    """The environment a process started with."""
    raw = pathlib.Path(f"/proc/{pid}/environ").read_bytes().decode("utf-8", "replace")
    return dict(entry.partition("=")[::2] for entry in raw.split("\0") if entry)


def _xprop(*args: str) -> str:
    completed = subprocess.run(["xprop", *args], capture_output=True, timeout=10,
                               env={**os.environ, "LC_ALL": "C.UTF-8"})
    return completed.stdout.decode("utf-8", "replace") if completed.returncode == 0 else ""


def client_windows() -> list[str]:
    """The top-level windows the window manager manages, by X id."""
    return re.findall(r"0x[0-9a-f]+", _xprop("-root", "_NET_CLIENT_LIST").partition("#")[2])


def window_title(window: str) -> str | None:
    match = re.search(r'_NET_WM_NAME = "(.*)"', _xprop("-id", window, "-notype", "_NET_WM_NAME"))
    return match.group(1) if match else None


def window_states(window: str) -> list[str]:
    return re.findall(r"_NET_WM_STATE_[A-Z_]+", _xprop("-id", window, "_NET_WM_STATE"))


def raw_title(window: str) -> str | None:
    """_NET_WM_NAME as set, also when it is empty; None when the window has none."""
    name, _, value = _xprop("-id", window, "_NET_WM_NAME").strip().partition(" = ")
    if not name.startswith("_NET_WM_NAME("):
        return None
    return json.loads(value) if value else ""


def frame_extents(window: str) -> list[int]:
    """_NET_FRAME_EXTENTS (left, right, top, bottom) that the window manager set."""
    _, _, values = _xprop("-id", window, "_NET_FRAME_EXTENTS").partition("=")
    return [int(v) for v in values.split(",")] if values.strip() else []


def active_window() -> str | None:
    found = _xprop("-root", "_NET_ACTIVE_WINDOW").rpartition(" ")[2].strip()
    return hex(int(found, 16)) if found.startswith("0x") else None


def _xwininfo(window: str) -> str:
    return subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=10).stdout


def window_is_viewable(window: str) -> bool:
    return "Map State: IsViewable" in _xwininfo(window)


def window_geometry(window: str) -> dict[str, int]:
    """The window's absolute position and size as the X server has it."""
    fields = {"Absolute upper-left X": "x", "Absolute upper-left Y": "y", "Width": "width", "Height": "height"}
    geometry = {}
    for line in _xwininfo(window).splitlines():
        name, _, value = line.strip().partition(":")
        if name in fields:
            geometry[fields[name]] = int(value)
    return geometry


def wait_for_window(title: str, timeout: float = 20.0) -> str:
    return testlib.wait_for(
        lambda: next((w for w in client_windows() if window_title(w) == title), None),
        timeout, interval=0.1, what=f"a window titled {title!r}")


def screenshot(name: str) -> pathlib.Path:
    return testlib.screenshot(pathlib.Path(options.out) / name)
