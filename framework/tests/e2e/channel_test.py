#!/usr/bin/env python3
"""The framework's command channel end to end: the test application in the real engine,
its pages served by the stand-in platform on port 443. Run under isolated.sh --display."""

import os
import pathlib
import time
import unittest

from framework_e2e import Options, kPages, kWait, main
from platform_server import PlatformServer
import testlib


def anonymous_memory_kib(pid):
    """The process's resident anonymous memory (RssAnon), in KiB."""
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("RssAnon:"):
            return int(line.split()[1])
    raise AssertionError(f"no RssAnon for process {pid}")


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

    def test_calls_are_served_where_the_page_may_not_make_requests(self):
        program = self.start_app("https://app.tovik.ir/fallback.html")
        found = self.server.wait_result("fallback", kWait)
        self.assertIn("err", found["request_blocked"])
        small, large = found["bytes_expected"]
        cases = [
            ("ping", {"ok": {"pong": "ping"}}),
            ("local_only", {"err": "Command local_only not allowed by ACL"}),
            ("echo_missing", {"err": "invalid args `text` for command `echo_text`: "
                                     "command echo_text missing required key text"}),
            ("echo_large", {"ok": "x" * 200000}),
            ("too_large", {"err": "malformed call: arguments are larger than 64 MiB"}),
            ("small_bytes", {"ok": small}),
            ("large_bytes", {"ok": large}),
            ("buffer_bytes", {"ok": small}),
            ("view_bytes", {"ok": small}),
            ("tagged_object", {"ok": "tagged"}),
            ("once", {"ok": "once"}),
            ("again", {"answered": False}),
            ("new_call_id", {"answered": True, "ok": True, "value": "once"}),
            ("bad_call_id", {"answered": True, "ok": False,
                             "value": "malformed call: the call id is not 32 hex digits"}),
            # Bodies the page wrote itself, read strictly on this route too.
            ("nul_ended", {"answered": True, "ok": False, "value": "malformed call: arguments are not JSON"}),
            ("too_deep", {"answered": True, "ok": False,
                          "value": "malformed call: arguments are nested deeper than 512 levels"}),
            # The page's world hands its relay the call id, the command and the body: no key.
            ("sent_parts", ["h" * 32, "echo_text", '{"text":"once"}']),
        ]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(found[key], expected)
        self.assertEqual(program.output().count("dropped: wrong or missing invoke key"), 0)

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

    def test_every_frame_calls_as_its_own_document_and_no_other(self):
        program = self.start_app("https://app.tovik.ir/frames.html")
        frames = self.server.wait_result("frames", kWait)
        forger = self.server.wait_result("forger", kWait)
        cases = [
            (frames["top"], {"ok": "https://app.tovik.ir"}),
            (frames["blank"], {"ok": "https://app.tovik.ir"}),
            (frames["srcdoc"], {"ok": "https://app.tovik.ir"}),
            (frames["data"], {"err": "Command whoami not allowed by ACL"}),
            (frames["first"], {"ok": None}),
            (frames["replays"], [{"answered": False}] * 3),
            (forger["dispatch"], "SecurityError"),
            (forger["whoami"], {"ok": "https://other.example"}),
            (forger["note"], {"err": "Command note not allowed by ACL"}),
        ]
        for found, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(found, expected)
        # Nothing the cross-origin frame posted to its parent ran, and the call sent again
        # under its id ran once.
        self.assertNotIn("note: forged", program.output())
        self.assertEqual(program.output().count("note: replayed"), 1)

    def test_a_page_that_replaces_every_global_still_calls_as_itself(self):
        self.start_app("https://other.example/hostile.html")
        found = self.server.wait_result("hostile", kWait)
        self.assertGreater(found["replaced"], 20)
        payload = bytes([0, 0, 0x02, 0x01]) + bytes(80000 - 4)
        checksum = 0
        for byte in payload:
            checksum = (checksum * 31 + byte) % 2**32
        self.assertEqual({key: value for key, value in found.items() if key != "replaced"}, {
            "whoami": {"ok": "https://other.example"},
            "iframe_ok": {"ok": {"pong": "iframe_ok"}},
            "ping": {"err": "Command ping not allowed by ACL"},
            "many": [{"ok": "https://other.example"}] * 3,
            "bytes": {"ok": {"length": 80000, "checksum": checksum}},
        })

    def test_a_sub_frame_that_may_not_make_requests_has_its_calls_settled(self):
        self.start_app("https://app.tovik.ir/csp_host.html")
        found = self.server.wait_result("csp-frame", kWait)
        self.assertIn("err", found["request_blocked"])
        self.assertEqual({key: found[key] for key in ("small", "large", "refused")}, {
            "small": {"ok": {"pong": "iframe_ok"}},
            "large": {"ok": {"pong": "iframe_ok"}},
            "refused": {"err": "Command ping not allowed by ACL"},
        })

    def test_bodies_of_calls_without_key_or_grant_are_not_taken_in(self):
        program = self.start_app("https://app.tovik.ir/flood_host.html")
        self.server.wait_result("flood-ready", kWait)
        time.sleep(1)
        before = anonymous_memory_kib(program.pid)
        self.server.script("GET", "/api/flood", body={"go": True})
        found = self.server.wait_result("flood", 120)
        self.assertEqual(found["no_key"], [{"status": 204, "body": ""}] * 3)
        self.assertEqual(found["no_grant"], [{"err": "Command ping not allowed by ACL"}] * 2)
        time.sleep(1)
        after = anonymous_memory_kib(program.pid)
        # Five bodies of 50 MiB came in; the process keeps none of them.
        self.assertLess(after - before, 40 * 1024, f"anonymous memory went from {before} to {after} KiB")
        self.assertEqual(program.output().count("dropped: wrong or missing invoke key"), 3)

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
