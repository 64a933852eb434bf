"""The five sign-in page commands in the real program, against a private Secret Service,
a scratch sign-in folder and the stand-in platform's single-sign-on replies. The driven
page in each window makes the calls the test hands out (pages/driven_page.html)."""

from __future__ import annotations

import contextlib
import json
import os
import pathlib
import subprocess
import time
import unittest

import page_driver
import shell_launch as shell
import testlib
from page_driver import PageSteps
from platform_server import PlatformServer

kService = ["service", "ir.tovik.desktop.signin", "username", "shared"]
kSignedOutElsewhere = ("[tovik-signin] signed out elsewhere: clearing this app's cookies "
                       "and showing the sign-in wall")
kOtherStart = f"https://{shell.kHost}/app/other?x=1"
kCookie = "platform_sid=c00k1e-value"
kLockWait = 3.0
# What the page sees of a call whose reply its own navigation cut off.
kCutOffByNavigation = {"err": "TypeError: Load failed"}

# Secrets the platform hands out in these suites; none may reach the program's output.
kAccess = "page-access-token-Zq81"
kTicket = "ticket-0123456789abcdef"
kUserId = "user_7fa3"
kRefresh = "refresh-token-9Kd2Lx0pQ"
kStoredUserId = "stored_user"
kStoredRefresh = "stored-refresh-token-1"
kSecrets = (kAccess, kTicket, kUserId, kRefresh, "grant-access-token", kStoredUserId, kStoredRefresh)
kValidRecord = json.dumps({"v": 1, "user_id": kStoredUserId, "refresh_token": kStoredRefresh,
                           "updated_at": 1}, separators=(",", ":"))


# --- the credential-store entry and the sign-in folder ---

def vault_read() -> str | None:
    completed = subprocess.run(["secret-tool", "lookup", *kService], capture_output=True, timeout=10)
    return completed.stdout.decode() if completed.returncode == 0 else None


def vault_write(text: str, label: str = "shared.ir.tovik.desktop.signin") -> None:
    subprocess.run(["secret-tool", "store", f"--label={label}", *kService],
                   input=text.encode(), check=True, timeout=10)


def vault_clear() -> None:
    subprocess.run(["secret-tool", "clear", *kService], timeout=10)


def vault_items() -> list[str]:
    """The secret of every item with the entry's two attributes, as `secret-tool search --all` lists them."""
    completed = subprocess.run(["secret-tool", "search", "--all", *kService], capture_output=True, timeout=10)
    secrets = []
    for line in completed.stdout.decode().splitlines():
        if line.startswith("["):
            secrets.append("")
        elif line.startswith("secret = ") and secrets:
            secrets[-1] = line.removeprefix("secret = ")
    return secrets


def new_signin_folder() -> pathlib.Path:
    """A sign-in folder path of its own, not created yet."""
    return testlib.scratch_dir() / f"signin-{os.urandom(4).hex()}"


def read_stamp(folder: pathlib.Path) -> int:
    try:
        return int((folder / "signed-out-at").read_text().strip())
    except (OSError, ValueError):
        return 0


def write_stamp(folder: pathlib.Path, stamp: int) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "signed-out-at").write_text(f"{stamp}\n")


@contextlib.contextmanager
def lock_held_elsewhere(folder: pathlib.Path):
    """device.lock as another live holder leaves it (fresh, so not stale)."""
    folder.mkdir(parents=True, exist_ok=True)
    lock = folder / "device.lock"
    lock.write_text("1\n")
    try:
        yield
    finally:
        lock.unlink(missing_ok=True)


# --- the program with its platform and driver pages ---

