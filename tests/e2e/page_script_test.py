"""The scope guard of the page script in the real engine: a launcher entry page sends the
main window back to its start address, within the bounce limit; hand-off routes are
left alone; sub-frames are not guarded."""

import json
import time
import unittest

import shell_launch as shell
import testlib
from platform_server import PlatformServer

kPages = shell.kHere / "pages" / "page_script"
kLauncher = f"https://{shell.kHost}/"
kHtml = {"Content-Type": "text/html; charset=utf-8"}


def start_platform(scenario: str, frame: str = "") -> PlatformServer:
    """The stand-in: the launcher at "/", the probe panel at the start address, doing SCENARIO."""
    server = PlatformServer(port=443, pages_dir=kPages)
    panel = (kPages / "panel.html").read_text(encoding="utf-8")
    server.script("GET", "/app/sanevo", headers=kHtml,
                  body=panel.replace("@SCENARIO@", scenario).replace("@FRAME@", frame))
    server.script("GET", "/api/sso/session", headers=kHtml,
                  body=(kPages / "handoff.html").read_text(encoding="utf-8"))
    return server.start()


class ScopeGuardTest(unittest.TestCase):
    def run_scenario(self, scenario: str, frame: str = ""):
        server = start_platform(scenario, frame)
        self.addCleanup(server.stop)
        program = shell.launch()
        self.addCleanup(program.stop)
        return server

    def test_launcher_page_bounces_back_until_the_limit(self):
        server = self.run_scenario("bounce")
        stayed = server.wait_result("launcher", shell.kResultTimeout)
        self.assertEqual(stayed["href"], kLauncher)
        record = json.loads(stayed["bounce"])
        self.assertEqual(list(record), ["n", "t"])
        self.assertEqual(record["n"], 3)
        self.assertAlmostEqual(record["t"] / 1000, time.time(), delta=60)
        # The first visit and three bounces; the fourth launcher visit stays.
        self.assertEqual(len(server.requests("/app/sanevo")), 4)
        self.assertEqual(len(server.requests("/")), 4)
        for hop in range(4):
            with self.subTest(hop=hop):
                visit = server.results()[f"panel-{hop}"]
                self.assertEqual(visit["href"], shell.kPanelAddress)
                self.assertTrue(visit["guard"] and visit["bridge"])
        self.assertEqual(json.loads(server.results()["panel-3"]["bounce"])["n"], 3)

    def test_hand_off_routes_with_a_ticket_are_left_alone(self):
        server = self.run_scenario("handoff")
        stayed = server.wait_result("launcher", shell.kResultTimeout)
        self.assertEqual(stayed["href"], kLauncher + "?ticket=abc&next=%2Fapp%2Fsanevo")
        self.assertIsNone(stayed["bounce"])
        handoff = server.wait_result("handoff", shell.kResultTimeout)
        self.assertEqual(handoff["href"], f"https://{shell.kHost}/api/sso/session?ticket=abc&next=%2Fapp%2Fsanevo")
        self.assertEqual(len(server.requests("/app/sanevo")), 1)

    def test_the_guard_leaves_sub_frames_alone_but_publishes_its_target_function(self):
        server = self.run_scenario("frame", frame='<iframe src="/"></iframe>')
        framed = server.wait_result("launcher-frame", shell.kResultTimeout)
        self.assertFalse(framed["top"])
        self.assertEqual(framed["href"], kLauncher)
        self.assertTrue(framed["guard"])
        self.assertEqual(framed["scope_target"], "function")
        self.assertIsNone(framed["bounce"])
        self.assertEqual(len(server.requests("/app/sanevo")), 1)
        testlib.wait_for(lambda: "panel-0" in server.results(), 5, what="the panel's report")
        self.assertNotIn("panel-1", server.results())


if __name__ == "__main__":
    shell.main()
