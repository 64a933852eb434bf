#!/usr/bin/env python3
"""A stand-in for the platform over HTTPS, for integration and end-to-end tests.

It serves the files of a pages folder by path, lets a test choose the reply of
any (method, path), records every request, and takes the findings test pages
POST to /__result/<key>. Unscripted /api/... paths answer 404.

As a module (the server runs in a background thread of the test driver):

    server = PlatformServer(port=443, pages_dir=pages)
    server.start()
    server.script("POST", "/api/auth/refresh", body={"accessToken": "a"}, times=1)
    ...
    server.requests("/api/auth/refresh")
    server.wait_result("loaded", timeout=10)
    server.stop()

As a program: python3 platform_server.py --port 443 --pages DIR --log FILE
(add --control to drive it through its standard input and output, see
PlatformServerProcess).
"""

from __future__ import annotations

import argparse
import base64
import dataclasses
import http.server
import json
import mimetypes
import os
import pathlib
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from typing import Any

kResultPrefix = "/__result/"
kContentTypes = {
    ".html": "text/html; charset=utf-8",
    ".htm": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".woff2": "font/woff2",
}
kCorsHeaders = {
    "Access-Control-Allow-Origin": "*",
    "Access-Control-Allow-Methods": "GET, POST, OPTIONS",
    "Access-Control-Allow-Headers": "*",
}


class Headers(dict):
    """Request headers; names are looked up without regard to case."""

    def __init__(self, pairs=()):
        super().__init__((name.lower(), value) for name, value in pairs)

    def __getitem__(self, name):
        return super().__getitem__(name.lower())

    def __contains__(self, name):
        return super().__contains__(name.lower())

    def get(self, name, default=None):
        return super().get(name.lower(), default)


@dataclasses.dataclass(frozen=True)
class Request:
    method: str
    path: str
    query: str
    headers: Headers
    body: bytes

    def json(self) -> Any:
        return json.loads(self.body)

    def query_params(self) -> dict[str, list[str]]:
        return urllib.parse.parse_qs(self.query, keep_blank_values=True)


@dataclasses.dataclass
class ScriptedReply:
    status: int = 200
    body: bytes = b""
    headers: dict[str, str] = dataclasses.field(default_factory=dict)
    delay: float = 0.0
    drop: bool = False
    hang: bool = False
    times: int | None = None


def encode_body(body: Any, headers: dict[str, str]) -> tuple[bytes, dict[str, str]]:
    """Bytes stay as they are, text is UTF-8, anything else becomes JSON."""
    headers = dict(headers)
    has_type = any(name.lower() == "content-type" for name in headers)
    if body is None:
        return b"", headers
    if isinstance(body, (bytes, bytearray)):
        data = bytes(body)
        default_type = "application/octet-stream"
    elif isinstance(body, str):
        data = body.encode()
        default_type = "text/plain; charset=utf-8"
    else:
        data = json.dumps(body).encode()
        default_type = "application/json"
    if data and not has_type:
        headers["Content-Type"] = default_type
    return data, headers


def platform_url(port: int, path: str = "/", host: str = "app.tovik.ir") -> str:
    """The address of PATH on the stand-in, as the program under test would write it."""
    return f"https://{host}{'' if port == 443 else f':{port}'}{path}"


