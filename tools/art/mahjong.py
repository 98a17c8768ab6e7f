"""Face art of the 42 mahjong tiles, 128 x 128 each, transparent around the design.

Ids: 1-9 characters, 10-18 circles, 19-27 bamboos, 28-31 winds, 32-34 dragons,
35-38 flowers, 39-42 seasons.
"""

import math

import numpy as np

from gfx import (CJK, SANS_BOLD, C, blur, canvas, cov, emboss, glyph_size, grid, light, m_circle, m_ellipse,
                 m_glyph_at, m_glyph_fit, m_poly, m_rrect, mix, paint, rot, sd_rrect, vgrad)

S = 128

INK_BLUE = C("#1b2f78")
RED = C("#cc2a2a")
GREEN = C("#17864a")
BLUE = C("#1f5fb8")

DOT = {
    "b": (C("#2a67c4"), C("#143e86")),
    "g": (C("#22a05a"), C("#0f6536")),
    "r": (C("#e0403a"), C("#9c1d1b")),
}

NUMERALS = "一二三四五六七八九"


def _ink(img, mask, color, dark=None, bevel=1.0):
    """Glyph or shape painted like lacquer inlaid in the face."""
    dark = color * 0.62 if dark is None else dark
    paint(img, mask, vgrad(S, S, 0, S, color * 1.06, color * 0.92))
    e = emboss(mask, bevel, light=(-0.4, -0.8, 0.55))
    light(img, mask, np.clip(e * 1.3, 0, 0.45))
    paint(img, mask * np.clip(-e * 1.5, 0, 1), dark, 0.8)
    return img


# ---------------------------------------------------------------- characters


def characters(n):
    img = canvas(S, S)
    num = NUMERALS[n - 1]
    # One size for all numerals so 一 stays a stroke and 八 does not balloon.
    size, bold = 66, 16
    gw, gh = glyph_size(num, CJK, size, bold=bold)
    m = m_glyph_at(S, S, num, CJK, size, 64, 30, bold=bold)
    if gw > 104 or gh > 54:
        m = m_glyph_fit(S, S, num, CJK, (12, 3, 116, 57), bold=bold)
    _ink(img, m, INK_BLUE)
    _ink(img, m_glyph_fit(S, S, "萬", CJK, (18, 60, 110, 126), bold=10), RED)
    return img


# ---------------------------------------------------------------- circles


def _dot(img, cx, cy, r, kind, inner=None):
    col, dark = DOT[kind]
    ic, idark = DOT[inner or kind]
    ivory = C("#fffaf0")
    outer = m_circle(S, S, cx, cy, r)
    # Soft contact shadow under the coin.
    paint(img, blur(m_circle(S, S, cx + 0.6, cy + 1.2, r), 1.2) * (1 - outer), C("#5a4a30"), 0.28)
    paint(img, outer, vgrad(S, S, cy - r, cy + r, col * 1.1, dark))
    paint(img, m_circle(S, S, cx, cy, r * 0.8), ivory)
    paint(img, m_circle(S, S, cx, cy, r * 0.64), vgrad(S, S, cy - r, cy + r, ic * 1.1, idark))
    # Petal ring between the inner disc and the centre.
    if r >= 14:
        for k in range(8):
            a = k * math.pi / 4
            paint(img, m_circle(S, S, cx + math.cos(a) * r * 0.42, cy + math.sin(a) * r * 0.42, r * 0.1),
                  ivory, 0.9)
    paint(img, m_circle(S, S, cx, cy, r * 0.26), ivory)
    paint(img, m_circle(S, S, cx, cy, r * 0.13), col)
    e = emboss(outer, max(1.0, r * 0.08))
    light(img, outer, np.clip(e * 1.3, -0.3, 0.5))
    # Specular glint.
    paint(img, m_ellipse(S, S, cx - r * 0.35, cy - r * 0.5, r * 0.28, r * 0.14, -30) * outer,
          C("#ffffff"), 0.35)


