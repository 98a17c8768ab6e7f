#!/usr/bin/python3
"""The chapter list's cards, one picture per chapter and skin, in Resources/Sprites/UI/:
chapter<N>_<skin>.png (480 x 240, N = 1..6). Each card is a frame in the skin's colours around
a picture window (y 16..170) holding a fan of three of that skin's tiles (drawn from the board
art make_board.py has made, so run after it) on the left, in a scene of its own for each
chapter; a dark plaque on the right of the window (x 246..458, y 38..146) carries the counts,
and the strip below (y 172..226) stays plain for the chapter's name.

The mahjong cards lay the tiles on a felt table under a lattice window, its colour changing
from chapter to chapter; the fruit cards stand them on an orchard's grass under a sky that
goes from morning (chapter 1) to night (chapter 6).
"""

import math
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tilebody as tb  # noqa: E402
from gfx import (ROOT, C, blur, canvas, cov, grid, load, m_circle, m_ellipse, m_line, m_poly,  # noqa: E402
                 over_at, paint, rgrad, save, scaled, sd_rrect, shift, star_points, vgrad)

OUT = os.path.join(ROOT, "Resources", "Sprites", "UI")
SKINS = ("mahjong", "fruit")
W, H = 480, 240
WIN = (16, 16, W - 16, 170)  # the picture window
SHADOW = 6

# The three tiles each chapter shows (tile ids, the same places in both skins).
TILES = ((1, 10, 19), (28, 32, 35), (5, 14, 23), (29, 33, 39), (9, 18, 27), (31, 34, 42))

FRAME = {
    # outer rim, inner rim line, face (name strip), window frame, the counts' plaque and its rim
    "mahjong": dict(rim="#7a1616", line="#e8b84a", face="#fff4dc", frame="#5a0f0f", plaque="#4a0c0c",
                    plaque_rim="#e8b84a"),
    "fruit": dict(rim="#3f7a1f", line="#c8ec8a", face="#fff4dc", frame="#2c5a14", plaque="#5a3516",
                  plaque_rim="#e8b877"),
}
PLAQUE = (246, 38, 458, 146)

# Mahjong: the felt's top and bottom colours, and the lattice window's light, per chapter.
FELT = (("#3fb483", "#1d6e4c", "#fff1c8"), ("#3aa6b8", "#1a6474", "#fff1c8"), ("#4a7fd0", "#23458a", "#ffe9c0"),
        ("#a5568f", "#5e2652", "#ffe0c8"), ("#d0533e", "#7c2318", "#ffe6b0"), ("#3b4a8a", "#161f48", "#ffe49a"))

# Fruit: sky top and bottom, the sun's (or moon's) colour, grass front and back, per chapter.
SKY = (("#9fd8ff", "#ffe3ef", "#ffd84a", "#8fdc6a", "#5fbf48"),
       ("#6cc4ff", "#dff4ff", "#fff07a", "#9edc7a", "#62bf4a"),
       ("#7fb8f0", "#ffe7b8", "#ffc43a", "#a8d66a", "#6cb043"),
       ("#ff9e7a", "#ffd9a0", "#ff7a3a", "#9cc862", "#5f9a3a"),
       ("#7a62b8", "#f0a0b8", "#ffb870", "#6fa860", "#3f7a44"),
       ("#1c2a5e", "#4a5a9a", "#fff4c8", "#3f6a5a", "#24473f"))


def sym(skin, name):
    return load(os.path.join(ROOT, "Resources", "Symbol", skin, name + ".png"))


def face_tile(skin, face):
    """A face-up tile of picture `face`, the way the board draws it."""
    t = sym(skin, "tileface").copy()
    over_at(t, sym(skin, str(face)), tb.ART_X, tb.ART_Y)
    return t


def rotated(img, deg):
    """A premultiplied picture turned by deg (counter-clockwise), grown to hold it."""
    chans = []
    for c in range(4):
        im = Image.fromarray(img[..., c].astype(np.float32), "F")
        chans.append(np.asarray(im.rotate(deg, Image.BICUBIC, expand=True), np.float32))
    out = np.stack(chans, -1)
    out[..., 3] = np.clip(out[..., 3], 0, 1)
    out[..., :3] = np.clip(out[..., :3], 0, out[..., 3:4])
    return out