class PlatformServer:
    """The stand-in platform, serving HTTPS in a background thread."""

    def __init__(self, port: int = 443, pages_dir: str | os.PathLike | None = None,
                 host: str = "0.0.0.0", cert: str | None = None, key: str | None = None,
                 log: str | os.PathLike | None = None):
        self.port = port
        self.pages_dir = pathlib.Path(pages_dir).resolve() if pages_dir else None
        self._host = host
        self._cert = cert or os.environ.get("TOVIK_TEST_CERT")
        self._key = key or os.environ.get("TOVIK_TEST_KEY")
        if not self._cert or not self._key:
            raise ValueError("no certificate: run under isolated.sh or pass cert= and key=")
        self._log_path = log
        self._log = None
        self._lock = threading.Condition()
        self._scripts: dict[tuple[str, str], list[ScriptedReply]] = {}
        self._requests: list[Request] = []
        self._results: dict[str, Any] = {}
        self._stopping = threading.Event()
        self._connections: set[socket.socket] = set()
        self._httpd: _HttpsServer | None = None
        self._thread: threading.Thread | None = None

    # --- life cycle ---

    def start(self) -> "PlatformServer":
        """Starts serving; a stopped server starts again on the same port, with
        its scripts, requests and results kept."""
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self._cert, self._key)
        self._httpd = _HttpsServer((self._host, self.port), _Handler, self, context)
        self.port = self._httpd.server_address[1]
        self._stopping.clear()
        if self._log_path:
            self._log = open(self._log_path, "a", encoding="utf-8")
        self._thread = threading.Thread(target=self._httpd.serve_forever,
                                        kwargs={"poll_interval": 0.05},
                                        name="platform-server", daemon=True)
        self._thread.start()
        return self

    def stop(self) -> None:
        if self._httpd is None:
            return
        self._stopping.set()
        with self._lock:
            self._lock.notify_all()
        self._httpd.shutdown()
        self._httpd.server_close()
        with self._lock:
            connections = list(self._connections)
        for connection in connections:
            _shut(connection)
        self._thread.join(timeout=5)
        self._httpd = None
        with self._lock:
            if self._log:
                self._log.close()
                self._log = None

    def __enter__(self) -> "PlatformServer":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.stop()

    # --- what a test does with it ---

    def script(self, method: str, path: str, status: int = 200, body: Any = b"",
               headers: dict[str, str] | None = None, delay: float = 0.0,
               drop: bool = False, hang: bool = False, times: int | None = None) -> None:
        """Chooses the reply to METHOD PATH (PATH without query).

        The newest script of a path applies first; one with `times` applies that
        often and then gives way to the one before it (or to the default reply).
        `drop` closes the connection without a reply; `hang` never answers
        until the server stops; `delay` waits before the reply's head.
        """
        if times is not None and times < 1:
            raise ValueError("times must be at least 1")
        data, reply_headers = encode_body(body, headers or {})
        reply = ScriptedReply(status, data, reply_headers, delay, drop, hang, times)
        with self._lock:
            self._scripts.setdefault((method.upper(), path), []).append(reply)

    def clear_scripts(self, method: str | None = None, path: str | None = None) -> None:
        """Forgets the scripts of METHOD PATH, or all of them."""
        with self._lock:
            if method is None and path is None:
                self._scripts.clear()
            else:
                self._scripts.pop((method.upper(), path), None)

    def scripts_in_force(self, method: str, path: str) -> int:
        """How many scripts of METHOD PATH still apply (one with `times` leaves once used up)."""
        with self._lock:
            return len(self._scripts.get((method.upper(), path), ()))

    def requests(self, path: str | None = None) -> list[Request]:
        """The requests received so far, oldest first (only those of PATH if given)."""
        with self._lock:
            return [r for r in self._requests if path is None or r.path == path]

    def wait_request(self, path: str, timeout: float, count: int = 1) -> list[Request]:
        """Blocks until PATH was requested COUNT times; raises TimeoutError otherwise."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                found = [r for r in self._requests if r.path == path]
                if len(found) >= count:
                    return found
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise TimeoutError(f"{path} requested {len(found)} of {count} times")
                self._lock.wait(remaining)

    def wait_result(self, key: str, timeout: float) -> Any:
        """Blocks until a test page POSTed to /__result/KEY; returns the JSON it sent."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while key not in self._results:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise TimeoutError(f"no result {key!r} within {timeout} s")
                self._lock.wait(remaining)
            return self._results[key]

    def results(self) -> dict[str, Any]:
        with self._lock:
            return dict(self._results)

    def url(self, path: str = "/", host: str = "app.tovik.ir") -> str:
        return platform_url(self.port, path, host)

    # --- used by the request handler ---

    def _record(self, request: Request) -> None:
        with self._lock:
            self._requests.append(request)
            self._lock.notify_all()
            if self._log:
                entry = {"method": request.method, "path": request.path, "query": request.query,
                         "headers": dict(request.headers),
                         "body": request.body.decode("utf-8", "replace")}
                self._log.write(json.dumps(entry) + "\n")
                self._log.flush()

    def _take_script(self, method: str, path: str) -> ScriptedReply | None:
        with self._lock:
            stack = self._scripts.get((method, path))
            if not stack:
                return None
            reply = stack[-1]
            if reply.times is not None:
                reply.times -= 1
                if reply.times == 0:
                    stack.pop()
            return dataclasses.replace(reply)

    def _store_result(self, key: str, value: Any) -> None:
        with self._lock:
            self._results[key] = value
            self._lock.notify_all()

    def _wait_for_stop(self, seconds: float | None) -> bool:
        """Sleeps SECONDS (forever if None); True when the server stops meanwhile."""
        return self._stopping.wait(seconds)

    def _track(self, connection: socket.socket, open_: bool) -> None:
        with self._lock:
            if open_:
                self._connections.add(connection)
            else:
                self._connections.discard(connection)