def _big_dot(img):
    cx = cy = 64
    r = 54
    ivory = C("#fffaf0")
    outer = m_circle(S, S, cx, cy, r)
    paint(img, blur(m_circle(S, S, cx + 0.8, cy + 1.5, r), 1.5) * (1 - outer), C("#5a4a30"), 0.3)
    paint(img, outer, vgrad(S, S, cy - r, cy + r, DOT["g"][0] * 1.1, DOT["g"][1]))
    paint(img, m_circle(S, S, cx, cy, r * 0.88), ivory)
    # Scalloped red band.
    band = m_circle(S, S, cx, cy, r * 0.8)
    for k in range(16):
        a = k * math.pi / 8
        band = np.maximum(band, m_circle(S, S, cx + math.cos(a) * r * 0.74, cy + math.sin(a) * r * 0.74, r * 0.1))
    paint(img, band, vgrad(S, S, cy - r, cy + r, DOT["r"][0] * 1.1, DOT["r"][1]))
    paint(img, m_circle(S, S, cx, cy, r * 0.66), ivory)
    paint(img, m_circle(S, S, cx, cy, r * 0.58), vgrad(S, S, cy - r, cy + r, DOT["b"][0] * 1.1, DOT["b"][1]))
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        paint(img, m_ellipse(S, S, cx + math.cos(a) * r * 0.36, cy + math.sin(a) * r * 0.36, r * 0.14, r * 0.07,
                             -math.degrees(a)), ivory)
    paint(img, m_circle(S, S, cx, cy, r * 0.2), ivory)
    paint(img, m_circle(S, S, cx, cy, r * 0.11), DOT["r"][0])
    e = emboss(outer, 3)
    light(img, outer, np.clip(e * 1.3, -0.3, 0.5))
    paint(img, m_ellipse(S, S, cx - r * 0.38, cy - r * 0.55, r * 0.3, r * 0.12, -30) * outer, C("#ffffff"), 0.3)


CIRCLES = {
    2: [(64, 33, 27, "g"), (64, 95, 27, "b")],
    3: [(29, 29, 22, "b"), (64, 64, 22, "r"), (99, 99, 22, "g")],
    4: [(36, 36, 24, "b"), (92, 36, 24, "g"), (36, 92, 24, "g"), (92, 92, 24, "b")],
    5: [(31, 31, 21, "b"), (97, 31, 21, "g"), (64, 64, 21, "r"), (31, 97, 21, "g"), (97, 97, 21, "b")],
    6: [(42, 22, 18, "g"), (86, 22, 18, "g"), (42, 67, 18, "r"), (86, 67, 18, "r"), (42, 106, 18, "r"),
        (86, 106, 18, "r")],
    7: [(26, 18, 15, "g"), (64, 31, 15, "g"), (102, 44, 15, "g"), (44, 79, 16.5, "r"), (84, 79, 16.5, "r"),
        (44, 111, 16.5, "r"), (84, 111, 16.5, "r")],
    8: [(44, 17, 14.5, "b"), (84, 17, 14.5, "b"), (44, 48.5, 14.5, "b"), (84, 48.5, 14.5, "b"),
        (44, 80, 14.5, "b"), (84, 80, 14.5, "b"), (44, 111.5, 14.5, "b"), (84, 111.5, 14.5, "b")],
    9: [(x, y, 17, k) for y, k in ((25, "b"), (64, "r"), (103, "g")) for x in (25, 64, 103)],
}


def circles(n):
    img = canvas(S, S)
    if n == 1:
        _big_dot(img)
    else:
        for cx, cy, r, k in CIRCLES[n]:
            _dot(img, cx, cy, r, k)
    return img


# ---------------------------------------------------------------- bamboos

STICK = {
    "g": (C("#3fae4f"), C("#1d6e2b"), C("#9be08a")),
    "b": (C("#3a7bd0"), C("#1c4690"), C("#9cc4f2")),
    "r": (C("#dc4038"), C("#8e1d19"), C("#f7a097")),
}