class SigninRun:
    """The stand-in platform, serving the driven page on every page path with a platform
    cookie, and the program with its own sign-in folder. The page on a path is named by
    the path's last segment."""

    kDriverPaths = ("/app/sanevo", "/app/other", "/app/private")

    def __init__(self, args=(), switch: str | None = None, folder: pathlib.Path | None = None,
                 prepare=None):
        """PREPARE, when given, scripts the platform before the program starts."""
        self.folder = folder or new_signin_folder()
        self.server = PlatformServer(port=443, pages_dir=page_driver.kDrivenPage.parent)
        page_driver.serve_driven_page(self.server, self.kDriverPaths, {"Set-Cookie": f"{kCookie}; Secure; Path=/"})
        if prepare is not None:
            prepare(self.server)
        env = {"TOVIK_SIGNIN_DIR": str(self.folder)}
        if switch is not None:
            env["TOVIK_SHARED_SIGNIN"] = switch
        self.env = env
        self.server.start()
        try:
            self.program = shell.launch(list(args), env, shared_signin=True)
        except BaseException:
            self.server.stop()
            raise

    def close(self) -> None:
        try:
            self.program.stop()
        finally:
            self.server.stop()

    def __enter__(self) -> "SigninRun":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def steps(self, page: str) -> PageSteps:
        return PageSteps(self.server, page.rpartition("/")[2])

    def call(self, command: str, args: dict | None = None, page: str = "/app/sanevo",
             timeout: float = shell.kResultTimeout) -> dict:
        """Has the page on PAGE make one call; its answer as {"ok": value} or {"err": text}."""
        return self.steps(page).invoke(command, args or {}, timeout)

    def send(self, command: str, args: dict | None = None, page: str = "/app/sanevo") -> str:
        """Hands the page on PAGE one call without waiting; the key its answer comes under."""
        return self.steps(page).send_invoke(command, args or {})

    def answer(self, key: str, timeout: float = shell.kResultTimeout) -> dict:
        """The answer to a call handed out with `send`."""
        return page_driver.step_value(self.server, key, timeout)

    def answer_before_navigation(self, key: str, expected: dict, timeout: float = shell.kResultTimeout) -> None:
        """The answer to a call whose command then navigates the calling page away: the
        command answers first, but the engine may still cut the reply off with the page's
        load. The command's effects are checked apart; its answer counts where it arrives."""
        try:
            answer = self.answer(key, timeout)
        except TimeoutError:
            return  # cut off before the page could see even that
        if answer != kCutOffByNavigation:
            assert answer == expected, f"{answer} != {expected}"

    def go(self, address: str, page: str = "/app/sanevo") -> None:
        """Sends the page on PAGE to ADDRESS."""
        self.steps(page).go(address)

    def ready(self, page: str = "/app/sanevo") -> None:
        """Waits until the page on PAGE answers (the page API is there and the cookie set)."""
        self.call("tovik_signin_state", page=page)

    def open_private_window(self, address: str, opener: str = "/app/sanevo") -> None:
        """A further window labelled private-probe whose page ends up on ADDRESS."""
        answer = self.call("tovik_open_window", {"url": f"https://{shell.kHost}/app/private",
                                                 "label": "private-probe"}, page=opener)
        assert answer == {"ok": None}, answer
        if address != f"https://{shell.kHost}/app/private":
            self.ready(page="/app/private")
            self.go(address, page="/app/private")
        self.ready(page="/app/private")
        landed = self.steps("/app/private").value("return location.href;")
        assert landed == address, landed

    def page_loads(self, path: str) -> list:
        return self.server.requests(path)

    def log_lines(self) -> list[str]:
        return [line for line in self.program.output().splitlines() if line.startswith("[tovik-signin] ")]

    def new_log_lines(self, before: int) -> list[str]:
        return self.log_lines()[before:]

    def sso_calls(self) -> list:
        return [r for r in self.server.requests() if r.path.startswith(("/api/sso/", "/api/auth/"))]

    def assert_no_secret_in_output(self, test: unittest.TestCase) -> None:
        output = self.program.output()
        for secret in kSecrets:
            test.assertNotIn(secret, output)


def script_session(server: PlatformServer, refresh: str = kRefresh, **grant) -> None:
    """A ticket and a client-session reply carrying REFRESH (members of GRANT replace the rest)."""
    server.script("POST", "/api/sso/ticket", body={"ticket": kTicket})
    body = {"user": {"id": kUserId}, "token": "grant-access-token", "refreshToken": refresh}
    body.update(grant)
    server.script("POST", "/api/sso/client-session", body={k: v for k, v in body.items() if v is not None})


# --- the suites ---

