"""The report's measurements. Every figure runs its contenders in rounds, one at a time and
in alternating order (forwards, then backwards), each in a fresh process, against the
stand-in platform; the report takes the median of the rounds."""

import itertools
import os
import shutil
import subprocess
import time
import urllib.parse

from processes import Contender

MIB = 1024 * 1024
PANEL_ADDRESS = "https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2"
LOADED_PATH = "/__result/loaded"
PSS_SETTLE_S = 1.0


def alternating(contenders: list[str], rounds: int):
    """(round, contender) pairs: forwards in even rounds, backwards in odd ones."""
    for number in range(rounds):
        for name in contenders if number % 2 == 0 else reversed(contenders):
            yield number, name


class Programs:
    """Where the contenders are, and how each one is started."""

    def __init__(self, build: str, pages: str, scratch: str):
        self.shell = os.path.join(build, "src", "tovik-sanevo")
        self.bare_window = os.path.join(build, "bench", "launch", "launch_bench_bare_window")
        self.call_peer = os.path.join(build, "bench", "launch", "bench_call_peer")
        self.peer_scripts = [os.path.join(pages, "bench", "measure.js"), os.path.join(pages, "bench", "raw_routes.js")]
        # Chromium takes part when it is installed with the tool that makes its certificate store.
        self.chromium = shutil.which("chromium") if shutil.which("certutil") else None
        self.scratch = scratch
        self.logs = os.path.join(scratch, "logs")
        os.makedirs(self.logs, exist_ok=True)
        tmp = os.path.join(scratch, "tmp")
        os.makedirs(tmp, exist_ok=True)
        # The shell sets both web-engine variables itself; the other engine contenders get
        # them the same way. Shared sign-in stays off: no keyring takes part.
        self.engine_env = {**os.environ, "TOVIK_SHARED_SIGNIN": "0", "TMPDIR": tmp,
                           "WEBKIT_DISABLE_DMABUF_RENDERER": "1", "WEBKIT_DISABLE_COMPOSITING_MODE": "1"}
        self._chromium_home = None
        self._count = itertools.count()

    def start(self, name: str, argv: list[str], env: dict[str, str]) -> Contender:
        return Contender(argv, env, os.path.join(self.logs, f"{next(self._count):03d}-{name}.log"))

    def chromium_version(self) -> str | None:
        if not self.chromium:
            return None
        out = subprocess.run([self.chromium, "--version"], capture_output=True, text=True, check=False)
        return out.stdout.strip() or None

    def chromium_launch(self, url: str) -> Contender:
        """Chromium in app mode with a profile of the run's own that trusts the test CA."""
        if self._chromium_home is None:
            self._chromium_home = os.path.join(self.scratch, "chromium")
            nssdb = os.path.join(self._chromium_home, ".pki", "nssdb")
            os.makedirs(nssdb, exist_ok=True)
            subprocess.run(["certutil", "-d", f"sql:{nssdb}", "-N", "--empty-password"], check=True)
            subprocess.run(["certutil", "-d", f"sql:{nssdb}", "-A", "-t", "C,,", "-n", "test-ca",
                            "-i", os.environ["TOVIK_TEST_CA"]], check=True)
        argv = [self.chromium, f"--app={url}", f"--user-data-dir={os.path.join(self._chromium_home, 'profile')}",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic"]
        if os.geteuid() == 0:
            argv.append("--no-sandbox")
        # Chromium reads its certificate store from $HOME/.pki/nssdb.
        return self.start("chromium", argv, {**os.environ, "HOME": self._chromium_home})


class Figures:
    def __init__(self, programs: Programs, server, rounds: int, memory_rounds: int, launch_rounds: int, progress):
        self.programs = programs
        self.server = server
        self.rounds = rounds
        self.memory_rounds = memory_rounds
        self.launch_rounds = launch_rounds
        self.progress = progress
        self._runs = itertools.count(1)

    # --- call figures ---

    def _calls_url(self, run: str, route: str, **params) -> str:
        query = urllib.parse.urlencode({"run": run, "route": route, **params})
        return self.server.url(f"/bench/calls.html?{query}")

    def _start_calls(self, route: str, url: str) -> Contender:
        if route == "shell":
            return self.programs.start("shell", [self.programs.shell, url], self.programs.engine_env)
        return self.programs.start(route, [self.programs.call_peer, url, *self.programs.peer_scripts],
                                   self.programs.engine_env)

    def _wait(self, run: str, key: str, timeout: float):
        try:
            return self.server.wait_result(f"{run}-{key}", timeout)
        except TimeoutError:
            error = self.server.results().get(f"{run}-error")
            raise RuntimeError(f"run {run}: {error or f'no {key} within {timeout} s'}") from None

    def _call_run(self, route: str, timeout: float, **params) -> dict:
        run = f"r{next(self._runs)}"
        with self._start_calls(route, self._calls_url(run, route, **params)):
            return self._wait(run, "result", timeout)

    def round_trip(self, calls: int = 10000) -> dict[str, list[dict]]:
        """An inline no-op call: the shell's `tovik_app_ready` against a script message with
        reply in an isolated world and a custom-scheme fetch."""
        samples = {"shell": [], "echo": [], "fetch": []}
        for number, route in alternating(list(samples), self.rounds):
            samples[route].append(self._call_run(route, 120, kind="noop", calls=calls))
            self.progress(f"round trip {number + 1}/{self.rounds} {route}: {samples[route][-1]['median_ms']:.3f} ms")
        return samples

    def chunks(self, calls: int = 50, size: int = MIB) -> dict[str, list[dict]]:
        """`tovik_update_chunk` with SIZE bytes as base64 per call, against custom-scheme POSTs
        of the same JSON text and of the base64 text alone."""
        samples = {"shell": [], "post-json": [], "post-text": []}
        for number, route in alternating(list(samples), self.rounds):
            samples[route].append(self._call_run(route, 180, kind="chunk", calls=calls, size=size))
            self.progress(f"chunks {number + 1}/{self.rounds} {route}: {samples[route][-1]['mib_per_s']:.1f} MiB/s")
        return samples

    def memory(self, calls: int = 10000, chunks: int = 200, size: int = MIB,
               after: tuple[float, ...] = (5, 10, 15, 20)) -> dict[str, list[dict]]:
        """Anonymous memory before CALLS no-op calls and CHUNKS chunks, when they end, and
        at the times AFTER (seconds) once the traffic stopped; per process of the contender."""
        samples = {"shell": [], "raw": []}
        for number, route in alternating(list(samples), self.memory_rounds):
            run = f"r{next(self._runs)}"
            url = self._calls_url(run, route, kind="traffic", calls=calls, chunks=chunks, size=size)
            with self._start_calls(route, url) as contender:
                self._wait(run, "ready", 60)
                before = contender.memory()
                traffic = self._wait(run, "done", 600)
                stopped = time.monotonic()
                later = [contender.memory()]
                for seconds in after:
                    time.sleep(max(0.0, stopped + seconds - time.monotonic()))
                    later.append(contender.memory())
            samples[route].append({"before": before, "after": later, "after_s": [0, *after], "traffic": traffic})
            growth = (sum(p["anon_kib"] for p in later[1]) - sum(p["anon_kib"] for p in before)) / 1024
            self.progress(f"memory {number + 1}/{self.memory_rounds} {route}: {growth:+.1f} MiB {after[0]:.0f} s "
                          f"after the traffic")
        return samples

    # --- launch figures ---

    def _launch(self, name: str) -> Contender:
        if name == "shell":
            return self.programs.start(name, [self.programs.shell], self.programs.engine_env)
        if name == "chromium":
            return self.programs.chromium_launch(PANEL_ADDRESS)
        sandbox = "--sandbox" if name == "bare-sandbox" else "--no-sandbox"
        return self.programs.start(name, [self.programs.bare_window, PANEL_ADDRESS, sandbox], self.programs.engine_env)

    def _launch_once(self, name: str) -> dict:
        seen = len(self.server.requests(LOADED_PATH))
        with self._launch(name) as contender:
            loaded = self.server.wait_request(LOADED_PATH, 60, seen + 1)[-1]
            # The processes are still starting up at the load event itself.
            time.sleep(PSS_SETTLE_S)
            memory = contender.memory()
            at_ms = loaded.json()["at"]
            return {"launch_ms": at_ms - contender.started_wall * 1000,
                    "pss_kib": sum(p["pss_kib"] for p in memory), "processes": memory}

    def launch(self) -> dict[str, list[dict]]:
        """Start to the panel page's load event, and the summed PSS a second later: the
        shell, a bare window with the sandbox on and off, and Chromium in app mode. Each
        contender is launched once first and that launch not counted: every one then starts
        with its profile made and its files in the page cache."""
        names = ["shell", "bare-sandbox", "bare-no-sandbox"] + (["chromium"] if self.programs.chromium else [])
        for name in names:
            self._launch_once(name)
        samples = {name: [] for name in names}
        for number, name in alternating(names, self.launch_rounds):
            samples[name].append(self._launch_once(name))
            last = samples[name][-1]
            self.progress(f"launch {number + 1}/{self.launch_rounds} {name}: {last['launch_ms']:.0f} ms, "
                          f"{last['pss_kib'] / 1024:.1f} MiB")
        return samples