def fan(img, skin, ids, ground_y):
    """Three tiles standing on the line y = ground_y, fanned out with soft shadows below them."""
    s = 0.56
    places = ((72, -9), (128, 0), (184, 9))  # centre x, turn in degrees (clockwise)
    win = window_mask()
    for (cx, deg), face in zip(places, ids):
        t = rotated(scaled(face_tile(skin, face), s), -deg)
        h, w = t.shape[:2]
        lift = 6 if deg == 0 else 0
        y = int(ground_y - h + 4 - lift)
        x = int(cx - w / 2)
        sh = canvas(W, H)
        paint(sh, m_ellipse(W, H, cx, ground_y + 2, w * 0.42, 7), C("#000000"))
        paint(img, blur(sh[..., 3], 3.0) * win, C("#000000"), 0.32)
        over_at(img, t, x, y)


def window_mask():
    return cov(sd_rrect(W, H, *WIN, 16))


def frame(skin):
    f = FRAME[skin]
    img = canvas(W, H)
    sd = sd_rrect(W, H, 2, 2, W - 2, H - 2 - SHADOW, 24)
    paint(img, blur(shift(cov(sd), 0, SHADOW), 2.5), C("#000000"), 0.3)
    paint(img, cov(sd), C(f["rim"]))
    paint(img, cov(sd + 4), C(f["face"]))
    return img


def finish(img, skin):
    """The counts' plaque, the window's frame line and the inner rim line, over the picture."""
    f = FRAME[skin]
    plaque = sd_rrect(W, H, *PLAQUE, 14)
    paint(img, blur(shift(cov(plaque), 0, 3), 2.0), C("#000000"), 0.3)
    paint(img, cov(plaque), C(f["plaque"]), 0.86)
    paint(img, cov(np.abs(plaque + 3) - 1.0), C(f["plaque_rim"]), 0.8)
    win = sd_rrect(W, H, *WIN, 16)
    paint(img, cov(np.abs(win) - 1.5), C(f["frame"]), 0.85)
    paint(img, cov(np.abs(sd_rrect(W, H, 2, 2, W - 2, H - 2 - SHADOW, 24) + 7) - 1.0), C(f["line"]), 0.9)
    return img


# ---------------------------------------------------------------- mahjong


def lattice(w, h, x0, y0, x1, y1, step=18):
    """A fret lattice (squares joined at their corners) filling a rectangle, as a mask."""
    x, y = grid(w, h)
    inside = ((x > x0) & (x < x1) & (y > y0) & (y < y1)).astype(np.float32)
    u = np.mod(x - x0, step) - step / 2
    v = np.mod(y - y0, step) - step / 2
    bars = np.clip(1.6 - np.minimum(np.abs(u), np.abs(v)), 0, 1)
    ring = np.clip(1.6 - np.abs(np.maximum(np.abs(u), np.abs(v)) - step * 0.28), 0, 1)
    return np.maximum(bars, ring) * inside


def card_mahjong(n):
    top, bottom, glow = FELT[n]
    img = frame("mahjong")
    win = window_mask()
    x, y = grid(W, H)
    # The wall: a warm glow through a round lattice window behind the table.
    paint(img, win, vgrad(W, H, 16, 120, C("#f6e3bc"), C("#e8c98c")))
    cx, cy, r = 128, 62, 46
    moon = m_circle(W, H, cx, cy, r)
    paint(img, win * moon, rgrad(W, H, cx, cy, r, C(glow), C("#f0b860")))
    paint(img, win * lattice(W, H, cx - r, cy - r, cx + r, cy + r, 16) * moon, C("#7a1616"), 0.55)
    paint(img, win * cov(np.abs(np.hypot(x - cx, y - cy) - r) - 3), C("#7a1616"))
    # Hanging lanterns at the upper left.
    for lx, ly in ((34, 40), (222, 36)):
        paint(img, win * m_line(W, H, [(lx, 16), (lx, ly - 12)], 1.5), C("#5a0f0f"))
        paint(img, win * m_ellipse(W, H, lx, ly, 12, 15), C("#e8402f"))
        paint(img, win * m_ellipse(W, H, lx - 3, ly - 4, 4, 6), C("#ff9a7a"), 0.7)
        paint(img, win * m_line(W, H, [(lx - 6, ly - 14), (lx + 6, ly - 14)], 3), C("#e8b84a"))
        paint(img, win * m_line(W, H, [(lx, ly + 15), (lx, ly + 24)], 2), C("#e8b84a"))
    # The table's felt and its wooden edge.
    table = 118
    felt = win * np.clip(y - table, 0, 1)
    paint(img, felt, vgrad(W, H, table, 170, C(top), C(bottom)))
    paint(img, felt * np.clip(1 - np.hypot((x - 150) / 190, (y - 150) / 50), 0, 1), C("#ffffff"), 0.12)
    paint(img, win * np.clip(1.5 - np.abs(y - table), 0, 1), C("#6b3410"))
    paint(img, win * np.clip(2.5 - np.abs(y - table - 3), 0, 1), C("#a8662a"), 0.8)
    fan(img, "mahjong", TILES[n], 150)
    return finish(img, "mahjong")


