"""The report as Markdown: one table of every figure with its goal, then each round."""

from summary import Row, number


def _met(row: Row) -> str:
    return "not measured" if row.met is None else ("**yes**" if row.met else "no")


def write(path: str, rows: list[Row], header: list[str], chart_name: str) -> None:
    lines = ["# Benchmark report", "", *header, "",
             "| figure | shell | peers in the same run | ratio | goal | met |", "|---|---|---|---|---|---|"]
    for row in rows:
        peers = "; ".join(f"{label}: {number(value)} {row.unit}" for label, value in row.values.items()
                          if label != "shell")
        ratios = "; ".join(f"{label}: {number(value)}" for label, value in row.ratios.items())
        lines.append(f"| {row.figure} | {number(row.values['shell'])} {row.unit} | {peers} | {ratios} | "
                     f"{row.goal} | {_met(row)} |")
    lines += ["", f"![The figures against their goals]({chart_name})", "", "## Every round", ""]
    for row in rows:
        count = max(len(values) for values in row.rounds.values())
        lines += [f"### {row.figure} ({row.unit})", "",
                  "| contender | " + " | ".join(f"round {n + 1}" for n in range(count)) + " | median |",
                  "|---|" + "---|" * (count + 1)]
        for label, values in row.rounds.items():
            cells = [number(v) for v in values] + [""] * (count - len(values))
            lines.append(f"| {label} | " + " | ".join(cells) + f" | {number(row.values[label])} |")
        lines += ["", *[f"- {note}" for note in row.notes], ""]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines).rstrip() + "\n")
