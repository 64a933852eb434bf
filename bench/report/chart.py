"""The report's chart: one panel of bars a figure, the shell's bar against its goal mark,
written as SVG and turned into PNG by ImageMagick's `convert`."""

import html
import subprocess

from summary import Row, number

WIDTH = 980
LABEL_WIDTH = 330
BAR_HEIGHT = 22
GAP = 6
PANEL_TOP = 44
PANEL_BOTTOM = 24


def _panel(row: Row, top: float) -> tuple[list[str], float]:
    values = row.values
    finite = [v for v in values.values() if v == v] + ([row.goal_value] if row.goal_value else [])
    scale_max = max(finite) * 1.15 or 1.0
    plot_width = WIDTH - LABEL_WIDTH - 120
    x0 = LABEL_WIDTH
    verdict = {None: "not measured", True: "goal met", False: "goal not met"}[row.met]
    out = [f'<text x="12" y="{top + 20}" class="title">{html.escape(row.figure.replace("`", ""))} ({row.unit})'
           f' — {verdict}</text>',
           f'<text x="12" y="{top + 36}" class="goal">goal: {html.escape(row.goal)}</text>']
    y = top + PANEL_TOP
    for label, value in values.items():
        # A value not measured, or below zero (memory that shrank), gets no bar, only its number.
        width = 0 if value != value else plot_width * max(value, 0.0) / scale_max
        colour = "#1f6fb2" if label == "shell" else "#9aa5b1"
        out.append(f'<text x="{x0 - 8}" y="{y + 16}" class="label" text-anchor="end">{html.escape(label)}</text>')
        out.append(f'<rect x="{x0}" y="{y}" width="{width:.1f}" height="{BAR_HEIGHT}" fill="{colour}"/>')
        out.append(f'<text x="{x0 + width + 6:.1f}" y="{y + 16}" class="value">{number(value)}</text>')
        y += BAR_HEIGHT + GAP
    if row.goal_value is not None and row.goal_value == row.goal_value and row.goal_value != float("inf"):
        x = x0 + plot_width * row.goal_value / scale_max
        out.append(f'<line x1="{x:.1f}" y1="{top + PANEL_TOP - 4}" x2="{x:.1f}" y2="{y}" class="mark"/>')
        side = "at least" if row.higher_is_better else "at most"
        out.append(f'<text x="{x + 4:.1f}" y="{y + 12}" class="mark-text">shell goal: {side} {number(row.goal_value)}</text>')
    return out, y + PANEL_BOTTOM - top


def write(svg_path: str, png_path: str, rows: list[Row], subtitle: str) -> None:
    body, y = [], 40.0
    for row in rows:
        panel, height = _panel(row, y)
        body += panel
        y += height
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{y:.0f}" viewBox="0 0 {WIDTH} {y:.0f}">',
           "<style>text{font-family:'DejaVu Sans',sans-serif;fill:#123}"
           ".title{font-size:15px;font-weight:bold}.goal{font-size:12px;fill:#456}.label{font-size:13px}"
           ".value{font-size:12px}.mark{stroke:#c0392b;stroke-width:2;stroke-dasharray:5,3}"
           ".mark-text{font-size:11px;fill:#c0392b}</style>",
           f'<rect width="{WIDTH}" height="{y:.0f}" fill="#ffffff"/>',
           f'<text x="12" y="24" class="title">Benchmark report — {html.escape(subtitle)}</text>',
           *body, "</svg>"]
    with open(svg_path, "w", encoding="utf-8") as out:
        out.write("\n".join(svg) + "\n")
    subprocess.run(["convert", "-density", "96", svg_path, png_path], check=True)
