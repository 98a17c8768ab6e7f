#!/usr/bin/python3
"""Art of the game HUD's bottom row and of the dialogs at a level's end, in
Resources/Sprites/Game/: the locked prop, the unlimited sign, the "+11s" label,
the video, editor, menu and restart buttons, the small video mark for button
labels, the prop descriptions of the purchase dialog and its price buttons.

Built from the same pieces as the interface art (make_ui.py), so both read as
one set; the output is deterministic like the rest.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_ui as ui  # noqa: E402
import pieces as pc  # noqa: E402
from gfx import (ROOT, SANS_BOLD, C, blur, canvas, cov, m_circle, m_glyph_at, m_glyph_fit, m_line, m_poly,  # noqa: E402
                 m_rrect, outline_mask, over_at, paint, save, scaled, sd_circle, shift, vgrad)

OUT = os.path.join(ROOT, "Resources", "Sprites", "Game")


def round_button(d, pal, draw):
    """A round 3D button of diameter d with a white icon from draw(w, h, cx, cy, r) -> mask."""
    img, (cx, cy, fr) = ui.roundel(d, pal)
    w, h = img.shape[1], img.shape[0]
    ui.icon(img, draw(w, h, cx, cy, fr), line=ui.PAL[pal]["line"])
    return img


def play_mark(w, h, cx, cy, r):
    """A rounded screen with a play triangle cut out: the video mark."""
    screen = m_rrect(w, h, cx - r * 0.62, cy - r * 0.46, cx + r * 0.62, cy + r * 0.46, r * 0.16)
    tri = m_poly(w, h, [(cx - r * 0.18, cy - r * 0.26), (cx - r * 0.18, cy + r * 0.26), (cx + r * 0.28, cy)])
    return np.clip(screen - tri, 0, 1)


def pencil(w, h, cx, cy, r):
    a = (cx - r * 0.45, cy + r * 0.45)
    b = (cx + r * 0.35, cy - r * 0.35)
    body = m_line(w, h, [a, b], r * 0.28)
    tip = m_poly(w, h, [(a[0] - r * 0.12, a[1] + r * 0.12), (a[0] + r * 0.02, a[1] - r * 0.22),
                        (a[0] + r * 0.22, a[1] - r * 0.02)])
    return np.maximum(body, tip)


def house(w, h, cx, cy, r):
    roof = m_poly(w, h, [(cx, cy - r * 0.58), (cx + r * 0.6, cy - r * 0.02), (cx - r * 0.6, cy - r * 0.02)])
    body = m_rrect(w, h, cx - r * 0.4, cy - r * 0.1, cx + r * 0.4, cy + r * 0.48, r * 0.06)
    door = m_rrect(w, h, cx - r * 0.12, cy + r * 0.14, cx + r * 0.12, cy + r * 0.5, r * 0.04)
    return np.clip(np.maximum(roof, body) - door, 0, 1)


def restart(w, h, cx, cy, r):
    return ui.arrow_arc(w, h, cx, cy, r * 0.42, -50, 235, r * 0.18)


def prop_locked():
    """The grey prop button with a padlock, shown in the button's place."""
    img, (cx, cy, fr) = ui.roundel(150, "grey")
    pc.padlock(img, cx, cy + 4, 70, pc.GOLD)
    return img


def wuxian():
    """The unlimited sign printed on the red count badge."""
    s = 64
    img = canvas(s, s)
    m = m_glyph_fit(s, s, "\u221e", SANS_BOLD, (4, 10, 60, 54))
    paint(img, outline_mask(m, 2.0), C("#6a1208"))
    paint(img, m, C("#ffffff"))
    return img


def add11s():
    img = canvas(240, 120)
    ui.text_sign(img, "+11s", (12, 10, 228, 108), "#c6ff7a", "#3fae22", "#1c5a10", white=5, dark=4)
    return img


def video_mark():
    """The small video mark for button labels, white on transparent with a dark rim."""
    w, h = 96, 72
    img = canvas(w, h)
    m = play_mark(w, h, 48, 36, 60)
    paint(img, blur(shift(outline_mask(m, 3), 0, 2), 1.2), C("#000000"), 0.25)
    paint(img, outline_mask(m, 3), C("#7e3504"))
    paint(img, m, C("#ffffff"))
    return img


PROP_INFO = {
    "find": "Shows a pair you can link",
    "shuffle": "Mixes up the tiles on the board",
    "time": "Puts 11 more seconds on the clock",
}


def prop_info(text):
    """One line at one size for every prop, so the three read as a set."""
    w, h = 760, 120
    img = canvas(w, h)
    m = m_glyph_at(w, h, text, SANS_BOLD, 38, w / 2, h / 2)
    paint(img, outline_mask(m, 3), C("#fff4dc"))
    paint(img, m, C("#6b3410"))
    return img


def price_button(price):
    """The green buy button with a coin and the price: 380 x 150 (shadow included)."""
    w, h = 380, 150
    img = ui.pill(w, h, "green", r=60, lip=10, shadow=6)
    coin = scaled(ui.coin(), size=(92, 92))
    over_at(img, coin, 52, 20)
    m = m_glyph_fit(w, h, str(price), SANS_BOLD, (160, 34, 330, 112))
    paint(img, blur(shift(outline_mask(m, 4), 0, 3), 1.5), C("#000000"), 0.25)
    paint(img, outline_mask(m, 4), C("#1c5a10"))
    paint(img, m, vgrad(w, h, 34, 112, C("#ffffff"), C("#fff2c0")))
    return img


def main():
    out = {
        "prop_locked.png": prop_locked(),
        "wuxian.png": wuxian(),
        "add11s.png": add11s(),
        "video_mark.png": video_mark(),
        "button_video.png": round_button(130, "orange", play_mark),
        "button_editor.png": round_button(104, "grey", pencil),
        "button_menu.png": round_button(130, "blue", house),
        "button_restart.png": round_button(130, "blue", restart),
    }
    for key, text in PROP_INFO.items():
        out[f"prop_info_{key}.png"] = prop_info(text)
    for price in (200, 300, 1000):
        out[f"price_{price}.png"] = price_button(price)
    os.makedirs(OUT, exist_ok=True)
    for name, img in out.items():
        save(img, os.path.join(OUT, name))


if __name__ == "__main__":
    main()
