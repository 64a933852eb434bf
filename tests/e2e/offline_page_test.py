"""The offline page in the real engine: the main window shows it when its address cannot
load, retries the start address every 10 s and at once on its button, and shows nothing
for a load that a newer one replaced or that brings no document (a download, an answer
without content). The screenshots are saved beside the test output."""

import contextlib
import ctypes
import subprocess
import time
import unittest

import shell_launch as shell
import testlib
from platform_server import PlatformServer

kPages = shell.kHere / "pages" / "offline_page"
kHtml = {"Content-Type": "text/html; charset=utf-8"}
kOfflineBackground = (11, 18, 32)  # #0b1220
kPanelBackground = (244, 247, 251)  # #f4f7fb, the stand-in panel
kStartQuery = "standalone=1&sv=1.0.0.2"
# Left of the centred text, halfway down the maximised window.
kProbePoint = (40, 512)
# Top-level answers that bring no document: the engine ends such a load without a page.
kAnswersWithoutAPage = {
    "/no-content": {"status": 204},
    "/report.bin": {"headers": {"Content-Type": "application/octet-stream",
                                "Content-Disposition": 'attachment; filename="report.bin"'},
                    "body": b"\x00\x01report"},
    "/report.html": {"headers": {**kHtml, "Content-Disposition": "attachment"},
                     "body": "<!doctype html><p>saved, not shown</p>"},
}


def make_platform(first_visit_goes: str = "") -> PlatformServer:
    server = PlatformServer(port=443, pages_dir=kPages)
    panel = (kPages / "panel.html").read_text(encoding="utf-8")
    server.script("GET", "/app/sanevo", headers=kHtml, body=panel.replace("@FIRST_VISIT_GOES@", first_visit_goes))
    server.script("GET", "/slow", headers=kHtml, body="<!doctype html><p>slow</p>", delay=4.0)
    return server


def pixel(name: str, point: tuple[int, int] = kProbePoint) -> tuple[int, int, int]:
    shot = shell.screenshot(name)
    x, y = point
    channels = ",".join(f"%[fx:int(255*p{{{x},{y}}}.{c}+0.5)]" for c in "rgb")
    completed = subprocess.run(["convert", str(shot), "-format", channels, "info:"],
                               capture_output=True, text=True, timeout=20, check=True)
    return tuple(int(v) for v in completed.stdout.split(","))


def wait_for_background(colour: tuple[int, int, int], name: str, timeout: float = 25.0):
    testlib.wait_for(lambda: pixel(name) == colour, timeout, interval=0.3,
                     what=f"the background {colour} in {name}")


def window_centre(window: str) -> tuple[int, int]:
    geometry = shell.window_geometry(window)
    return geometry["x"] + geometry["width"] // 2, geometry["y"] + geometry["height"] // 2


def press_keys(*keysyms: str):
    """Types KEYSYMS into the focused window through the X test extension."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    try:
        for keysym in keysyms:
            code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(keysym.encode()))
            xtst.XTestFakeKeyEvent(display, code, True, 0)
            xtst.XTestFakeKeyEvent(display, code, False, 0)
            x11.XFlush(display)
            time.sleep(0.2)
    finally:
        x11.XCloseDisplay(display)


class OfflinePageTest(unittest.TestCase):
    def launch(self):
        program = shell.launch()
        self.addCleanup(program.stop)
        shell.wait_for_window("Sanevo")
        return program

    @contextlib.contextmanager
    def launched(self):
        """The program for one case of a table, ended with the case."""
        with shell.launch() as program:
            shell.wait_for_window("Sanevo")
            yield program

    def serve(self, server: PlatformServer) -> PlatformServer:
        server.start()
        self.addCleanup(server.stop)
        return server

    def test_nothing_listening_shows_the_page_and_a_retry_loads_the_start_address(self):
        server = make_platform()
        self.launch()
        wait_for_background(kOfflineBackground, "offline_page_cannot_connect.png")
        shown = time.monotonic()
        self.serve(server)
        visit = server.wait_result("panel-0", 15)
        self.assertEqual(visit["href"], shell.kPanelAddress)
        self.assertEqual([r.query for r in server.requests("/app/sanevo")], [kStartQuery])
        self.assertLess(time.monotonic() - shown, 12.5)
        wait_for_background(kPanelBackground, "offline_page_retried.png", timeout=5)

    def test_button_retries_at_once(self):
        server = make_platform()
        self.launch()
        wait_for_background(kOfflineBackground, "offline_page_before_button.png")
        self.serve(server)
        pressed = time.monotonic()
        press_keys("Tab", "Return")
        server.wait_request("/app/sanevo", 15)
        self.assertLess(time.monotonic() - pressed, 5.0, "the retry came from the timer, not the button")

    def test_unresolvable_host_shows_the_page_and_the_retry_goes_to_the_start_address(self):
        server = self.serve(make_platform("unresolvable"))
        self.launch()
        server.wait_result("panel-0", shell.kResultTimeout)
        wait_for_background(kOfflineBackground, "offline_page_host_not_resolved.png")
        visit = server.wait_result("panel-1", 15)
        self.assertEqual(visit["href"], shell.kPanelAddress)
        self.assertEqual([r.query for r in server.requests("/app/sanevo")], [kStartQuery, kStartQuery])

    def test_a_load_replaced_by_a_newer_one_shows_nothing(self):
        server = self.serve(make_platform("replaced"))
        self.launch()
        visit = server.wait_result("panel-1", shell.kResultTimeout)
        self.assertEqual(visit["href"], f"https://{shell.kHost}/app/sanevo?replaced=1")
        time.sleep(1.0)
        self.assertEqual(pixel("offline_page_replaced_load.png"), kPanelBackground)
        self.assertEqual(len(server.requests("/app/sanevo")), 2)

    def test_a_navigation_that_brings_no_document_keeps_the_panel(self):
        for path, answer in kAnswersWithoutAPage.items():
            server = make_platform(path)
            server.script("GET", path, **answer)
            with self.subTest(path), server, self.launched():
                first = server.wait_result("panel-0", shell.kResultTimeout)
                server.wait_request(path, 15)
                try:
                    stayed = server.wait_result("stayed", 15)
                except TimeoutError:
                    self.fail(f"the panel document went away after {path}")
                self.assertEqual(stayed, first, "the main window's address or document changed")
                name = "offline_page_kept_panel" + path.replace("/", "_").replace(".", "_") + ".png"
                self.assertEqual(pixel(name), kPanelBackground)
                self.assertEqual(len(server.requests("/app/sanevo")), 1)

    def test_a_further_window_keeps_the_engines_own_error_page(self):
        server = self.serve(make_platform("further window"))
        self.launch()
        self.assertEqual(server.wait_result("further", shell.kResultTimeout), {"ok": None})
        further = shell.wait_for_window("further")
        time.sleep(2.0)  # the refused connection fails at once; give the engine time to draw
        centre = window_centre(further)
        self.assertNotEqual(pixel("offline_page_further_window.png", centre), kOfflineBackground)
        # The main window, outside the further one, still shows the panel.
        self.assertEqual(pixel("offline_page_further_window.png", (1200, 980)), kPanelBackground)
        self.assertEqual(len(server.requests("/app/sanevo")), 1)


if __name__ == "__main__":
    shell.main()
