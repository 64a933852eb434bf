"""The speech bridge and the speech commands in the real engine, with a stand-in `which`
and `spd-say` first on PATH that record how they were run. The real speech tool is
never run: it hangs without an audio device."""

import os
import pathlib
import unittest

import shell_launch as shell
import testlib
from platform_server import PlatformServer

kPages = shell.kHere / "pages" / "speech"
kHtml = {"Content-Type": "text/html; charset=utf-8"}
kRunEnd = "\x1e"


class FakeSpeechTools:
    """A folder with a `which` that finds `spd-say` only in this folder, and, once
    installed, an `spd-say` that appends its arguments, one per line, to a log."""

    def __init__(self, with_tool: bool):
        self.folder = pathlib.Path(testlib.scratch_dir()) / f"speech-{os.urandom(4).hex()}"
        self.folder.mkdir(parents=True)
        self.which_log = self.folder / "which.log"
        self.tool_log = self.folder / "spd-say.log"
        self._write("which", f'printf "%s\\n" "$*" >> "{self.which_log}"\n'
                             f'[ "$1" = spd-say ] && [ -x "{self.folder}/spd-say" ]\n')
        if with_tool:
            self.install_tool()

    def install_tool(self):
        self._write("spd-say", f'printf "%s\\n" "$@" "{kRunEnd}" >> "{self.tool_log}"\n')

    def env(self) -> dict[str, str]:
        return shell.with_path_first(self.folder)

    def wait_for_tool_runs(self, count: int) -> list[list[str]]:
        """The runs once COUNT have ended; the speaking run is not waited for by the shell."""
        return testlib.wait_for(lambda: len(self.tool_runs()) >= count and self.tool_runs(), 10,
                                what=f"{count} runs of the speech tool")

    def which_runs(self) -> list[str]:
        return self.which_log.read_text().splitlines() if self.which_log.exists() else []

    def tool_runs(self) -> list[list[str]]:
        if not self.tool_log.exists():
            return []
        runs, current = [], []
        for line in self.tool_log.read_text(encoding="utf-8").split("\n"):
            if line == kRunEnd:
                runs.append(current)
                current = []
            else:
                current.append(line)
        return runs

    def _write(self, name: str, body: str):
        path = self.folder / name
        path.write_text("#!/bin/sh\n" + body, encoding="utf-8")
        path.chmod(0o755)


def start_platform(page: str) -> PlatformServer:
    # The pages folder itself is served: the probe pages load the page-call helpers from it.
    server = PlatformServer(port=443, pages_dir=kPages.parent)
    server.script("GET", "/app/sanevo", headers=kHtml, body=(kPages / page).read_text(encoding="utf-8"))
    return server.start()


class SpeechTest(unittest.TestCase):
    def run_page(self, page: str, tools: FakeSpeechTools) -> PlatformServer:
        server = start_platform(page)
        self.addCleanup(server.stop)
        program = shell.launch(env=tools.env())
        self.addCleanup(program.stop)
        return server

    def assert_argument_failure(self, answer, key: str):
        self.assertIn("err", answer)
        self.assertTrue(answer["err"].startswith(f"invalid args `{key}` for command `tts_speak`: "), answer)

    def test_with_the_tool_the_bridge_and_the_commands_speak(self):
        tools = FakeSpeechTools(with_tool=True)
        server = self.run_page("panel.html", tools)
        report = server.wait_result("speech", shell.kResultTimeout)
        self.assertTrue(report["bridge"])
        self.assertTrue(report["pong"])
        results = report["results"]
        self.assertEqual(results["available"], {"ok": True})
        self.assertEqual(results["available_again"], {"ok": True})
        self.assertEqual(results["blank"], {"ok": None})
        self.assertEqual(results["missing_text"],
                         {"err": "invalid args `text` for command `tts_speak`: "
                                 "command tts_speak missing required key text"})
        self.assert_argument_failure(results["rate_as_text"], "rate")
        self.assertEqual(results["long"], {"ok": None})
        self.assertEqual(results["option_like"], {"ok": None})
        self.assertEqual(results["stop"], {"ok": None})

        runs = tools.wait_for_tool_runs(10)
        speech = [run for run in runs if run != ["-C"]]
        self.assertEqual(speech, [
            ["-r", "-50", "--", "ب" * 400],
            ["-r", "0", "-l", "fa", "--", "-w  hi "],
            ["-r", "50", "-l", "en", "--", "\U0001F600" * 199],
            ["-r", "0", "-l", "fa", "--", "a" * 399],
        ])
        # A cancel before each speech, one for each stop; none for the blank text.
        self.assertEqual(runs.count(["-C"]), 6)
        # One probe for the cached availability, then one for every speak and stop.
        self.assertEqual(tools.which_runs(), ["spd-say"] * 8)

    def test_without_the_tool_nothing_speaks_and_pings_stay_unanswered(self):
        tools = FakeSpeechTools(with_tool=False)
        server = self.run_page("panel.html", tools)
        report = server.wait_result("speech", shell.kResultTimeout)
        self.assertFalse(report["pong"])
        results = report["results"]
        self.assertEqual(results["available"], {"ok": False})
        self.assertEqual(results["available_again"], {"ok": False})
        for name in ("blank", "long", "option_like"):
            with self.subTest(call=name):
                self.assertEqual(results[name], {"err": "no tts backend"})
        self.assert_argument_failure(results["rate_as_text"], "rate")
        self.assertEqual(results["stop"], {"ok": None})
        self.assertEqual(tools.tool_runs(), [])
        # The bridge never forwards speech or stop once its probe said no.
        self.assertEqual(tools.which_runs(), ["spd-say"] * 5)

    def test_availability_is_probed_once_while_speaking_probes_every_time(self):
        tools = FakeSpeechTools(with_tool=False)
        server = self.run_page("appears.html", tools)
        self.assertEqual(server.wait_result("before", shell.kResultTimeout), {"available": {"ok": False}})
        tools.install_tool()
        server.script("GET", "/api/continue", body={"go": True})
        after = server.wait_result("after", shell.kResultTimeout)
        self.assertEqual(after, {"available": {"ok": False}, "speak": {"ok": None}})
        self.assertEqual(tools.wait_for_tool_runs(2), [["-C"], ["-r", "0", "--", "x"]])


if __name__ == "__main__":
    shell.main()
