"""The report's arithmetic on made-up samples: medians, ratios, goals and flatness."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

import summary  # noqa: E402


def calls(key, *values):
    return [{key: v} for v in values]


def processes(program_mib, web_mib, network_mib):
    return [{"name": "tovik-sanevo", "anon_kib": program_mib * 1024, "pss_kib": 0},
            {"name": "WebKitWebProces", "anon_kib": web_mib * 1024, "pss_kib": 0},
            {"name": "WebKitNetworkPr", "anon_kib": network_mib * 1024, "pss_kib": 0}]


def traffic(before, *after):
    return {"before": processes(*before), "after": [processes(*a) for a in after], "after_s": [0, 5, 10, 15, 20]}


def launches(*pairs):
    return [{"launch_ms": ms, "pss_kib": mib * 1024} for ms, mib in pairs]


class SummaryTest(unittest.TestCase):
    def test_round_trip_takes_medians_and_needs_both_bounds(self):
        cases = [  # shell medians, script-message medians, goal met
            ((0.18, 0.19, 0.50), (0.13, 0.12, 0.14), True),   # 0.19 ms, 1.46 times
            ((0.21, 0.21, 0.21), (0.15, 0.15, 0.15), False),  # 1.4 times but above 0.2 ms
            ((0.19, 0.19, 0.19), (0.10, 0.10, 0.10), False),  # below 0.2 ms but 1.9 times
        ]
        for shell, echo, met in cases:
            with self.subTest(shell=shell, echo=echo):
                row = summary.round_trip_row({"shell": calls("median_ms", *shell), "echo": calls("median_ms", *echo),
                                              "fetch": calls("median_ms", 0.3)})
                self.assertAlmostEqual(row.values["shell"], sorted(shell)[1])
                self.assertAlmostEqual(row.ratios["shell / script message"], sorted(shell)[1] / sorted(echo)[1])
                self.assertEqual(row.met, met)
                self.assertEqual(row.rounds["shell"], list(shell))

    def test_chunks_need_100_mib_per_second_and_four_fifths_of_the_json_post(self):
        cases = [(120, 140, True), (99, 110, False), (110, 150, False)]
        for shell, post_json, met in cases:
            with self.subTest(shell=shell, post_json=post_json):
                row = summary.chunk_row({"shell": calls("mib_per_s", shell), "post-json": calls("mib_per_s", post_json),
                                         "post-text": calls("mib_per_s", 200)})
                self.assertEqual(row.met, met)
                self.assertEqual(row.goal_value, max(100, 0.8 * post_json))

    def test_memory_counts_the_settled_growth_and_the_growth_after_it(self):
        raw = [traffic((100, 100, 100), (120, 150, 100), (103, 100, 100), (103, 100, 100), (103, 100, 100),
                       (103, 100, 100))]
        cases = {
            "flat and close to the raw program": (traffic((100, 100, 100), (130, 160, 100), (107, 100, 100),
                                                          (107, 100, 100), (107, 101, 100), (107, 100, 100)), True),
            "too far above the raw program": (traffic((100, 100, 100), (130, 160, 100), (110, 100, 100),
                                                      (110, 100, 100), (110, 100, 100), (110, 100, 100)), False),
            "network process growing after the traffic": (traffic((100, 100, 100), (104, 160, 100),
                                                                  (104, 100, 100), (104, 100, 100.5), (104, 100, 101),
                                                                  (104, 100, 102)), False),
        }
        for name, (shell, met) in cases.items():
            with self.subTest(name):
                row = summary.memory_row({"shell": [shell], "raw": raw})
                settled_growth = sum(p["anon_kib"] for p in shell["after"][1]) / 1024 - 300
                self.assertAlmostEqual(row.values["shell"], settled_growth)
                self.assertEqual(row.met, met)

    def test_launch_goals_need_chromium_and_compare_against_the_sandboxed_bare_window(self):
        samples = {"shell": launches((450, 150), (460, 150), (470, 150)),
                   "bare-sandbox": launches((480, 145), (500, 145), (490, 145)),
                   "bare-no-sandbox": launches((470, 140), (470, 140), (470, 140))}
        without_chromium = summary.launch_row(samples)
        self.assertIsNone(without_chromium.met)
        self.assertAlmostEqual(without_chromium.ratios["shell / bare window (sandbox on)"], 460 / 490)
        with_chromium = summary.launch_row({**samples, "chromium": launches((500, 330), (510, 330), (505, 330))})
        self.assertTrue(with_chromium.met)
        cases = [(400, True), (330, False)]  # 150 MiB is at most 0.4 times Chromium's?
        for chromium_mib, met in cases:
            with self.subTest(chromium_mib=chromium_mib):
                pss = summary.pss_row({**samples, "chromium": launches((500, chromium_mib))})
                self.assertAlmostEqual(pss.ratios["shell / bare window (sandbox on)"], 150 / 145)
                self.assertEqual(pss.met, met)


if __name__ == "__main__":
    unittest.main()
