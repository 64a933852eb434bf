"""isolated.sh and with_secret_service.sh seen from outside: what they leave
behind, what they pass on, and that parallel runs stay apart."""

import concurrent.futures
import os
import pathlib
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

kSupport = pathlib.Path(__file__).resolve().parent.parent
kIsolated = str(kSupport / "isolated.sh")
kWithSecretService = str(kSupport / "with_secret_service.sh")

# Inside a run: serve on port 443, fetch from it over the test CA, and mark the display.
kServeAndFetch = f"""
import hashlib, os, subprocess, sys, time
sys.path.insert(0, {str(kSupport)!r})
from platform_server import PlatformServer
with PlatformServer(port=443) as server:
    server.script("GET", "/api/who", body=os.environ["TOVIK_TEST_SCRATCH"])
    fetched = subprocess.run(["curl", "-sS", "--fail", "--max-time", "5", "https://app.tovik.ir/api/who"],
                             capture_output=True, text=True, timeout=10)
    assert fetched.returncode == 0, fetched.stderr
    assert fetched.stdout == os.environ["TOVIK_TEST_SCRATCH"], fetched.stdout
# Each run's display is its own: a mark set on it stays while the others set theirs.
subprocess.run(["xprop", "-root", "-f", "TOVIK_RUN", "8s", "-set", "TOVIK_RUN",
                os.environ["TOVIK_TEST_SCRATCH"]], check=True, timeout=5)
time.sleep(0.5)
mark = subprocess.run(["xprop", "-root", "TOVIK_RUN"], capture_output=True, text=True, timeout=5).stdout
assert os.environ["TOVIK_TEST_SCRATCH"] in mark, mark
print(os.environ["TOVIK_TEST_SCRATCH"], hashlib.sha256(open(os.environ["TOVIK_TEST_CA"], "rb").read()).hexdigest())
"""

kStoreAndLookUp = """
set -e
printf %s "$1" | secret-tool store --label="tovik test" service tovik-test account a
secret-tool lookup service tovik-test account a
echo
echo "$HOME"
"""


def straggler(marker):
    """Shell code starting a process that ignores polite signals, has left the
    command's session and would leave MARKER a moment later."""
    return f"setsid sh -c \"trap '' TERM HUP INT; sleep 1; touch {marker}\" & sleep 0.2; "


def open_to_others(folder):
    """Whether any user can reach FOLDER and read its files."""
    reachable = all(parent.stat().st_mode & 0o001 for parent in [folder, *folder.parents])
    return reachable and all(path.stat().st_mode & 0o004 for path in folder.rglob("*") if path.is_file())


