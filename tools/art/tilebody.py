"""Tile bodies: the 136 x 160 portrait block every board picture sits on.

Geometry (pixels): the top face covers y 1..141, a side band y 141..147 and the
bottom edge y 147..159 show the tile's thickness. Face art (128 x 128) is
centred on the face at (68, 71), i.e. drawn at offset (4, 7).
"""

import numpy as np

from gfx import (C, blur, canvas, cov, emboss, grid, inner_shadow, light, m_rrect, mix, paint, sd_rrect,
                 stops_field, vgrad)

W, H = 136, 160
FACE_BOTTOM = 141
SIDE_BOTTOM = 147
RADIUS = 17
ART_X, ART_Y = 4, 7

SKINS = {
    # face top/bottom, side band, edge top/bottom, outline
    "mahjong": dict(face=("#fffdf4", "#f4ecd6"), side="#e6dcc0", edge=("#2f9f72", "#176245"),
                    outline="#0e4430", face_line="#cbbf9c"),
    "fruit": dict(face=("#fffaf2", "#ffead6"), side="#ffd9b8", edge=("#ff9a6b", "#de6a3f"),
                  outline="#9b3f1e", face_line="#e9c3a2"),
    # face-down looks: the face colours are the back's colours
    "mahjong_back": dict(face=("#3fb483", "#23805a"), side="#1b6a49", edge=("#f6eed8", "#e0d3b0"),
                         outline="#0e4430", face_line="#17613f"),
    "fruit_back": dict(face=("#ffa77a", "#f07a4c"), side="#d45f35", edge=("#fff1e0", "#f3d9bd"),
                       outline="#9b3f1e", face_line="#c85a33"),
    "card_back": dict(face=("#5aa9f0", "#2f6fcb"), side="#255bab", edge=("#eaf3ff", "#c9dcf5"),
                      outline="#173a78", face_line="#22509a"),
    "closed": dict(face=("#c3c7cf", "#9da3ad"), side="#8a909a", edge=("#eceef1", "#cfd3d9"),
                   outline="#4a4f58", face_line="#7d838d"),
    "stone": dict(face=("#b9b6b0", "#8f8b84"), side="#7a766f", edge=("#6a665f", "#4f4b45"),
                  outline="#34312d", face_line="#6f6b64"),
}


def face_mask():
    return m_rrect(W, H, 1, 1, W - 1, FACE_BOTTOM, RADIUS)


def body_mask():
    return m_rrect(W, H, 1, 1, W - 1, H - 1, RADIUS)


def body(style, face_fill=None):
    """Tile block in a style from SKINS; face_fill optionally replaces the face colour field."""
    s = SKINS[style]
    img = canvas(W, H)
    whole = body_mask()
    side = m_rrect(W, H, 1, 1, W - 1, SIDE_BOTTOM, RADIUS)
    face = face_mask()

    # Bottom edge (thickness), darker towards the bottom.
    paint(img, whole, vgrad(W, H, FACE_BOTTOM, H, C(s["edge"][0]), C(s["edge"][1])))
    paint(img, side, C(s["side"]))
    # A soft shade under the face lip so the face reads as raised.
    lip = blur(face, 2.0) * (1 - face) * side
    paint(img, lip, C("#000000"), 0.25)

    fill = face_fill if face_fill is not None else vgrad(W, H, 4, FACE_BOTTOM, C(s["face"][0]), C(s["face"][1]))
    paint(img, face, fill)

    # Bevel on the face: bright top-left rim, soft shade bottom-right.
    e = emboss(face, 3.0, depth=1.0)
    light(img, face, np.clip(e * 1.6, 0, 0.75))
    paint(img, face * np.clip(-e * 1.6, 0, 1), C(s["face_line"]), 0.35)
    # Gentle glow in the upper middle of the face.
    x, y = grid(W, H)
    glow = np.clip(1 - np.hypot((x - W / 2) / 70, (y - 50) / 70), 0, 1) ** 2
    light(img, face, glow * 0.18)

    # Crisp line where the face meets the side band, and the outer outline.
    paint(img, np.clip(cov(np.abs(sd_rrect(W, H, 1, 1, W - 1, FACE_BOTTOM, RADIUS)) - 0.6), 0, 1)
          * (1 - face * 0.6), C(s["face_line"]), 0.9)
    edge_sd = sd_rrect(W, H, 1, 1, W - 1, H - 1, RADIUS)
    paint(img, cov(np.abs(edge_sd + 0.7) - 0.8), C(s["outline"]), 0.85)
    # Edge highlight line on the thickness.
    hl = cov(np.abs(sd_rrect(W, H, 1, 1, W - 1, SIDE_BOTTOM + 1.2, RADIUS)) - 0.5) * (1 - side)
    paint(img, hl * whole, C("#ffffff"), 0.25)
    return img


def face_pattern_diamonds(color_a, color_b, step=17):
    """Colour field with an embossed diamond lattice for tile backs."""
    x, y = grid(W, H)
    u = (x - W / 2 + y) / step
    v = (x - W / 2 - y) / step
    du = np.abs(u - np.round(u))
    dv = np.abs(v - np.round(v))
    line = np.clip(1.0 - np.minimum(du, dv) * step / 1.6, 0, 1)
    base = vgrad(W, H, 4, FACE_BOTTOM, C(color_a), C(color_b))
    return mix(base, base * 0.82, line[..., None] * 0.7), line


def inset_frame(img, inset, radius, color, width=2.0, alpha=0.7):
    sd = sd_rrect(W, H, 1 + inset, 1 + inset, W - 1 - inset, FACE_BOTTOM - inset, radius)
    paint(img, cov(np.abs(sd) - width / 2), C(color) if isinstance(color, str) else color, alpha)
    return img


def engrave(img, mask, color, depth=1.0):
    """Paint a mask as if carved into the face: shaded top-left, lit bottom-right."""
    paint(img, mask, C(color) if isinstance(color, str) else color)
    e = emboss(mask, 1.2, light=(0.45, 0.75, 0.5), depth=depth)
    light(img, mask, np.clip(e * 1.2, -0.5, 0.35))
    return img


def stops(*pairs):
    return [(p, C(c)) for p, c in pairs]


__all__ = ["W", "H", "FACE_BOTTOM", "SIDE_BOTTOM", "RADIUS", "ART_X", "ART_Y", "SKINS", "body", "face_mask",
           "body_mask", "face_pattern_diamonds", "inset_frame", "engrave", "stops", "stops_field",
           "inner_shadow"]
