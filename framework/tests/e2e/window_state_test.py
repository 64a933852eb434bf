#!/usr/bin/env python3
"""Window operations of the framework take effect under a window manager. Run under isolated.sh --wm."""

import re
import subprocess
import unittest

from framework_e2e import Options, kPages, kWait, main
from platform_server import PlatformServer
import testlib


def window_id():
    found = subprocess.run(["xwininfo", "-name", "framework test main"], capture_output=True, text=True, timeout=10)
    match = re.search(r"Window id: (0x[0-9a-f]+)", found.stdout)
    return match.group(1) if match else None


def geometry(wid):
    info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True, timeout=10).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))  # noqa: E731
    return {"x": value("Absolute upper-left X"), "y": value("Absolute upper-left Y"),
            "width": value("Width"), "height": value("Height")}


def prop(wid, name):
    return subprocess.run(["xprop", "-id", wid, name], capture_output=True, text=True, timeout=10).stdout


def screen_size():
    info = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, timeout=10).stdout
    return (int(re.search(r"Width:\s+(\d+)", info).group(1)), int(re.search(r"Height:\s+(\d+)", info).group(1)))


class WindowStateTest(unittest.TestCase):
    def test_operations_take_effect(self):
        server = PlatformServer(port=443, pages_dir=kPages).start()
        self.addCleanup(server.stop)
        program = testlib.start_program([Options.program, "https://app.tovik.ir/window.html"])
        self.addCleanup(program.stop)
        wid = testlib.wait_for(window_id, kWait, what="the window")
        screen_width, screen_height = screen_size()
        self.assertIn("Icon (4 x 4)", prop(wid, "_NET_WM_ICON"))
        steps = [
            ({"op": "size", "width": 640, "height": 480},
             lambda: geometry(wid)["width"] == 640 and geometry(wid)["height"] == 480),
            ({"op": "center"},
             lambda: abs(geometry(wid)["x"] + 320 - screen_width // 2) <= 40),
            # Below the window's minimum (400 x 300): the window keeps its minimum, and
            # centring right after goes by the size it gets, not the one asked for.
            ({"op": "size", "width": 200, "height": 150},
             lambda: geometry(wid)["width"] == 400 and geometry(wid)["height"] == 300),
            ({"op": "center"},
             lambda: abs(geometry(wid)["x"] + 200 - screen_width // 2) <= 40),
            ({"op": "maximize"}, lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" in prop(wid, "_NET_WM_STATE")),
            ({"op": "unmaximize"}, lambda: "MAXIMIZED" not in prop(wid, "_NET_WM_STATE")),
            ({"op": "fullscreen"}, lambda: "_NET_WM_STATE_FULLSCREEN" in prop(wid, "_NET_WM_STATE")
             and geometry(wid)["width"] == screen_width and geometry(wid)["height"] == screen_height),
            ({"op": "unfullscreen"}, lambda: "FULLSCREEN" not in prop(wid, "_NET_WM_STATE")),
            ({"op": "undecorate"}, lambda: re.search(r"0x2, 0x0, 0x0", prop(wid, "_MOTIF_WM_HINTS"))),
            ({"op": "decorate"}, lambda: not re.search(r"0x2, 0x0, 0x0", prop(wid, "_MOTIF_WM_HINTS"))),
            ({"op": "focus"}, lambda: wid in subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"],
                                                             capture_output=True, text=True).stdout),
        ]
        for step, (op, holds) in enumerate(steps):
            with self.subTest(op["op"]):
                server.script("GET", f"/api/op/{step}", body=op)
                self.assertEqual(server.wait_result(f"op-{step}", kWait), {"ok": None})
                testlib.wait_for(holds, 10, what=op["op"])
        server.script("GET", f"/api/op/{len(steps)}", body={"op": "end"})
        testlib.wait_for(lambda: "window main focused" in program.output(), kWait, what="the focus event")


if __name__ == "__main__":
    main()
