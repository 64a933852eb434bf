"""Drives the pages of tests/e2e/pages/window_commands/driver.html one step at a time:
the test scripts /api/step/<who>/<n> with a script body, the page runs it and posts
what it returned to /__result/<who>-<n>. Any window's page can be driven this way,
whatever commands its label allows, since the steps travel over plain fetch."""

from __future__ import annotations

import json
import os
import pathlib
import subprocess

import shell_launch as shell
import testlib
from platform_server import PlatformServer

kDriverPage = shell.kHere / "pages" / "window_commands" / "driver.html"
kHtml = {"Content-Type": "text/html; charset=utf-8"}
kStepTimeout = 20.0


def start_platform(paths: tuple[str, ...] = ("/app/sanevo", "/app/further")) -> PlatformServer:
    """The stand-in platform serving the driven page at PATHS (any query)."""
    # The whole pages folder is served: the driven page shares the page-call helpers.
    server = PlatformServer(port=443, pages_dir=kDriverPage.parent.parent)
    for path in paths:
        server.script("GET", path, headers=kHtml, body=kDriverPage.read_text(encoding="utf-8"))
    return server.start()


def further_address(who: str, host: str = shell.kHost) -> str:
    return f"https://{host}/app/further?who={who}"


class PageDriver:
    """The driven page named WHO; `ready` is what it reported on loading."""

    def __init__(self, server: PlatformServer, who: str = "main", timeout: float = shell.kResultTimeout):
        self.server, self.who, self._next = server, who, 0
        self.ready = server.wait_result(f"{who}-ready", timeout)

    def run(self, js: str, timeout: float = kStepTimeout):
        """Runs JS (an async function body given `call`, `heard` and `sleep`) in the page;
        returns {"ok": value} or {"err": text}."""
        step = self.send(js)
        return self.server.wait_result(f"{self.who}-{step}", timeout)

    def send(self, js: str) -> int:
        """Hands the page a step without waiting for its result; returns the step's number."""
        step, self._next = self._next, self._next + 1
        self.server.script("GET", f"/api/step/{self.who}/{step}", body={"js": js})
        return step

    def value(self, js: str, timeout: float = kStepTimeout):
        result = self.run(js, timeout)
        if "err" in result:
            raise AssertionError(f"the step failed in page {self.who}: {result['err']}")
        return result["ok"]

    def invoke(self, command: str, args=None):
        """The command's outcome as the page saw it: {"ok": value} or {"err": text}."""
        return self.value(f"return await call({json.dumps(command)}, {json.dumps(args)});")

    def inner_size(self) -> tuple[int, int]:
        return tuple(self.value("return [innerWidth, innerHeight];"))

    def wait_inner_size(self, expected: tuple[int, int], timeout: float = 10.0) -> tuple[int, int]:
        """Polls the page until its inner size is EXPECTED; returns the last size seen."""
        seen = [None]

        def matches():
            seen[0] = self.inner_size()
            return seen[0] == expected

        try:
            testlib.wait_for(matches, timeout, interval=0.1)
        except TimeoutError:
            pass
        return seen[0]


def window_geometry(window: str) -> dict[str, int]:
    """The window's absolute position and size as the X server has it."""
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=10).stdout
    fields = {"Absolute upper-left X": "x", "Absolute upper-left Y": "y", "Width": "width", "Height": "height"}
    geometry = {}
    for line in out.splitlines():
        name, _, value = line.strip().partition(":")
        if name in fields:
            geometry[fields[name]] = int(value)
    return geometry


def frame_extents(window: str) -> list[int]:
    """_NET_FRAME_EXTENTS (left, right, top, bottom) that the window manager set."""
    out = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True,
                         timeout=10).stdout
    _, _, values = out.partition("=")
    return [int(v) for v in values.split(",")] if values.strip() else []


def raw_title(window: str) -> str | None:
    """_NET_WM_NAME as set, also when it is empty; None when the window has none."""
    out = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True, timeout=10,
                         env={**os.environ, "LC_ALL": "C.UTF-8"}).stdout.decode("utf-8", "replace")
    name, _, value = out.strip().partition(" = ")
    if not name.startswith("_NET_WM_NAME("):
        return None
    return json.loads(value) if value else ""


def active_window() -> str | None:
    out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True, text=True,
                         timeout=10).stdout
    found = out.rpartition(" ")[2].strip()
    return hex(int(found, 16)) if found.startswith("0x") else None


def screenshot_of(name: str) -> pathlib.Path:
    return shell.screenshot(name)
