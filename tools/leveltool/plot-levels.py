#!/usr/bin/python3
"""Plots a level report (the JSON lines of `tilelink_levels stats` or `generate --report`):
per level across the campaign, the measured difficulty (the good player's share of the clock
used), the difficulty score and the level's time, with the chapters marked.

    /usr/bin/python3 tools/leveltool/plot-levels.py report.jsonl docs/levels-difficulty.png
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(report, out):
    rows = []
    with open(report) as f:
        for line in f:
            line = line.strip()
            if line.startswith("{") and '"chapter"' in line:
                rows.append(json.loads(line))
    rows.sort(key=lambda r: (r["chapter"], r["level"]))
    x = [r["chapter"] * 120 + r["level"] for r in rows]

    chapter = [r["chapter"] for r in rows]

    def smooth(values, k=10):  # the mean of the ten levels around each, within its chapter
        out = []
        for i in range(len(values)):
            lo, hi = max(0, i - k // 2), min(len(values), i + k // 2)
            while chapter[lo] != chapter[i]:
                lo += 1
            while chapter[hi - 1] != chapter[i]:
                hi -= 1
            out.append(sum(values[lo:hi]) / (hi - lo))
        return out

    fig, (top, mid, low) = plt.subplots(3, 1, figsize=(12, 9), sharex=True)
    used = [100 * r.get("clock_used", 0) for r in rows]
    top.plot(x, used, ".", ms=2, color="tab:red", alpha=0.4)
    top.plot(x, smooth(used), color="tab:red", lw=1.5)
    top.set_ylabel("clock used by the\ngood player, %")
    # Each chapter's mean, and the mean of its first ten levels: the steps difficulty climbs by.
    for c in sorted(set(chapter)):
        vals = [u for u, ch in zip(used, chapter) if ch == c]
        xs = [xx for xx, ch in zip(x, chapter) if ch == c]
        mean = sum(vals) / len(vals)
        top.hlines(mean, xs[0], xs[-1], color="black", lw=1.2)
        top.text((xs[0] + xs[-1]) / 2, 46.6, "mean %.1f %%\nfirst ten %.1f %%" % (mean, sum(vals[:10]) / len(vals[:10])),
                 ha="center", va="bottom", fontsize=8)
    # The smallest levels sit at the 30 s floor, far below the rest: the axis shows the rest.
    low_used = min(used)
    top.set_ylim(46, max(used) + 1.5)  # room for the labels under the dots
    if low_used < 46:
        top.text(x[0] + 2, max(used) + 1.2, "black: each chapter's mean; chapter 1's first levels\n"
                 "(30 s floor) go down to %.0f %%" % low_used, fontsize=8, va="top")
    score = [r["difficulty"] for r in rows]
    mid.plot(x, score, ".", ms=2, color="tab:purple", alpha=0.4)
    mid.plot(x, smooth(score), color="tab:purple", lw=1.5)
    mid.set_ylabel("difficulty score")
    times = [r["time"] for r in rows]
    low.plot(x, times, ".", ms=2, color="tab:blue", alpha=0.4)
    low.plot(x, smooth(times), color="tab:blue", lw=1.5)
    low.set_ylabel("time, s")
    low.set_xlabel("level across the campaign (chapter x 120 + level)")
    for ax in (top, mid, low):
        ax.grid(alpha=0.3)
        for c in range(1, 6):
            ax.axvline(c * 120 + 0.5, color="gray", lw=0.8, ls="--")
    for c in range(6):
        top.text(c * 120 + 60, 1.02, "chapter %d" % (c + 1), ha="center", va="bottom",
                 transform=top.get_xaxis_transform())
    stuck = sum(r.get("stuck", 0) + r.get("fumble_stuck", 0) for r in rows)
    dead = sum(r.get("dead_ends", 0) + r.get("fumble_dead_ends", 0) for r in rows)
    fig.suptitle("%d levels: difficulty and time per level (dots: levels; lines: mean of ten); "
                 "%d stuck plays, %d dead ends" % (len(rows), stuck, dead), y=0.995)
    fig.tight_layout()
    fig.savefig(out, dpi=110)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
