#!/usr/bin/python3
"""Interface art: panels, buttons, icons, signs and backgrounds in Resources/Sprites/UI/.

One look throughout: thick dark outline in the fill's own hue, vertical gradient,
a bottom lip for depth, and a soft gloss on the upper half. Panels, buttons,
the ribbon and the progress bar are built from signed distances only, so each
edge band is constant along its length and the pictures stretch as 9-slices.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pieces as pc  # noqa: E402
from gfx import (ROOT, SANS_BOLD, C, blur, canvas, cov, emboss, grid, light, m_circle, m_ellipse,  # noqa: E402
                 m_glyph_fit, m_line, m_poly, m_rrect, mix, outline_mask, over_at, paint, rgrad, save,
                 sd_circle, sd_rrect, sd_segment, shift, star_points, stops_field, vgrad)

UI = os.path.join(ROOT, "Resources", "Sprites", "UI")

PAL = {
    "green": dict(top="#a6ee5c", bottom="#46b52c", lip="#2f8a1d", line="#1c5a10"),
    "orange": dict(top="#ffd15c", bottom="#ff8f1f", lip="#d0600b", line="#7e3504"),
    "blue": dict(top="#8fdcff", bottom="#2f8ee8", lip="#1f60b8", line="#123d78"),
    "grey": dict(top="#e6e9ed", bottom="#a9b0ba", lip="#80878f", line="#50565f"),
    # The grey button carries a white label, so its face is dark enough for white to read.
    "slate": dict(top="#858e9a", bottom="#535c68", lip="#3e454f", line="#272c33"),
    "red": dict(top="#ff8a78", bottom="#e8402f", lip="#b0261a", line="#6a1208"),
    "gold": dict(top="#fff27a", bottom="#ffb81a", lip="#d98506", line="#8a4a04"),
    "pink": dict(top="#ff9ec4", bottom="#f0508f", lip="#c02d6a", line="#7a1240"),
    "dusk": dict(top="#9ea3ec", bottom="#5358b8", lip="#3c4192", line="#1c1f52"),
}

OUTLINE = 4.0


# ---------------------------------------------------------------- generic builders


def _gloss_band(img, w, h, x0, y0, x1, y1, r, alpha=0.5):
    sd = sd_rrect(w, h, x0, y0, x1, y1, r)
    _, y = grid(w, h)
    fade = np.clip(1 - (y - y0) / max(y1 - y0, 1), 0, 1) ** 0.8
    paint(img, cov(sd) * (0.35 + 0.65 * fade), C("#ffffff"), alpha)


def pill(w, h, pal, r=None, lip=9, outline=OUTLINE, shadow=5, gloss=True):
    """Rounded 3D button body filling w x h (shadow included at the bottom)."""
    p = PAL[pal]
    img = canvas(w, h)
    bottom = h - shadow
    r = r if r is not None else (bottom - 2) / 2
    # Drop shadow, outline, lip, face.
    paint(img, blur(cov(sd_rrect(w, h, 2, 2 + shadow, w - 2, bottom + shadow - 1, r)), 2.0), C("#000000"), 0.28)
    paint(img, cov(sd_rrect(w, h, 1, 1, w - 1, bottom, r)), C(p["line"]))
    o = outline
    paint(img, cov(sd_rrect(w, h, 1 + o, 1 + o, w - 1 - o, bottom - o, r - o)), C(p["lip"]))
    face_sd = sd_rrect(w, h, 1 + o, 1 + o, w - 1 - o, bottom - o - lip, r - o)
    paint(img, cov(face_sd), vgrad(w, h, 1 + o, bottom - o - lip, C(p["top"]), C(p["bottom"])))
    # Soft inner rim light along the face edge.
    paint(img, cov(np.abs(face_sd + 2.2) - 0.9), C("#ffffff"), 0.28)
    if gloss:
        gy1 = 1 + o + (bottom - 2 * o - lip) * 0.48
        inset = max(r * 0.45, 8)
        _gloss_band(img, w, h, 1 + o + inset, 1 + o + 4, w - 1 - o - inset, gy1, min(r * 0.6, (gy1 - o - 5) / 2), 0.5)
    return img


def roundel(d, pal, lip=7, outline=OUTLINE, shadow=5):
    """Round 3D button of diameter d (shadow below, so the picture is d x (d + shadow))."""
    p = PAL[pal]
    w, h = d, d + shadow
    img = canvas(w, h)
    c = d / 2
    paint(img, blur(m_circle(w, h, c, c + shadow, c - 2), 2.0), C("#000000"), 0.28)
    paint(img, m_circle(w, h, c, c, c - 1), C(p["line"]))
    paint(img, m_circle(w, h, c, c, c - 1 - outline), C(p["lip"]))
    fr = c - 1 - outline - lip / 2
    fc = c - lip / 2
    paint(img, m_circle(w, h, c, fc, fr), vgrad(w, h, fc - fr, fc + fr, C(p["top"]), C(p["bottom"])))
    paint(img, cov(np.abs(sd_circle(w, h, c, fc, fr - 2.2)) - 0.9), C("#ffffff"), 0.25)
    gl = m_ellipse(w, h, c, fc - fr * 0.45, fr * 0.68, fr * 0.38)
    _, y = grid(w, h)
    paint(img, gl * np.clip(1 - (y - (fc - fr * 0.85)) / (fr * 0.8), 0.25, 1), C("#ffffff"), 0.45)
    return img, (c, fc, fr)


def icon(img, mask, line="#123d78", fill="#ffffff", width=3.0, shadow=True):
    """White icon with a dark outline, as printed on a button."""
    o = outline_mask(mask, width)
    if shadow:
        paint(img, blur(shift(o, 0, 3), 1.5), C("#000000"), 0.25)
    paint(img, o, C(line))
    paint(img, mask, C(fill) if isinstance(fill, str) else fill)
    return img


def candy(img, mask, pal, y0, y1, outline=3.5, bevel=3.0, gloss=0.5):
    p = PAL[pal]
    paint(img, blur(shift(mask, 0, 4), 2.5), C("#000000"), 0.25)
    pc.glossy(img, mask, p["top"], p["bottom"], p["line"], y0, y1, outline=outline, bevel=bevel, gloss=gloss)
    return img


def text_sign(img, text, box, fill_top, fill_bottom, line, white=6.0, dark=4.0, bold=0):
    """Bold lettering with a white rim and a dark outer outline."""
    w, h = img.shape[1], img.shape[0]
    m = m_glyph_fit(w, h, text, SANS_BOLD, box, bold=bold)
    rim = outline_mask(m, white)
    outer = outline_mask(rim, dark)
    paint(img, blur(shift(outer, 0, 5), 3), C("#000000"), 0.3)
    paint(img, outer, C(line))
    paint(img, rim, C("#ffffff"))
    paint(img, m, vgrad(w, h, box[1], box[3], C(fill_top), C(fill_bottom)))
    _, y = grid(w, h)
    paint(img, m * (y < (box[1] + box[3]) / 2 - 2), C("#ffffff"), 0.25)
    return img


# ---------------------------------------------------------------- panels

PANEL = 192
PANEL_INSET = 48


def panel(dark=False):
    """9-slice panel: 192 x 192, 48 px border on every side, flat centre."""
    s = PANEL
    img = canvas(s, s)
    sh = 6
    r = 34
    x0, y0, x1, y1 = 2, 2, s - 2, s - 2 - sh
    paint(img, blur(cov(sd_rrect(s, s, x0, y0 + sh, x1, y1 + sh, r)), 2.5), C("#000000"), 0.3)
    if dark:
        line, band, band2, inner, hl = "#0d1633", "#3a5aa8", "#28407e", "#1b2a55", "#7fa6ff"
    else:
        line, band, band2, inner, hl = "#6b3410", "#ffa53a", "#e8791a", "#fff4dc", "#ffe0a8"
    outer_sd = sd_rrect(s, s, x0, y0, x1, y1, r)
    paint(img, cov(outer_sd), C(line))
    band_sd = outer_sd + 4
    d = np.clip(-band_sd / 14, 0, 1)[..., None]
    paint(img, cov(band_sd), mix(C(band), C(band2), d))
    paint(img, cov(np.abs(band_sd + 1.8) - 0.9), C(hl), 0.8)
    inner_sd = outer_sd + 18
    paint(img, cov(inner_sd + 0.5), C(line), 0.55)
    paint(img, cov(inner_sd + 2), C(inner), 0.92 if dark else 1.0)
    # Inner shade just inside the border, constant along each edge.
    shade = np.clip(1 + (inner_sd + 2) / 10, 0, 1) * cov(inner_sd + 2)
    paint(img, shade ** 2, C("#000000") if dark else C("#e8b77a"), 0.35)
    return img


# ---------------------------------------------------------------- icons


def heart_pts(cx, cy, size, n=120):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 34, cy - y * size / 34))
    return pts


def star_mask(w, h, cx, cy, r, rin=0.5, round_=None):
    m = m_poly(w, h, star_points(cx, cy, r, r * rin))
    rr = round_ if round_ is not None else r * 0.07
    b = blur(m, rr)
    return np.clip((b - 0.5) * 3 + 0.5, 0, 1).astype(np.float32)


def star(grey=False):
    s = 128
    img = canvas(s, s)
    m = star_mask(s, s, 64, 68, 58, 0.5, 3.0)
    candy(img, m, "grey" if grey else "gold", 12, 124, outline=4, bevel=4, gloss=0.45)
    if not grey:
        paint(img, m_poly(s, s, star_points(42, 44, 10, 2.5, 4, -90)), C("#ffffff"), 0.9)
    return img


def coin():
    s = 96
    img = canvas(s, s)
    outer = m_circle(s, s, 48, 46, 42)
    paint(img, blur(shift(outer, 0, 4), 2.5), C("#000000"), 0.25)
    pc.glossy(img, outer, "#fff07a", "#f2a20c", "#8a4a04", 4, 88, outline=3.5, bevel=3, gloss=0.35)
    ring = cov(np.abs(sd_circle(s, s, 48, 46, 31)) - 2.0)
    paint(img, ring, C("#c97a06"), 0.8)
    st = star_mask(s, s, 48, 47, 21, 0.48, 1.5)
    paint(img, outline_mask(st, 1.5), C("#b06a05"))
    paint(img, st, vgrad(s, s, 26, 68, C("#fff6b0"), C("#ffc629")))
    paint(img, m_poly(s, s, star_points(30, 26, 8, 2, 4, -90)), C("#ffffff"), 0.9)
    return img


def heart(unlimited=False):
    s = 96
    img = canvas(s, s)
    m = m_poly(s, s, heart_pts(48, 46, 80))
    candy(img, m, "red", 8, 86, outline=3.5, bevel=3.5, gloss=0.5)
    if unlimited:
        # Lemniscate of Bernoulli for the infinity sign.
        pts = []
        for i in range(161):
            t = 2 * math.pi * i / 160
            d = 1 + math.sin(t) ** 2
            pts.append((48 + 21 * math.cos(t) / d, 45 + 21 * math.sin(t) * math.cos(t) / d))
        inf = m_line(s, s, pts, 7.5)
        paint(img, outline_mask(inf, 2.5), C("#8a1208"))
        paint(img, inf, C("#ffffff"))
    return img


def prop_find():
    s = 128
    img = canvas(s, s)
    handle = cov(sd_segment(s, s, 78, 80, 108, 110, 10))
    paint(img, blur(shift(handle, 0, 4), 2.5), C("#000000"), 0.25)
    pc.glossy(img, handle, "#ffb45a", "#c8601a", "#5e2a08", 70, 118, outline=3.5, bevel=2.5, gloss=0.3)
    rim = cov(np.abs(sd_circle(s, s, 54, 54, 36)) - 7)
    lens = m_circle(s, s, 54, 54, 32)
    paint(img, blur(shift(rim, 0, 4), 2.5), C("#000000"), 0.25)
    paint(img, lens, rgrad(s, s, 44, 42, 40, C("#eafaff"), C("#7fd0f2")), 0.92)
    paint(img, m_ellipse(s, s, 42, 40, 14, 8, -40), C("#ffffff"), 0.75)
    pc.glossy(img, rim, "#9ad8ff", "#2f7fd8", "#123d78", 18, 90, outline=3.0, bevel=2.0, gloss=0.35)
    return img


def arrow_arc(w, h, cx, cy, r, a0, a1, width):
    """Arc from a0 to a1 (degrees, clockwise on screen) ending in an arrow head."""
    pts = []
    n = 40
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    body = m_line(w, h, pts[:-4], width)
    a = math.radians(a1)
    tx, ty = -math.sin(a), math.cos(a)  # tangent (clockwise)
    if a1 < a0:
        tx, ty = -tx, -ty
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    nx, ny = math.cos(a), math.sin(a)
    hw = width * 1.25
    tip = (ex + tx * width * 1.1, ey + ty * width * 1.1)
    head = m_poly(w, h, [tip, (ex + nx * hw - tx * width * 0.5, ey + ny * hw - ty * width * 0.5),
                         (ex - nx * hw - tx * width * 0.5, ey - ny * hw - ty * width * 0.5)])
    return np.maximum(body, head)


def prop_shuffle():
    s = 128
    img = canvas(s, s)
    a = arrow_arc(s, s, 64, 64, 38, 200, 340, 14)
    b = arrow_arc(s, s, 64, 64, 38, 20, 160, 14)
    candy(img, a, "green", 20, 70, outline=3.5, bevel=2.5, gloss=0.35)
    candy(img, b, "orange", 58, 108, outline=3.5, bevel=2.5, gloss=0.35)
    return img


def prop_time():
    s = 128
    img = canvas(s, s)
    cx, cy, r = 58, 62, 44
    for bx in (-26, 26):
        bell = m_circle(s, s, cx + bx, cy - 38, 11)
        candy(img, bell, "red", cy - 50, cy - 26, outline=3, bevel=2, gloss=0.3)
    body = m_circle(s, s, cx, cy, r)
    candy(img, body, "red", cy - r, cy + r, outline=3.5, bevel=3, gloss=0.0)
    face = m_circle(s, s, cx, cy, r - 9)
    paint(img, face, rgrad(s, s, cx - 10, cy - 12, r, C("#ffffff"), C("#e6eef5")))
    for k in range(12):
        a = math.radians(k * 30)
        ln = 6 if k % 3 == 0 else 3
        paint(img, m_line(s, s, [(cx + math.cos(a) * (r - 13), cy + math.sin(a) * (r - 13)),
                                 (cx + math.cos(a) * (r - 13 - ln), cy + math.sin(a) * (r - 13 - ln))], 3),
              C("#50565f"))
    paint(img, m_line(s, s, [(cx, cy), (cx, cy - 22)], 5.5), C("#2b3038"))
    paint(img, m_line(s, s, [(cx, cy), (cx + 16, cy + 8)], 5.5), C("#2b3038"))
    paint(img, m_circle(s, s, cx, cy, 4.5), C("#e8402f"))
    paint(img, m_ellipse(s, s, cx - 12, cy - 20, 16, 7, -25) * face, C("#ffffff"), 0.5)
    plus = np.maximum(m_rrect(s, s, 92, 79, 122, 91, 4), m_rrect(s, s, 101, 70, 113, 100, 4))
    disc = m_circle(s, s, 107, 85, 20)
    candy(img, disc, "green", 65, 105, outline=3, bevel=2.5, gloss=0.35)
    icon(img, plus, line="#1c5a10", width=1.5, shadow=False)
    return img


def lock_icon():
    s = 96
    img = canvas(s, s)
    pc.padlock(img, 48, 52, 56, pc.GOLD)
    return img


def plus_icon():
    s = 64
    img = canvas(s, s)
    disc = m_circle(s, s, 32, 30, 27)
    candy(img, disc, "green", 3, 57, outline=3, bevel=2.5, gloss=0.4)
    plus = np.maximum(m_rrect(s, s, 16, 25, 48, 35, 4), m_rrect(s, s, 27, 14, 37, 46, 4))
    icon(img, plus, line="#1c5a10", width=1.6, shadow=False)
    return img


def badge():
    s = 48
    img = canvas(s, s)
    paint(img, blur(m_circle(s, s, 24, 26, 21), 1.5), C("#000000"), 0.3)
    paint(img, m_circle(s, s, 24, 24, 22), C("#ffffff"))
    paint(img, m_circle(s, s, 24, 24, 19), vgrad(s, s, 5, 43, C("#ff6a5a"), C("#d92a1f")))
    paint(img, m_ellipse(s, s, 24, 15, 12, 6) * m_circle(s, s, 24, 24, 19), C("#ffffff"), 0.35)
    return img


# ---------------------------------------------------------------- signs and banners

RIBBON_W, RIBBON_H = 512, 128
RIBBON_INSET = 112


# The red title ribbon, and the dusk one that carries the bad news at a lost level's end.
RIBBON_LOOKS = {
    "red": dict(pal="red", tail=("#e8402f", "#a8231a"), fold="#6a1208", rim="#ffd0c8"),
    "dusk": dict(pal="dusk", tail=("#5a5fb8", "#33378a"), fold="#161942", rim="#d4d8ff"),
}


def ribbon(look="red"):
    """Title ribbon, 512 x 128; stretch horizontally with 112 px ends."""
    w, h = RIBBON_W, RIBBON_H
    img = canvas(w, h)
    k = RIBBON_LOOKS[look]
    p = PAL[k["pal"]]
    # Tails: behind the band, lower, with a V notch.
    for side in (-1, 1):
        xo = 0 if side < 0 else w
        pts = [(xo - side * 4, 40), (xo - side * 96, 40), (xo - side * 96, 104), (xo - side * 4, 104),
               (xo - side * 30, 72)]
        t = m_poly(w, h, pts)
        paint(img, blur(shift(t, 0, 4), 2), C("#000000"), 0.25)
        paint(img, outline_mask(t, 3.5), C(p["line"]))
        paint(img, t, vgrad(w, h, 40, 104, C(k["tail"][0]), C(k["tail"][1])))
        fold = m_poly(w, h, [(xo - side * 96, 90), (xo - side * 74, 104), (xo - side * 96, 104)])
        paint(img, fold, C(k["fold"]), 0.8)
    band_sd = sd_rrect(w, h, 64, 14, w - 64, 94, 10)
    paint(img, blur(shift(cov(band_sd), 0, 5), 2.5), C("#000000"), 0.3)
    paint(img, cov(band_sd - OUTLINE), C(p["line"]))
    paint(img, cov(band_sd), vgrad(w, h, 14, 94, C(p["top"]), C(p["bottom"])))
    paint(img, cov(np.abs(band_sd + 6) - 1.2), C(k["rim"]), 0.7)
    _gloss_band(img, w, h, 76, 20, w - 76, 52, 8, 0.35)
    return img


def ready_sign():
    w, h = 420, 180
    img = canvas(w, h)
    body = pill(w, h, "orange", r=44, lip=12, shadow=8)
    over_at(img, body, 0, 0)
    text_sign(img, "Ready", (58, 26, w - 58, 138), "#ffffff", "#fff0c8", "#7e3504", white=0, dark=5)
    return img


def go_sign():
    w, h = 360, 220
    img = canvas(w, h)
    # Starburst behind the word.
    x, y = grid(w, h)
    ang = np.arctan2(y - h / 2, x - w / 2)
    rad = np.hypot((x - w / 2) / 1.5, y - h / 2)
    burst_r = 92 + 14 * np.cos(ang * 12)
    burst = cov(rad - burst_r, 1.5)
    paint(img, blur(shift(burst, 0, 5), 3), C("#000000"), 0.25)
    paint(img, outline_mask(burst, 4), C(PAL["green"]["line"]))
    paint(img, burst, rgrad(w, h, w / 2, h / 2 - 20, 120, C("#d8ff8a"), C("#4cc02e")))
    text_sign(img, "Go!", (70, 36, w - 70, 184), "#ffffff", "#fff6d0", "#1c5a10", white=0, dark=6)
    return img


def hand():
    """Cartoon hand pointing up; the fingertip is at (46, 8)."""
    s = 128
    img = canvas(s, s)
    skin, skin_dark, line = C("#ffd9b5"), C("#f0a878"), "#7a3e1c"
    finger = cov(sd_rrect(s, s, 36, 6, 57, 72, 10.5))
    palm = cov(sd_rrect(s, s, 34, 52, 98, 108, 20))
    knuckles = np.zeros((s, s), np.float32)
    for kx in (66, 80, 92):
        knuckles = np.maximum(knuckles, cov(sd_rrect(s, s, kx - 8, 48, kx + 8, 80, 8)))
    thumb = m_ellipse(s, s, 34, 78, 16, 10, -55)
    m = np.maximum.reduce([finger, palm, knuckles, thumb])
    cuff = cov(sd_rrect(s, s, 40, 100, 104, 124, 6))
    paint(img, blur(shift(np.maximum(m, cuff), 3, 4), 2.5), C("#000000"), 0.3)
    paint(img, outline_mask(np.maximum(m, cuff), 3.5), C(line))
    paint(img, m, vgrad(s, s, 6, 110, skin, mix(skin, skin_dark, 0.6)))
    e = emboss(m, 3)
    light(img, m, np.clip(e * 1.2, -0.25, 0.4))
    for kx in (72, 86):
        paint(img, m_line(s, s, [(kx, 52), (kx, 66)], 2.2), C(line), 0.5)
    paint(img, m_line(s, s, [(40, 74), (52, 82)], 2.2), C(line), 0.5)
    paint(img, m_ellipse(s, s, 46, 14, 5, 3.5), C("#ffffff"), 0.7)
    paint(img, cuff, vgrad(s, s, 100, 124, C("#8fdcff"), C("#2f8ee8")))
    paint(img, m_rrect(s, s, 44, 104, 100, 108, 2), C("#ffffff"), 0.5)
    return img


# ---------------------------------------------------------------- gift box

GIFT = 256


# The week's gift boxes grow richer: pink with a gold ribbon, then royal purple with a gold
# ribbon and studs, and on day 7 a gold box with a red ribbon, a gem on the knot and sparkles.
GIFT_STYLES = {
    "": dict(box=("#ff7fae", "#d9336f", "#6e0e33"), lid=("#ff9ec4", "#e8407f", "#6e0e33"), ribbon="gold"),
    "rich": dict(box=("#b98cff", "#6a2fc9", "#2e0f66"), lid=("#cfa8ff", "#7d3fe0", "#2e0f66"), ribbon="gold",
                 studs=True),
    "grand": dict(box=("#ffe68a", "#e0a010", "#7a4a06"), lid=("#fff0a8", "#f0b41c", "#7a4a06"), ribbon="red",
                  studs=True, gem=True, sparkles=True),
}


def ribbon_field(w, h, x0, x1, style):
    if GIFT_STYLES[style]["ribbon"] == "red":
        x, _ = grid(w, h)
        t = np.clip((x - x0) / (x1 - x0), 0, 1)
        return stops_field(t, [(0.0, C("#a3121c")), (0.35, C("#ff6b6b")), (0.7, C("#e8302f")), (1.0, C("#8f0f18"))])
    return hgradient(w, h, x0, x1)


def gift_base(style=""):
    st = GIFT_STYLES[style]
    s = GIFT
    img = canvas(s, s)
    if st.get("sparkles"):
        for sx, sy, r in ((30, 150, 14), (226, 132, 12), (40, 222, 9), (218, 214, 10)):
            star = m_poly(s, s, star_points(sx, sy, r, r * 0.28, 4, -90))
            paint(img, blur(star, 2.5), C("#fff3a0"), 0.8)
            paint(img, star, C("#ffffff"))
    box = cov(sd_rrect(s, s, 52, 118, 204, 236, 10))
    paint(img, blur(shift(box, 0, 6), 3), C("#000000"), 0.3)
    top, bottom, line = st["box"]
    pc.glossy(img, box, top, bottom, line, 118, 236, outline=4, bevel=3, gloss=0.0)
    paint(img, box * np.clip(1 - (grid(s, s)[1] - 118) / 20, 0, 1), C("#000000"), 0.25)
    rib = cov(sd_rrect(s, s, 114, 118, 142, 236, 2)) * box
    paint(img, rib, ribbon_field(s, s, 114, 142, style))
    if st.get("studs"):
        for sx, sy in ((66, 132), (190, 132), (66, 222), (190, 222)):
            stud = m_circle(s, s, sx, sy, 6)
            pc.glossy(img, stud, "#fff6a0", "#f2a20c", "#8a4a04", sy - 6, sy + 6, outline=1.5, bevel=1.5, gloss=0.5)
    return img


def hgradient(w, h, x0, x1):
    x, _ = grid(w, h)
    t = np.clip((x - x0) / (x1 - x0), 0, 1)
    return stops_field(t, [(0.0, C("#e39a0a")), (0.35, C("#fff27a")), (0.7, C("#ffc21a")), (1.0, C("#d98506"))])


def gift_lid(style=""):
    """The lid with its bow; pivot for opening is its bottom centre (128, 126)."""
    st = GIFT_STYLES[style]
    red = st["ribbon"] == "red"
    bow = ("#ff8a8a", "#d42a2a", "#6e0a10") if red else ("#fff27a", "#f2a20c", "#8a4a04")
    tail = ("#ff7070", "#c01f22", "#6e0a10") if red else ("#ffd84a", "#e39a0a", "#8a4a04")
    s = GIFT
    img = canvas(s, s)
    for side in (-1, 1):
        loop = m_ellipse(s, s, 128 + side * 30, 66, 30, 18, side * -25)
        hole = m_ellipse(s, s, 128 + side * 30, 66, 15, 7, side * -25)
        m = np.clip(loop - hole, 0, 1)
        pc.glossy(img, m, bow[0], bow[1], bow[2], 46, 88, outline=3.5, bevel=2.5, gloss=0.3)
        tl = m_poly(s, s, [(128, 84), (128 + side * 18, 84), (128 + side * 40, 108), (128 + side * 26, 110)])
        pc.glossy(img, tl, tail[0], tail[1], tail[2], 84, 110, outline=3, bevel=2, gloss=0.2)
    lid = cov(sd_rrect(s, s, 42, 84, 214, 126, 9))
    paint(img, blur(shift(lid, 0, 5), 2.5), C("#000000"), 0.3)
    top, bottom, line = st["lid"]
    pc.glossy(img, lid, top, bottom, line, 84, 126, outline=4, bevel=3, gloss=0.35)
    rib = cov(sd_rrect(s, s, 112, 84, 144, 126, 2)) * lid
    paint(img, rib, ribbon_field(s, s, 112, 144, style))
    knot = m_circle(s, s, 128, 80, 13)
    if st.get("gem"):
        pc.gem(img, "hexagon", 128, 80, 10, mount="gold")
    else:
        knot_top = "#ff9a9a" if red else "#fff6a0"
        pc.glossy(img, knot, knot_top, bow[1], bow[2], 67, 93, outline=3, bevel=2.5, gloss=0.4)
    return img


def gift_glow():
    s = GIFT
    img = canvas(s, s)
    x, y = grid(s, s)
    ang = np.arctan2(y - s / 2, x - s / 2)
    rad = np.hypot(x - s / 2, y - s / 2) / (s / 2)
    rays = np.clip(np.cos(ang * 8) * 0.5 + 0.5, 0, 1) ** 3
    fall = np.clip(1 - rad, 0, 1)
    paint(img, (rays * fall ** 1.2), C("#fff3a0"), 0.8)
    paint(img, np.clip(1 - rad * 1.6, 0, 1) ** 2, C("#ffffff"), 0.9)
    return img


def giftbox(style=""):
    img = gift_base(style)
    over_at(img, gift_lid(style), 0, 0)
    return img


# ---------------------------------------------------------------- title


def title():
    w, h = 640, 300
    img = canvas(w, h)
    letters = [("T", "orange"), ("i", "gold"), ("l", "green"), ("e", "blue"), (" ", None), ("L", "red"),
               ("i", "gold"), ("n", "pink"), ("k", "green")]
    size = 150
    from gfx import glyph_size
    advances = []
    for ch, _ in letters:
        advances.append(48 if ch == " " else glyph_size(ch, SANS_BOLD, size)[0] + 4)
    total = sum(advances)
    x = (w - total) / 2
    masks = []
    for i, ((ch, pal), adv) in enumerate(zip(letters, advances)):
        if ch != " ":
            bob = -10 if i % 2 == 0 else 8
            gw, gh = glyph_size(ch, SANS_BOLD, size)
            base_y = 210 + bob
            m = m_glyph_fit(w, h, ch, SANS_BOLD, (x, base_y - gh, x + gw, base_y))
            masks.append((m, pal, base_y - gh, base_y))
        x += adv
    # Two little tiles dancing beside the word.
    for tx, ty, ang in ((22, 22, -16), (570, 18, 14)):
        t = cov(sd_rrect(w, h, tx, ty, tx + 52, ty + 62, 10, ang))
        tf = cov(sd_rrect(w, h, tx, ty, tx + 52, ty + 54, 10, ang))
        paint(img, blur(shift(t, 0, 4), 2), C("#000000"), 0.25)
        paint(img, outline_mask(t, 3), C("#0e4430"))
        paint(img, t, C("#2f9f72"))
        paint(img, tf, vgrad(w, h, ty, ty + 54, C("#fffdf4"), C("#f1e6c8")))
        paint(img, m_circle(w, h, tx + 26, ty + 27, 13), C("#e0403a" if tx < 300 else "#2a67c4"))
        paint(img, m_circle(w, h, tx + 26, ty + 27, 6), C("#fffaf0"))
    union = np.maximum.reduce([m for m, _, _, _ in masks])
    rim = outline_mask(union, 7)
    outer = outline_mask(rim, 6)
    paint(img, blur(shift(outer, 0, 8), 4), C("#000000"), 0.3)
    paint(img, outer, C("#5a2a0c"))
    paint(img, rim, C("#ffffff"))
    for m, pal, y0, y1 in masks:
        p = PAL[pal]
        paint(img, outline_mask(m, 1.6), C(p["line"]), 0.8)
        paint(img, m, vgrad(w, h, y0, y1, C(p["top"]), C(p["bottom"])))
        e = emboss(m, 3)
        light(img, m, np.clip(e * 1.3, -0.25, 0.5))
        _, yy = grid(w, h)
        paint(img, m * np.clip(1 - (yy - y0) / ((y1 - y0) * 0.45), 0, 1) * (yy > y0 + 6), C("#ffffff"), 0.3)
    for sx, sy, r in ((120, 250, 12), (520, 262, 10), (330, 22, 11)):
        st = m_poly(w, h, star_points(sx, sy, r, r * 0.3, 4, -90))
        paint(img, outline_mask(st, 2), C("#8a4a04"))
        paint(img, st, C("#fff27a"))
    return img


# ---------------------------------------------------------------- backgrounds


def background(kind):
    w, h = 540, 960
    img = canvas(w, h)
    x, y = grid(w, h)
    if kind == "menu":
        field = stops_field(y / h, [(0.0, C("#7fd0ff")), (0.45, C("#bfe8ff")), (0.75, C("#ffe6c4")),
                                    (1.0, C("#ffc9a0"))])
    else:
        field = stops_field(y / h, [(0.0, C("#2aa58f")), (0.5, C("#1f8a82")), (1.0, C("#176a72"))])
    paint(img, np.ones((h, w), np.float32), field)
    # Subtle pattern: a lattice of rounded tiles, brighter towards the top.
    step = 60
    u = np.mod(x + (np.floor(y / step) % 2) * step / 2, step) - step / 2
    v = np.mod(y, step) - step / 2
    tile_sd = np.hypot(np.maximum(np.abs(u) - 12, 0), np.maximum(np.abs(v) - 14, 0)) - 6
    tiles = cov(np.abs(tile_sd) - 1.2)
    paint(img, tiles, C("#ffffff"), 0.07 if kind == "menu" else 0.05)
    rng = np.random.default_rng(7 if kind == "menu" else 11)
    for _ in range(18):
        cx, cy = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(20, 70)
        paint(img, np.clip(1 - np.hypot(x - cx, y - cy) / r, 0, 1) ** 1.5, C("#ffffff"),
              0.16 if kind == "menu" else 0.07)
    if kind == "menu":
        # Rolling hills at the bottom.
        for base, amp, ph, col in ((820, 30, 0.0, "#9edc7a"), (870, 24, 1.7, "#7fcf62")):
            hill = cov((base + amp * np.sin(x / 90 + ph)) - y, 1.5)
            paint(img, hill, C(col))
    # Soft vignette keeps the edges calm.
    vig = np.clip(np.hypot((x - w / 2) / w, (y - h / 2) / h) * 1.6 - 0.35, 0, 1)
    paint(img, vig, C("#000000"), 0.18 if kind == "game" else 0.08)
    return img


# ---------------------------------------------------------------- bars and small sprites

BAR_W, BAR_H = 400, 48
BAR_FILL_W, BAR_FILL_H = 388, 36
BAR_INSET = 24


def bar_frame():
    w, h = BAR_W, BAR_H
    img = canvas(w, h)
    sd = sd_rrect(w, h, 1, 1, w - 1, h - 1, (h - 2) / 2)
    paint(img, cov(sd), C("#5a2a0c"))
    paint(img, cov(sd + 3), vgrad(w, h, 4, h - 4, C("#3a2010"), C("#6b4a30")))
    paint(img, cov(np.abs(sd + 1.5) - 0.7) * (grid(w, h)[1] > h / 2), C("#ffd9a8"), 0.35)
    return img


def bar_fill():
    w, h = BAR_FILL_W, BAR_FILL_H
    img = canvas(w, h)
    sd = sd_rrect(w, h, 0.5, 0.5, w - 0.5, h - 0.5, (h - 1) / 2)
    paint(img, cov(sd), vgrad(w, h, 0, h, C("#c8ff6a"), C("#3fae2a")))
    paint(img, cov(sd_rrect(w, h, 10, 4, w - 10, h * 0.45, h * 0.2)), C("#ffffff"), 0.4)
    paint(img, cov(np.abs(sd + 0.8) - 0.8), C("#2a7d1c"), 0.7)
    return img


def particle():
    s = 32
    img = canvas(s, s)
    x, y = grid(s, s)
    r = np.hypot(x - 16, y - 16)
    paint(img, np.clip(1 - r / 15, 0, 1) ** 2, C("#ffffff"), 0.9)
    ray = np.maximum(np.clip(1 - np.abs(x - 16) / 1.6, 0, 1), np.clip(1 - np.abs(y - 16) / 1.6, 0, 1))
    paint(img, ray * np.clip(1 - r / 16, 0, 1), C("#ffffff"))
    return img


def line_seg():
    s = 16
    img = canvas(s, s)
    sd = sd_rrect(s, s, 0, 3, 16, 13, 5)
    paint(img, cov(sd, 1.5), C("#ffffff"))
    return img


def gear_mask(w, h, cx, cy, r):
    x, y = grid(w, h)
    ang = np.arctan2(y - cy, x - cx)
    rad = np.hypot(x - cx, y - cy)
    teeth = np.clip((np.cos(ang * 8) - 0.2) * 3, 0, 1)
    outer = r * 0.78 + r * 0.22 * teeth
    m = cov(rad - outer, 1.2)
    hole = cov(rad - r * 0.33)
    return np.clip(m - hole, 0, 1)


def round_icon(kind, pal="blue"):
    d = 112
    img, (cx, cy, fr) = roundel(d, pal)
    w, h = img.shape[1], img.shape[0]
    line = PAL[pal]["line"]
    if kind == "pause":
        m = np.maximum(m_rrect(w, h, cx - 17, cy - 22, cx - 5, cy + 22, 4), m_rrect(w, h, cx + 5, cy - 22, cx + 17, cy + 22, 4))
        icon(img, m, line=line)
    elif kind == "settings":
        icon(img, gear_mask(w, h, cx, cy, 30), line=line)
    elif kind == "close":
        m = np.maximum(m_line(w, h, [(cx - 18, cy - 18), (cx + 18, cy + 18)], 13),
                       m_line(w, h, [(cx + 18, cy - 18), (cx - 18, cy + 18)], 13))
        icon(img, m, line=line)
    elif kind in ("sound_on", "sound_off"):
        spk = m_poly(w, h, [(cx - 26, cy - 10), (cx - 14, cy - 10), (cx + 2, cy - 24), (cx + 2, cy + 24),
                            (cx - 14, cy + 10), (cx - 26, cy + 10)])
        spk = np.maximum(spk, m_rrect(w, h, cx - 27, cy - 11, cx - 12, cy + 11, 3))
        if kind == "sound_on":
            for rr in (12, 24):
                arc = cov(np.abs(sd_circle(w, h, cx + 2, cy, rr)) - 2.8)
                xx, yy = grid(w, h)
                arc *= (np.abs(np.arctan2(yy - cy, xx - cx - 2)) < 0.8)
                spk = np.maximum(spk, arc)
        icon(img, spk, line=line)
        if kind == "sound_off":
            _slash(img, cx, cy)
    elif kind in ("music_on", "music_off"):
        m = np.maximum.reduce([
            m_ellipse(w, h, cx - 14, cy + 16, 10, 7.5, -20), m_ellipse(w, h, cx + 14, cy + 10, 10, 7.5, -20),
            m_rrect(w, h, cx - 7, cy - 22, cx - 2, cy + 16, 1.5), m_rrect(w, h, cx + 21, cy - 28, cx + 26, cy + 10, 1.5),
            m_poly(w, h, [(cx - 7, cy - 22), (cx + 26, cy - 30), (cx + 26, cy - 20), (cx - 7, cy - 12)])])
        icon(img, m, line=line)
        if kind == "music_off":
            _slash(img, cx, cy)
    return img


def _slash(img, cx, cy):
    w, h = img.shape[1], img.shape[0]
    m = m_line(w, h, [(cx - 26, cy - 26), (cx + 26, cy + 26)], 9)
    paint(img, outline_mask(m, 3), C("#ffffff"))
    paint(img, m, C("#e8402f"))


def button_round():
    img, _ = roundel(112, "orange")
    return img


# ---------------------------------------------------------------- level map


def level_button(locked=False):
    s = 128
    pal = "grey" if locked else "orange"
    img = pill(s, s, pal, r=30, lip=10, shadow=6)
    if locked:
        lock = canvas(s, s)
        pc.padlock(lock, 64, 56, 44, pc.SILVER)
        over_at(img, lock, 0, 0)
    return img


# ---------------------------------------------------------------- main


def main():
    out = {}
    out["panel.png"] = panel()
    out["panel_dark.png"] = panel(dark=True)
    for pal in ("green", "orange", "blue"):
        out[f"button_{pal}.png"] = pill(BUTTON_W, BUTTON_H, pal, r=44)
    out["button_grey.png"] = pill(BUTTON_W, BUTTON_H, "slate", r=44)
    out["button_round.png"] = button_round()
    out["button_close.png"] = round_icon("close", "red")
    out["star_gold.png"] = star()
    out["star_grey.png"] = star(grey=True)
    out["coin.png"] = coin()
    out["heart.png"] = heart()
    out["heart_unlimited.png"] = heart(unlimited=True)
    out["prop_find.png"] = prop_find()
    out["prop_shuffle.png"] = prop_shuffle()
    out["prop_time.png"] = prop_time()
    out["lock.png"] = lock_icon()
    out["plus.png"] = plus_icon()
    out["badge.png"] = badge()
    out["ribbon.png"] = ribbon()
    out["ribbon_dusk.png"] = ribbon("dusk")
    out["ready.png"] = ready_sign()
    out["go.png"] = go_sign()
    out["hand.png"] = hand()
    out["giftbox.png"] = giftbox()
    out["giftbox_base.png"] = gift_base()
    out["giftbox_lid.png"] = gift_lid()
    out["giftbox_glow.png"] = gift_glow()
    for style in ("rich", "grand"):
        out[f"giftbox_{style}.png"] = giftbox(style)
        out[f"giftbox_base_{style}.png"] = gift_base(style)
        out[f"giftbox_lid_{style}.png"] = gift_lid(style)
    out["title.png"] = title()
    out["background_menu.png"] = background("menu")
    out["background_game.png"] = background("game")
    out["bar_frame.png"] = bar_frame()
    out["bar_fill.png"] = bar_fill()
    out["pause.png"] = round_icon("pause")
    out["particle.png"] = particle()
    out["line.png"] = line_seg()
    out["settings.png"] = round_icon("settings")
    for k in ("sound_on", "sound_off", "music_on", "music_off"):
        out[f"{k}.png"] = round_icon(k)
    out["level_button.png"] = level_button()
    out["level_button_locked.png"] = level_button(locked=True)
    for name, img in out.items():
        save(img, os.path.join(UI, name))


BUTTON_W, BUTTON_H = 256, 104

if __name__ == "__main__":
    main()
