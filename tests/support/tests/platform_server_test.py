"""The stand-in platform as test drivers use it; runs inside isolated.sh."""

import http.client
import json
import pathlib
import socket
import ssl
import subprocess
import sys
import time
import unittest
import urllib.error
import urllib.request

kSupport = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(kSupport))
from platform_server import PlatformServer, PlatformServerProcess  # noqa: E402
import testlib  # noqa: E402


def fetch(url, method="GET", body=None, headers=None, timeout=5):
    """(status, headers, body) of one request, trusting only the system's CA bundle."""
    request = urllib.request.Request(url, data=body, method=method, headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=timeout) as reply:
            return reply.status, reply.headers, reply.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read()


class PlatformServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pages = testlib.scratch_dir() / "pages"
        (cls.pages / "sub").mkdir(parents=True)
        (cls.pages / "index.html").write_text("<p>start</p>")
        (cls.pages / "sub" / "app.js").write_text("1;")
        (cls.pages / "style.css").write_text("p{}")
        (cls.pages / "data.json").write_text("{}")
        (cls.pages / "logo.png").write_bytes(b"\x89PNG")
        (testlib.scratch_dir() / "secret.txt").write_text("outside the pages")
        cls.server = PlatformServer(port=443, pages_dir=cls.pages).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.server.clear_scripts()

    def test_every_test_host_is_trusted_by_curl_and_python(self):
        for host in ["app.tovik.ir", "web.tovik.ir", "tovik.ir", "a.tovik.ir", "x.y.tovik.ir",
                     "other.example", "127.0.0.1"]:
            with self.subTest(host=host):
                curl = subprocess.run(["curl", "-sS", "--fail", "--max-time", "5", f"https://{host}/"],
                                      capture_output=True, timeout=10)
                self.assertEqual(curl.returncode, 0, curl.stderr)
                self.assertEqual(curl.stdout, b"<p>start</p>")
                self.assertEqual(fetch(f"https://{host}/")[0], 200)

    def test_certificate_is_refused_without_the_test_ca(self):
        # A client that trusts nothing must fail: trust comes from the bundle alone.
        bare = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        bare.check_hostname = True
        bare.verify_mode = ssl.CERT_REQUIRED
        with self.assertRaises(ssl.SSLCertVerificationError):
            with socket.create_connection(("app.tovik.ir", 443), timeout=5) as raw:
                bare.wrap_socket(raw, server_hostname="app.tovik.ir")

    def test_static_files_carry_their_content_type(self):
        cases = [("/", 200, "text/html; charset=utf-8", b"<p>start</p>"),
                 ("/sub/app.js", 200, "text/javascript; charset=utf-8", b"1;"),
                 ("/style.css", 200, "text/css; charset=utf-8", b"p{}"),
                 ("/data.json", 200, "application/json", b"{}"),
                 ("/logo.png", 200, "image/png", b"\x89PNG"),
                 ("/index.html?x=1", 200, "text/html; charset=utf-8", b"<p>start</p>"),
                 ("/missing.html", 404, None, None),
                 ("/../secret.txt", 404, None, None),
                 ("/%2e%2e/secret.txt", 404, None, None),
                 ("/api/sso/ticket", 404, "application/json", None)]
        for path, status, content_type, body in cases:
            with self.subTest(path=path):
                got_status, headers, got_body = fetch(self.server.url(path))
                self.assertEqual(got_status, status)
                if content_type:
                    self.assertEqual(headers["Content-Type"], content_type)
                if body is not None:
                    self.assertEqual(got_body, body)

    def test_scripted_bodies_and_statuses(self):
        cases = [({"accessToken": "a", "n": 1}, 200, "application/json", b'{"accessToken": "a", "n": 1}'),
                 ("plain", 201, "text/plain; charset=utf-8", b"plain"),
                 (b"\x00\x01", 200, "application/octet-stream", b"\x00\x01"),
                 ([1, 2], 500, "application/json", b"[1, 2]"),
                 (b"", 401, None, b"")]
        for body, status, content_type, wire in cases:
            with self.subTest(body=body, status=status):
                self.server.script("POST", "/api/auth/refresh", status=status, body=body,
                                   headers={"X-Test": "yes"})
                got_status, headers, got_body = fetch(self.server.url("/api/auth/refresh"), "POST", b"{}")
                self.assertEqual(got_status, status)
                self.assertEqual(headers.get("Content-Type"), content_type)
                self.assertEqual(headers["X-Test"], "yes")
                self.assertEqual(got_body, wire)

    def test_a_script_is_per_method_and_ignores_the_query(self):
        self.server.script("POST", "/api/sso/ticket", body={"ticket": "t"})
        self.assertEqual(fetch(self.server.url("/api/sso/ticket?a=b"), "POST", b"{}")[2], b'{"ticket": "t"}')
        self.assertEqual(fetch(self.server.url("/api/sso/ticket"), "GET")[0], 404)

    def test_times_falls_back_to_the_earlier_script_then_to_the_default(self):
        self.server.script("POST", "/api/auth/logout", status=200, times=2)
        self.server.script("POST", "/api/auth/logout", status=503, times=1)
        in_force = []
        statuses = []
        for _ in range(4):
            in_force.append(self.server.scripts_in_force("post", "/api/auth/logout"))
            statuses.append(fetch(self.server.url("/api/auth/logout"), "POST", b"")[0])
        self.assertEqual(statuses, [503, 200, 200, 404])
        self.assertEqual(in_force, [2, 1, 1, 0])

    def test_delay_holds_back_the_reply(self):
        self.server.script("POST", "/api/sso/client-session", body={}, delay=0.4)
        started = time.monotonic()
        self.assertEqual(fetch(self.server.url("/api/sso/client-session"), "POST", b"{}")[0], 200)
        self.assertGreaterEqual(time.monotonic() - started, 0.4)

    def test_drop_closes_without_a_reply_and_hang_never_answers(self):
        for option in ["drop", "hang"]:
            with self.subTest(option=option):
                self.server.script("POST", "/api/sso/ticket", **{option: True})
                connection = http.client.HTTPSConnection("app.tovik.ir", 443, timeout=1)
                connection.request("POST", "/api/sso/ticket", body=b"{}")
                expected = (http.client.RemoteDisconnected, ConnectionError) if option == "drop" \
                    else (TimeoutError, socket.timeout)
                with self.assertRaises(expected):
                    connection.getresponse()
                connection.close()

    def test_requests_are_recorded_with_query_headers_and_body(self):
        path = "/api/recorded"
        self.server.script("POST", path, status=204)
        fetch(self.server.url(path + "?x=1&y=2"), "POST", b'{"refreshToken":"r"}',
              {"User-Agent": "TovikDesktop-Signin/0.1.0", "Content-Type": "application/json"})
        [request] = self.server.requests(path)
        self.assertEqual((request.method, request.path, request.query), ("POST", path, "x=1&y=2"))
        self.assertEqual(request.query_params(), {"x": ["1"], "y": ["2"]})
        self.assertEqual(request.headers["user-agent"], "TovikDesktop-Signin/0.1.0")
        self.assertEqual(request.headers["Content-Type"], "application/json")
        self.assertEqual(request.json(), {"refreshToken": "r"})
        self.assertEqual(self.server.wait_request(path, timeout=1)[0].body, request.body)
        with self.assertRaises(TimeoutError):
            self.server.wait_request(path, timeout=0.1, count=2)

    def test_connections_are_kept_alive(self):
        connection = http.client.HTTPSConnection("app.tovik.ir", 443, timeout=5,
                                                 context=ssl.create_default_context())
        for _ in range(3):
            connection.request("GET", "/data.json")
            reply = connection.getresponse()
            self.assertEqual(reply.read(), b"{}")
            self.assertFalse(reply.will_close)
        connection.close()

    def test_results_round_trip_with_open_cors(self):
        status, headers, _ = fetch(self.server.url("/__result/probe"), "OPTIONS",
                                   headers={"Origin": "https://app.tovik.ir",
                                            "Access-Control-Request-Method": "POST"})
        self.assertEqual(status, 204)
        self.assertEqual(headers["Access-Control-Allow-Origin"], "*")
        status, headers, _ = fetch(self.server.url("/__result/probe"), "POST",
                                   json.dumps({"loaded": True}).encode())
        self.assertEqual(status, 204)
        self.assertEqual(headers["Access-Control-Allow-Origin"], "*")
        self.assertEqual(self.server.wait_result("probe", timeout=1), {"loaded": True})
        self.assertEqual(fetch(self.server.url("/__result/bad"), "POST", b"{no json")[0], 400)
        with self.assertRaises(TimeoutError):
            self.server.wait_result("never", timeout=0.1)

    def test_stop_releases_a_hanging_request(self):
        server = PlatformServer(port=0, host="127.0.0.1").start()
        server.script("GET", "/api/hang", hang=True)
        connection = http.client.HTTPSConnection("127.0.0.1", server.port, timeout=5)
        connection.request("GET", "/api/hang")
        server.wait_request("/api/hang", timeout=2)
        started = time.monotonic()
        server.stop()
        self.assertLess(time.monotonic() - started, 3)
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            connection.getresponse()

    def test_a_stopped_server_starts_again_on_its_port(self):
        server = PlatformServer(port=0, host="127.0.0.1").start()
        address = f"https://127.0.0.1:{server.port}/api/back"
        server.script("GET", "/api/back", body="here")
        server.stop()
        with self.assertRaises(urllib.error.URLError):
            fetch(address, timeout=2)
        server.start()
        try:
            self.assertEqual(fetch(address)[2], b"here")
            self.assertEqual(len(server.requests("/api/back")), 1)
        finally:
            server.stop()