def _stick(img, cx, cy, h, kind, w=22.0, angle=0.0):
    col, dark, hi = STICK[kind]
    x0, x1 = cx - w / 2, cx + w / 2
    y0, y1 = cy - h / 2, cy + h / 2
    r = w * 0.42
    whole = cov(sd_rrect(S, S, x0, y0, x1, y1, r, angle))
    paint(img, blur(cov(sd_rrect(S, S, x0 + 0.8, y0 + 1.5, x1 + 0.8, y1 + 1.5, r, angle)), 1.0) * (1 - whole),
          C("#4a3a20"), 0.3)
    # Cylinder shading across the stick: dark rims, bright core left of centre.
    x, y = grid(S, S)
    if angle:
        x, y = rot(x, y, cx, cy, angle)
    t = np.clip((x - x0) / w, 0, 1)
    core = np.clip(1 - np.abs(t - 0.42) * 2.1, 0, 1)[..., None]
    field = mix(dark, col, np.clip(core * 1.6, 0, 1))
    field = mix(field, hi, np.clip(core - 0.55, 0, 1) * 1.4)
    paint(img, whole, field)
    # Joints at both ends and in the middle: a dark ring with a bright rim below it.
    for jy in (y0 + 2.6, cy, y1 - 2.6):
        band = cov(sd_rrect(S, S, x0 - 1.0, jy - 1.9, x1 + 1.0, jy + 1.9, 1.9, angle))
        paint(img, band, dark * 0.85)
        paint(img, cov(sd_rrect(S, S, x0, jy + 1.7, x1, jy + 2.7, 0.5, angle)) * whole, hi, 0.55)
    # Fine vein down each segment.
    paint(img, cov(sd_rrect(S, S, cx + w * 0.12 - 0.6, y0 + 6, cx + w * 0.12 + 0.6, y1 - 6, 0.6, angle)) * whole,
          dark, 0.35)
    return img


def _bird(img):
    """A round little bird on a bamboo perch for the one of bamboos."""
    bx, by = 46, 78
    for k, a in enumerate((118, 142, 166)):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        m = m_ellipse(S, S, bx + 19 * ca, by + 19 * sa, 20, 7.5, a)
        _ink(img, m, (BLUE, GREEN, BLUE)[k])
        paint(img, m_circle(S, S, bx + 31 * ca, by + 31 * sa, 4.4), C("#fff4d0"))
        paint(img, m_circle(S, S, bx + 31 * ca, by + 31 * sa, 2.5), RED)
    _stick(img, 66, 112, 84, "g", w=9, angle=90)
    for lx in (62, 74):
        paint(img, m_rrect(S, S, lx - 1.8, 92, lx + 1.8, 110, 1.5), C("#c77a1a"))
    crest = np.maximum(m_ellipse(S, S, 80, 30, 4, 9, -25), m_ellipse(S, S, 88, 27, 4, 10, 0))
    _ink(img, np.maximum(crest, m_ellipse(S, S, 95, 31, 3.5, 8, 30)), RED)
    body = np.maximum(m_ellipse(S, S, 66, 74, 28, 21, -25), m_circle(S, S, 86, 48, 16))
    _ink(img, body, C("#2f9f4f"), bevel=1.5)
    paint(img, m_ellipse(S, S, 76, 80, 15, 12, -25) * body, C("#ffd36a"))
    _ink(img, m_ellipse(S, S, 58, 72, 19, 10, 160), BLUE)
    _ink(img, m_poly(S, S, [(100, 43), (114, 48), (100, 54)]), C("#f0a020"))
    paint(img, m_circle(S, S, 91, 46, 4.6), C("#ffffff"))
    paint(img, m_circle(S, S, 92, 46, 2.6), C("#1a1a2a"))
    return img


BAMBOOS = {
    2: [(64, 34, 54, "g"), (64, 94, 54, "b")],
    3: [(64, 34, 54, "b"), (40, 94, 54, "g"), (88, 94, 54, "g")],
    4: [(40, 34, 54, "b"), (88, 34, 54, "g"), (40, 94, 54, "g"), (88, 94, 54, "b")],
    5: [(28, 34, 54, "g"), (100, 34, 54, "b"), (64, 64, 54, "r"), (28, 94, 54, "b"), (100, 94, 54, "g")],
    6: [(x, y, 54, k) for y, k in ((34, "g"), (94, "b")) for x in (30, 64, 98)],
    7: [(64, 22, 36, "r")] + [(x, y, 36, "g") for y in (64, 106) for x in (30, 64, 98)],
    9: [(x, y, 36, k) for y in (22, 64, 106) for x, k in ((30, "g"), (64, "r"), (98, "b"))],
}


def bamboos(n):
    img = canvas(S, S)
    if n == 1:
        return _bird(img)
    if n == 8:
        for y, sign in ((34, 1), (94, -1)):
            _stick(img, 22, y, 54, "g")
            _stick(img, 106, y, 54, "g")
            _stick(img, 51, y, 54, "b", w=19, angle=-20 * sign)
            _stick(img, 77, y, 54, "b", w=19, angle=20 * sign)
        return img
    for cx, cy, h, k in BAMBOOS[n]:
        _stick(img, cx, cy, h, k)
    return img


