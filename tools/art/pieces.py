"""Shared pieces for board pictures: metals, keys, shapes, chains, stone."""

import math

import numpy as np

from gfx import (SANS_BOLD, C, blur, cov, emboss, grid, light, m_circle, m_glyph_fit, m_poly, m_rrect,
                 mix, outline_mask, paint, sd_circle, sd_ellipse, sd_rrect, sd_segment, shift, stops_field, vgrad)

GOLD = dict(hi="#fff6b8", mid="#f5c22a", lo="#b9780a", line="#7a4a06")
SILVER = dict(hi="#ffffff", mid="#c8d0db", lo="#7c8797", line="#4a5363")


def metal(img, mask, pal, y0, y1, outline=1.4, bevel=1.6):
    """Shiny metal: banded vertical gradient, bevel light, dark rim."""
    w, h = mask.shape[1], mask.shape[0]
    _, y = grid(w, h)
    t = (y - y0) / max(y1 - y0, 1)
    field = stops_field(t, [(0.0, C(pal["hi"])), (0.35, C(pal["mid"])), (0.62, C(pal["lo"])),
                            (0.78, C(pal["mid"])), (1.0, C(pal["lo"]))])
    if outline:
        paint(img, outline_mask(mask, outline), C(pal["line"]))
    paint(img, mask, field)
    e = emboss(mask, bevel)
    light(img, mask, np.clip(e * 1.5, -0.4, 0.7))
    return img


def glossy(img, mask, top, bottom, line, y0, y1, outline=2.0, bevel=2.0, gloss=0.45):
    """Candy-like shape: gradient, dark rim, bevel and a gloss cap on the upper half."""
    w, h = mask.shape[1], mask.shape[0]
    if outline:
        paint(img, outline_mask(mask, outline), C(line))
    from gfx import vgrad
    paint(img, mask, vgrad(w, h, y0, y1, C(top), C(bottom)))
    e = emboss(mask, bevel)
    light(img, mask, np.clip(e * 1.4, -0.35, 0.6))
    # Gloss: the shape shrunk and clipped to its upper part.
    _, y = grid(w, h)
    inner = np.clip((blur(mask, bevel * 1.5) - 0.6) * 4, 0, 1)
    cap = inner * np.clip(1 - (y - y0) / max((y1 - y0) * 0.5, 1), 0, 1)
    paint(img, cap, C("#ffffff"), gloss)
    return img


# ---------------------------------------------------------------- keys


def key_mask(w, h, cx, cy, size, angle=-40.0):
    """A classic key: round bow with a hole, shaft and two teeth; pointing down-right."""
    s = size / 100.0
    x, y = grid(w, h)
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    # Local frame: u along the shaft, v across it.
    u = ((x - cx) * ca + (y - cy) * sa) / s
    v = (-(x - cx) * sa + (y - cy) * ca) / s

    def box(u0, u1, v0, v1, r=2.0):
        qx = np.abs(u - (u0 + u1) / 2) - ((u1 - u0) / 2 - r)
        qy = np.abs(v - (v0 + v1) / 2) - ((v1 - v0) / 2 - r)
        return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r

    bow = np.hypot(u + 26, v) - 24
    hole = np.hypot(u + 26, v) - 10
    shaft = box(-6, 52, -7, 7, 3)
    tooth1 = box(30, 38, 0, 20, 1.5)
    tooth2 = box(42, 52, 0, 16, 1.5)
    collar = box(-8, 0, -9, 9, 2.5)
    sd = np.minimum.reduce([bow, shaft, tooth1, tooth2, collar])
    sd = np.maximum(sd, -hole)
    return cov(sd * s)


def key(img, cx, cy, size, pal, angle=-40.0):
    w, h = img.shape[1], img.shape[0]
    m = key_mask(w, h, cx, cy, size, angle)
    paint(img, blur(shift(m, 2, 3), 2.0), C("#3a2a10"), 0.3)
    metal(img, m, pal, cy - size * 0.45, cy + size * 0.45, outline=1.8, bevel=1.8)
    # A small sparkle on the bow.
    from gfx import star_points
    bx = cx - 26 * size / 100 * math.cos(math.radians(angle)) - 8
    by = cy - 26 * size / 100 * math.sin(math.radians(angle)) - 10
    paint(img, m_poly(w, h, star_points(bx, by, 7, 1.8, 4, -90)), C("#ffffff"), 0.9)
    return img


