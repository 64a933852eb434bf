"""The readiness command refuses pages that are not the application's own panel, even when
the access table lets their call through."""

import http.server
import os
import pathlib
import threading
import unittest

import shell_launch as shell
import testlib


class _PlainHttpPage(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = (shell.kPages / "http_top.html").read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def command_line(pid: int) -> str:
    try:
        return pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().decode("utf-8", "replace")
    except OSError:
        return ""


class OwnPageTest(unittest.TestCase):
    def test_frame_under_a_plain_http_page_of_the_host_is_not_the_own_page(self):
        http_server = http.server.ThreadingHTTPServer(("0.0.0.0", 80), _PlainHttpPage)
        threading.Thread(target=http_server.serve_forever, daemon=True).start()
        try:
            with shell.running([f"https://{shell.kHost}/app/to-http"]) as (server, _):
                report = server.wait_result("app/framed", shell.kResultTimeout)
                top_report = server.wait_result("http-top", shell.kResultTimeout)
        finally:
            http_server.shutdown()
            http_server.server_close()
        self.assertFalse(report["top"])
        self.assertEqual(report["href"], "https://a.tovik.ir/app/framed")
        self.assertEqual(report["results"]["tovik_app_ready"],
                         {"err": "ready: not the application's own page"})
        self.assertEqual(report["results"]["tovik_gate_show"],
                         {"err": "gate: not the application's own page"})
        # The plain http page itself is no caller the access table knows.
        self.assertEqual(top_report["href"], f"http://{shell.kHost}/app/http-top")
        self.assertEqual(top_report["tovik_app_ready"],
                         {"err": "Command tovik_app_ready not allowed by ACL"})

    def test_further_window_on_the_panel_host_is_not_the_own_page(self):
        with shell.running([f"https://{shell.kHost}/app/other?open=tovik-battle-1"]) as (server, _):
            opener = server.wait_result("app/other", shell.kResultTimeout)
            report = server.wait_result("app/framed", shell.kResultTimeout)
        self.assertEqual(opener["results"]["tovik_open_window"], {"ok": None})
        self.assertTrue(report["top"])
        self.assertEqual(report["results"]["tovik_app_ready"],
                         {"err": "ready: not the application's own page"})

    def test_foreign_page_is_no_caller_of_the_panel_while_its_redirect_there_is_pending(self):
        scratch = pathlib.Path(testlib.scratch_dir()) / f"redirect-{os.urandom(4).hex()}"
        temp = scratch / "tmp"
        temp.mkdir(parents=True)
        marker = scratch / "installer.ran"
        server = shell.start_platform()
        self.addCleanup(server.stop)
        html = {"Content-Type": "text/html; charset=utf-8"}
        server.script("GET", "/app/to-foreign", headers=html,
                      body=f'<script>location.replace("https://other.example/app/redirecting?marker={marker}")'
                           '</script>')
        server.script("GET", "/app/redirecting", headers=html,
                      body=(shell.kPages / "redirecting.html").read_text(encoding="utf-8"))
        server.script("GET", "/app/bounce", status=302, headers={"Location": f"https://{shell.kHost}/app/slow"})
        server.script("GET", "/app/slow", headers=html, body="<p>slow</p>", delay=10)
        program = shell.launch([f"https://{shell.kHost}/app/to-foreign"], env={"TMPDIR": str(temp)})
        self.addCleanup(program.stop)
        report = server.wait_result("redirecting", shell.kResultTimeout)
        self.assertEqual(report["href"], "https://other.example/app/redirecting?marker=" + str(marker))
        self.assertEqual(report["before"], {"err": "Command plugin:app|identifier not allowed by ACL"})
        # The redirect to the panel's host was under way all the while.
        self.assertEqual(len(server.requests("/app/bounce")), 1)
        self.assertEqual(len(server.requests("/app/slow")), 1)
        self.assertGreaterEqual(len(report["rounds"]), 3)
        for number, found in enumerate(report["rounds"]):
            for key, answer in found.items():
                with self.subTest(round=number, key=key):
                    self.assertEqual(answer, {"err": f"Command {key} not allowed by ACL"})
        self.assertFalse(marker.exists())
        self.assertFalse((temp / "tovik-update").exists())
        self.assertTrue(program.running())
        self.assertEqual([line for line in map(command_line, shell.descendants(program.pid)) if "AppImage" in line], [])


if __name__ == "__main__":
    shell.main()
