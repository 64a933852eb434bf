"""From the rounds' samples to the report's rows: medians, ratios and goals."""

import dataclasses
import statistics

MIB_KIB = 1024
# Anonymous memory may move this little after the traffic stopped and still count as flat.
FLAT_KIB = 1024


@dataclasses.dataclass
class Row:
    figure: str
    unit: str
    values: dict[str, float]            # contender label -> median
    ratios: dict[str, float]            # "shell / peer" -> ratio
    goal: str
    met: bool | None                    # None: a peer the goal needs was not measured
    notes: list[str] = dataclasses.field(default_factory=list)
    # Each contender's value in every round, in the order they ran.
    rounds: dict[str, list[float]] = dataclasses.field(default_factory=dict)
    # The value the goal puts the shell's bar against, in the row's unit.
    goal_value: float | None = None
    higher_is_better: bool = False


def number(value: float) -> str:
    """A figure with as many digits as it needs."""
    if value != value:  # not measured
        return "–"
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 10:
        return f"{value:.1f}"
    if abs(value) >= 1:
        return f"{value:.2f}"
    return f"{value:.3f}"


def _median(values):
    return statistics.median(values) if values else float("nan")


def _anon(processes):
    return sum(p["anon_kib"] for p in processes)


def _network_anon(processes):
    return sum(p["anon_kib"] for p in processes if p["name"].startswith("WebKitNetwork"))


_CALL_LABELS = {"shell": "shell", "echo": "script message with reply, isolated world",
                "fetch": "custom-scheme fetch", "post-json": "raw POST of the same JSON text",
                "post-text": "raw POST of the base64 text", "raw": "raw program"}


def _per_round(samples, key, labels, scale=1.0):
    return {labels[name]: [s[key] / scale for s in runs] for name, runs in samples.items()}


def _medians(samples, key):
    """Each call contender's median of KEY over its rounds, by its label."""
    return {_CALL_LABELS[name]: _median([s[key] for s in runs]) for name, runs in samples.items()}


def round_trip_row(samples) -> Row:
    values = _medians(samples, "median_ms")
    shell = values["shell"]
    echo = values[_CALL_LABELS["echo"]]
    ratio = shell / echo
    return Row("inline no-op call round trip", "ms", values,
               {"shell / script message": ratio, "shell / custom-scheme fetch": shell / values[_CALL_LABELS["fetch"]]},
               "at most 1.5 × the script message, and at most 0.2 ms", ratio <= 1.5 and shell <= 0.2,
               goal_value=min(1.5 * echo, 0.2),
               rounds=_per_round(samples, "median_ms", _CALL_LABELS))


def chunk_row(samples) -> Row:
    values = _medians(samples, "mib_per_s")
    shell = values["shell"]
    post_json = values[_CALL_LABELS["post-json"]]
    ratio = shell / post_json
    return Row("`tovik_update_chunk`, 1 MiB as base64 per call", "MiB/s", values,
               {"shell / JSON POST": ratio, "shell / base64 POST": shell / values[_CALL_LABELS["post-text"]]},
               "at least 100 MiB/s, and at least 0.8 × the JSON POST", shell >= 100 and ratio >= 0.8,
               goal_value=max(100.0, 0.8 * post_json), higher_is_better=True,
               rounds=_per_round(samples, "mib_per_s", _CALL_LABELS))


def _role(name):
    if name.startswith("WebKitNetwork"):
        return "network process"
    if name.startswith("WebKitWebProces"):
        return "web process"
    return "program"


def _growth_by_role(before, after):
    roles = {}
    for sign, processes in ((-1, before), (1, after)):
        for p in processes:
            roles[_role(p["name"])] = roles.get(_role(p["name"]), 0) + sign * p["anon_kib"]
    return roles


def _traffic_figures(sample):
    """The growth once the web process's collector has run (the first sample after the
    stop), and how much more the memory grew in the later samples."""
    before, stopped, settled, later = sample["before"], sample["after"][0], sample["after"][1], sample["after"][2:]
    return {
        "at_stop_kib": _anon(stopped) - _anon(before),
        "growth_kib": _anon(settled) - _anon(before),
        "by_role": _growth_by_role(before, settled),
        "later_kib": max(_anon(m) for m in later) - _anon(settled),
        "network_later_kib": max(_network_anon(m) for m in later) - _network_anon(settled),
    }