def processes_with_home(home):
    """The running processes whose HOME is HOME (zombies have no environment left)."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        try:
            if f"HOME={home}".encode() in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except (OSError, ValueError):
            pass
    return found


def run(argv, timeout=60, **options):
    return subprocess.run(argv, capture_output=True, text=True, timeout=timeout, **options)


def read(path):
    return pathlib.Path(path).read_bytes()


class IsolatedRunTest(unittest.TestCase):
    def test_the_exit_status_is_the_commands(self):
        for command, status in [("exit 0", 0), ("exit 7", 7), ("kill -KILL $$", 137)]:
            with self.subTest(command=command):
                self.assertEqual(run([kIsolated, "--", "sh", "-c", command]).returncode, status)

    def test_the_machine_is_left_as_it_was(self):
        before = {path: read(path) for path in ["/etc/hosts", "/etc/nsswitch.conf",
                                                "/etc/ssl/certs/ca-certificates.crt"]}
        inside = run([kIsolated, "--", "sh", "-c",
                      "cat /etc/hosts; echo \"scratch=$(dirname \"$TOVIK_TEST_SCRATCH\")\""])
        self.assertEqual(inside.returncode, 0, inside.stderr)
        self.assertIn("127.0.0.1 app.tovik.ir", inside.stdout)
        scratch = inside.stdout.split("scratch=")[1].strip()
        self.assertFalse(os.path.exists(scratch))
        self.assertEqual({path: read(path) for path in before}, before)

    def test_usage_mistakes_and_bad_host_names_are_refused(self):
        cases = [([kIsolated], {}, "usage"),
                 ([kIsolated, "--bogus", "--", "true"], {}, "usage"),
                 ([kIsolated, "--", "true"], {"TOVIK_TEST_HOSTS": "ok.test bad;name"}, "not a host name"),
                 ([kIsolated, "--", "true"], {"TOVIK_TEST_HOSTS": "*.tovik.ir"}, "not a host name")]
        for argv, extra, message in cases:
            with self.subTest(argv=argv, extra=extra):
                result = run(argv, env={**os.environ, **extra})
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_standard_input_reaches_the_command(self):
        self.assertEqual(run([kIsolated, "--", "cat"], input="through").stdout, "through")

    def test_nothing_started_inside_outlives_the_run(self):
        with tempfile.TemporaryDirectory() as outside:
            markers = [pathlib.Path(outside) / name for name in ["plain", "helpers", "terminated"]]
            for options, marker in [([], markers[0]), (["--wm", "--keyring"], markers[1])]:
                with self.subTest(options=options):
                    result = run([kIsolated, *options, "--", "sh", "-c", straggler(marker)])
                    self.assertEqual(result.returncode, 0, result.stderr)

            runner = subprocess.Popen([kIsolated, "--display", "--", "sh", "-c",
                                       straggler(markers[2]) + 'echo "$TOVIK_TEST_SCRATCH"; exec sleep 60'],
                                      stdout=subprocess.PIPE, text=True)
            scratch = os.path.dirname(runner.stdout.readline().strip())
            self.assertTrue(os.path.isdir(scratch))
            runner.send_signal(signal.SIGTERM)
            self.assertEqual(runner.wait(timeout=5), 143)
            runner.stdout.close()
            self.assertFalse(os.path.exists(scratch))

            time.sleep(1.5)
            self.assertEqual([m.name for m in markers if m.exists()], [])

    def test_a_run_killed_outright_ends_and_the_next_run_removes_its_folder(self):
        with tempfile.TemporaryDirectory() as outside:
            marker = pathlib.Path(outside) / "survivor"
            runner = subprocess.Popen([kIsolated, "--display", "--", "sh", "-c",
                                       straggler(marker) + 'echo "$TOVIK_TEST_SCRATCH"; exec sleep 60'],
                                      stdout=subprocess.PIPE, text=True)
            scratch = os.path.dirname(runner.stdout.readline().strip())
            runner.kill()
            runner.wait(timeout=5)
            runner.stdout.close()
            self.assertTrue(os.path.isdir(scratch))
            time.sleep(1.5)
            self.assertFalse(marker.exists())
        self.assertEqual(run([kIsolated, "--", "true"]).returncode, 0)
        self.assertFalse(os.path.exists(scratch))

    def test_no_descriptor_of_the_runner_reaches_the_command(self):
        list_descriptors = [sys.executable, "-c", "import os; print(sorted(os.listdir('/proc/self/fd')))"]
        direct = run(list_descriptors).stdout
        for runner in [[kIsolated, "--"], [kIsolated, "--wm", "--keyring", "--"], [kWithSecretService, "--"]]:
            with self.subTest(runner=runner):
                self.assertEqual(run([*runner, *list_descriptors]).stdout, direct)

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv") and open_to_others(kSupport),
                         "needs root to become another user who can read these tools")
    def test_without_root_a_user_namespace_does_the_same(self):
        nobody = pwd.getpwnam("nobody")
        result = run(["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups",
                      kIsolated, "--display", "--", "python3", "-c", kServeAndFetch],
                     env={**os.environ, "HOME": "/nonexistent", "TMPDIR": "/tmp",
                          "PATH": "/usr/bin:/bin"})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_display_window_manager_and_keyring(self):
        command = ("xprop -root _NET_SUPPORTING_WM_CHECK && " + kStoreAndLookUp)
        result = run([kIsolated, "--wm", "--keyring", "--", "sh", "-c", command, "sh", "s3cret"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("window id", result.stdout)
        self.assertIn("s3cret\n", result.stdout)

    def test_parallel_runs_do_not_collide(self):
        argv = [kIsolated, "--display", "--", sys.executable, "-c", kServeAndFetch]
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            results = list(pool.map(lambda _: run(argv), range(3)))
        for result in results:
            self.assertEqual(result.returncode, 0, result.stderr)
        seen = [result.stdout.split() for result in results]
        for column in range(2):  # scratch folder, test CA
            self.assertEqual(len({row[column] for row in seen}), 3, seen)


class WithSecretServiceTest(unittest.TestCase):
    def test_store_and_look_up_in_a_private_keyring(self):
        real_keyrings = pathlib.Path.home() / ".local/share/keyrings"
        before = sorted(real_keyrings.iterdir()) if real_keyrings.exists() else None
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            results = list(pool.map(
                lambda secret: run([kWithSecretService, "--", "sh", "-c", kStoreAndLookUp, "sh", secret]),
                ["first", "second"]))
        homes = set()
        for result, secret in zip(results, ["first", "second"]):
            self.assertEqual(result.returncode, 0, result.stderr)
            looked_up, home = result.stdout.splitlines()
            self.assertEqual(looked_up, secret)
            self.assertNotEqual(home, str(pathlib.Path.home()))
            self.assertFalse(os.path.exists(home))
            self.assertEqual(processes_with_home(home), [])
            homes.add(home)
        self.assertEqual(len(homes), 2)
        after = sorted(real_keyrings.iterdir()) if real_keyrings.exists() else None
        self.assertEqual(after, before)

    def test_the_exit_status_is_the_commands(self):
        self.assertEqual(run([kWithSecretService, "--", "sh", "-c", "exit 5"]).returncode, 5)
        self.assertEqual(run([kWithSecretService]).returncode, 2)


if __name__ == "__main__":
    unittest.main()
