#!/usr/bin/python3
"""The help cards of the board's mechanics, one picture per skin, in Resources/Sprites/UI/:
help_<card>_<skin>.png (640 x 400) for stones, face-down cards, sliding tiles, ice, locks and
keys, numbered cards and shapes, and the arrow that marks a moving path's cells on the board
(Resources/Sprites/Board/path_arrow.png). Each card is put together from the board art that make_board.py
has drawn for that skin, so a card shows the very tiles the player meets; run after it.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tilebody as tb  # noqa: E402
import ui_shop as shop  # noqa: E402
from gfx import ROOT, C, load, m_line, m_poly, over_at, paint, save, scaled  # noqa: E402

OUT = os.path.join(ROOT, "Resources", "Sprites", "UI")
SKINS = ("mahjong", "fruit")

S = 0.95  # tiles on a card, a little under their board size


def sym(skin, name):
    return load(os.path.join(ROOT, "Resources", "Symbol", skin, name + ".png"))


def board(name):
    return load(os.path.join(ROOT, "Resources", "Sprites", "Board", name + ".png"))


def face_tile(skin, face):
    """A face-up tile of picture `face`, the way the board draws it."""
    t = sym(skin, "tileface").copy()
    fx, fy = tb.W / 2, (tb.FACE_BOTTOM + 1) / 2
    over_at(t, sym(skin, str(face)), int(fx - 64), int(fy - 64))
    return t


def put(img, pic, cx, cy, s=S):
    """Places a picture centred at (cx, cy)."""
    p = scaled(pic, s)
    over_at(img, p, int(cx - p.shape[1] / 2), int(cy - p.shape[0] / 2))


def arrow(img, x0, y0, x1, y1, colour="#ff8f1f"):
    """A fat arrow from (x0, y0) to (x1, y1) with a white rim."""
    w, h = img.shape[1], img.shape[0]
    import math
    ang = math.atan2(y1 - y0, x1 - x0)
    hx, hy = x1 - 30 * math.cos(ang), y1 - 30 * math.sin(ang)
    nx, ny = -math.sin(ang), math.cos(ang)
    head = [(x1, y1), (hx + 22 * nx, hy + 22 * ny), (hx - 22 * nx, hy - 22 * ny)]
    paint(img, m_line(w, h, [(x0, y0), (hx, hy)], 22), C("#ffffff"))
    paint(img, m_poly(w, h, [(x1 + 8 * math.cos(ang), y1 + 8 * math.sin(ang)),
                             (hx + 32 * nx - 6 * math.cos(ang), hy + 32 * ny - 6 * math.sin(ang)),
                             (hx - 32 * nx - 6 * math.cos(ang), hy - 32 * ny - 6 * math.sin(ang))]), C("#ffffff"))
    paint(img, m_line(w, h, [(x0, y0), (hx, hy)], 12), C(colour))
    paint(img, m_poly(w, h, head), C(colour))


def cross(img, cx, cy, r=26):
    w, h = img.shape[1], img.shape[0]
    for a, b in (((cx - r, cy - r), (cx + r, cy + r)), ((cx - r, cy + r), (cx + r, cy - r))):
        paint(img, m_line(w, h, [a, b], 16), C("#ffffff"))
        paint(img, m_line(w, h, [a, b], 9), C("#e8402f"))


def card_stones(skin):
    img = shop.help_back()
    put(img, face_tile(skin, 5), 140, 230)
    put(img, board("zi"), 320, 230)
    put(img, face_tile(skin, 5), 500, 230)
    shop.link_line(img, [(140, 150), (140, 60), (500, 60), (500, 150)])
    return img


def card_cards(skin):
    img = shop.help_back()
    put(img, sym(skin, "fanpaiback"), 130, 210)
    arrow(img, 215, 210, 285, 210)
    put(img, face_tile(skin, 12), 370, 210)
    put(img, face_tile(skin, 12), 530, 210, 0.8)
    return img


def card_slides(skin):
    img = shop.help_back()
    # A column slides down into the place a matched pair left: arrows on the path's cells.
    put(img, face_tile(skin, 3), 170, 110, 0.62)
    put(img, face_tile(skin, 8), 170, 215, 0.62)
    paint(img, m_line(img.shape[1], img.shape[0], [(120, 290), (220, 290), (220, 370), (120, 370), (120, 290)], 4),
          C("#ffffff"), 0.8)
    arrow(img, 170, 250, 170, 330)
    arrow(img, 300, 90, 300, 340)
    put(img, face_tile(skin, 3), 450, 215, 0.62)
    put(img, face_tile(skin, 8), 450, 320, 0.62)
    return img


def card_ice(skin):
    img = shop.help_back()
    t = face_tile(skin, 20)
    over_at(t, board("bingkuai"), 0, 0)
    put(img, t, 150, 220)
    put(img, face_tile(skin, 9), 320, 220)
    put(img, face_tile(skin, 9), 490, 220)
    shop.link_line(img, [(320, 142), (320, 90), (490, 90), (490, 142)])
    arrow(img, 250, 120, 190, 150, "#2f8ee8")
    return img


def card_locks(skin):
    img = shop.help_back()
    for i, (lock, key) in enumerate((("symbol107", "symbol207"), ("symbol108", "symbol208"))):
        y = 110 + 180 * i
        put(img, sym(skin, key), 90, y, 0.62)
        put(img, sym(skin, key), 190, y, 0.62)
        arrow(img, 250, y, 330, y)
        t = face_tile(skin, 14 + i)
        over_at(t, board(lock), 0, 0)
        put(img, t, 420, y, 0.62)
        t = face_tile(skin, 24 + i)
        over_at(t, board(lock), 0, 0)
        put(img, t, 530, y, 0.62)
    return img


def card_numbers(skin):
    img = shop.help_back()
    put(img, sym(skin, "open01"), 110, 200, 0.8)
    put(img, sym(skin, "open01"), 230, 200, 0.8)
    arrow(img, 300, 200, 360, 200)
    put(img, sym(skin, "number02_close"), 430, 200, 0.8)
    arrow(img, 480, 290, 540, 290, "#46b52c")
    put(img, sym(skin, "open02"), 560, 200, 0.8)
    return img


def card_shapes(skin):
    img = shop.help_back()
    put(img, sym(skin, "symbol204"), 90, 200, 0.7)
    put(img, sym(skin, "symbol204"), 200, 200, 0.7)
    arrow(img, 260, 200, 340, 200)
    put(img, board("symbol104"), 420, 140, 0.62)
    put(img, board("symbol104"), 530, 260, 0.62)
    cross(img, 420, 140)
    cross(img, 530, 260)
    return img


def path_arrow(s=64):
    """The board's mark of a moving path's direction, pointing right (the game turns it): a soft
    white chevron with a dark rim, drawn under the tiles so it shows in the cells they leave."""
    from gfx import canvas, outline_mask
    img = canvas(s, s)
    m = m_poly(s, s, [(14, 10), (50, 32), (14, 54), (24, 32)])
    paint(img, outline_mask(m, 3), C("#123d5a"), 0.5)
    paint(img, m, C("#ffffff"), 0.75)
    return img


CARDS = {
    "stones": card_stones, "cards": card_cards, "slides": card_slides, "ice": card_ice,
    "locks": card_locks, "numbers": card_numbers, "shapes": card_shapes,
}


def main():
    save(path_arrow(), os.path.join(ROOT, "Resources", "Sprites", "Board", "path_arrow.png"))
    for skin in SKINS:
        for name, fn in CARDS.items():
            save(fn(skin), os.path.join(OUT, f"help_{name}_{skin}.png"))


if __name__ == "__main__":
    main()
