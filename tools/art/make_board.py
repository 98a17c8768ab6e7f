#!/usr/bin/python3
"""Board pictures: tile faces, backs, cards, obstacles and overlays.

Writes Resources/Symbol/<skin>/ (per-skin tiles, faces, cards, previews) and
Resources/Sprites/Board/ (skin-independent obstacles and overlays).
All board pictures are 136 x 160 except the 128 x 128 face art 1.png..42.png.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fruit  # noqa: E402
import mahjong  # noqa: E402
import pieces as pc  # noqa: E402
import tilebody as tb  # noqa: E402
from gfx import (ROOT, SANS_BOLD, C, blur, canvas, cov, emboss, grid, light, m_circle, m_glyph_fit, m_poly,  # noqa: E402
                 mix, outline_mask, over_at, paint, save, sd_rrect, shift, star_points, vgrad)

W, H = tb.W, tb.H
SYMBOL = os.path.join(ROOT, "Resources", "Symbol")
BOARD = os.path.join(ROOT, "Resources", "Sprites", "Board")

NUMBER_COLOURS = ["#e5393b", "#f07d16", "#d9a400", "#3aa63f", "#14a3a0", "#2f73d8", "#7d4bd1", "#d6449a",
                  "#8a5a2e"]


def with_art(face, art):
    t = face.copy()
    return over_at(t, art, tb.ART_X, tb.ART_Y)


def face_center():
    return W / 2, (tb.FACE_BOTTOM + 1) / 2


# ---------------------------------------------------------------- faces and backs


def tileface(skin):
    return tb.body(skin)


def blank(skin):
    img = tb.body(skin)
    return tb.inset_frame(img, 9, 10, tb.SKINS[skin]["face_line"], width=1.6, alpha=0.55)


def carfront(skin):
    style = skin + "_back"
    s = tb.SKINS[style]
    field, line = tb.face_pattern_diamonds(s["face"][0], s["face"][1], step=17)
    if skin == "fruit":
        # Polka dots instead of a lattice: softer, fits the fruit look.
        x, y = grid(W, H)
        field = vgrad(W, H, 4, tb.FACE_BOTTOM, C(s["face"][0]), C(s["face"][1]))
        dots = np.zeros((H, W), np.float32)
        for j in range(-1, 10):
            for i in range(-1, 9):
                cx = i * 20 + (10 if j % 2 else 0) + 8
                cy = j * 18 + 8
                dots = np.maximum(dots, m_circle(W, H, cx, cy, 4.2))
        field = mix(field, np.broadcast_to(C("#ffe4d2"), field.shape), dots[..., None] * 0.55)
    img = tb.body(style, face_fill=field)
    cx, cy = face_center()
    tb.inset_frame(img, 8, 10, "#ffffff", width=2.0, alpha=0.35)
    # Central emblem: a raised medallion.
    disc = m_circle(W, H, cx, cy, 32)
    paint(img, blur(shift(disc, 0, 2), 2), C("#000000"), 0.25)
    if skin == "mahjong":
        paint(img, disc, vgrad(W, H, cy - 32, cy + 32, C("#8fe0b9"), C("#2b9065")))
        paint(img, cov(np.abs(sd_rrect(W, H, cx - 26, cy - 26, cx + 26, cy + 26, 26)) - 1.4), C("#e9fff3"), 0.75)
        petals = np.zeros((H, W), np.float32)
        for k in range(4):
            a = math.radians(45 + k * 90)
            from gfx import m_ellipse
            petals = np.maximum(petals, m_ellipse(W, H, cx + math.cos(a) * 11, cy + math.sin(a) * 11, 11, 6,
                                                  math.degrees(a)))
        paint(img, petals, C("#f3fff8"), 0.92)
        paint(img, m_circle(W, H, cx, cy, 5.5), C("#e8b84a"))
    else:
        paint(img, disc, vgrad(W, H, cy - 27, cy + 27, C("#fff6ea"), C("#ffd9bf")))
        petals = m_circle(W, H, cx, cy, 7)
        for k in range(5):
            a = math.radians(-90 + k * 72)
            petals = np.maximum(petals, m_circle(W, H, cx + math.cos(a) * 10, cy + math.sin(a) * 10, 8))
        paint(img, petals, C("#ff8a5c"))
        paint(img, m_circle(W, H, cx, cy, 5), C("#ffd45a"))
    e = emboss(disc, 2)
    light(img, disc, np.clip(e * 1.4, -0.3, 0.6))
    return img


def fanpaiback():
    s = tb.SKINS["card_back"]
    x, y = grid(W, H)
    base = vgrad(W, H, 4, tb.FACE_BOTTOM, C(s["face"][0]), C(s["face"][1]))
    # Diagonal checks of two blues.
    u = np.floor((x + y) / 14) + np.floor((x - y) / 14)
    chk = (np.mod(u, 2) == 0).astype(np.float32)[..., None]
    field = mix(base, base * 0.88, chk)
    img = tb.body("card_back", face_fill=field)
    tb.inset_frame(img, 7, 11, "#ffffff", width=2.4, alpha=0.75)
    tb.inset_frame(img, 12, 7, "#ffffff", width=1.2, alpha=0.45)
    cx, cy = face_center()
    disc = m_circle(W, H, cx, cy, 33)
    paint(img, blur(shift(disc, 0, 3), 2.5), C("#0b2350"), 0.35)
    paint(img, disc, vgrad(W, H, cy - 33, cy + 33, C("#ffffff"), C("#dbe9fb")))
    paint(img, cov(np.abs(sd_rrect(W, H, cx - 29, cy - 29, cx + 29, cy + 29, 29)) - 1.2), C("#2f6fcb"), 0.6)
    q = m_glyph_fit(W, H, "?", SANS_BOLD, (cx - 18, cy - 24, cx + 18, cy + 24))
    paint(img, blur(shift(q, 0, 2), 1.2), C("#0b2350"), 0.3)
    paint(img, q, vgrad(W, H, cy - 24, cy + 24, C("#4f9df0"), C("#1f56b8")))
    return img


def open_card(skin, n):
    img = tb.body(skin)
    cx, cy = face_center()
    col = C(NUMBER_COLOURS[n - 1])
    m = m_glyph_fit(W, H, str(n), SANS_BOLD, (cx - 40, cy - 50, cx + 40, cy + 50))
    ring = outline_mask(m, 4.5)
    paint(img, blur(shift(ring, 0, 3), 2), C("#000000"), 0.25)
    paint(img, ring, C("#ffffff"))
    paint(img, np.clip(outline_mask(m, 1.6) - m, 0, 1), col * 0.55)
    paint(img, m, vgrad(W, H, cy - 50, cy + 50, mix(col, C("#ffffff"), 0.25), col * 0.85))
    e = emboss(m, 2.0)
    light(img, m, np.clip(e * 1.3, -0.3, 0.55))
    return img


def shape_card(skin, kind):
    """A cut gem set on the tile: on a jade-framed ivory face with a gold bezel (mahjong) or on a
    warm halo of its own colour with a silver bezel (fruit)."""
    img = tb.body(skin)
    cx, cy = face_center()
    if skin == "mahjong":
        tb.inset_frame(img, 9, 10, "#2f9f72", width=2.0, alpha=0.6)
        tb.inset_frame(img, 13, 7, "#c9a23a", width=1.2, alpha=0.5)
        pc.gem(img, kind, cx, cy, 36, mount="gold")
    else:
        halo = np.clip(1 - np.hypot(*[g - c for g, c in zip(grid(W, H), (cx, cy))]) / 58, 0, 1) ** 1.5
        paint(img, halo * tb.face_mask(), C(pc.SHAPE_COLOURS[kind][0]), 0.35)
        pc.gem(img, kind, cx, cy, 37, mount="silver")
    return img


def key_card(skin, pal):
    img = tb.body(skin)
    cx, cy = face_center()
    pc.key(img, cx - 3, cy + 3, 118, pal)
    return img


def kong(skin):
    """Level-preview stand-in for an ordinary tile: the face with a quiet emblem."""
    img = tb.body(skin)
    cx, cy = face_center()
    col = C("#2f9f72") if skin == "mahjong" else C("#ff8a5c")
    paint(img, m_circle(W, H, cx, cy, 26), col, 0.22)
    paint(img, m_circle(W, H, cx, cy, 14), col, 0.45)
    return img


# ---------------------------------------------------------------- board obstacles


def closed_number(n):
    s = tb.SKINS["closed"]
    x, y = grid(W, H)
    base = vgrad(W, H, 4, tb.FACE_BOTTOM, C(s["face"][0]), C(s["face"][1]))
    stripes = (np.mod(np.floor((x + y) / 9), 2) == 0).astype(np.float32)[..., None]
    img = tb.body("closed", face_fill=mix(base, base * 0.93, stripes))
    tb.inset_frame(img, 8, 10, "#ffffff", width=2.0, alpha=0.35)
    cx, cy = face_center()
    disc = m_circle(W, H, cx, cy, 24)
    paint(img, blur(shift(disc, 0, 2), 2), C("#000000"), 0.25)
    paint(img, disc, vgrad(W, H, cy - 24, cy + 24, C("#f2f3f5"), C("#cfd3d9")))
    m = m_glyph_fit(W, H, str(n), SANS_BOLD, (cx - 13, cy - 17, cx + 13, cy + 17))
    paint(img, m, C("#6b717b"))
    return img


def stone_block(seed=98):
    field = pc.stone_field(W, H, seed)
    img = tb.body("stone", face_fill=field)
    # Carved border and a chipped corner so it reads as rough stone, not a grey tile.
    frame = np.clip(cov(np.abs(sd_rrect(W, H, 12, 12, W - 12, tb.FACE_BOTTOM - 11, 10)) - 1.6), 0, 1)
    pc.carve(img, frame, depth=1.6, alpha=0.35)
    cracks = [[(22, 30), (30, 38), (28, 48), (36, 56)], [(108, 108), (100, 100), (104, 92)],
              [(98, 22), (92, 30), (96, 36)]]
    from gfx import m_line
    for pts in cracks:
        pc.carve(img, m_line(W, H, pts, 1.3), depth=1.0, alpha=0.45)
    return img


def shape_stone(kind):
    img = stone_block(seed={"circle": 103, "square": 104, "hexagon": 105, "triangle": 106}[kind])
    cx, cy = face_center()
    # The empty setting of the gem this stone takes, glowing faintly in that gem's colour.
    pc.socket(img, kind, cx, cy, 32)
    return img


def chains(pal):
    img = canvas(W, H)
    pc.chain(img, 4, 6, W - 4, H - 14, pal)
    pc.chain(img, W - 4, 6, 4, H - 14, pal)
    cx, cy = face_center()
    pc.padlock(img, cx, cy + 2, 40, pal)
    return img


def ice():
    img = canvas(W, H)
    whole = tb.body_mask()
    x, y = grid(W, H)
    sd = sd_rrect(W, H, 1, 1, W - 1, H - 1, tb.RADIUS)
    edge = np.clip(1 + sd / 14, 0, 1)  # 1 at the rim, 0 deep inside
    paint(img, whole, vgrad(W, H, 0, H, C("#dff6ff"), C("#8fd3f4")), 0.42)
    paint(img, whole * edge ** 2, C("#ffffff"), 0.55)
    # Diagonal glints.
    for off, wdt, a in ((-40, 9, 0.45), (-18, 4, 0.35), (52, 6, 0.3)):
        band = cov(np.abs((x - y * 0.55) - (W / 2 + off)) - wdt / 2, 1.5) * whole
        paint(img, band * np.clip(1 - y / H * 0.8, 0, 1), C("#ffffff"), a)
    # Frost cracks.
    from gfx import m_line
    for pts in ([(20, 120), (38, 104), (40, 90), (58, 80)], [(38, 104), (52, 112)],
                [(112, 30), (96, 46), (100, 60)], [(96, 46), (84, 44)]):
        paint(img, m_line(W, H, pts, 1.4) * whole, C("#ffffff"), 0.8)
    e = emboss(whole, 4)
    light(img, whole, np.clip(e * 1.8, 0, 0.8))
    paint(img, cov(np.abs(sd + 1.2) - 1.0), C("#bfeaff"), 0.9)
    for sx, sy, r in ((30, 26, 8), (104, 118, 6)):
        paint(img, m_poly(W, H, star_points(sx, sy, r, r * 0.22, 4, -90)), C("#ffffff"), 0.95)
    return img


def select():
    img = canvas(W, H)
    sd = sd_rrect(W, H, 3, 3, W - 3, H - 3, tb.RADIUS - 1)
    inside = np.clip(-sd, 0, None)
    glow = np.exp(-inside / 7.0) * cov(sd)
    paint(img, glow, C("#ffe14d"), 0.65)
    paint(img, cov(np.abs(sd + 2.5) - 3.0), vgrad(W, H, 0, H, C("#fff6a8"), C("#ffb01f")))
    paint(img, cov(np.abs(sd + 2.5) - 0.8), C("#ffffff"), 0.85)
    outer = np.exp(-np.clip(sd, 0, None) / 1.5) * (1 - cov(sd))
    paint(img, outer, C("#ffcf33"), 0.6)
    return img


def hint():
    img = canvas(W, H)
    sd = sd_rrect(W, H, 4, 4, W - 4, H - 4, tb.RADIUS - 1)
    inside = np.clip(-sd, 0, None)
    paint(img, np.exp(-inside / 10.0) * cov(sd), C("#5ff0ff"), 0.5)
    # Dashed band so it cannot be mistaken for the selection frame.
    x, y = grid(W, H)
    ang = np.arctan2(y - H / 2, x - W / 2)
    dash = (np.mod(ang / (2 * math.pi) * 24, 1) < 0.62).astype(np.float32)
    paint(img, cov(np.abs(sd + 2.5) - 2.6) * dash, C("#ffffff"))
    paint(img, cov(np.abs(sd + 2.5) - 3.6) * dash * (1 - cov(np.abs(sd + 2.5) - 2.6)), C("#19a7c9"))
    for sx, sy, r in ((14, 14, 13), (W - 14, H - 16, 11), (W - 16, 16, 7)):
        st = m_poly(W, H, star_points(sx, sy, r, r * 0.3, 4, -90))
        paint(img, outline_mask(st, 1.6), C("#19a7c9"))
        paint(img, st, C("#ffffff"))
    return img


# ---------------------------------------------------------------- link line

LINK_SIZE = 80  # the line's band is this tall; the joint is this square


def _link_profile(d):
    """Layers of the link line at distance d (pixels) from its centre: glow, amber rim, bright core."""
    glow = np.exp(-np.clip(d - 9, 0, None) / 9.0) * np.clip(1 - d / 39, 0, 1)
    rim = cov(d - 10.0, 1.2)
    core = cov(d - 6.6, 1.2)
    return glow, rim, core


def _paint_link(img, d):
    glow, rim, core = _link_profile(d)
    paint(img, glow, C("#ffc23a"), 0.55)
    paint(img, rim, C("#ff8f1f"))
    paint(img, core, C("#fffbe6"))
    return img


def link_stroke():
    """A band to stretch along a leg of the link path: the same profile at every x."""
    img = canvas(8, LINK_SIZE)
    _, y = grid(8, LINK_SIZE)
    return _paint_link(img, np.abs(y - LINK_SIZE / 2))


def link_joint():
    """The round joint laid on the ends and corners of the link path, so legs meet without a seam."""
    img = canvas(LINK_SIZE, LINK_SIZE)
    x, y = grid(LINK_SIZE, LINK_SIZE)
    return _paint_link(img, np.hypot(x - LINK_SIZE / 2, y - LINK_SIZE / 2))


# ---------------------------------------------------------------- main


def main():
    board = {}
    for n in range(1, 10):
        board[f"number{n:02d}_close.png"] = closed_number(n)
    for code, kind in zip(range(103, 107), ("circle", "square", "hexagon", "triangle")):
        board[f"symbol{code}.png"] = shape_stone(kind)
    board["symbol107.png"] = chains(pc.GOLD)
    board["symbol108.png"] = chains(pc.SILVER)
    board["zi.png"] = stone_block()
    board["bingkuai.png"] = ice()
    board["select.png"] = select()
    board["hint.png"] = hint()
    board["link_stroke.png"] = link_stroke()
    board["link_joint.png"] = link_joint()
    for name, img in board.items():
        save(img, os.path.join(BOARD, name))

    # Level previews share the board pictures, renamed the way level files call them.
    previews = {
        "bingkuai.png": board["bingkuai.png"], "symbol107.png": board["symbol107.png"],
        "symbol108.png": board["symbol108.png"], "zi.png": board["zi.png"],
        "yuanzi.png": board["symbol103.png"], "fangkuaizi.png": board["symbol104.png"],
        "hexasymbolzi.png": board["symbol105.png"], "sanjiaozi.png": board["symbol106.png"],
    }
    for n in range(1, 10):
        previews[f"number{n:02d}_close.png"] = board[f"number{n:02d}_close.png"]

    back = fanpaiback()
    for skin, art in (("mahjong", mahjong.tile_art), ("fruit", fruit.tile_art)):
        out = os.path.join(SYMBOL, skin)
        for tid in range(1, 43):
            save(art(tid), os.path.join(out, f"{tid}.png"))
        save(tileface(skin), os.path.join(out, "tileface.png"))
        save(carfront(skin), os.path.join(out, "carfront.png"))
        save(back, os.path.join(out, "fanpaiback.png"))
        save(blank(skin), os.path.join(out, "blank.png"))
        for n in range(1, 10):
            save(open_card(skin, n), os.path.join(out, f"open{n:02d}.png"))
        for code, kind in zip(range(203, 207), ("circle", "square", "hexagon", "triangle")):
            save(shape_card(skin, kind), os.path.join(out, f"symbol{code}.png"))
        save(key_card(skin, pc.GOLD), os.path.join(out, "symbol207.png"))
        save(key_card(skin, pc.SILVER), os.path.join(out, "symbol208.png"))
        save(kong(skin), os.path.join(out, "mahjong_kong.png"))
        for name, img in previews.items():
            save(img, os.path.join(out, name))


if __name__ == "__main__":
    main()
