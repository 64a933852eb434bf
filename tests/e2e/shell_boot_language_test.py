"""The boot language the page sees, from what `reg` answers for the installer's language."""

import pathlib
import unittest

import shell_launch as shell

kKey = "HKCU\\Software\\tovik\\Tovik-sanevo"


def fake_reg(answer_line: str, to_stderr: bool = False) -> pathlib.Path:
    """A `reg` that records its arguments beside itself and prints one answer line."""
    stream = " >&2" if to_stderr else ""
    key = kKey.replace("\\", "\\\\")
    return shell.fake_program(
        "reg",
        'for a in "$@"; do printf "%s\\n" "$a"; done > "$(dirname "$0")/args"\n'
        f"printf '\\r\\n{key}\\r\\n    %s\\r\\n\\r\\n' '{answer_line}'{stream}\n")


class BootLanguageTest(unittest.TestCase):
    def test_reg_answer_gives_the_boot_language(self):
        cases = [
            ("Installer Language    REG_SZ    1065", False, "fa"),
            ("Installer Language    REG_SZ    1033", False, "en"),
            ("Installer Language    REG_SZ    3073", False, "ar"),
            ("Installer Language    REG_SZ    +1065", False, "fa"),
            ("Installer Language    REG_SZ    1031", False, ""),
            ("Installer Language    REG_DWORD    0x429", False, ""),
            ("ERROR: The system was unable to find the specified registry key or value.", True, ""),
        ]
        for answer, to_stderr, language in cases:
            with self.subTest(answer=answer):
                folder = fake_reg(answer, to_stderr)
                with shell.running(env=shell.with_path_first(folder)) as (server, _):
                    report = server.wait_result("app/sanevo", shell.kResultTimeout)
                self.assertEqual(report["boot_lang"], language)
                self.assertEqual((folder / "args").read_text().splitlines(),
                                 ["query", kKey, "/v", "Installer Language"])


if __name__ == "__main__":
    shell.main()