# ---------------------------------------------------------------- honours


def big_glyph(ch, color, box=(10, 6, 118, 122)):
    img = canvas(S, S)
    _ink(img, m_glyph_fit(S, S, ch, CJK, box, bold=8), color, bevel=1.3)
    return img


def white_dragon():
    img = canvas(S, S)
    outer = m_rrect(S, S, 22, 8, 106, 120, 6) - m_rrect(S, S, 31, 17, 97, 111, 3)
    inner = m_rrect(S, S, 37, 23, 91, 105, 2) - m_rrect(S, S, 41, 27, 87, 101, 1)
    _ink(img, np.clip(outer, 0, 1), BLUE)
    _ink(img, np.clip(inner, 0, 1), BLUE)
    return img


FLOWERS = [("梅", C("#c2185b")), ("蘭", C("#7b3fa8")), ("菊", C("#d9731a")), ("竹", C("#1f8a4c"))]
SEASONS = [("春", C("#2e9d4a")), ("夏", C("#d93b2b")), ("秋", C("#c77514")), ("冬", C("#2667c9"))]


def _badge_number(img, cx, cy, n):
    m = m_glyph_fit(S, S, str(n), SANS_BOLD, (cx - 8, cy - 9.5, cx + 8, cy + 9.5))
    paint(img, blur(m, 1.0), C("#000000"), 0.3)
    paint(img, m, C("#ffffff"))


def _flower_badge(img, cx, cy, n):
    """Five-petal blossom: the mark of the four flowers."""
    petals = m_circle(S, S, cx, cy, 12)
    for k in range(5):
        a = math.radians(-90 + k * 72)
        petals = np.maximum(petals, m_circle(S, S, cx + math.cos(a) * 10.5, cy + math.sin(a) * 10.5, 10))
    paint(img, blur(shift_down(petals), 1.3), C("#5a2030"), 0.3)
    _ink(img, petals, C("#ec4f86"))
    _badge_number(img, cx, cy, n)


def _season_badge(img, cx, cy, n):
    """Sun with twelve rays: the mark of the four seasons."""
    rays = np.zeros((S, S), np.float32)
    for k in range(12):
        a = math.radians(k * 30)
        rays = np.maximum(rays, m_poly(S, S, [
            (cx + math.cos(a - 0.2) * 13, cy + math.sin(a - 0.2) * 13),
            (cx + math.cos(a) * 21.5, cy + math.sin(a) * 21.5),
            (cx + math.cos(a + 0.2) * 13, cy + math.sin(a + 0.2) * 13)]))
    disc = np.maximum(rays, m_circle(S, S, cx, cy, 14.5))
    paint(img, blur(shift_down(disc), 1.3), C("#102840"), 0.3)
    _ink(img, disc, C("#2a86d6"))
    _badge_number(img, cx, cy, n)


def shift_down(m):
    out = np.zeros_like(m)
    out[1:] = m[:-1]
    return out


def _accent_glyph(n, table, badge):
    ch, col = table[n - 1]
    img = canvas(S, S)
    _ink(img, m_glyph_fit(S, S, ch, CJK, (6, 28, 98, 126), bold=8), col, bevel=1.2)
    badge(img, 104, 24, n)
    return img


def flower(n):
    return _accent_glyph(n, FLOWERS, _flower_badge)


def season(n):
    return _accent_glyph(n, SEASONS, _season_badge)


def tile_art(tid):
    if 1 <= tid <= 9:
        return characters(tid)
    if 10 <= tid <= 18:
        return circles(tid - 9)
    if 19 <= tid <= 27:
        return bamboos(tid - 18)
    if 28 <= tid <= 31:
        return big_glyph("東南西北"[tid - 28], INK_BLUE)
    if tid == 32:
        return big_glyph("中", RED)
    if tid == 33:
        return big_glyph("發", GREEN)
    if tid == 34:
        return white_dragon()
    if 35 <= tid <= 38:
        return flower(tid - 34)
    if 39 <= tid <= 42:
        return season(tid - 38)
    raise ValueError(tid)


__all__ = ["tile_art"]