class SwitchTest(unittest.TestCase):
    def test_only_a_trimmed_zero_turns_the_shared_signin_off(self):
        for value, enabled in [(" 0", False), ("0\n", False), ("\t0\u00a0", False),
                               ("00", True), ("false", True), ("", True)]:
            with self.subTest(value=value):
                vault_write(kValidRecord)
                try:
                    with SigninRun(switch=value) as run:
                        answer = run.call("tovik_signin_state")
                        self.assertEqual(answer, {"ok": {"signed_in": enabled}})
                        self.assertEqual("[tovik-signin] start: off" in run.log_lines(), not enabled)
                finally:
                    vault_clear()


class StateTest(unittest.TestCase):
    def tearDown(self):
        vault_clear()

    def test_other_windows_and_hosts_get_no_even_with_the_switch_off(self):
        vault_write(kValidRecord)
        with SigninRun(switch="0") as run:
            self.assertEqual(run.call("tovik_signin_state"), {"ok": {"signed_in": False}})
            run.open_private_window(f"https://{shell.kHost}/app/private")
            self.assertEqual(run.call("tovik_signin_state", page="/app/private"), {"err": "no"})
            run.go("https://a.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2")
            testlib.wait_for(lambda: any(r.headers.get("host") == "a.tovik.ir"
                                         for r in run.page_loads("/app/sanevo")), 20, what="a.tovik.ir")
            run.ready()
            self.assertEqual(run.call("tovik_signin_state"), {"err": "no"})
            self.assertEqual(run.log_lines(), ["[tovik-signin] start: off"])

    def test_only_a_valid_record_counts_as_signed_in(self):
        with SigninRun() as run:
            for entry, signed_in in [(None, False), (kValidRecord, True), ("not json {", False),
                                     ('{"v":2,"user_id":"u","refresh_token":"0123456789abcdef"}', False)]:
                with self.subTest(entry=entry):
                    vault_clear()
                    if entry is not None:
                        vault_write(entry)
                    self.assertEqual(run.call("tovik_signin_state"), {"ok": {"signed_in": signed_in}})
                    self.assertEqual(vault_read(), entry)


