#!/usr/bin/python3
"""Art of the shop, the discount offer, the purchase-failure dialogs, the loading
spinner, the settings' skin cards and arrows and the help pages, in
Resources/Sprites/UI/. Built from the interface art's pieces (make_ui.py) so it
reads as one set; deterministic like the rest.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_ui as ui  # noqa: E402
from gfx import (ROOT, SANS_BOLD, C, blur, canvas, cov, m_circle, m_glyph_fit, m_line, m_poly,  # noqa: E402
                 m_rrect, outline_mask, over_at, paint, save, sd_rrect, shift, star_points, vgrad)

OUT = os.path.join(ROOT, "Resources", "Sprites", "UI")


def card(s=160, fill_top="#fffaf0", fill_bottom="#ffe6bf", line="#c9894a"):
    """A 9-slice card (40 px border) for the shop's packs and the skin pictures."""
    img = canvas(s, s)
    sd = sd_rrect(s, s, 3, 3, s - 3, s - 6, 30)
    paint(img, blur(cov(sd_rrect(s, s, 3, 7, s - 3, s - 2, 30)), 2.0), C("#000000"), 0.22)
    paint(img, cov(sd), C(line))
    paint(img, cov(sd + 4), vgrad(s, s, 6, s - 10, C(fill_top), C(fill_bottom)))
    paint(img, cov(np.abs(sd + 6) - 0.8), C("#ffffff"), 0.7)
    return img


def coin_stack():
    coin = ui.coin()
    img = canvas(128, 128)
    for dx, dy in ((4, 30), (30, 24), (16, 2)):
        over_at(img, coin, dx, dy)
    return img


def spinner(s=160):
    """Eight dots round a ring, fading clockwise: one step of the turn is 45 degrees."""
    img = canvas(s, s)
    c = s / 2
    for k in range(8):
        a = math.radians(-90 + 45 * k)
        x, y = c + math.cos(a) * s * 0.36, c + math.sin(a) * s * 0.36
        r = s * (0.055 + 0.006 * k)
        m = m_circle(s, s, x, y, r)
        paint(img, outline_mask(m, 2.5), C("#123d78"), 0.9)
        paint(img, m, C("#ffffff"), 0.3 + 0.7 * k / 7)
    return img


def round_sign(pal, draw, d=200):
    img, (cx, cy, r) = ui.roundel(d, pal)
    w, h = img.shape[1], img.shape[0]
    ui.icon(img, draw(w, h, cx, cy, r), line=ui.PAL[pal]["line"], width=4)
    return img


def cross(w, h, cx, cy, r):
    k = r * 0.42
    return np.maximum(m_line(w, h, [(cx - k, cy - k), (cx + k, cy + k)], r * 0.22),
                      m_line(w, h, [(cx - k, cy + k), (cx + k, cy - k)], r * 0.22))


def no_signal(w, h, cx, cy, r):
    m = np.zeros((h, w), np.float32)
    for k, rr in enumerate((0.62, 0.42, 0.22)):
        ring = cov(np.abs(np.hypot(*np.meshgrid(np.arange(w) + 0.5 - cx, np.arange(h) + 0.5 - (cy + r * 0.4))) -
                          r * rr) - r * 0.06)
        _, y = np.meshgrid(np.arange(w), np.arange(h))
        ang = np.arctan2((np.arange(h)[:, None] + 0.5) - (cy + r * 0.4), (np.arange(w)[None, :] + 0.5) - cx)
        wedge = (ang < -math.pi * 0.25) & (ang > -math.pi * 0.75)
        m = np.maximum(m, ring * wedge)
    m = np.maximum(m, m_circle(w, h, cx, cy + r * 0.4, r * 0.1))
    slash = m_line(w, h, [(cx - r * 0.55, cy + r * 0.5), (cx + r * 0.55, cy - r * 0.5)], r * 0.14)
    return np.clip(np.maximum(m, slash), 0, 1)


def discount_badge(s=220):
    img = canvas(s, s)
    c = s / 2
    burst = m_poly(s, s, star_points(c, c, s * 0.48, s * 0.40, 16, -90))
    paint(img, blur(shift(burst, 0, 5), 2.5), C("#000000"), 0.25)
    paint(img, burst, C("#8a1208"))
    inner = m_poly(s, s, star_points(c, c, s * 0.45, s * 0.375, 16, -90))
    paint(img, inner, vgrad(s, s, 10, s - 10, C("#ff8a78"), C("#d8281a")))
    t = m_glyph_fit(s, s, "-80%", SANS_BOLD, (s * 0.18, s * 0.3, s * 0.82, s * 0.7))
    paint(img, outline_mask(t, 4), C("#6a1208"))
    paint(img, t, C("#fff27a"))
    return img