def memory_row(samples) -> Row:
    figures = {name: [_traffic_figures(s) for s in runs] for name, runs in samples.items()}
    shell = _median([f["growth_kib"] for f in figures["shell"]]) / MIB_KIB
    raw = _median([f["growth_kib"] for f in figures["raw"]]) / MIB_KIB
    worst_later = max(f["later_kib"] for f in figures["shell"])
    worst_network = max(f["network_later_kib"] for f in figures["shell"])
    flat = worst_later <= FLAT_KIB and worst_network <= FLAT_KIB
    times = samples["shell"][0]["after_s"]
    notes = [f"growth: anonymous memory of the whole process tree (program, web and network processes) "
             f"{times[1]:.0f} s after the traffic stopped, less that before it"]
    for name, label in (("shell", "shell"), ("raw", "raw program")):
        roles = sorted({role for f in figures[name] for role in f["by_role"]})
        parts = [f"{role} {_median([f['by_role'].get(role, 0) for f in figures[name]]) / MIB_KIB:+.1f} MiB"
                 for role in roles]
        at_stop = _median([f["at_stop_kib"] for f in figures[name]]) / MIB_KIB
        notes.append(f"{label}: by process (medians) " + ", ".join(parts) +
                     f"; at the moment the traffic stopped {at_stop:+.1f} MiB")
    notes.append(f"shell, from {times[1]:.0f} s to {times[-1]:.0f} s after the traffic stopped (worst round): "
                 f"process tree {worst_later / MIB_KIB:+.1f} MiB, network process {worst_network / MIB_KIB:+.1f} MiB "
                 f"({'flat' if flat else 'not flat'}: at most {FLAT_KIB / MIB_KIB:.0f} MiB each)")
    return Row("anonymous memory after 10,000 calls and 200 chunks of 1 MiB", "MiB",
               {"shell": shell, "raw program": raw},
               {"shell − raw program (MiB)": shell - raw},
               "at most 5 MiB more than the raw program, and flat once the traffic stops",
               shell - raw <= 5 and flat, notes=notes, goal_value=raw + 5,
               rounds={_CALL_LABELS[name]: [f["growth_kib"] / MIB_KIB for f in runs] for name, runs in figures.items()})


_LAUNCH_LABELS = {"shell": "shell", "bare-sandbox": "bare window, sandbox on",
                  "bare-no-sandbox": "bare window, sandbox off", "chromium": "Chromium, app mode"}


def _launch_medians(samples, key, scale=1.0):
    return {_LAUNCH_LABELS[name]: _median([s[key] for s in runs]) / scale for name, runs in samples.items()}


def _launch_ratios(values):
    """The shell against each launch contender: the two bare windows, and Chromium when it ran."""
    shell, bare, chromium = values["shell"], values["bare window, sandbox on"], values.get("Chromium, app mode")
    ratios = {"shell / bare window (sandbox on)": shell / bare,
              "shell / bare window (sandbox off)": shell / values["bare window, sandbox off"]}
    if chromium:
        ratios["shell / Chromium"] = shell / chromium
    return shell, bare, chromium, ratios


def launch_row(samples) -> Row:
    values = _launch_medians(samples, "launch_ms")
    shell, bare, chromium, ratios = _launch_ratios(values)
    met = None if chromium is None else shell / bare <= 0.95 and shell / chromium <= 1.0
    return Row("launch to the panel's load event", "ms", values, ratios,
               "at most 0.95 × the bare window (sandbox on), at most 1.0 × Chromium in app mode", met,
               goal_value=min(0.95 * bare, chromium or float("inf")),
               rounds=_per_round(samples, "launch_ms", _LAUNCH_LABELS))


def pss_row(samples) -> Row:
    values = _launch_medians(samples, "pss_kib", MIB_KIB)
    shell, bare, chromium, ratios = _launch_ratios(values)
    met = None if chromium is None else shell / bare <= 1.05 and shell / chromium <= 0.4
    return Row("summed PSS after the load event", "MiB", values, ratios,
               "kept where it is: at most 1.05 × the bare window (sandbox on), at most 0.4 × Chromium", met,
               goal_value=min(1.05 * bare, 0.4 * chromium if chromium else float("inf")),
               rounds=_per_round(samples, "pss_kib", _LAUNCH_LABELS, MIB_KIB))


def rows(results) -> list[Row]:
    return [round_trip_row(results["round_trip"]), chunk_row(results["chunks"]), memory_row(results["memory"]),
            launch_row(results["launch"]), pss_row(results["launch"])]
