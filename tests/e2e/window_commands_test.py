"""The window and instance commands in the real program: what the windows become on
the X server and what their pages see."""

import pathlib
import time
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
kScreenWidth = 1280
kScreenWide = None  # a width the window manager fits to the screen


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
            ({"width": 640, "height": None}, (640, 800)),
            ({"width": 10000, "height": 5000}, (7680, 4320)),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(page.invoke("tovik_window_ctl", {"op": "size", **args}), {"ok": None})
                self.assertEqual(page.wait_inner_size(expected), expected)

    def test_size_centres_the_window_at_its_new_size(self):
        # Regression: centring right after a resize used the window's previous size.
        page, window = self.open_further("centred", "centred window", label="tovik-battle-c", width=1200, height=900)
        for width, height in ((320, 240), (1000, 700)):
            with self.subTest(size=(width, height)):
                self.assertEqual(page.invoke("tovik_window_ctl", {"op": "size", "width": width, "height": height}),
                                 {"ok": None})
                page.wait_inner_size((width, height))
                testlib.wait_for(lambda: shell.window_geometry(window)["width"] == width, 5)
                geometry = shell.window_geometry(window)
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
        self.assertEqual(shell.window_geometry(window)["width"], 800)
        self.assertTrue(page.invoke("tovik_window_ctl", {})["err"].startswith(
            "invalid args `op` for command `tovik_window_ctl`: "))
        self.assertTrue(page.invoke("tovik_window_ctl", {"op": "size", "width": "wide"})["err"].startswith(
            "invalid args `width` for command `tovik_window_ctl`: "))

        framed_extents = shell.frame_extents(window)
        self.assertTrue(any(framed_extents), framed_extents)
        self.assertEqual(page.invoke("tovik_window_ctl", {"op": "frameless"}), {"ok": None})
        testlib.wait_for(lambda: not any(shell.frame_extents(window)), 10, what="no frame")
        self.assertEqual(page.invoke("tovik_window_ctl", {"op": "framed"}), {"ok": None})
        testlib.wait_for(lambda: any(shell.frame_extents(window)), 10, what="a frame again")

        testlib.wait_for(lambda: shell.active_window() == window, 10, what="the new window focused")
        self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "front"}), {"ok": None})
        testlib.wait_for(lambda: shell.active_window() == self.main_window, 10, what="main in front")
        self.assertEqual(page.invoke("tovik_window_ctl", {"op": "front"}), {"ok": None})
        testlib.wait_for(lambda: shell.active_window() == window, 10, what="the further window in front")

        page.send('await call("tovik_window_ctl", {op: "close"}); return null;')
        testlib.wait_for(lambda: window not in shell.client_windows(), 10, what="the window closed")
        self.assertTrue(self.program.running())
        self.assertIn(self.main_window, shell.client_windows())

    def open_window(self, args) -> dict:
        return self.main.invoke("tovik_open_window", args)

    def assert_no_new_window(self, before: list[str]):
        # Creation is answered only once the window exists; give its mapping a moment.
        time.sleep(0.5)
        self.assertEqual(sorted(shell.client_windows()), sorted(before))

    def test_open_window_cleans_labels_and_finds_open_windows_by_them(self):
        cases = [
            # first label and the label that must find the same window
            ("ab/c!\u00e9-1_2", "abc-1_2"),
            ("x" * 60, "x" * 48),
            ("!?/.", ""),
            ("tovik-battle-1", "tovik-battle-1"),
        ]
        for number, (first, again) in enumerate(cases):
            with self.subTest(label=first):
                title = f"labelled {number}"
                page, window = self.open_further(f"label{number}", title, label=first)
                self.assertEqual(page.ready["title"], "driven page")
                self.assertEqual(self.main.invoke("tovik_window_ctl", {"op": "front"}), {"ok": None})
                testlib.wait_for(lambda: shell.active_window() == self.main_window, 10, what="main in front")
                before = shell.client_windows()
                self.assertEqual(self.open_window({"url": further_address(f"again{number}"), "label": again,
                                                   "title": "never shown", "width": 500}), {"ok": None})
                testlib.wait_for(lambda: shell.active_window() == window, 10, what="the window found again")
                self.assert_no_new_window(before)
                self.assertEqual(page.value("return location.search;"), f"?who=label{number}")
        # Punctuation only, empty and missing labels all name the same window.
        before = shell.client_windows()
        for args in ({"label": None}, {}):
            with self.subTest(args=args):
                self.assertEqual(self.open_window({"url": further_address("never"), **args}), {"ok": None})
                self.assert_no_new_window(before)
        self.assertIsNone(self.server.results().get("never-ready"))

    def test_open_window_with_the_main_label_only_fronts_the_main_window(self):
        page, window = self.open_further("other", "other window", label="tovik-battle-2")
        testlib.wait_for(lambda: shell.active_window() == window, 10, what="the further window focused")
        before = shell.client_windows()
        self.assertEqual(self.open_window({"url": further_address("never"), "label": "main", "title": "x",
                                           "width": 500, "height": 400}), {"ok": None})
        testlib.wait_for(lambda: shell.active_window() == self.main_window, 10, what="main in front")
        self.assert_no_new_window(before)
        self.assertEqual(shell.window_title(self.main_window), kMainTitle)
        self.assertEqual(self.main.value("return location.href;"), shell.kPanelAddress)

    def test_open_window_accepts_only_addresses_of_the_panel_host(self):
        cases = [
            ("plain words", kBadAddress),
            ("/app/further?who=relative", kBadAddress),
            ("", kBadAddress),
            ("http://app.tovik.ir/app/further?who=http", kForeign),
            ("https://other.example/app/further?who=other", kForeign),
            ("https://web.tovik.ir/app/further?who=second", kForeign),
            ("https://x.app.tovik.ir/", kForeign),
            ("data:text/html,hi", kForeign),
        ]
        before = shell.client_windows()
        for url, answer in cases:
            with self.subTest(url=url):
                self.assertEqual(self.open_window({"url": url, "label": "tovik-battle-a"}), answer)
        self.assertEqual(self.open_window({"url": 7})["err"].split(":")[0],
                         "invalid args `url` for command `tovik_open_window`")
        self.assertEqual(sorted(shell.client_windows()), sorted(before))

        self.assertEqual(self.open_window({"url": "HTTPS://APP.TOVIK.IR:443/app/further?who=caps",
                                           "title": "caps"}), {"ok": None})
        caps = PageDriver(self.server, "caps")
        self.assertEqual(caps.ready["href"], "https://app.tovik.ir/app/further?who=caps")

    def test_open_window_sizes_titles_and_page_globals(self):
        # The window manager fits a new window, frame and all, into the 1280-wide screen,
        # so the default width shows as the screen less the frame's sides; the upper
        # limits, shared with `size`, are proven there.
        cases = [
            ({"width": 300, "height": 200}, (480, 360)),
            ({}, (kScreenWide, 800)),
            ({"width": 700, "height": None, "label": "tovik-battle-odd"}, (700, 800)),
            ({"width": 479, "height": 990}, (480, 990)),
        ]
        for number, (args, expected) in enumerate(cases):
            with self.subTest(args=args):
                args.setdefault("label", f"size{number}")
                page, window = self.open_further(f"size{number}", f"size {number}", **args)
                if expected[0] is kScreenWide:
                    left, right, _, _ = shell.frame_extents(window)
                    expected = (kScreenWidth - left - right, expected[1])
                self.assertEqual(page.wait_inner_size(expected), expected)
                self.assertEqual(page.ready["panel"], shell.kPanelAddress)

        self.assertEqual(self.open_window({"url": further_address("untitled")}), {"ok": None})
        untitled = PageDriver(self.server, "untitled")
        shell.wait_for_window(kDefaultFurtherTitle)
        shell.screenshot("window_commands_further_window.png")
        self.assertEqual(untitled.ready["panel"], shell.kPanelAddress)
        # Under tovik-game no access rule applies: its page can call no command at all.
        self.assertEqual(untitled.invoke("tovik_app_ready", {}),
                         {"err": "Command tovik_app_ready not allowed by ACL"})
        self.assertEqual(untitled.invoke("tovik_window_ctl", {"op": "size"}),
                         {"err": "Command tovik_window_ctl not allowed by ACL"})

        before = set(shell.client_windows())
        self.assertEqual(self.open_window({"url": further_address("empty"), "title": "", "label": "e"}),
                         {"ok": None})
        PageDriver(self.server, "empty")
        [empty] = testlib.wait_for(lambda: list(set(shell.client_windows()) - before), 10, what="the new window")
        self.assertEqual(shell.raw_title(empty), "")

    def test_open_app_window_starts_a_new_instance_on_the_written_out_address(self):
        for url, answer in (("https://other.example/app/further", "foreign host refused"),
                            ("http://app.tovik.ir/app/further", "foreign host refused"),
                            ("nonsense", "bad address")):
            with self.subTest(url=url):
                self.assertEqual(self.main.invoke("tovik_open_app_window", {"url": url}), {"err": answer})
        self.assertEqual(self.main.invoke("tovik_open_app_window",
                                          {"url": "https://APP.Tovik.IR/app/further?who=second#top"}),
                         {"ok": None})
        second = PageDriver(self.server, "second")
        written_out = "https://app.tovik.ir/app/further?who=second#top"
        self.assertEqual(second.ready["href"], written_out)
        self.assertEqual(second.ready["panel"], written_out)
        executable = self.command_line(self.program.pid)[0]
        instances = [self.command_line(pid) for pid in shell.descendants(self.program.pid)
                     if self.command_line(pid)[:1] == [executable]]
        self.assertEqual(instances, [[executable, written_out]])
        testlib.wait_for(lambda: [w for w in shell.client_windows() if shell.window_title(w) == kMainTitle][1:], 10,
                         what="a second main window")

    @staticmethod
    def command_line(pid: int) -> list[str]:
        try:
            return pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().decode().split("\0")[:-1]
        except OSError:  # gone meanwhile
            return []


if __name__ == "__main__":
    shell.main()