def arrow(right, d=120):
    def draw(w, h, cx, cy, r):
        k = -1 if not right else 1
        return m_poly(w, h, [(cx - k * r * 0.28, cy - r * 0.45), (cx + k * r * 0.42, cy), (cx - k * r * 0.28, cy + r * 0.45)])
    return round_sign("blue", draw, d)


def tile(img, x, y, tw=96, th=116, mark=None):
    """A cream tile with a coloured mark, as a help page shows one."""
    w, h = img.shape[1], img.shape[0]
    paint(img, cov(sd_rrect(w, h, x, y + 8, x + tw, y + th + 8, 14)), C("#2e7d4a"))
    sd = sd_rrect(w, h, x, y, x + tw, y + th, 14)
    paint(img, cov(sd), C("#7a4a1c"))
    paint(img, cov(sd + 3), vgrad(w, h, y, y + th, C("#fffaf0"), C("#f1ddb8")))
    if mark:
        colour, shape = mark
        cx, cy, r = x + tw / 2, y + th / 2, tw * 0.28
        m = m_circle(w, h, cx, cy, r) if shape == "o" else m_poly(w, h, star_points(cx, cy, r * 1.2, r * 0.55, 5, -90))
        paint(img, outline_mask(m, 2.5), C("#40220a"))
        paint(img, m, C(colour))


def stone(img, x, y, tw=96, th=116):
    w, h = img.shape[1], img.shape[0]
    sd = sd_rrect(w, h, x, y, x + tw, y + th, 18)
    paint(img, cov(sd), C("#3d4047"))
    paint(img, cov(sd + 3), vgrad(w, h, y, y + th, C("#b7bcc4"), C("#6d727b")))
    for (a, b) in (((0.3, 0.3), (0.5, 0.55)), ((0.5, 0.55), (0.72, 0.4))):
        paint(img, m_line(w, h, [(x + tw * a[0], y + th * a[1]), (x + tw * b[0], y + th * b[1])], 3), C("#4a4e55"))


def help_back(w=640, h=400):
    img = canvas(w, h)
    sd = sd_rrect(w, h, 2, 2, w - 2, h - 2, 28)
    paint(img, cov(sd), C("#c9894a"))
    paint(img, cov(sd + 4), vgrad(w, h, 0, h, C("#e8f6ff"), C("#bfe3f7")))
    return img


def link_line(img, pts):
    w, h = img.shape[1], img.shape[0]
    paint(img, m_line(w, h, pts, 16), C("#ff8f1f"), 0.9)
    paint(img, m_line(w, h, pts, 7), C("#fff27a"))


def help_link():
    img = help_back()
    tile(img, 90, 230, mark=("#e8402f", "*"))
    tile(img, 270, 230, mark=("#2f8ee8", "o"))
    tile(img, 450, 230, mark=("#e8402f", "*"))
    link_line(img, [(138, 224), (138, 80), (498, 80), (498, 224)])
    return img


def help_props():
    img = help_back()
    for k, name in enumerate(("prop_find", "prop_shuffle", "prop_time")):
        pic = ui.__dict__[name]()
        big = np.kron(pic, np.ones((2, 2, 1), np.float32)) if pic.shape[0] < 120 else pic
        over_at(img, big, 60 + 190 * k + (170 - big.shape[1]) // 2, (400 - big.shape[0]) // 2)
    return img


def help_stones():
    img = help_back()
    tile(img, 90, 150, mark=("#46b52c", "o"))
    stone(img, 270, 150)
    tile(img, 450, 150, mark=("#46b52c", "o"))
    link_line(img, [(138, 144), (138, 60), (498, 60), (498, 144)])
    return img


def main():
    out = {
        "shop_card.png": card(),
        "skin_card.png": card(184, "#ffffff", "#e9f3ff", "#5a7fb8"),
        "shop_coins.png": coin_stack(),
        "spinner.png": spinner(),
        "buy_cancel.png": round_sign("grey", cross),
        "buy_noconnect.png": round_sign("red", no_signal),
        "discount_badge.png": discount_badge(),
        "arrow_left.png": arrow(False),
        "arrow_right.png": arrow(True),
        "help_link.png": help_link(),
        "help_props.png": help_props(),
        "help_stones.png": help_stones(),
    }
    for name, img in out.items():
        save(img, os.path.join(OUT, name))


if __name__ == "__main__":
    main()