# ---------------------------------------------------------------- shapes

SHAPE_COLOURS = {
    "circle": ("#ff6b5e", "#d9302a", "#8a1712"),
    "square": ("#5cb8ff", "#2474d6", "#123f82"),
    "hexagon": ("#7be07a", "#2fa343", "#14602a"),
    "triangle": ("#ffd65a", "#f59a12", "#9a5a05"),
}


def shape_mask(w, h, kind, cx, cy, r):
    if kind == "circle":
        return m_circle(w, h, cx, cy, r)
    if kind == "square":
        return m_rrect(w, h, cx - r * 0.88, cy - r * 0.88, cx + r * 0.88, cy + r * 0.88, r * 0.18)
    if kind == "hexagon":
        pts = [(cx + r * math.cos(math.radians(60 * k - 90)), cy + r * math.sin(math.radians(60 * k - 90)))
               for k in range(6)]
        return _round_poly(w, h, pts, r * 0.12)
    if kind == "triangle":
        rr = r * 1.18
        pts = [(cx + rr * math.cos(math.radians(120 * k - 90)), cy + rr * 0.16 + rr * math.sin(math.radians(120 * k - 90)))
               for k in range(3)]
        return _round_poly(w, h, pts, r * 0.14)
    raise ValueError(kind)


def sd_poly(w, h, pts):
    """Signed distance to a convex polygon given clockwise on screen."""
    x, y = grid(w, h)
    d = np.full((h, w), 1e9, np.float32)
    inside = np.ones((h, w), bool)
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = np.minimum(d, sd_segment(w, h, ax, ay, bx, by, 0))
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        inside &= cross >= 0
    return np.where(inside, -d, d)


def _round_poly(w, h, pts, r):
    # Shrink towards the centre by r, then take the r-offset of that polygon.
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    # Inradius-relative shrink keeps the overall size about the same.
    k = []
    for px, py in pts:
        dx, dy = px - cx, py - cy
        dl = math.hypot(dx, dy)
        k.append((px - dx / dl * r * 1.6, py - dy / dl * r * 1.6))
    return cov(sd_poly(w, h, k) - r)


def shape(img, kind, cx, cy, r):
    w, h = img.shape[1], img.shape[0]
    top, bottom, line = SHAPE_COLOURS[kind]
    m = shape_mask(w, h, kind, cx, cy, r)
    paint(img, blur(shift(m, 0, 3), 2.0), C("#3a2a10"), 0.25)
    glossy(img, m, top, bottom, line, cy - r, cy + r, outline=2.2, bevel=2.5)
    return img


# ---------------------------------------------------------------- chains and padlock


