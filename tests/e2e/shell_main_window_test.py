"""The main window as the program opens it with its default settings, and the page calls
of the dispatcher answered from the panel page."""

import os
import signal
import subprocess
import unittest

import shell_launch as shell
import testlib


class MainWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = shell.start_platform()
        cls.program = shell.launch()
        cls.report = cls.server.wait_result("app/sanevo", shell.kResultTimeout)

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()
        cls.server.stop()

    def test_opens_the_panel_address_with_its_page_globals(self):
        self.assertEqual(self.report["href"], shell.kPanelAddress)
        self.assertTrue(self.report["top"])
        self.assertEqual(self.report["panel_url"], shell.kPanelAddress)
        self.assertEqual(self.report["boot_lang"], "")  # no `reg` on this machine

    def test_window_is_maximised_visible_and_titled_by_the_display_name(self):
        window = shell.wait_for_window("Sanevo")
        testlib.wait_for(lambda: {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
                         <= set(shell.window_states(window)), 10, what="a maximised window")
        self.assertTrue(shell.window_is_viewable(window))
        shell.screenshot("shell_main_window.png")

    def test_page_calls_are_answered_by_the_dispatcher_rules(self):
        expected = {
            "tovik_app_ready": {"ok": None},
            "tovik_app_ready_array": {"ok": None},
            "tovik_gate_show": {"ok": None},
            "tovik_gate_open_array": {"ok": None},
            "peyla_devtools": {"err": "Command peyla_devtools not found"},
            "tts_speak_without_text": {"err": "invalid args `text` for command `tts_speak`: "
                                              "command tts_speak missing required key text"},
            "tts_speak_array": {"err": "invalid args `text` for command `tts_speak`: "
                                       "command tts_speak missing required key text"},
        }
        results = self.report["results"]
        for name, answer in expected.items():
            with self.subTest(call=name):
                self.assertEqual(results[name], answer)
        self.assertIsInstance(results["tts_available_array"].get("ok"), bool)
        total_refusal = "invalid args `total` for command `tovik_update_begin`: "
        self.assertTrue(results["tovik_update_begin_fraction"]["err"].startswith(
            total_refusal + "invalid type: "), results["tovik_update_begin_fraction"])
        self.assertTrue(results["tovik_update_begin_negative"]["err"].startswith(
            total_refusal + "invalid value: "), results["tovik_update_begin_negative"])


class WebEngineDefaultsTest(unittest.TestCase):
    kNames = ("WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE")

    def test_unset_variables_become_one_and_set_ones_keep_their_value(self):
        cases = [({}, ("1", "1")), ({"WEBKIT_DISABLE_DMABUF_RENDERER": "0"}, ("0", "1"))]
        for given, expected in cases:
            with self.subTest(given=given):
                with shell.running(env=given) as (server, program):
                    server.wait_result("app/sanevo", shell.kResultTimeout)
                    # The web engine's processes inherit the program's environment.
                    children = [shell.environment_of(pid) for pid in shell.descendants(program.pid)]
                    self.assertTrue(children)
                    for environment in children:
                        self.assertEqual(tuple(environment.get(n) for n in self.kNames), expected)


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_the_program_stops_with_the_run_failure(self):
        # The toolkit starts while the context is still being built: a display that cannot be
        # opened is reported once that build has ended, as the failure of building the application.
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment["TOVIK_SHARED_SIGNIN"] = "0"
        done = subprocess.run([shell.options.program], env=environment, capture_output=True, text=True,
                              timeout=60, check=False)
        self.assertEqual(done.returncode, -signal.SIGABRT, done.stderr)
        self.assertIn("error while running tovik desktop shell: cannot open the display\n", done.stderr)
        self.assertEqual(done.stdout, "")


class PersianDisplayNameTest(unittest.TestCase):
    def test_persian_locale_titles_the_window_in_persian(self):
        with shell.running(env={"LANG": "fa_IR.UTF-8", "LANGUAGE": "", "LC_ALL": "",
                                "LC_MESSAGES": ""}) as (server, _):
            server.wait_result("app/sanevo", shell.kResultTimeout)
            shell.wait_for_window("سانوو")


if __name__ == "__main__":
    shell.main()
