"""Drives the pages of tests/e2e/pages/driven_page.html one step at a time: the test
scripts /api/step/<who> once with {key, js}, the page runs js and posts what it returned to
/__result/<key>. Any window's page can be driven this way, whatever commands its label
allows, since the steps travel over plain fetch."""

from __future__ import annotations

import itertools
import json

import shell_launch as shell
import testlib
from platform_server import PlatformServer

kDrivenPage = shell.kHere / "pages" / "driven_page.html"
kHtml = {"Content-Type": "text/html; charset=utf-8"}
kStepTimeout = 20.0
# Subscribes the page to the update progress, then makes a call without effects, sent after
# the subscription so that the subscription has reached the host before the test acts.
# Windows whose label no access rule names are refused both; they hear nothing.
kSubscribe = """
const shell = window.__DESKTOP_SHELL__;
if (!shell) return null;
shell.event.listen("tovik://update-progress", (event) => {
  heard.push({ keys: Object.keys(event.payload), payload: event.payload });
});
await call("tovik_app_ready", {});
return null;
"""
# Step numbers are unique in the whole run, so that no answer is taken for another's.
_step_numbers = itertools.count()


def serve_driven_page(server: PlatformServer, paths: tuple[str, ...],
                      headers: dict[str, str] | None = None) -> None:
    """Has SERVER answer PATHS (any query) with the driven page, with HEADERS added.
    Serve the pages folder too: the page loads the page-call helpers from it."""
    for path in paths:
        server.script("GET", path, headers={**kHtml, **(headers or {})},
                      body=kDrivenPage.read_text(encoding="utf-8"))


def start_platform(paths: tuple[str, ...] = ("/app/sanevo", "/app/further")) -> PlatformServer:
    """The stand-in platform serving the driven page at PATHS."""
    server = PlatformServer(port=443, pages_dir=kDrivenPage.parent)
    serve_driven_page(server, paths)
    return server.start()


def step_value(server: PlatformServer, key: str, timeout: float = kStepTimeout):
    """What the step whose result comes under KEY returned; fails when it threw."""
    result = server.wait_result(key, timeout)
    if "err" in result:
        raise AssertionError(f"the step {key} failed: {result['err']}")
    return result["ok"]


def further_address(who: str, host: str = shell.kHost) -> str:
    return f"https://{host}/app/further?who={who}"


class PageSteps:
    """Hands steps to the driven page named WHO, whichever document holds that name now:
    a page loaded anew takes the step after the last one its earlier document took."""

    def __init__(self, server: PlatformServer, who: str):
        self.server, self.who = server, who
        self._path = f"/api/step/{who}"

    def send(self, js: str) -> str:
        """Hands the page a step once it has taken the one before, without waiting for the
        step's result; returns the key its result comes under."""
        testlib.wait_for(lambda: self.server.scripts_in_force("GET", self._path) == 0, kStepTimeout,
                         what=f"page {self.who} taking its step")
        key = f"{self.who}-{next(_step_numbers)}"
        self.server.script("GET", self._path, body={"key": key, "js": js}, times=1)
        return key

    def value(self, js: str, timeout: float = kStepTimeout):
        """Runs JS (an async function body given `call`, `heard` and `sleep`) in the page;
        returns what it returned, and fails when it threw."""
        return step_value(self.server, self.send(js), timeout)

    def invoke(self, command: str, args=None, timeout: float = kStepTimeout):
        """The command's outcome as the page saw it: {"ok": value} or {"err": text}."""
        return self.value(self.invoke_script(command, args), timeout)

    def send_invoke(self, command: str, args=None) -> str:
        """Hands the page the command without waiting; the key its outcome comes under."""
        return self.send(self.invoke_script(command, args))

    def go(self, address: str) -> None:
        """Sends the page to ADDRESS; its document takes no further step."""
        self.send(f"location.href = {json.dumps(address)}; await new Promise(() => {{}});")

    @staticmethod
    def invoke_script(command: str, args) -> str:
        return f"return await call({json.dumps(command)}, {json.dumps(args)});"


class PageDriver(PageSteps):
    """The driven page named WHO once it has loaded, subscribed to the update progress;
    `ready` is what it reported on loading."""

    def __init__(self, server: PlatformServer, who: str = "sanevo", timeout: float = shell.kResultTimeout):
        super().__init__(server, who)
        self.ready = server.wait_result(f"{who}-ready", timeout)
        self.value(kSubscribe)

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
