#!/usr/bin/env python3
"""The framework's command channel end to end: the test application in the real engine,
its pages served by the stand-in platform on port 443. Run under isolated.sh --display."""

import os
import pathlib
import unittest

from framework_e2e import Options, kPages, kWait, main
from platform_server import PlatformServer
import testlib


class ChannelTest(unittest.TestCase):
    def setUp(self):
        self.server = PlatformServer(port=443, pages_dir=kPages).start()
        self.addCleanup(self.server.stop)

    def start_app(self, *addresses, extra=()):
        program = testlib.start_program([Options.program, *extra, *addresses])
        self.addCleanup(program.stop)
        return program

    def test_page_calls_settle_by_the_table(self):
        program = self.start_app("https://app.tovik.ir/channel.html")
        found = self.server.wait_result("channel", kWait)
        cases = [
            ("initialized", 1),
            ("ping", {"ok": {"pong": "ping"}}),
            ("echo", {"ok": "héllo"}),
            ("echo_missing", {"err": "invalid args `text` for command `echo_text`: "
                                     "command echo_text missing required key text"}),
            ("echo_wrong_kind", {"err": "invalid args `text` for command `echo_text`: "
                                        "invalid type: integer `5`, expected a string"}),
            ("not_in_table", {"err": "Command forbidden not allowed by ACL"}),
            ("local_only", {"err": "Command local_only not allowed by ACL"}),
            ("unknown", {"err": "Command unknown_command not found"}),
            ("tray", {"err": "plugin tray not found"}),
            ("app_bogus", {"err": "Command bogus not found"}),
            ("app_name", {"ok": "Framework Test"}),
            ("app_version", {"ok": "0.1.0"}),
            ("app_identifier", {"ok": "ir.example.framework-test"}),
            ("toolkit_version", {"ok": "1.0.0"}),
            ("slow_task", {"ok": {"from_task": "https://app.tovik.ir/channel.html"}}),
            ("blocking_job", {"ok": "https://app.tovik.ir/channel.html"}),
            ("failing_task", {"err": "command task ended without a reply"}),
            ("throwing_inline", {"err": "command task ended without a reply"}),
            ("bytes", {"ok": found["bytes_expected"]}),
            ("wrong_key", {"status": 204, "body": ""}),
            ("missing_key", {"status": 204, "body": ""}),
        ]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(found[key], expected)
        self.assertEqual(found["bytes_expected"]["length"], 3 * 1024 * 1024)
        dropped = testlib.wait_for(lambda: program.output().count("dropped: wrong or missing invoke key") >= 2,
                                   kWait, what="two diagnostic lines")
        self.assertTrue(dropped)
        self.assertEqual(program.output().count("dropped: wrong or missing invoke key"), 2)
        testlib.screenshot(pathlib.Path(Options.out) / "framework_channel.png")

    def test_frames_are_callers_of_their_own_origin(self):
        self.start_app("https://app.tovik.ir/channel.html")
        iframe = self.server.wait_result("iframe", kWait)
        self.assertEqual(iframe["ping"], {"err": "Command ping not allowed by ACL"})
        self.assertEqual(iframe["iframe_ok"], {"ok": {"pong": "iframe_ok"}})
        sandboxed = self.server.wait_result("sandboxed", kWait)
        self.assertEqual(sandboxed, {"err": "Command ping not allowed by ACL"})

    def test_calls_fall_back_to_messages_where_requests_are_blocked(self):
        program = self.start_app("https://app.tovik.ir/fallback.html")
        found = self.server.wait_result("fallback", kWait)
        self.assertIn("err", found["request_blocked"])
        cases = [
            ("ping", {"ok": {"pong": "ping"}}),
            ("local_only", {"err": "Command local_only not allowed by ACL"}),
            ("echo_missing", {"err": "invalid args `text` for command `echo_text`: "
                                     "command echo_text missing required key text"}),
            ("bytes", {"ok": found["bytes_expected"]}),
            ("once", {"ok": "once"}),
            ("again", {"answered": False}),
            ("new_call_id", {"answered": True, "reply": {"ok": True, "text": '"once"', "id": 4244}}),
            ("wrong_key", {"answered": False}),
        ]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(found[key], expected)
        self.assertEqual(program.output().count("dropped: wrong or missing invoke key"), 1)

    def test_relay_caller_stays_the_shown_page_while_another_loads(self):
        self.server.script("GET", "/slow.html", body="<!doctype html><p>slow</p>",
                           headers={"Content-Type": "text/html"}, delay=8)
        self.start_app("https://other.example/provisional.html")
        self.assertEqual(self.server.wait_result("provisional", kWait), {
            "before": {"ok": {"pong": "iframe_ok"}},
            "iframe_ok": {"pong": "iframe_ok"},
            "ping": "Command ping not allowed by ACL",
        })
        # The platform's page was being loaded while those calls were made.
        self.assertEqual(len(self.server.requests("/slow.html")), 1)

    def test_local_page_is_a_local_caller(self):
        self.start_app("local")
        found = self.server.wait_result("local", kWait)
        self.assertEqual(found["local_only"], {"ok": {"pong": "local_only"}})
        self.assertEqual(found["ping"], {"ok": {"pong": "ping"}})
        self.assertEqual(found["name"], {"ok": "Framework Test"})

    def test_remote_page_cannot_embed_local_content(self):
        self.start_app("https://app.tovik.ir/embed_local.html")
        self.assertEqual(self.server.wait_result("embed-local", kWait), {"done": True})
        # The local page would have reported as a local caller had it loaded.
        self.assertNotIn("local", self.server.results())

    def test_event_reaches_both_windows_and_native_listeners(self):
        program = self.start_app("https://app.tovik.ir/events.html?label=main",
                                 "https://app.tovik.ir/events.html?label=second")
        self.server.wait_result("listening-main", kWait)
        self.server.wait_result("listening-second", kWait)
        self.server.script("GET", "/api/go", body={"go": True})
        self.assertEqual(self.server.wait_result("emitted", kWait), {"ok": None})
        for label in ("main", "second"):
            with self.subTest(label):
                got = self.server.wait_result("event-" + label, kWait)
                self.assertEqual(got, {"event": "test://broadcast", "payload": {"from": "main"}, "count": 1})
        testlib.wait_for(lambda: 'native listener got {"from":"main"}' in program.output(), kWait,
                         what="the native listener")

    def test_web_data_persists_between_runs_until_cleared(self):
        for round_ in ("one", "two"):
            program = self.start_app(f"https://app.tovik.ir/persist.html?round={round_}")
            self.assertEqual(program.wait(kWait), 0)
        second = self.server.wait_result("persist-two", kWait)
        self.assertEqual(second, {"storage": "round-one", "cookie": "mark=round-one"})
        data_home = pathlib.Path(os.environ["XDG_DATA_HOME"]) / "ir.example.framework-test"
        self.assertTrue(data_home.is_dir())
        clearing = self.start_app("https://app.tovik.ir/persist.html?round=clear")
        cleared = self.server.wait_result("persist-clear", kWait)
        self.assertEqual(cleared["cleared"], {"ok": None})
        self.assertEqual(cleared["storage"], "round-two")
        clearing.stop()
        self.assertEqual(self.start_app("https://app.tovik.ir/persist.html?round=after").wait(kWait), 0)
        self.assertEqual(self.server.wait_result("persist-after", kWait), {"storage": None, "cookie": ""})

    def test_exit_request_sets_the_exit_code(self):
        program = self.start_app("https://app.tovik.ir/exit.html")
        self.assertEqual(program.wait(kWait), 7)

    def test_window_handles_follow_the_window_from_a_worker(self):
        self.start_app("https://app.tovik.ir/lifecycle.html")
        found = self.server.wait_result("lifecycle", kWait)
        self.assertEqual(found, {"ok": {
            "duplicate": "a window with the label `second` already exists",
            "found_by_label": True,
            "navigated": True,
            "url": "https://app.tovik.ir/common.js",
            "closed": True,
            "found_after_close": False,
            "url_after_close": "web view second is gone",
            "show_after_close": "window second is gone",
        }})

    def test_closing_the_last_window_exits_with_zero(self):
        program = self.start_app("https://app.tovik.ir/close.html")
        self.assertEqual(program.wait(kWait), 0)

    def test_failed_loads_reach_the_navigation_hook(self):
        cases = [("https://app.tovik.ir:8443/closed-port", 12), ("https://nowhere.invalid/", 13)]
        for address, status in cases:
            with self.subTest(address):
                program = self.start_app(address, extra=["--offline-hook"])
                found = self.server.wait_result(f"offline-{status}", kWait)
                self.assertEqual(found, {"status": status, "uri": address})
                program.stop()

    def test_failing_setup_aborts_with_its_text(self):
        program = self.start_app("local", extra=["--fail-setup"])
        status = program.wait(kWait)
        self.assertEqual(status, -6)
        self.assertIn("Failed to setup app: error encountered during setup hook: the test asked for it",
                      program.output())


if __name__ == "__main__":
    main()
