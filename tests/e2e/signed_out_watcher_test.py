"""The signed-out-elsewhere watcher in the real program: a newer sign-out stamp in the
sign-in folder, from another process or from this one, clears the main window's
browsing data and shows the start address; older and equal stamps, and a program
started with the shared sign-in off, are left alone."""

import os
import subprocess
import time
import unittest

import shell_launch as shell
import testlib
from signin_commands_test import (SigninRun, assert_clears_and_shows, kOtherStart, kSignedOutElsewhere,
                                  kValidRecord, new_signin_folder, read_stamp, vault_clear, vault_write,
                                  write_stamp)

kWatchRounds = 3.5  # a little over two checks of the watcher
kActWithin = 6.0


def sign_out_from_another_process(run: SigninRun) -> None:
    """The program's own one-shot sign-out, as any other shell of the platform would do it."""
    environment = {**os.environ, **run.env}
    completed = subprocess.run([shell.options.program, "--tovik-signout"], env=environment,
                               capture_output=True, timeout=20)
    assert completed.returncode == 0, completed


def watcher_lines(run: SigninRun) -> int:
    return run.log_lines().count(kSignedOutElsewhere)


class WatcherTest(unittest.TestCase):
    def tearDown(self):
        vault_clear()

    def assert_acts_once(self, run: SigninRun, act) -> None:
        """ACT makes a newer stamp: soon one watcher line, the start address shown without
        the platform cookie; two rounds later still one line for that stamp."""
        before = watcher_lines(run)
        loads = len(run.page_loads("/app/other"))
        assert_clears_and_shows(self, run, "/app/other", "x=1", loads, act)
        testlib.wait_for(lambda: watcher_lines(run) > before, kActWithin, what="the watcher line")
        time.sleep(kWatchRounds)
        self.assertEqual(watcher_lines(run), before + 1)

    def test_a_signout_by_another_process_is_acted_on_once(self):
        vault_write(kValidRecord)
        with SigninRun([kOtherStart]) as run:
            run.ready(page="/app/other")
            self.assert_acts_once(run, lambda: sign_out_from_another_process(run))
            self.assertGreater(read_stamp(run.folder), 0)
            run.assert_no_secret_in_output(self)

    def test_a_forget_in_this_program_counts_as_a_signout_elsewhere(self):
        with SigninRun([kOtherStart]) as run:
            run.ready(page="/app/other")
            self.assert_acts_once(run, lambda: self.assertEqual(
                run.call("tovik_signin_forget", page="/app/other"), {"ok": False}))

    def test_stamps_from_before_the_start_or_equal_to_the_recorded_one_are_left_alone(self):
        folder = new_signin_folder()
        stamp = int(time.time() * 1000) - 60_000
        write_stamp(folder, stamp)
        with SigninRun([kOtherStart], folder=folder) as run:
            run.ready(page="/app/other")
            loads = len(run.page_loads("/app/other"))
            time.sleep(kWatchRounds)
            write_stamp(folder, stamp)
            time.sleep(kWatchRounds)
            self.assertEqual(watcher_lines(run), 0)
            self.assertEqual(len(run.page_loads("/app/other")), loads)
            # A lower stamp is not newer either; the next higher one is.
            write_stamp(folder, stamp - 1)
            time.sleep(kWatchRounds)
            self.assertEqual(watcher_lines(run), 0)
            self.assert_acts_once(run, lambda: write_stamp(folder, stamp + 1))

    def test_a_deleted_stamp_reads_zero_and_sets_nothing_off(self):
        folder = new_signin_folder()
        write_stamp(folder, int(time.time() * 1000))
        with SigninRun([kOtherStart], folder=folder) as run:
            run.ready(page="/app/other")
            (folder / "signed-out-at").unlink()
            time.sleep(kWatchRounds)
            self.assertEqual(watcher_lines(run), 0)

    def test_with_the_switch_off_no_watcher_runs(self):
        with SigninRun([kOtherStart], switch="0") as run:
            run.ready(page="/app/other")
            loads = len(run.page_loads("/app/other"))
            sign_out_from_another_process(run)
            self.assertGreater(read_stamp(run.folder), 0)
            time.sleep(kWatchRounds)
            self.assertEqual(watcher_lines(run), 0)
            self.assertEqual(len(run.page_loads("/app/other")), loads)

    def test_the_watcher_ends_once_the_main_window_is_gone(self):
        with SigninRun([kOtherStart]) as run:
            run.ready(page="/app/other")
            run.open_private_window(f"https://{shell.kHost}/app/private", opener="/app/other")
            run.send("tovik_window_ctl", {"op": "close"}, page="/app/other")
            time.sleep(kWatchRounds)  # the first check without the main web view ends the thread
            write_stamp(run.folder, int(time.time() * 1000))
            time.sleep(kWatchRounds)
            self.assertEqual(watcher_lines(run), 0)
            self.assertTrue(run.program.running())
            run.ready(page="/app/private")

    def test_gaining_focus_without_a_new_stamp_writes_nothing(self):
        with SigninRun([kOtherStart]) as run:
            run.ready(page="/app/other")
            main = testlib.wait_for(shell.active_window, 10, what="an active window")
            output = run.program.output()
            answer = run.call("tovik_open_window", {"url": f"https://{shell.kHost}/app/private",
                                                    "label": "private-focus"}, page="/app/other")
            self.assertEqual(answer, {"ok": None})
            run.ready(page="/app/private")
            testlib.wait_for(lambda: shell.active_window() not in (None, main), 10, what="the further window active")
            run.send("tovik_window_ctl", {"op": "close"}, page="/app/private")
            testlib.wait_for(lambda: shell.active_window() == main, 10, what="the main window active again")
            time.sleep(1.0)
            self.assertEqual(run.program.output(), output)
            run.ready(page="/app/other")

if __name__ == "__main__":
    shell.main()
