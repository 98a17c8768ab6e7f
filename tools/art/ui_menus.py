#!/usr/bin/python3
"""Menu art in Resources/Sprites/Menu/: the round header buttons of the menus (back, rate,
leaderboard, offer), the level-grid faces with their stars, the page dots, the daily-gift day
cards and titles, and the campaign map with its chapter nodes.

Built with the same kit and look as make_ui.py (outlined candy shapes, gradients, gloss), so
the menus sit with the rest of the interface.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pieces as pc  # noqa: E402
from gfx import (ROOT, C, blur, canvas, cov, grid, m_circle, m_ellipse, m_line, m_poly, m_rrect,  # noqa: E402
                 outline_mask, over_at, paint, rgrad, save, sd_circle, sd_rrect, shift, star_points, stops_field,
                 vgrad)
from make_ui import PAL, candy, icon, pill, roundel, star_mask  # noqa: E402

OUT = os.path.join(ROOT, "Resources", "Sprites", "Menu")


# ---------------------------------------------------------------- round header buttons


def round_button(kind, pal):
    """A 112 x 117 round button with a white icon, like the round buttons of the HUD."""
    img, (cx, cy, fr) = roundel(112, pal)
    w, h = img.shape[1], img.shape[0]
    line = PAL[pal]["line"]
    if kind == "back":
        head = m_poly(w, h, [(cx - 26, cy), (cx - 2, cy - 24), (cx - 2, cy + 24)])
        shaft = m_rrect(w, h, cx - 8, cy - 9, cx + 24, cy + 9, 4)
        icon(img, np.maximum(head, shaft), line=line)
    elif kind == "rate":
        icon(img, star_mask(w, h, cx, cy + 2, 28, 0.48, 2.0), line=line)
    elif kind == "rank":
        cup = m_poly(w, h, [(cx - 20, cy - 22), (cx + 20, cy - 22), (cx + 16, cy - 2), (cx + 6, cy + 6),
                            (cx - 6, cy + 6), (cx - 16, cy - 2)])
        cup = np.maximum(cup, m_circle(w, h, cx, cy - 8, 15))
        handles = np.maximum(cov(np.abs(sd_circle(w, h, cx - 20, cy - 12, 8)) - 2.5),
                             cov(np.abs(sd_circle(w, h, cx + 20, cy - 12, 8)) - 2.5))
        stem = m_rrect(w, h, cx - 4, cy + 4, cx + 4, cy + 16, 1)
        foot = m_rrect(w, h, cx - 15, cy + 15, cx + 15, cy + 23, 3)
        icon(img, np.maximum.reduce([cup, handles, stem, foot]), line=line)
    elif kind == "sale":
        ring_a = cov(np.abs(sd_circle(w, h, cx - 13, cy - 13, 7)) - 3)
        ring_b = cov(np.abs(sd_circle(w, h, cx + 13, cy + 13, 7)) - 3)
        bar = m_line(w, h, [(cx + 18, cy - 22), (cx - 18, cy + 22)], 7)
        icon(img, np.maximum.reduce([ring_a, ring_b, bar]), line=line)
    elif kind == "home":
        roof = m_poly(w, h, [(cx, cy - 28), (cx + 28, cy - 2), (cx - 28, cy - 2)])
        body = m_rrect(w, h, cx - 18, cy - 6, cx + 18, cy + 24, 3)
        door = m_rrect(w, h, cx - 6, cy + 8, cx + 6, cy + 24, 2)
        icon(img, np.clip(np.maximum(roof, body) - door, 0, 1), line=line)
    return img


# ---------------------------------------------------------------- level grid


LEVEL = 176


def level_face(stars):
    """The 176 x 176 open-level button with three star slots under the number (printed at (88, 70))."""
    s = LEVEL
    img = pill(s, s, "orange", r=40, lip=13, shadow=8)
    for i, dx in enumerate((-40, 0, 40)):
        cy = 136 if i == 1 else 131
        m = star_mask(s, s, 88 + dx, cy, 20, 0.5, 1.5)
        if i < stars:
            candy(img, m, "gold", cy - 20, cy + 20, outline=3, bevel=2, gloss=0.4)
        else:
            paint(img, outline_mask(m, 2.5), C("#7e3504"), 0.8)
            paint(img, m, C("#c8641a"), 0.9)
    return img


def level_locked():
    """The 176 x 176 locked-level button: grey, with a padlock."""
    s = LEVEL
    img = pill(s, s, "grey", r=40, lip=13, shadow=8)
    lock = canvas(s, s)
    pc.padlock(lock, 88, 78, 60, pc.SILVER)
    over_at(img, lock, 0, 0)
    return img


def dot(active):
    s = 40
    img = canvas(s, s)
    m = m_circle(s, s, 20, 20, 13 if active else 11)
    if active:
        paint(img, blur(m_circle(s, s, 20, 20, 17), 2.5), C("#fff3a0"), 0.8)
        candy(img, m, "gold", 7, 33, outline=2.5, bevel=1.5, gloss=0.5)
    else:
        paint(img, outline_mask(m, 2.5), C("#ffffff"), 0.85)
        paint(img, m, C("#2f4f7a"), 0.75)
    return img


# ---------------------------------------------------------------- daily gift


def day_card(today):
    """A 200 x 250 card for one day of the seven-day gift; 9-slice 40 px on every side."""
    w, h = 200, 250
    img = canvas(w, h)
    sd = sd_rrect(w, h, 4, 4, w - 4, h - 10, 28)
    paint(img, blur(shift(cov(sd), 0, 6), 3), C("#000000"), 0.3)
    if today:
        paint(img, blur(cov(sd + 2), 4), C("#fff27a"), 0.9)
        line, band, inner = "#8a4a04", "#ffc21a", "#fffbe6"
    else:
        line, band, inner = "#6b3410", "#ffa53a", "#fff4dc"
    paint(img, cov(sd), C(line))
    paint(img, cov(sd + 4), C(band))
    inner_sd = sd + 14
    paint(img, cov(inner_sd), vgrad(w, h, 14, h - 20, C(inner), C("#ffe6b8")))
    paint(img, cov(np.abs(sd + 5.5) - 0.9), C("#ffffff"), 0.6)
    return img


def day_title(today):
    """A 180 x 56 label pill for "Day N"."""
    return pill(180, 56, "red" if today else "blue", r=22, lip=5, shadow=4)


# ---------------------------------------------------------------- campaign map


def map_background():
    """540 x 960 (drawn 2x): meadow with a winding road that climbs past six stops."""
    w, h = 540, 960
    img = canvas(w, h)
    x, y = grid(w, h)
    paint(img, np.ones((h, w), np.float32),
          stops_field(y / h, [(0.0, C("#8fd8ff")), (0.16, C("#d4f1ff")), (0.2, C("#b6e68a")),
                              (0.6, C("#8fd46a")), (1.0, C("#5fb84a"))]))
    # Distant hills on the horizon.
    for base, amp, ph, col in ((200, 22, 0.4, "#a6dc86"), (215, 16, 2.2, "#93d276")):
        paint(img, cov((base + amp * np.sin(x / 70 + ph)) - y, 1.5), C(col))
    # The road: a smooth zig-zag through the chapter stops, bottom to top.
    stops = [(150, 860), (390, 740), (160, 610), (390, 480), (160, 350), (370, 250)]
    pts = []
    for (ax, ay), (bx, by) in zip(stops, stops[1:]):
        for i in range(24):
            t = i / 24
            e = t * t * (3 - 2 * t)
            pts.append((ax + (bx - ax) * e, ay + (by - ay) * t))
    pts.append(stops[-1])
    pts = [(150, 960)] + pts
    paint(img, blur(m_line(w, h, pts, 46), 3), C("#3f8a2e"), 0.35)
    paint(img, m_line(w, h, pts, 40), C("#c99a5a"))
    paint(img, m_line(w, h, pts, 32), C("#f2d59a"))
    for i, (px, py) in enumerate(pts):
        if i % 3 == 0:
            paint(img, m_circle(w, h, px, py, 3.2), C("#ffffff"), 0.55)
    # Trees and flowers, placed by a fixed seed away from the road.
    rng = np.random.default_rng(23)
    road = np.array(pts)
    for _ in range(70):
        tx, ty = rng.uniform(20, w - 20), rng.uniform(260, h - 20)
        if np.min(np.hypot(road[:, 0] - tx, road[:, 1] - ty)) < 60:
            continue
        if rng.uniform() < 0.55:
            r = rng.uniform(14, 24)
            paint(img, blur(m_ellipse(w, h, tx + 4, ty + r * 0.9, r * 0.9, r * 0.35), 2), C("#000000"), 0.2)
            paint(img, m_rrect(w, h, tx - 3, ty, tx + 3, ty + r * 0.9, 2), C("#7a4a1c"))
            crown = m_circle(w, h, tx, ty - r * 0.3, r)
            paint(img, crown, rgrad(w, h, tx - r * 0.4, ty - r * 0.8, r * 1.6, C("#8ee06a"), C("#2f8f34")))
        else:
            col = ["#ffffff", "#ffe14a", "#ff8fb8"][int(rng.integers(0, 3))]
            for k in range(5):
                a = 2 * math.pi * k / 5
                paint(img, m_circle(w, h, tx + 4 * math.cos(a), ty + 4 * math.sin(a), 3), C(col))
            paint(img, m_circle(w, h, tx, ty, 2.4), C("#ff9a1f"))
    # Clouds in the sky band.
    for cx0, cy0, s in ((80, 70, 1.0), (300, 40, 0.8), (450, 110, 1.1)):
        cl = np.maximum.reduce([m_circle(w, h, cx0, cy0, 20 * s), m_circle(w, h, cx0 + 24 * s, cy0 - 8 * s, 26 * s),
                                m_circle(w, h, cx0 + 52 * s, cy0, 19 * s),
                                m_rrect(w, h, cx0, cy0, cx0 + 52 * s, cy0 + 20 * s, 10 * s)])
        paint(img, cl, C("#ffffff"), 0.9)
    vig = np.clip(np.hypot((x - w / 2) / w, (y - h / 2) / h) * 1.6 - 0.35, 0, 1)
    paint(img, vig, C("#000000"), 0.1)
    return img


def map_node(locked):
    """A 220 x 225 round chapter stop; the chapter number goes at its centre (110, 104)."""
    img, (cx, cy, fr) = roundel(220, "grey" if locked else "gold", lip=12, outline=6)
    w, h = img.shape[1], img.shape[0]
    ring = cov(np.abs(sd_circle(w, h, cx, cy, fr - 14)) - 3)
    paint(img, ring, C("#ffffff"), 0.6)
    if locked:
        lock = canvas(w, h)
        pc.padlock(lock, int(cx), int(cy + 4), 70, pc.SILVER)
        over_at(img, lock, 0, 0)
    return img


def main():
    out = {}
    out["back.png"] = round_button("back", "blue")
    out["home.png"] = round_button("home", "blue")
    out["rate.png"] = round_button("rate", "orange")
    out["rank.png"] = round_button("rank", "green")
    out["sale.png"] = round_button("sale", "pink")
    for n in range(4):
        out[f"level_star{n}.png"] = level_face(n)
    out["level_locked.png"] = level_locked()
    out["dot.png"] = dot(False)
    out["dot_active.png"] = dot(True)
    out["day_card.png"] = day_card(False)
    out["day_card_today.png"] = day_card(True)
    out["day_title.png"] = day_title(False)
    out["day_title_today.png"] = day_title(True)
    out["background_map.png"] = map_background()
    out["map_node.png"] = map_node(False)
    out["map_node_locked.png"] = map_node(True)
    for name, img in out.items():
        save(img, os.path.join(OUT, name))


if __name__ == "__main__":
    main()