def chain(img, ax, ay, bx, by, pal, link=17.0, thick=3.6):
    w, h = img.shape[1], img.shape[0]
    length = math.hypot(bx - ax, by - ay)
    n = int(length // link)
    ang = math.degrees(math.atan2(by - ay, bx - ax))
    ux, uy = (bx - ax) / length, (by - ay) / length
    start = (length - n * link) / 2 + link / 2
    flat = np.zeros((h, w), np.float32)
    side = np.zeros((h, w), np.float32)
    for i in range(n):
        cx = ax + ux * (start + i * link)
        cy = ay + uy * (start + i * link)
        if i % 2 == 0:
            sd = sd_ellipse(w, h, cx, cy, link * 0.72, link * 0.42, ang)
            flat = np.maximum(flat, cov(np.abs(sd) - thick / 2))
        else:
            sd = sd_rrect(w, h, cx - link * 0.7, cy - thick * 0.62, cx + link * 0.7, cy + thick * 0.62, thick * 0.6,
                          ang)
            side = np.maximum(side, cov(sd))
    both = np.maximum(flat, side)
    paint(img, blur(shift(both, 1, 3), 1.8), C("#000000"), 0.35)
    metal(img, flat, pal, 0, h, outline=1.0, bevel=1.0)
    metal(img, side, pal, 0, h, outline=1.0, bevel=1.0)
    return img


def padlock(img, cx, cy, size, pal):
    w, h = img.shape[1], img.shape[0]
    s = size / 40.0
    shackle = cov(np.abs(sd_rrect(w, h, cx - 11 * s, cy - 26 * s, cx + 11 * s, cy + 4 * s, 11 * s)) - 3.2 * s)
    shackle *= (grid(w, h)[1] < cy).astype(np.float32)
    paint(img, blur(shift(shackle, 0, 2), 1.5), C("#000000"), 0.3)
    metal(img, shackle, SILVER if pal is GOLD else pal, cy - 26 * s, cy, outline=1.2, bevel=1.2)
    body = m_rrect(w, h, cx - 17 * s, cy - 6 * s, cx + 17 * s, cy + 22 * s, 6 * s)
    paint(img, blur(shift(body, 0, 3), 2.0), C("#000000"), 0.35)
    metal(img, body, pal, cy - 6 * s, cy + 22 * s, outline=1.6, bevel=2.0)
    hole = np.maximum(m_circle(w, h, cx, cy + 5 * s, 4.2 * s),
                      m_poly(w, h, [(cx - 2.2 * s, cy + 6 * s), (cx + 2.2 * s, cy + 6 * s), (cx + 3.2 * s, cy + 15 * s),
                                    (cx - 3.2 * s, cy + 15 * s)]))
    paint(img, hole, C(pal["line"]))
    paint(img, hole * cov(sd_circle(w, h, cx + 0.8 * s, cy + 6.5 * s, 4.0 * s)), C("#000000"), 0.4)
    return img


# ---------------------------------------------------------------- stone


def stone_field(w, h, seed, base_top="#bdb9b2", base_bottom="#8e8a83"):
    """Grey stone colour with speckles and cloudy variation."""
    rng = np.random.default_rng(seed)
    from gfx import vgrad
    base = vgrad(w, h, 0, h, C(base_top), C(base_bottom))
    cloud = blur(rng.standard_normal((h, w)).astype(np.float32), 7) * 9
    grain = blur(rng.standard_normal((h, w)).astype(np.float32), 0.8) * 0.5
    speck = (rng.random((h, w)) > 0.985).astype(np.float32)
    speck = blur(speck, 0.6) * 1.5
    v = np.clip(cloud * 0.12 + grain * 0.09 - speck * 0.28, -0.3, 0.3)[..., None]
    return np.clip(base * (1 + v), 0, 1).astype(np.float32)


def carve(img, mask, depth=2.2, dark="#3f3c37", alpha=0.55):
    """Recess a mask into the surface: dark floor, shaded upper-left wall, lit lower-right lip."""
    paint(img, mask, C(dark), alpha)
    wall = blur(shift(1 - mask, int(depth * 0.6), int(depth)), depth * 0.7) * mask
    paint(img, wall, C("#000000"), 0.5)
    rim = np.clip(outline_mask(mask, 1.4) - mask, 0, 1)
    lit = rim * np.clip(shift(mask, 0, -2) + shift(mask, -2, 0) - mask, 0, 1)
    paint(img, lit, C("#ffffff"), 0.35)
    return img


def number_mask(w, h, n, box):
    return m_glyph_fit(w, h, str(n), SANS_BOLD, box)


__all__ = ["GOLD", "SILVER", "metal", "glossy", "key", "shape", "shape_mask", "chain", "padlock", "stone_field",
           "carve", "number_mask", "mix"]


# ---------------------------------------------------------------- cut gems (shape cards and their sockets)


def _shape_geometry(kind, cx, cy, r):
    """The corner angles (degrees, screen y down) and the centre of a shape's facets."""
    if kind == "circle":
        return [i * 30.0 - 90 for i in range(12)], (cx, cy)
    if kind == "square":
        return [-135.0, -45.0, 45.0, 135.0], (cx, cy)
    if kind == "hexagon":
        return [60.0 * k - 90 for k in range(6)], (cx, cy)
    if kind == "triangle":
        rr = r * 1.18
        return [-90.0, 30.0, 150.0], (cx, cy + rr * 0.16)
    raise ValueError(kind)


def facet_light(w, h, kind, cx, cy, r):
    """-1..1 per pixel: how much each facet of the cut gem faces the light (from the upper left)."""
    corners, (fx, fy) = _shape_geometry(kind, cx, cy, r)
    x, y = grid(w, h)
    ang = np.degrees(np.arctan2(y - fy, x - fx))
    out = np.zeros((h, w), np.float32)
    n = len(corners)
    lx, ly = -0.55, -0.83  # towards the light
    for i in range(n):
        a0 = corners[i]
        span = (corners[(i + 1) % n] - a0) % 360 or 360
        mid = math.radians(a0 + span / 2)
        facing = math.cos(mid) * lx + math.sin(mid) * ly
        inside = np.mod(ang - a0, 360) < span
        out = np.where(inside, facing, out)
    return out


def gem(img, kind, cx, cy, r, mount="gold"):
    """A cut gem of the shape in its colour, set in a metal bezel: crown facets lit from the upper
    left around a flat table, a dark girdle line, a glint and a sparkle."""
    w, h = img.shape[1], img.shape[0]
    top, bottom, line = SHAPE_COLOURS[kind]
    outer = shape_mask(w, h, kind, cx, cy, r + 6)
    body = shape_mask(w, h, kind, cx, cy, r)
    table = shape_mask(w, h, kind, cx, cy - r * 0.06, r * 0.52)
    # Shadow, then the bezel.
    paint(img, blur(shift(outer, 0, 4), 3.0), C("#2a1a08"), 0.35)
    pal = GOLD if mount == "gold" else SILVER
    metal(img, outer, pal, cy - r - 6, cy + r + 6, outline=1.6, bevel=2.0)
    paint(img, np.clip(outline_mask(body, 1.4) - body, 0, 1), C(line))
    # Crown facets: each turned a little more or less towards the light.
    f = facet_light(w, h, kind, cx, cy, r)
    dark, mid, hi = C(line), C(bottom), C(top)
    t = np.clip(0.5 + 0.5 * f, 0, 1)[..., None]
    field = np.where(t < 0.5, mix(dark, mid, np.clip(t * 2, 0, 1)), mix(mid, hi, np.clip(t * 2 - 1, 0, 1)))
    paint(img, body, field)
    # Facet edges: thin light lines from the table's corners to the girdle.
    edges = np.clip(np.abs(blur(f, 0.7) - f) * 5, 0, 1) * body * (1 - table)
    paint(img, edges, C("#ffffff"), 0.35)
    # The table: flat, lighter, with a soft inner gradient.
    paint(img, table, vgrad(w, h, cy - r * 0.6, cy + r * 0.5, mix(hi, C("#ffffff"), 0.35), mid))
    paint(img, np.clip(outline_mask(table, 1.0) - table, 0, 1), mix(hi, C("#ffffff"), 0.6), 0.8)
    # Glint across the upper left and a four-point sparkle.
    x, y = grid(w, h)
    glint = np.clip(1 - np.abs((x - cx) + (y - cy) + r * 0.55) / (r * 0.16), 0, 1) * table
    paint(img, glint, C("#ffffff"), 0.55)
    sx, sy = cx - r * 0.42, cy - r * 0.5
    paint(img, m_poly(w, h, _star4(sx, sy, r * 0.34, r * 0.07)), C("#ffffff"), 0.95)
    return img


def _star4(cx, cy, ro, ri):
    pts = []
    for k in range(8):
        a = math.radians(45 * k - 90)
        rad = ro if k % 2 == 0 else ri
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def socket(img, kind, cx, cy, r):
    """The empty setting a gem of this shape fits: a carved hollow with a gold inlay rim and a
    faint glow of the gem's colour at its bottom."""
    w, h = img.shape[1], img.shape[0]
    top, bottom, line = SHAPE_COLOURS[kind]
    rim = shape_mask(w, h, kind, cx, cy, r + 6)
    hollow = shape_mask(w, h, kind, cx, cy, r)
    paint(img, blur(shift(rim, 0, 2), 1.5), C("#000000"), 0.3)
    metal(img, rim, GOLD, cy - r - 6, cy + r + 6, outline=1.4, bevel=1.8)
    # The hollow: dark at its upper edge (the wall in shade), lit by the colour below.
    paint(img, hollow, vgrad(w, h, cy - r, cy + r, C("#2b2723"), C("#4a443d")))
    inner = blur(shape_mask(w, h, kind, cx, cy + r * 0.12, r * 0.7), r * 0.18)
    paint(img, inner * hollow, C(bottom), 0.55)
    paint(img, blur(shape_mask(w, h, kind, cx, cy + r * 0.2, r * 0.35), r * 0.15) * hollow, C(top), 0.5)
    wall = np.clip(hollow - shift(hollow, 0, 5), 0, 1)
    paint(img, wall, C("#000000"), 0.45)
    return img