class PlatformServerProcessTest(unittest.TestCase):
    def test_the_child_process_plays_the_same_interface(self):
        pages = testlib.scratch_dir() / "process-pages"
        pages.mkdir()
        (pages / "index.html").write_text("hello")
        with PlatformServerProcess(port=8443, pages_dir=pages) as server:
            server.script("POST", "/api/sso/ticket", body={"ticket": "t"}, times=1)
            server.script("POST", "/api/raw", body=b"\xff")
            self.assertEqual(fetch(server.url("/"))[2], b"hello")
            self.assertEqual(server.scripts_in_force("POST", "/api/sso/ticket"), 1)
            self.assertEqual(fetch(server.url("/api/sso/ticket"), "POST", b'{"a":1}')[2], b'{"ticket": "t"}')
            self.assertEqual(server.scripts_in_force("POST", "/api/sso/ticket"), 0)
            self.assertEqual(fetch(server.url("/api/sso/ticket"), "POST", b"{}")[0], 404)
            self.assertEqual(fetch(server.url("/api/raw"), "POST", b"")[2], b"\xff")
            fetch(server.url("/__result/k"), "POST", b"[1]")
            self.assertEqual(server.wait_result("k", timeout=2), [1])
            with self.assertRaises(TimeoutError):
                server.wait_result("none", timeout=0.1)
            first = server.requests("/api/sso/ticket")[0]
            self.assertEqual(first.json(), {"a": 1})
            self.assertEqual(first.headers["HOST"], "app.tovik.ir:8443")
            server.kill()
        with self.assertRaises(urllib.error.URLError):
            fetch("https://app.tovik.ir:8443/", timeout=2)