# ---------------------------------------------------------------- fruit


def leaf(img, mask_win, cx, cy, length, deg, colour):
    a = math.radians(deg)
    tipx, tipy = cx + length * math.cos(a), cy + length * math.sin(a)
    midx, midy = (cx + tipx) / 2, (cy + tipy) / 2
    paint(img, mask_win * m_ellipse(W, H, midx, midy, length / 2, length / 5, deg), C(colour))
    paint(img, mask_win * m_line(W, H, [(cx, cy), (tipx, tipy)], 1.2), C("#2c5a14"), 0.6)


def card_fruit(n):
    top, bottom, sun, grass, grass_back = SKY[n]
    img = frame("fruit")
    win = window_mask()
    x, y = grid(W, H)
    paint(img, win, vgrad(W, H, 16, 150, C(top), C(bottom)))
    night = n == 5
    sx, sy = (218, 36) if n < 3 else (214, 50 + 10 * (n - 3))
    if night:
        for k, (px, py) in enumerate(((60, 34), (120, 58), (170, 26), (250, 28), (330, 24), (430, 28), (150, 80))):
            paint(img, win * m_poly(W, H, star_points(px, py, 4 + k % 2 * 2, 1.6)), C("#fff4c8"), 0.9)
        paint(img, win * m_circle(W, H, sx, sy, 22), C(sun))
        paint(img, win * m_circle(W, H, sx + 10, sy - 6, 19), C(top))
    else:
        paint(img, win * np.clip(1 - np.hypot(x - sx, y - sy) / 60, 0, 1) ** 1.5, C("#ffffff"), 0.5)
        paint(img, win * m_circle(W, H, sx, sy, 24), C(sun))
        for cx0, cy0 in ((40, 44), (130, 30)):
            cl = np.maximum.reduce([m_circle(W, H, cx0, cy0, 12), m_circle(W, H, cx0 + 15, cy0 - 5, 15),
                                    m_circle(W, H, cx0 + 32, cy0, 11), m_rrect_(cx0, cy0, cx0 + 32, cy0 + 12, 6)])
            paint(img, win * cl, C("#ffffff"), 0.85 if n < 4 else 0.45)
    # Hills behind the grass, and flowers in it.
    paint(img, win * cov((118 + 12 * np.sin(x / 55 + n)) - y, 1.2), C(grass_back))
    paint(img, win * cov((136 + 6 * np.sin(x / 40 + 2 * n)) - y, 1.2), C(grass))
    for k, fx in enumerate(range(250, 460, 26)):
        fy = 158 + (k % 3) * 3
        for dx, dy in ((-3, 0), (3, 0), (0, -3), (0, 3)):
            paint(img, win * m_circle(W, H, fx + dx, fy + dy, 2.6), C(("#ffffff", "#ffd84a", "#ff9ec4")[k % 3]))
        paint(img, win * m_circle(W, H, fx, fy, 1.8), C("#ffb81a"))
    if night:
        paint(img, win * np.clip(y - 20, 0, 1), C("#0a1030"), 0.12)
    # Leaves over the upper left corner.
    for cx0, cy0, ln, deg in ((16, 16, 40, 30), (16, 16, 34, 62), (16, 30, 30, 8)):
        leaf(img, win, cx0, cy0, ln, deg, "#5fbf48" if not night else "#3f7a44")
    fan(img, "fruit", TILES[n], 154)
    return finish(img, "fruit")


def m_rrect_(x0, y0, x1, y1, r):
    return cov(sd_rrect(W, H, x0, y0, x1, y1, r))


CARDS = {"mahjong": card_mahjong, "fruit": card_fruit}


def main():
    for skin in SKINS:
        for n in range(len(TILES)):
            save(CARDS[skin](n), os.path.join(OUT, f"chapter{n + 1}_{skin}.png"))


if __name__ == "__main__":
    main()