class MintAndShareTest(unittest.TestCase):
    """One program with the shared sign-in on for all cases; each case resets the entry,
    the platform's scripts and looks only at the log lines it caused."""

    @classmethod
    def setUpClass(cls):
        vault_clear()
        cls.live = SigninRun()
        cls.live.ready()

    @classmethod
    def tearDownClass(cls):
        cls.live.close()

    def setUp(self):
        vault_clear()
        self.live.server.clear_scripts("POST", "/api/sso/ticket")
        self.live.server.clear_scripts("POST", "/api/sso/client-session")
        self.lines_before = len(self.live.log_lines())
        self.calls_before = len(self.live.sso_calls())

    def tearDown(self):
        self.live.assert_no_secret_in_output(self)

    def new_lines(self) -> list[str]:
        return self.live.new_log_lines(self.lines_before)

    def new_sso_calls(self) -> list:
        return self.live.sso_calls()[self.calls_before:]

    def test_blank_texts_are_refused_before_the_lock_and_the_network(self):
        for command, key, word, prefix in [("tovik_signin_mint", "access", "bad-token", "mint"),
                                           ("tovik_signin_share", "ticket", "bad-ticket", "adopt")]:
            for blank in ["", "   ", "\t\u00a0\u3000"]:
                with self.subTest(command=command, blank=blank):
                    self.setUp()
                    folder_time = self.live.folder.stat().st_mtime_ns
                    self.assertEqual(self.live.call(command, {key: blank}), {"err": word})
                    self.assertEqual(self.new_lines(), [f"[tovik-signin] {prefix}: {word}"])
                    self.assertEqual(self.new_sso_calls(), [])
                    # Taking the lock would have created and removed device.lock in the folder.
                    self.assertEqual(self.live.folder.stat().st_mtime_ns, folder_time)

    def test_a_missing_or_non_text_argument_gets_the_framework_text_and_no_log(self):
        for command, key, args in [("tovik_signin_mint", "access", {}),
                                   ("tovik_signin_mint", "access", {"access": 5}),
                                   ("tovik_signin_share", "ticket", {"ticket": None})]:
            with self.subTest(command=command, args=args):
                self.setUp()
                answer = self.live.call(command, args)
                self.assertIn("err", answer)
                self.assertTrue(answer["err"].startswith(f"invalid args `{key}` for command `{command}`"),
                                answer)
                self.assertEqual(self.new_lines(), [])

    def test_mint_stores_the_redeemed_session(self):
        script_session(self.live.server)
        self.assertEqual(self.live.call("tovik_signin_mint", {"access": kAccess}), {"ok": True})
        self.assertEqual(self.new_lines(), ["[tovik-signin] mint: shared record written"])
        ticket_call, session_call = self.new_sso_calls()
        self.assertEqual(ticket_call.path, "/api/sso/ticket")
        self.assertEqual(ticket_call.headers["authorization"], f"Bearer {kAccess}")
        self.assertEqual(ticket_call.json(), {"panel": "peyla-desktop"})
        self.assertEqual(session_call.path, "/api/sso/client-session")
        self.assertEqual(session_call.json(), {"ticket": kTicket})
        self.assert_entry_holds_the_session()
        self.assertFalse((self.live.folder / "device.lock").exists())

    def test_share_stores_the_session_of_the_page_ticket(self):
        script_session(self.live.server)
        self.assertEqual(self.live.call("tovik_signin_share", {"ticket": kTicket}), {"ok": True})
        self.assertEqual(self.new_lines(), ["[tovik-signin] adopt: shared record written"])
        [session_call] = self.new_sso_calls()
        self.assertEqual(session_call.path, "/api/sso/client-session")
        self.assertEqual(session_call.json(), {"ticket": kTicket})
        self.assert_entry_holds_the_session()

    def assert_entry_holds_the_session(self):
        entry = vault_read()
        prefix = f'{{"v":1,"user_id":"{kUserId}","refresh_token":"{kRefresh}","updated_at":'
        self.assertTrue(entry.startswith(prefix), entry)
        updated_at = int(entry[len(prefix):].removesuffix("}"))
        self.assertLess(abs(updated_at - time.time() * 1000), 60_000)
        self.assertEqual(self.live.call("tovik_signin_state"), {"ok": {"signed_in": True}})

    def test_failures_leave_the_entry_as_it_was(self):
        cases = [
            ("ticket refused", lambda s: s.script("POST", "/api/sso/ticket", status=401), "refused"),
            ("ticket forbidden", lambda s: s.script("POST", "/api/sso/ticket", status=403), "refused"),
            ("ticket server error", lambda s: s.script("POST", "/api/sso/ticket", status=503), "unavailable"),
            ("ticket too short", lambda s: s.script("POST", "/api/sso/ticket", body={"ticket": "x" * 15}),
             "bad-reply"),
            ("no refreshToken", lambda s: script_session(s, refresh=None), "bad-reply"),
            ("session refused", lambda s: (s.script("POST", "/api/sso/ticket", body={"ticket": kTicket}),
                                           s.script("POST", "/api/sso/client-session", status=401)), "refused"),
            ("15-byte refresh token", lambda s: script_session(s, refresh="r" * 15), "no-vault"),
            ("user id with a full stop", lambda s: script_session(s, user={"id": "a.b"}), "no-vault"),
        ]
        for name, script, word in cases:
            with self.subTest(name):
                self.setUp()
                vault_write(kValidRecord)
                script(self.live.server)
                self.assertEqual(self.live.call("tovik_signin_mint", {"access": kAccess}), {"err": word})
                self.assertEqual(self.new_lines(), [f"[tovik-signin] mint: {word}"])
                self.assertEqual(vault_read(), kValidRecord)
                self.assertFalse((self.live.folder / "device.lock").exists())

    def test_share_reports_the_platform_word(self):
        vault_write(kValidRecord)
        self.live.server.script("POST", "/api/sso/client-session", status=403)
        self.assertEqual(self.live.call("tovik_signin_share", {"ticket": kTicket}), {"err": "refused"})
        self.assertEqual(self.new_lines(), ["[tovik-signin] adopt: refused"])
        self.assertEqual(vault_read(), kValidRecord)

    def test_a_lock_held_elsewhere_answers_busy_after_the_wait(self):
        script_session(self.live.server)
        for command, args, prefix in [("tovik_signin_mint", {"access": kAccess}, "mint"),
                                      ("tovik_signin_share", {"ticket": kTicket}, "adopt")]:
            with self.subTest(command=command):
                self.setUp()
                script_session(self.live.server)
                with lock_held_elsewhere(self.live.folder):
                    started = time.monotonic()
                    answer = self.live.call(command, args)
                    waited = time.monotonic() - started
                self.assertEqual(answer, {"err": "busy"})
                self.assertGreater(waited, kLockWait - 0.2)
                self.assertLess(waited, kLockWait + 5)
                self.assertEqual(self.new_lines(), [f"[tovik-signin] {prefix}: busy"])
                self.assertEqual(self.new_sso_calls(), [])
                self.assertIsNone(vault_read())


