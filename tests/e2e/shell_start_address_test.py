"""Program start and end: which address the main window opens for the first command-line
argument, with shared sign-in off and on (no shared record: the start address); a one-shot
switch opens no window; closing the last window ends the program with status 0."""

import unittest

import shell_launch as shell

kOther = f"https://{shell.kHost}/app/other?x=1"


class StartAddressTest(unittest.TestCase):
    def test_first_argument_on_the_platform_host_is_opened(self):
        with shell.running([kOther]) as (server, program):
            report = server.wait_result("app/other", shell.kResultTimeout)
            self.assertIn("[tovik-signin] start: off", program.output())
        self.assertEqual(report["href"], kOther)
        self.assertEqual(report["panel_url"], kOther)
        self.assertEqual(report["results"]["tovik_app_ready"], {"ok": None})

    def test_other_hosts_and_plain_http_are_ignored(self):
        for argument in [f"http://{shell.kHost}/app/other", "https://other.example/app/other",
                         f"https://x.y.tovik.ir/app/other", "/app/other"]:
            with self.subTest(argument=argument):
                with shell.running([argument]) as (server, _):
                    report = server.wait_result("app/sanevo", shell.kResultTimeout)
                    self.assertEqual(report["href"], shell.kPanelAddress)
                    self.assertEqual(report["panel_url"], shell.kPanelAddress)
                    self.assertEqual(server.requests("/app/other"), [])

    def test_capital_scheme_is_kept_but_opens_the_placeholder_page(self):
        with shell.running([kOther.replace("https", "HTTPS")]) as (server, _):
            shell.wait_for_window("Sanevo")
            with self.assertRaises(TimeoutError):
                server.wait_request("/app/other", timeout=2)

    def test_shared_signin_without_a_record_opens_the_start_address(self):
        with shell.running([kOther], shared_signin=True) as (server, program):
            report = server.wait_result("app/other", shell.kResultTimeout)
            self.assertEqual(report["href"], kOther)
            self.assertEqual(report["panel_url"], kOther)
            self.assertIn("[tovik-signin] start: own sign-in (no-record)", program.output())


class ExitTest(unittest.TestCase):
    def test_closing_the_last_window_ends_the_program_with_status_zero(self):
        with shell.running([f"https://{shell.kHost}/app/other?close=1"]) as (server, program):
            server.wait_result("app/other", shell.kResultTimeout)
            self.assertEqual(program.wait(timeout=20), 0)


class OneShotSwitchTest(unittest.TestCase):
    def test_state_switch_anywhere_prints_its_line_and_opens_no_window(self):
        program = shell.launch([kOther, "--tovik-signin-state"])
        try:
            self.assertEqual(program.wait(timeout=20), 0)
            self.assertEqual(program.output(), "shared sign-in: signed out\n")
            self.assertEqual(shell.client_windows(), [])
        finally:
            program.stop()


if __name__ == "__main__":
    shell.main()