def _shut(connection: socket.socket) -> None:
    try:
        connection.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


class _HttpsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False
    allow_reuse_address = True

    def __init__(self, address, handler, platform: PlatformServer, context: ssl.SSLContext):
        self.platform = platform
        self._context = context
        super().__init__(address, handler)

    def get_request(self):
        connection, address = super().get_request()
        # The handshake runs in the connection's own thread, so one slow client
        # cannot hold up the others.
        return self._context.wrap_socket(connection, server_side=True,
                                         do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if not isinstance(error, (ssl.SSLError, ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TovikTestPlatform/1.0"

    def setup(self):
        super().setup()
        self.server.platform._track(self.connection, True)

    def finish(self):
        try:
            super().finish()
        except (OSError, ssl.SSLError):
            pass
        self.server.platform._track(self.connection, False)

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self._serve()

    do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = do_GET

    def _serve(self):
        platform: PlatformServer = self.server.platform
        split = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(split.path) or "/"
        body = self._read_body()
        if body is None:
            return
        platform._record(Request(self.command, path, split.query, Headers(self.headers.items()), body))

        reply = platform._take_script(self.command, path)
        if reply is not None:
            self._play(reply)
        elif path.startswith(kResultPrefix):
            self._take_result(path[len(kResultPrefix):], body)
        elif path == "/api" or path.startswith("/api/"):
            self._reply(404, b'{"error":"not scripted"}', {"Content-Type": "application/json"})
        else:
            self._serve_file(path)

    def _read_body(self) -> bytes | None:
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return self._read_chunked()
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = -1
        if length < 0:
            self._reply(400, b"bad Content-Length", {"Content-Type": "text/plain"})
            self.close_connection = True
            return None
        return self.rfile.read(length)

    def _read_chunked(self) -> bytes:
        chunks = []
        while True:
            size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
            if size == 0:
                while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                    pass
                return b"".join(chunks)
            chunks.append(self.rfile.read(size))
            self.rfile.readline()

    def _play(self, reply: ScriptedReply):
        platform: PlatformServer = self.server.platform
        if reply.hang:
            platform._wait_for_stop(None)
            self._drop()
            return
        if reply.delay > 0 and platform._wait_for_stop(reply.delay):
            self._drop()
            return
        if reply.drop:
            self._drop()
            return
        self._reply(reply.status, reply.body, reply.headers)

    def _drop(self):
        self.close_connection = True
        _shut(self.connection)

    def _take_result(self, key: str, body: bytes):
        if self.command == "OPTIONS":
            self._reply(204, b"", kCorsHeaders)
            return
        if self.command != "POST":
            self._reply(405, b"", {**kCorsHeaders, "Allow": "POST, OPTIONS"})
            return
        try:
            value = json.loads(body) if body else None
        except ValueError:
            self._reply(400, b"the body is no JSON", {**kCorsHeaders, "Content-Type": "text/plain"})
            return
        self.server.platform._store_result(key, value)
        self._reply(204, b"", kCorsHeaders)

    def _serve_file(self, path: str):
        platform: PlatformServer = self.server.platform
        if self.command not in ("GET", "HEAD") or platform.pages_dir is None:
            self._reply(404, b"not found", {"Content-Type": "text/plain"})
            return
        target = (platform.pages_dir / path.lstrip("/")).resolve()
        if target.is_dir():
            target = target / "index.html"
        # Only files inside the pages folder, whatever the path says.
        if not target.is_relative_to(platform.pages_dir) or not target.is_file():
            self._reply(404, b"not found", {"Content-Type": "text/plain"})
            return
        content_type = kContentTypes.get(target.suffix.lower()) or \
            mimetypes.guess_type(target.name)[0] or "application/octet-stream"
        self._reply(200, target.read_bytes(), {"Content-Type": content_type})

    def _reply(self, status: int, body: bytes, headers: dict[str, str]):
        try:
            self.send_response(status)
            for name, value in headers.items():
                self.send_header(name, value)
            no_body = status in (204, 304) or 100 <= status < 200
            if not no_body:
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if body and not no_body and self.command != "HEAD":
                self.wfile.write(body)
            self.wfile.flush()
        except (OSError, ssl.SSLError):
            self.close_connection = True


# --- the server in a separate process, driven over its standard input and output ---

def _request_to_json(request: Request) -> dict:
    return {"method": request.method, "path": request.path, "query": request.query,
            "headers": dict(request.headers), "body": base64.b64encode(request.body).decode()}


def _request_from_json(data: dict) -> Request:
    return Request(data["method"], data["path"], data["query"], Headers(data["headers"].items()),
                   base64.b64decode(data["body"]))


def _control_loop(server: PlatformServer, commands, replies) -> None:
    """One JSON command a line in, one JSON reply a line out, until "stop" or end of input."""
    for line in commands:
        if not line.strip():
            continue
        command = json.loads(line)
        op = command.pop("op")
        try:
            if op == "stop":
                replies.write(json.dumps({"ok": True}) + "\n")
                replies.flush()
                return
            if op == "script":
                if "body_base64" in command:
                    command["body"] = base64.b64decode(command.pop("body_base64"))
                server.script(**command)
                value = None
            elif op == "clear_scripts":
                server.clear_scripts(**command)
                value = None
            elif op == "scripts_in_force":
                value = server.scripts_in_force(**command)
            elif op == "requests":
                value = [_request_to_json(r) for r in server.requests(**command)]
            elif op == "wait_request":
                value = [_request_to_json(r) for r in server.wait_request(**command)]
            elif op == "wait_result":
                value = server.wait_result(**command)
            elif op == "results":
                value = server.results()
            else:
                raise ValueError(f"unknown command {op!r}")
            reply = {"ok": True, "value": value}
        except TimeoutError as error:
            reply = {"ok": False, "timeout": True, "error": str(error)}
        except (TypeError, ValueError) as error:
            reply = {"ok": False, "error": str(error)}
        replies.write(json.dumps(reply) + "\n")
        replies.flush()


class PlatformServerProcess:
    """The same interface as PlatformServer, with the server in a child process
    (for tests that must kill or restart the platform)."""

    def __init__(self, port: int = 443, pages_dir: str | os.PathLike | None = None,
                 host: str = "0.0.0.0", log: str | os.PathLike | None = None):
        self.port = port
        self._argv = [sys.executable, os.path.abspath(__file__), "--control",
                      "--port", str(port), "--host", host]
        if pages_dir:
            self._argv += ["--pages", os.fspath(pages_dir)]
        if log:
            self._argv += ["--log", os.fspath(log)]
        self._process: subprocess.Popen | None = None
        self._lock = threading.Lock()

    def start(self) -> "PlatformServerProcess":
        self._process = subprocess.Popen(self._argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         text=True, start_new_session=True)
        ready = json.loads(self._process.stdout.readline() or '{"ok": false}')
        if not ready.get("ok"):
            self.kill()
            raise RuntimeError("the platform server process did not start")
        self.port = ready["port"]
        return self

    def stop(self) -> None:
        if self._process is None:
            return
        try:
            self._call("stop")
            self._process.wait(timeout=5)
        except (OSError, RuntimeError, subprocess.TimeoutExpired):
            self.kill()
            return
        self._forget()

    def kill(self) -> None:
        """Ends the server at once, as a crash or a pulled cable would."""
        if self._process is None:
            return
        self._process.kill()
        self._process.wait()
        self._forget()

    def _forget(self) -> None:
        self._process.stdin.close()
        self._process.stdout.close()
        self._process = None

    def __enter__(self) -> "PlatformServerProcess":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.stop()

    def script(self, method: str, path: str, status: int = 200, body: Any = b"", **options) -> None:
        if isinstance(body, (bytes, bytearray)):
            self._call("script", method=method, path=path, status=status,
                       body_base64=base64.b64encode(body).decode(), **options)
        else:
            self._call("script", method=method, path=path, status=status, body=body, **options)

    def clear_scripts(self, method: str | None = None, path: str | None = None) -> None:
        self._call("clear_scripts", method=method, path=path)

    def scripts_in_force(self, method: str, path: str) -> int:
        return self._call("scripts_in_force", method=method, path=path)

    def requests(self, path: str | None = None) -> list[Request]:
        return [_request_from_json(r) for r in self._call("requests", path=path)]

    def wait_request(self, path: str, timeout: float, count: int = 1) -> list[Request]:
        return [_request_from_json(r)
                for r in self._call("wait_request", path=path, timeout=timeout, count=count)]

    def wait_result(self, key: str, timeout: float) -> Any:
        return self._call("wait_result", key=key, timeout=timeout)

    def results(self) -> dict[str, Any]:
        return self._call("results")

    def url(self, path: str = "/", host: str = "app.tovik.ir") -> str:
        return platform_url(self.port, path, host)

    def _call(self, op: str, **arguments) -> Any:
        if self._process is None:
            raise RuntimeError("the platform server process is not running")
        with self._lock:
            self._process.stdin.write(json.dumps({"op": op, **arguments}) + "\n")
            self._process.stdin.flush()
            line = self._process.stdout.readline()
        if not line:
            raise RuntimeError("the platform server process ended")
        reply = json.loads(line)
        if reply.get("timeout"):
            raise TimeoutError(reply["error"])
        if not reply["ok"]:
            raise ValueError(reply["error"])
        return reply.get("value")


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description="A stand-in for the platform over HTTPS.")
    parser.add_argument("--port", type=int, default=443)
    parser.add_argument("--host", default="0.0.0.0")
    parser.add_argument("--pages", help="the folder whose files are served by path")
    parser.add_argument("--log", help="a file that gets one JSON line per request")
    parser.add_argument("--cert", help="server certificate (default: $TOVIK_TEST_CERT)")
    parser.add_argument("--key", help="its key (default: $TOVIK_TEST_KEY)")
    parser.add_argument("--control", action="store_true",
                        help="take JSON commands on standard input, one a line")
    options = parser.parse_args(argv)

    try:
        server = PlatformServer(port=options.port, pages_dir=options.pages, host=options.host,
                                cert=options.cert, key=options.key, log=options.log).start()
    except (ValueError, OSError) as error:
        print(f"platform_server: {error}", file=sys.stderr)
        if options.control:
            print(json.dumps({"ok": False, "error": str(error)}), flush=True)
        return 1
    try:
        if options.control:
            print(json.dumps({"ok": True, "port": server.port}), flush=True)
            _control_loop(server, sys.stdin, sys.stdout)
        else:
            print(f"serving on port {server.port}", file=sys.stderr, flush=True)
            threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