class CommandLineTest(unittest.TestCase):
    def test_serves_the_pages_and_logs_every_request(self):
        folder = testlib.scratch_dir() / "command-line"
        (folder / "pages").mkdir(parents=True)
        (folder / "pages" / "index.html").write_text("from the command line")
        log = folder / "requests.log"
        program = testlib.start_program([sys.executable, kSupport / "platform_server.py", "--port", "9443",
                                         "--pages", folder / "pages", "--log", log])
        with program:
            testlib.wait_for(lambda: "serving on port 9443" in program.output(), timeout=10,
                             what="the server's start")
            self.assertEqual(fetch("https://web.tovik.ir:9443/")[2], b"from the command line")
            self.assertEqual(fetch("https://web.tovik.ir:9443/api/sso/ticket?x=1", "POST", b'{"a":1}')[0], 404)
        entries = [json.loads(line) for line in log.read_text().splitlines()]
        self.assertEqual([(e["method"], e["path"], e["query"]) for e in entries],
                         [("GET", "/", ""), ("POST", "/api/sso/ticket", "x=1")])
        self.assertEqual(entries[1]["body"], '{"a":1}')
        self.assertEqual(entries[1]["headers"]["host"], "web.tovik.ir:9443")


if __name__ == "__main__":
    unittest.main()
