"""Helpers every test driver needs: the program under test as a child process
that is reliably ended, bounded waits, and screenshots of the private display."""

from __future__ import annotations

import os
import pathlib
import signal
import subprocess
import tempfile
import time
from typing import Any, Callable

kSupportDir = pathlib.Path(__file__).resolve().parent


def scratch_dir() -> pathlib.Path:
    """The run's scratch folder (removed by isolated.sh afterwards)."""
    folder = os.environ.get("TOVIK_TEST_SCRATCH")
    return pathlib.Path(folder) if folder else pathlib.Path(tempfile.mkdtemp(prefix="tovik-test-"))


def wait_for(condition: Callable[[], Any], timeout: float, interval: float = 0.05,
             what: str = "the condition") -> Any:
    """Polls CONDITION until it gives a true value, which it returns; raises
    TimeoutError after TIMEOUT seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"{what} not met within {timeout} s")
        time.sleep(interval)


class Program:
    """A program under test, in a process group of its own so that everything it
    starts ends with it. Its output goes to a log file in the scratch folder."""

    def __init__(self, argv: list[str], env: dict[str, str] | None = None,
                 cwd: str | os.PathLike | None = None, log: str | os.PathLike | None = None):
        self.argv = [os.fspath(a) for a in argv]
        self.log_path = pathlib.Path(log) if log else scratch_dir() / (
            f"{pathlib.Path(self.argv[0]).name}.{time.monotonic_ns()}.log")
        self._log = open(self.log_path, "wb")
        try:
            self.process = subprocess.Popen(self.argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                            stdout=self._log, stderr=subprocess.STDOUT,
                                            start_new_session=True)
        except OSError:
            self._log.close()
            raise

    @property
    def pid(self) -> int:
        return self.process.pid

    def running(self) -> bool:
        return self.process.poll() is None

    def wait(self, timeout: float) -> int:
        """The exit status; raises subprocess.TimeoutExpired when it runs on."""
        return self.process.wait(timeout=timeout)

    def output(self) -> str:
        """What the program wrote so far, standard output and error together."""
        return self.log_path.read_text(errors="replace")

    def stop(self, grace: float = 3.0) -> int:
        """Asks the whole process group to end, then kills what is left; returns the status."""
        self._signal_group(signal.SIGTERM)
        try:
            self.process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            pass
        # Children may outlive the leader: the group goes in any case.
        self._signal_group(signal.SIGKILL)
        status = self.process.wait()
        self._log.close()
        return status

    def _signal_group(self, signum: int) -> None:
        try:
            os.killpg(self.process.pid, signum)
        except ProcessLookupError:
            pass

    def __enter__(self) -> "Program":
        return self

    def __exit__(self, *exc) -> None:
        self.stop()


def start_program(argv: list[str], extra_env: dict[str, str] | None = None,
                  env: dict[str, str] | None = None, **options) -> Program:
    """Starts ARGV with ENV (default: this process's environment) plus EXTRA_ENV."""
    environment = dict(os.environ if env is None else env)
    environment.update(extra_env or {})
    return Program(argv, env=environment, **options)


def screenshot(path: str | os.PathLike, timeout: float = 10.0) -> pathlib.Path:
    """Saves the whole private display as an image (PNG by the file name)."""
    path = pathlib.Path(path)
    subprocess.run(["import", "-window", "root", os.fspath(path)], check=True, timeout=timeout,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return path
