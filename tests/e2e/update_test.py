"""The self-update commands in the real program: installer names, the chunks on disk,
the progress event as a page hears it, and how an installer is started before the
program leaves. TMPDIR points at the run's scratch folder, so the update folder and
its files never land in the machine's own temporary folder."""

import base64
import json
import os
import pathlib
import stat
import time
import unittest

import page_driver
import shell_launch as shell
import testlib
from page_driver import PageDriver

kBadName = {"err": "bad installer name"}
kNoDownload = {"err": "no download in progress"}
kBadBase64 = {"err": "bad base64"}
kSystemPath = "/usr/bin:/bin"


class UpdateTest(unittest.TestCase):
    def start(self, path_first: pathlib.Path | None = None, temp_suffix: str = ""):
        """The stand-in platform and the program, with a temporary folder of this test's own."""
        self.temp = pathlib.Path(testlib.scratch_dir()) / f"tmp-{os.urandom(4).hex()}{temp_suffix}"
        self.temp.mkdir(parents=True)
        self.folder = self.temp / "tovik-update"
        path = f"{path_first}:{kSystemPath}" if path_first else kSystemPath
        self.server = page_driver.start_platform()
        self.addCleanup(self.server.stop)
        self.program = shell.launch(env={"TMPDIR": str(self.temp), "PATH": path})
        self.addCleanup(self.program.stop)
        self.page = PageDriver(self.server)
        self.assertTrue(self.page.ready["api"])

    def begin(self, filename, total=None):
        args = {"filename": filename}
        if total is not None:
            args["total"] = total
        return self.page.invoke("tovik_update_begin", args)

    def chunk(self, data):
        return self.page.invoke("tovik_update_chunk", {"data": data})

    def install(self):
        return self.page.invoke("tovik_update_install", {})

    def heard(self, count: int, timeout: float = 10.0) -> list[dict]:
        """The progress events the page has heard, once it has heard COUNT."""
        found = testlib.wait_for(lambda: (len(events := self.page.value("return heard;")) >= count) and [events],
                                 timeout, interval=0.1, what=f"{count} progress events")
        return found[0]

    def assert_argument_error(self, answer: dict, key: str, command: str, reason: str):
        self.assertIn("err", answer)
        self.assertTrue(answer["err"].startswith(f"invalid args `{key}` for command `{command}`: {reason}"),
                        answer["err"])

    def test_begin_cleans_the_name_and_reads_the_total(self):
        self.start()
        a128 = "a" * 124 + ".exe"
        cases = [
            ("C:\\Users\\x\\Downloads\\Setup 1.2.EXE", "Setup1.2.EXE"),
            ("../../tools/x.exe", "x.exe"),
            ("..app.deb..", "app.deb"),
            ("x.AppImage", "x.AppImage"),
            ("a.MSI", "a.MSI"),
            (a128, a128),
        ]
        for filename, cleaned in cases:
            with self.subTest(filename=filename):
                self.assertEqual(self.begin(filename), {"ok": str(self.folder / cleaned)})
                self.assertEqual((self.folder / cleaned).stat().st_size, 0)
        for filename, answer in (("...", kBadName), ("/", kBadName), ("dir\\", kBadName), ("", kBadName),
                                 ("a" * 125 + ".exe", kBadName),
                                 ("update.zip", {"err": "unsupported installer kind"}),
                                 ("exe", {"err": "unsupported installer kind"})):
            with self.subTest(filename=filename):
                self.assertEqual(self.begin(filename), answer)
        self.assertEqual(sorted(p.name for p in self.folder.iterdir()), sorted(c for _, c in cases))
        self.assertEqual(stat.S_IMODE(self.folder.stat().st_mode), 0o700)
        self.assertEqual(stat.S_IMODE((self.folder / "x.exe").stat().st_mode), 0o600)
        self.assertEqual(stat.S_IMODE((self.folder / "x.AppImage").stat().st_mode), 0o700)

        # A link in the installer's place is never followed, so nothing outside is emptied.
        outside = self.temp / "outside"
        outside.write_bytes(b"keep")
        (self.folder / "link.deb").symlink_to(outside)
        self.assertEqual(self.begin("link.deb"), {"err": "Too many levels of symbolic links (os error 40)"})
        self.assertEqual(outside.read_bytes(), b"keep")

        self.assert_argument_error(self.begin("t.deb", 5.5), "total", "tovik_update_begin", "invalid type")
        self.assert_argument_error(self.begin("t.deb", -1), "total", "tovik_update_begin", "invalid value")
        self.assert_argument_error(self.begin("t.deb", "10"), "total", "tovik_update_begin", "invalid type")
        self.assert_argument_error(self.page.invoke("tovik_update_begin", {"total": 1}), "filename",
                                   "tovik_update_begin", "command tovik_update_begin missing required key filename")
        self.assertFalse((self.folder / "t.deb").exists())
        # A null or missing total is 0: unknown, so the progress has no percent.
        for number, extra in enumerate(({"total": None}, {})):
            with self.subTest(extra=extra):
                self.assertEqual(self.page.invoke("tovik_update_begin", {"filename": "t.deb", **extra}),
                                 {"ok": str(self.folder / "t.deb")})
                self.assertEqual(self.chunk("QQ"), {"ok": 1})
                self.assertEqual(self.heard(number + 1)[number]["payload"], {"received": 1, "total": 0, "percent": -1})

    def test_paths_are_answered_with_invalid_bytes_replaced(self):
        self.start(temp_suffix="-\udcff")  # the byte 0xFF, which no UTF-8 text holds
        shown = str(self.folder / "a.deb").replace("\udcff", "\ufffd")
        self.assertEqual(self.begin("a.deb"), {"ok": shown})
        self.assertEqual(self.chunk("QUJD"), {"ok": 3})
        self.assertEqual((self.folder / "a.deb").read_bytes(), b"ABC")

    def test_chunks_append_their_bytes_and_report_progress(self):
        self.start()
        self.assertEqual(self.chunk("QUJD"), kNoDownload)
        path = self.folder / "app.deb"
        self.assertEqual(self.begin("app.deb"), {"ok": str(path)})
        cases = [
            ("QUJD", b"ABC"), ("QUI=", b"AB"), ("QUI", b"AB"), ("QQ", b"A"), ("Q", b""),
            ("QU JD\r\n", b"ABC"), ("QUJD=!!", b"ABC"), ("", b""),
            ("QU-D", None), ("QU_D", None), ("QU\vJD", None), ("QUJé", None),
        ]
        expected, events = b"", 0
        for data, appended in cases:
            with self.subTest(data=data):
                if appended is None:
                    self.assertEqual(self.chunk(data), kBadBase64)
                else:
                    expected += appended
                    events += 1
                    self.assertEqual(self.chunk(data), {"ok": len(expected)})
                self.assertEqual(path.read_bytes(), expected)
        heard = self.heard(events)
        self.assertEqual([e["payload"] for e in heard],
                         [{"received": r, "total": 0, "percent": -1} for r in (3, 5, 7, 8, 8, 11, 14, 14)])

        # A new begin of the same name empties the file before the record changes.
        self.assertEqual(self.begin("app.deb", 3), {"ok": str(path)})
        self.assertEqual(path.read_bytes(), b"")
        for received, percent in ((1, 33), (2, 67), (3, 100), (4, 100)):
            self.assertEqual(self.chunk("QQ"), {"ok": received})
        heard = self.heard(events + 4)[events:]
        self.assertEqual([e["payload"] for e in heard],
                         [{"received": r, "total": 3, "percent": p} for r, p in ((1, 33), (2, 67), (3, 100), (4, 100))])
        self.assertEqual(path.read_bytes(), b"AAAA")

        big = os.urandom(96 * 1024)
        self.assertEqual(self.begin("big.deb", len(big)), {"ok": str(self.folder / "big.deb")})
        encoded = base64.b64encode(big).decode()
        self.assertEqual(self.page.value(f"const d = {json.dumps(encoded)}; let r;"
                                         "for (let i = 0; i < d.length; i += 32768)"
                                         " r = await call('tovik_update_chunk', {data: d.slice(i, i + 32768)});"
                                         "return r;"), {"ok": len(big)})
        self.assertEqual((self.folder / "big.deb").read_bytes(), big)

        # A file gone after begin fails the chunk with the system's text.
        (self.folder / "big.deb").unlink()
        self.assertEqual(self.chunk("QUJD"), {"err": "No such file or directory (os error 2)"})
        self.assertEqual(self.install(), {"err": "incomplete download"})
        self.assert_argument_error(self.page.invoke("tovik_update_chunk", {"data": 3}), "data",
                                   "tovik_update_chunk", "invalid type")

    def test_progress_reaches_the_listeners_of_every_window(self):
        self.start()
        self.assertEqual(self.page.invoke("tovik_open_window", {"url": page_driver.further_address("battle"),
                                                                "label": "tovik-battle-1", "title": "battle"}),
                         {"ok": None})
        battle = PageDriver(self.server, "battle")
        self.assertTrue(battle.ready["api"])
        self.begin("shared.deb", 4)
        self.assertEqual(self.chunk("QUI="), {"ok": 2})
        self.assertEqual([e["payload"] for e in self.heard(1)], [{"received": 2, "total": 4, "percent": 50}])
        heard_there = testlib.wait_for(lambda: battle.value("return heard;"), 10, interval=0.1,
                                       what="the event in the further window")
        self.assertEqual([e["payload"] for e in heard_there], [{"received": 2, "total": 4, "percent": 50}])

    def test_progress_payload_keeps_its_member_order(self):
        self.start()
        self.begin("order.deb", 3)
        self.chunk("QQ")
        self.assertEqual(self.heard(1)[0]["keys"], ["received", "total", "percent"])

    def test_install_refuses_unfinished_downloads_and_keeps_running(self):
        self.start()
        self.assertEqual(self.install(), kNoDownload)
        self.begin("empty.deb")
        self.assertEqual(self.install(), {"err": "incomplete download"})
        self.begin("short.deb", 10)
        self.assertEqual(self.chunk("QUJDREVGR0hJ"), {"ok": 9})
        self.assertEqual(self.install(), {"err": "size mismatch"})
        # Bytes written behind the shell's back make the file disagree with the record.
        self.begin("grown.deb")
        self.assertEqual(self.chunk("QUJD"), {"ok": 3})
        with open(self.folder / "grown.deb", "ab") as grown:
            grown.write(b"!")
        self.assertEqual(self.install(), {"err": "incomplete download"})
        # No `cmd` on this PATH: the Windows kinds cannot start.
        self.begin("setup.exe")
        self.chunk("QUJD")
        self.assertEqual(self.install(), {"err": "Failed to start installer: No such file or directory (os error 2)"})
        time.sleep(1.5)
        self.assertTrue(self.program.running())

    def install_and_expect_exit(self) -> dict:
        """Installs; the answer, once the program has left with status 0 about 0.9 s later."""
        sent = time.monotonic()
        answer = self.install()
        answered = time.monotonic()
        status = self.program.wait(10)
        left = time.monotonic()
        self.assertEqual(status, 0)
        self.assertGreaterEqual(left - sent, 0.9, "the program left before the exit delay")
        self.assertLess(left - answered, 5.0)
        return answer

    def test_install_opens_a_package_with_the_desktop_opener_and_leaves(self):
        log = pathlib.Path(testlib.scratch_dir()) / f"xdg-open-{os.urandom(4).hex()}.log"
        fake = shell.fake_program("xdg-open", f'printf "%s\\n" "$#" "$@" >> "{log}"\n')
        self.start(fake)
        path = self.folder / "app_1.2.deb"
        self.assertEqual(self.begin("app_1.2.deb", 3), {"ok": str(path)})
        self.assertEqual(self.chunk("QUJD"), {"ok": 3})
        self.assertEqual(self.install_and_expect_exit(), {"ok": str(path)})
        self.assertEqual(testlib.wait_for(lambda: log.exists() and log.read_text(), 5).splitlines(), ["1", str(path)])

    def test_a_second_install_before_the_exit_starts_the_installer_again(self):
        log = pathlib.Path(testlib.scratch_dir()) / f"xdg-open-{os.urandom(4).hex()}.log"
        fake = shell.fake_program("xdg-open", f'printf "%s\\n" "$@" >> "{log}"\n')
        self.start(fake)
        path = self.folder / "twice.deb"
        self.begin("twice.deb")
        self.chunk("QUJD")
        both = self.page.value('return [await call("tovik_update_install", {}),'
                               ' await call("tovik_update_install", {})];')
        self.assertEqual(both, [{"ok": str(path)}, {"ok": str(path)}])
        self.assertEqual(self.program.wait(10), 0)
        self.assertEqual(testlib.wait_for(lambda: log.exists() and len(log.read_text().splitlines()) == 2
                                          and log.read_text(), 5).splitlines(), [str(path), str(path)])

    def test_install_starts_windows_installers_through_cmd(self):
        log = pathlib.Path(testlib.scratch_dir()) / f"cmd-{os.urandom(4).hex()}.log"
        fake = shell.fake_program("cmd", f'printf "%s\\n" "$#" "$@" > "{log}"\n')
        self.start(fake)
        path = self.folder / "Setup1.2.EXE"
        self.assertEqual(self.begin("C:\\Users\\x\\Downloads\\Setup 1.2.EXE"), {"ok": str(path)})
        self.chunk("TVo=")
        self.assertEqual(self.install_and_expect_exit(), {"ok": str(path)})
        self.assertEqual(testlib.wait_for(lambda: log.exists() and log.read_text(), 5).splitlines(),
                         ["7", "/C", "start", "", str(path), "/S", "/UPDATE", "/R"])

    def test_install_runs_an_appimage_itself(self):
        marker = pathlib.Path(testlib.scratch_dir()) / f"appimage-{os.urandom(4).hex()}.ran"
        script = f'#!/bin/sh\nprintf "%s\\n" "$#" "$0" > "{marker}"\n'.encode()
        self.start()
        path = self.folder / "tool.AppImage"
        self.assertEqual(self.begin("tool.AppImage", len(script)), {"ok": str(path)})
        self.assertEqual(self.chunk(base64.b64encode(script).decode()), {"ok": len(script)})
        self.assertEqual(self.install_and_expect_exit(), {"ok": str(path)})
        self.assertEqual(testlib.wait_for(lambda: marker.exists() and marker.read_text(), 5).splitlines(),
                         ["0", str(path)])


if __name__ == "__main__":
    shell.main()
