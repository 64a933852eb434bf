"""The readiness command refuses pages that are not the application's own panel, even when
the access table lets their call through."""

import http.server
import threading
import unittest

import shell_launch as shell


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


if __name__ == "__main__":
    shell.main()
