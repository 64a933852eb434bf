"""The driver helpers; runs inside isolated.sh --display."""

import os
import pathlib
import sys
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import testlib  # noqa: E402


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie no longer runs; one reaped since the signal above is gone altogether.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


class ProgramTest(unittest.TestCase):
    def test_stop_ends_the_program_and_what_it_started(self):
        cases = [("polite", "sleep 60 & echo $! > {pid}; wait"),
                 ("stubborn", "trap '' TERM; sleep 60 & echo $! > {pid}; while :; do sleep 0.1; done")]
        for name, script in cases:
            with self.subTest(name):
                pid_file = testlib.scratch_dir() / f"{name}.pid"
                program = testlib.start_program(["sh", "-c", script.format(pid=pid_file)])
                child = int(testlib.wait_for(lambda: pid_file.exists() and pid_file.read_text().strip(),
                                             timeout=5, what="the child's pid"))
                started = time.monotonic()
                program.stop(grace=0.5)
                self.assertLess(time.monotonic() - started, 3)
                self.assertFalse(program.running())
                testlib.wait_for(lambda: not alive(child), timeout=2, what="the child's end")

    def test_environment_and_output(self):
        with testlib.start_program(["sh", "-c", 'echo "$ONE $TWO"; echo oops >&2'],
                                   env={"PATH": os.environ["PATH"], "ONE": "1"},
                                   extra_env={"TWO": "2"}) as program:
            self.assertEqual(program.wait(timeout=5), 0)
            self.assertEqual(sorted(program.output().splitlines()), ["1 2", "oops"])
            self.assertTrue(program.log_path.is_relative_to(testlib.scratch_dir()))

    def test_a_missing_program_fails_at_once(self):
        with self.assertRaises(FileNotFoundError):
            testlib.start_program([str(testlib.scratch_dir() / "no-such-program")])


class WaitForTest(unittest.TestCase):
    def test_returns_the_first_true_value(self):
        values = iter([None, 0, "", "found"])
        self.assertEqual(testlib.wait_for(lambda: next(values), timeout=2, interval=0.01), "found")

    def test_gives_up_after_the_timeout(self):
        started = time.monotonic()
        with self.assertRaisesRegex(TimeoutError, "the window"):
            testlib.wait_for(lambda: False, timeout=0.2, what="the window")
        self.assertLess(time.monotonic() - started, 1)


class ScreenshotTest(unittest.TestCase):
    def test_takes_the_whole_display(self):
        path = testlib.screenshot(testlib.scratch_dir() / "screen.png")
        header = path.read_bytes()[:24]
        self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
        size = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
        self.assertEqual(size, (1280, 1024))


if __name__ == "__main__":
    unittest.main()