class OneItemTest(unittest.TestCase):
    """The item another program stored with the entry's two attributes (and a schema name
    of its own) is the one item that start-up's renewal and a share rewrite."""

    kRenewed = "renewed-refresh-token-5"

    def tearDown(self):
        vault_clear()

    @classmethod
    def prepare(cls, server: PlatformServer) -> None:
        server.script("POST", "/api/auth/refresh", body={"token": "renewed-access", "refreshToken": cls.kRenewed})
        server.script("POST", "/api/sso/ticket", body={"ticket": kTicket})
        # The hand-off signs the browser in and goes on to the next path.
        server.script("GET", "/api/sso/session", status=302,
                      headers={"Location": "/app/sanevo?standalone=1&sv=1.0.0.2"})

    def test_start_up_and_share_rewrite_the_item_another_program_stored(self):
        vault_write(kValidRecord, label="x")
        with SigninRun(prepare=self.prepare) as run:
            run.ready()
            self.assertIn("[tovik-signin] start: shared session \u2192 ticket hand-off", run.log_lines())
            [renewed] = vault_items()
            self.assertIn(f'"user_id":"{kStoredUserId}","refresh_token":"{self.kRenewed}"', renewed)
            script_session(run.server)
            self.assertEqual(run.call("tovik_signin_share", {"ticket": kTicket}), {"ok": True})
            [shared] = vault_items()
            self.assertIn(f'"user_id":"{kUserId}","refresh_token":"{kRefresh}"', shared)
            self.assertEqual(vault_read(), shared)
            run.assert_no_secret_in_output(self)


class SwitchedOffTest(unittest.TestCase):
    """With the shared sign-in off the commands answer false and touch nothing."""

    def test_commands_answer_false_without_touching_folder_store_or_network(self):
        vault_write(kValidRecord)
        try:
            with SigninRun(switch="0") as run:
                script_session(run.server)
                for command, args in [("tovik_signin_mint", {"access": kAccess}),
                                      ("tovik_signin_share", {"ticket": kTicket}),
                                      ("tovik_signin_forget", {})]:
                    with self.subTest(command=command):
                        self.assertEqual(run.call(command, args), {"ok": False})
                self.assertEqual(run.log_lines(), ["[tovik-signin] start: off"])
                self.assertEqual(run.sso_calls(), [])
                self.assertFalse(run.folder.exists())
                self.assertEqual(vault_read(), kValidRecord)
        finally:
            vault_clear()

    def test_forget_here_still_clears_the_web_signin_and_shows_the_panel(self):
        with SigninRun([kOtherStart], switch="0") as run:
            run.ready(page="/app/other")
            loads = len(run.page_loads("/app/sanevo"))
            key = assert_clears_and_shows(self, run, "/app/sanevo", "standalone=1&sv=1.0.0.2", loads,
                                          lambda: run.send("tovik_signin_forget_here", page="/app/other"))
            self.assertEqual(run.log_lines(), ["[tovik-signin] start: off",
                                               "[tovik-signin] forget: this app clears its cookies now"])
            self.assertFalse(run.folder.exists())
            run.answer_before_navigation(key, {"ok": False}, 10)


def assert_clears_and_shows(test: unittest.TestCase, run: SigninRun, path: str, query: str,
                            loads_before: int, act):
    """ACT ends the web sign-in: the next load of PATH has QUERY and comes without the
    platform cookie, which the loads before it carried. Gives what ACT gave."""
    test.assertTrue(any(kCookie in r.headers.get("cookie", "") for r in run.server.requests()),
                    "the platform cookie was never sent")
    acted = act()
    loads = testlib.wait_for(lambda: run.page_loads(path)[loads_before:], 20, what=f"a load of {path}")
    test.assertEqual(loads[0].query, query)
    test.assertNotIn(kCookie, loads[0].headers.get("cookie", ""))
    return acted


