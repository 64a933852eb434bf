#!/usr/bin/env python3
"""Many calls from hostile places at once: the panel, iframes of every origin of the access table
and of others, sandboxed ones, and a foreign top-level page, with bodies that are large or nested
far too deep. None is granted wrongly or left unsettled, the program does not fall over, and a
normal call from another window is answered meanwhile; the slowest answer is printed. The
number of calls per frame is HOSTILE_CALLS (a reduced count by default).
Run under isolated.sh --display."""

import os
import unittest

from framework_e2e import Options, kPages, main
from platform_server import PlatformServer
import testlib

kCalls = int(os.environ.get("HOSTILE_CALLS", "120"))
kWait = 60 + kCalls / 10


class HostileCallsTest(unittest.TestCase):
    def setUp(self):
        self.server = PlatformServer(port=443, pages_dir=kPages).start()
        self.addCleanup(self.server.stop)

    def flood(self, address, names):
        program = testlib.start_program([Options.program, address, "https://app.tovik.ir/latency.html"])
        self.addCleanup(program.stop)
        found = {name: self.server.wait_result("flood-" + name, kWait) for name in names}
        self.server.script("GET", "/api/latency-stop", body={"stop": True})
        latency = self.server.wait_result("latency", kWait)
        self.assertTrue(program.running())
        program.stop()
        self.server.clear_scripts()
        return found, latency

    def check(self, found, latency):
        for name, report in found.items():
            with self.subTest(name):
                self.assertEqual((report["calls"], report["wrong"], report["unsettled"]), (kCalls, 0, 0),
                                 report["examples"])
        print(f"{sum(r['calls'] for r in found.values())} calls; the other window's normal call took "
              f"{latency['median_ms']:.2f} ms at the median, {latency['max_ms']:.2f} ms at most "
              f"({latency['count']} calls)", flush=True)
        self.assertGreater(latency["count"], 0)

    def test_the_panel_and_frames_of_every_origin(self):
        names = ["panel", "panel-frame", "other-frame", "subdomain-frame", "sandboxed-frame"]
        self.check(*self.flood(f"https://app.tovik.ir/flood_frame.html?frames=1&name=panel&calls={kCalls}", names))

    def test_a_foreign_top_level_page(self):
        self.check(*self.flood(f"https://other.example/flood_frame.html?name=foreign&calls={kCalls}", ["foreign"]))


if __name__ == "__main__":
    main()
