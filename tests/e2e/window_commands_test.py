"""The window and instance commands in the real program: what the windows become on
the X server and what their pages see."""

import os
import pathlib
import unittest

import page_driver
import shell_launch as shell
import testlib
from page_driver import PageDriver, further_address

kMainTitle = "Sanevo"
kDefaultFurtherTitle = "توویک"
kUnknownOp = {"err": "tovik_window_ctl: unknown op"}
kForeign = {"err": "tovik_open_window: foreign host refused"}
kBadAddress = {"err": "tovik_open_window: bad address"}


class WindowCommandsTest(unittest.TestCase):
    def setUp(self):
        self.server = page_driver.start_platform()
        self.addCleanup(self.server.stop)
        self.program = shell.launch()
        self.addCleanup(self.program.stop)
        self.main = PageDriver(self.server)
        self.main_window = shell.wait_for_window(kMainTitle)

    def open_further(self, who: str, title: str, **args) -> tuple[PageDriver, str]:
        """Opens a further window on the driven page WHO; its page and its X window."""
        answer = self.main.invoke("tovik_open_window", {"url": further_address(who), "title": title, **args})
        self.assertEqual(answer, {"ok": None})
        return PageDriver(self.server, who), shell.wait_for_window(title)

    def wait_states(self, window: str, wanted: set[str], absent: set[str] = frozenset()):
        return testlib.wait_for(
            lambda: wanted <= set(shell.window_states(window)) and not absent & set(shell.window_states(window)),
            10, what=f"states {sorted(wanted)} without {sorted(absent)}")

    def test_size_applies_defaults_and_limits(self):
        page, _ = self.open_further("sized", "sized window", label="tovik-battle-sized", width=900, height=700)
        cases = [
            ({}, (1280, 800)),
            ({"width": 100, "height": 100}, (320, 240)),
            ({"width": 640.6, "height": None}, (640, 800)),
            ({"width": 10000, "height": 5000}, (7680, 4320)),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(page.invoke("tovik_window_ctl", {"op": "size", **args}), {"ok": None})
                self.assertEqual(page.wait_inner_size(expected), expected)

    @unittest.expectedFailure
    def test_size_centres_the_window_at_its_new_size(self):
        # Known framework gap: Window::center reads the window's size before the resize
        # it follows has reached the window, so it centres the previous size.
        page, window = self.open_further("centred", "centred window", label="tovik-battle-c", width=1200, height=900)
        for width, height in ((320, 240), (1000, 700)):
            with self.subTest(size=(width, height)):
                self.assertEqual(page.invoke("tovik_window_ctl", {"op": "size", "width": width, "height": height}),
                                 {"ok": None})
                page.wait_inner_size((width, height))
                testlib.wait_for(lambda: page_driver.window_geometry(window)["width"] == width, 5)
                geometry = page_driver.window_geometry(window)
                self.assertAlmostEqual(geometry["x"] + width / 2, 1280 / 2, delta=12, msg=geometry)
                self.assertAlmostEqual(geometry["y"] + height / 2, 1024 / 2, delta=30, msg=geometry)

    def test_size_leaves_maximised_and_fullscreen_first(self):
        maximised = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
        self.wait_states(self.main_window, maximised)
        self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "size"}), {"ok": None})
        self.wait_states(self.main_window, set(), maximised)
        self.assertEqual(self.main.wait_inner_size((1280, 800)), (1280, 800))

        self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "fullscreen"}), {"ok": None})
        self.wait_states(self.main_window, {"_NET_WM_STATE_FULLSCREEN"})
        self.assertEqual(self.main.wait_inner_size((1280, 1024)), (1280, 1024))
        self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "size", "width": 1000, "height": 600}),
                         {"ok": None})
        self.wait_states(self.main_window, set(), {"_NET_WM_STATE_FULLSCREEN"})
        self.assertEqual(self.main.wait_inner_size((1000, 600)), (1000, 600))

        self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "maximize"}), {"ok": None})
        self.wait_states(self.main_window, maximised)
        self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "size", "width": 900, "height": 500}),
                         {"ok": None})
        self.wait_states(self.main_window, set(), maximised)
        self.assertEqual(self.main.wait_inner_size((900, 500)), (900, 500))


    def test_close_front_frame_and_unknown_ops(self):
        page, window = self.open_further("ops", "ops window", label="tovik-battle-ops", width=800, height=600)
        for op in ("Size", "", "minimize", "close "):
            with self.subTest(op=op):
                self.assertEqual(page.invoke("tovik_window_ctl", {"op": op, "width": 500}), kUnknownOp)
        self.assertEqual(page_driver.window_geometry(window)["width"], 800)
        self.assertTrue(page.invoke("tovik_window_ctl", {})["err"].startswith(
            "invalid args `op` for command `tovik_window_ctl`: "))
        self.assertTrue(page.invoke("tovik_window_ctl", {"op": "size", "width": "wide"})["err"].startswith(
            "invalid args `width` for command `tovik_window_ctl`: "))

        framed_extents = page_driver.frame_extents(window)
        self.assertTrue(any(framed_extents), framed_extents)
        self.assertEqual(page.invoke("tovik_window_ctl", {"op": "frameless"}), {"ok": None})
        testlib.wait_for(lambda: not any(page_driver.frame_extents(window)), 10, what="no frame")
        self.assertEqual(page.invoke("tovik_window_ctl", {"op": "framed"}), {"ok": None})
        testlib.wait_for(lambda: any(page_driver.frame_extents(window)), 10, what="a frame again")

        testlib.wait_for(lambda: page_driver.active_window() == window, 10, what="the new window focused")
        self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "front"}), {"ok": None})
        testlib.wait_for(lambda: page_driver.active_window() == self.main_window, 10, what="main in front")
        self.assertEqual(page.invoke("tovik_window_ctl", {"op": "front"}), {"ok": None})
        testlib.wait_for(lambda: page_driver.active_window() == window, 10, what="the further window in front")

        page.send('await call("tovik_window_ctl", {op: "close"}); return null;')
        testlib.wait_for(lambda: window not in shell.client_windows(), 10, what="the window closed")
        self.assertTrue(self.program.running())
        self.assertIn(self.main_window, shell.client_windows())


if __name__ == "__main__":
    shell.main()