class ForgetTest(unittest.TestCase):
    def tearDown(self):
        vault_clear()

    def test_forget_ends_the_shared_signin(self):
        with SigninRun() as run:
            run.ready()
            for entry, flag, line in [(None, False, "forget: no record"),
                                      (kValidRecord, True, "forget: record removed"),
                                      ("not json", False, "forget: no record")]:
                with self.subTest(entry=entry):
                    vault_clear()
                    if entry is not None:
                        vault_write(entry)
                    before_lines, before_stamp = len(run.log_lines()), read_stamp(run.folder)
                    logouts = len(run.server.requests("/api/auth/logout"))
                    loads = len(run.page_loads("/app/sanevo"))
                    self.assertEqual(run.call("tovik_signin_forget"), {"ok": flag})
                    self.assertIn(f"[tovik-signin] {line}", run.new_log_lines(before_lines)[:1])
                    self.assertGreater(read_stamp(run.folder), before_stamp)
                    self.assertIsNone(vault_read())
                    self.assertEqual(len(run.server.requests("/api/auth/logout")) - logouts, int(flag))
                    if flag:
                        [logout] = run.server.requests("/api/auth/logout")[logouts:]
                        self.assertEqual(logout.body, f'{{"everywhere":true,"refreshToken":"{kStoredRefresh}"}}'.encode())
                    # This process's watcher acts on the new stamp too; let its reload end first.
                    testlib.wait_for(lambda: len(run.page_loads("/app/sanevo")) > loads, 20, what="the reload")
                    run.ready()

    def test_forget_from_a_private_window_on_a_subdomain(self):
        with SigninRun() as run:
            run.ready()
            run.open_private_window("https://x.y.tovik.ir/app/private")
            vault_write(kValidRecord)
            self.assertEqual(run.call("tovik_signin_forget", page="/app/private"), {"ok": True})
            self.assertIsNone(vault_read())
            self.assertIn("[tovik-signin] forget: record removed", run.log_lines())
            # The own-page commands stay closed to that window.
            self.assertEqual(run.call("tovik_signin_forget_here", page="/app/private"), {"err": "no"})
            self.assertEqual(run.call("tovik_signin_mint", {"access": kAccess}, page="/app/private"),
                             {"err": "no"})

    def test_forget_here_with_the_lock_held_elsewhere_changes_nothing(self):
        with SigninRun() as run:
            run.ready()
            vault_write(kValidRecord)
            before_lines, loads = len(run.log_lines()), len(run.page_loads("/app/sanevo"))
            with lock_held_elsewhere(run.folder):
                self.assertEqual(run.call("tovik_signin_forget_here"), {"err": "busy"})
            time.sleep(1.0)
            self.assertEqual(run.new_log_lines(before_lines), ["[tovik-signin] forget: busy"])
            self.assertEqual(len(run.page_loads("/app/sanevo")), loads)
            self.assertEqual(vault_read(), kValidRecord)
            self.assertEqual(read_stamp(run.folder), 0)

    def test_forget_here_signs_out_and_the_watcher_leaves_that_stamp_alone(self):
        with SigninRun([kOtherStart]) as run:
            run.ready(page="/app/other")
            vault_write(kValidRecord)
            loads = len(run.page_loads("/app/sanevo"))
            key = assert_clears_and_shows(self, run, "/app/sanevo", "standalone=1&sv=1.0.0.2", loads,
                                          lambda: run.send("tovik_signin_forget_here", page="/app/other"))
            self.assertIsNone(vault_read())
            self.assertGreater(read_stamp(run.folder), 0)
            time.sleep(3.2)  # two watcher rounds
            lines = run.log_lines()
            self.assertEqual(lines[1:], ["[tovik-signin] forget: record removed",
                                         "[tovik-signin] forget: this app clears its cookies now"])
            run.answer_before_navigation(key, {"ok": True}, 10)
            run.assert_no_secret_in_output(self)


if __name__ == "__main__":
    shell.main()
