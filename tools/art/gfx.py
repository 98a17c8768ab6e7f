"""Small drawing kit shared by the art tools.

Pictures are built as float32 premultiplied RGBA arrays (H, W, 4) in 0..1 and
written once, at the end, as straight-alpha PNG. Masks are float32 (H, W) in
0..1 at the final resolution: smooth shapes come from signed distances, and
polygons and glyphs are drawn four times larger and averaged down, so every
edge is anti-aliased without resampling artefacts.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

SS = 4  # supersampling factor for drawn (non-SDF) masks

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT_DIR = os.path.join(ROOT, "Resources", "Fonts")
SANS = os.path.join(FONT_DIR, "DejaVuSans.ttf")
SANS_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
CJK = os.path.join(FONT_DIR, "wqy-microhei.ttc")
EMOJI = os.path.join(FONT_DIR, "NotoColorEmoji.ttf")

_font_cache = {}


def font(path, size, index=0):
    key = (path, int(size), index)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, int(size), index=index)
    return _font_cache[key]


# ---------------------------------------------------------------- colours


def C(hexstr, alpha=1.0):
    """'#rrggbb' -> float RGB array in 0..1 (alpha kept separately)."""
    h = hexstr.lstrip("#")
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)], np.float32)


def mix(a, b, t):
    return a * (1 - t) + b * t


# ---------------------------------------------------------------- geometry


def grid(w, h):
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    return x + 0.5, y + 0.5


def rot(x, y, cx, cy, deg):
    """Coordinates of (x, y) in a frame rotated by deg around (cx, cy)."""
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    dx, dy = x - cx, y - cy
    return cx + dx * ca + dy * sa, cy - dx * sa + dy * ca


def sd_rrect(w, h, x0, y0, x1, y1, r, angle=0.0):
    x, y = grid(w, h)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    if angle:
        x, y = rot(x, y, cx, cy, angle)
    bx, by = (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, bx, by)
    qx = np.abs(x - cx) - (bx - r)
    qy = np.abs(y - cy) - (by - r)
    return (np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r)


def sd_circle(w, h, cx, cy, r):
    x, y = grid(w, h)
    return np.hypot(x - cx, y - cy) - r


def sd_ellipse(w, h, cx, cy, rx, ry, angle=0.0):
    # Not exact, but close enough near the outline for anti-aliasing.
    x, y = grid(w, h)
    if angle:
        x, y = rot(x, y, cx, cy, angle)
    nx, ny = (x - cx) / rx, (y - cy) / ry
    k = np.hypot(nx, ny)
    gx, gy = nx / rx, ny / ry
    g = np.hypot(gx, gy) + 1e-6
    return (k - 1) * k / g


def sd_segment(w, h, ax, ay, bx, by, r):
    x, y = grid(w, h)
    px, py = x - ax, y - ay
    vx, vy = bx - ax, by - ay
    t = np.clip((px * vx + py * vy) / max(vx * vx + vy * vy, 1e-6), 0, 1)
    return np.hypot(px - vx * t, py - vy * t) - r


def cov(sd, soft=1.0):
    """Coverage of a signed distance field, anti-aliased over `soft` px."""
    return np.clip(0.5 - sd / soft, 0, 1).astype(np.float32)


def ring(sd, width):
    """Coverage of a band of `width` px centred on the outline."""
    return cov(np.abs(sd) - width / 2)


# ---------------------------------------------------------------- drawn masks


def m_draw(w, h, fn, ss=SS):
    """Mask from Pillow drawing; fn(draw, s) draws in coordinates scaled by s."""
    im = Image.new("L", (w * ss, h * ss), 0)
    fn(ImageDraw.Draw(im), ss)
    a = np.asarray(im, np.float32) / 255.0
    return a.reshape(h, ss, w, ss).mean(axis=(1, 3))


def m_poly(w, h, pts):
    return m_draw(w, h, lambda d, s: d.polygon([(x * s, y * s) for x, y in pts], fill=255))


def m_circle(w, h, cx, cy, r):
    return cov(sd_circle(w, h, cx, cy, r))


def m_rrect(w, h, x0, y0, x1, y1, r, angle=0.0):
    return cov(sd_rrect(w, h, x0, y0, x1, y1, r, angle))


def m_ellipse(w, h, cx, cy, rx, ry, angle=0.0):
    return cov(sd_ellipse(w, h, cx, cy, rx, ry, angle))


def m_line(w, h, pts, width):
    """Polyline with round caps and joins."""
    m = np.zeros((h, w), np.float32)
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        m = np.maximum(m, cov(sd_segment(w, h, ax, ay, bx, by, width / 2)))
    return m


def star_points(cx, cy, r_out, r_in, n=5, start=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def m_rounded_poly(w, h, pts, radius):
    """Polygon with corners rounded by eroding then growing the shape."""
    inner = m_poly(w, h, pts)
    # Erode by blurring and thresholding high, then grow back with a soft threshold.
    e = blur(inner, radius * 0.7)
    e = np.clip((e - 0.75) * 8, 0, 1)
    g = blur(e, radius * 0.7)
    return np.clip((g - 0.25) * 4, 0, 1).astype(np.float32)


def _ink(im):
    bb = im.getbbox()
    return im.crop(bb) if bb else im


def glyph_image(text, path, size, index=0, stroke=0):
    """L image of the text's ink, cropped to its bounding box."""
    f = font(path, size, index)
    l, t, r, b = f.getbbox(text, stroke_width=stroke)
    im = Image.new("L", (r - l + 4 * stroke + 8, b - t + 4 * stroke + 8), 0)
    ImageDraw.Draw(im).text((4 + 2 * stroke - l, 4 + 2 * stroke - t), text, font=f, fill=255,
                            stroke_width=stroke, stroke_fill=255)
    return _ink(im)


def m_glyph_fit(w, h, text, path, box, index=0, valign="center", halign="center", max_scale=None, bold=0):
    """Mask of text scaled (keeping aspect) to fit box=(x0, y0, x1, y1).

    bold thickens the strokes by that many 1/640ths of the em."""
    g = glyph_image(text, path, 640, index, stroke=bold)
    x0, y0, x1, y1 = box
    s = min((x1 - x0) * SS / g.width, (y1 - y0) * SS / g.height)
    if max_scale is not None:
        s = min(s, max_scale * SS)
    gw, gh = max(1, round(g.width * s)), max(1, round(g.height * s))
    g = g.resize((gw, gh), Image.LANCZOS)
    canvas = Image.new("L", (w * SS, h * SS), 0)
    if halign == "left":
        px = x0 * SS
    elif halign == "right":
        px = x1 * SS - gw
    else:
        px = ((x0 + x1) * SS - gw) / 2
    if valign == "top":
        py = y0 * SS
    elif valign == "bottom":
        py = y1 * SS - gh
    else:
        py = ((y0 + y1) * SS - gh) / 2
    canvas.paste(g, (round(px), round(py)))
    a = np.asarray(canvas, np.float32) / 255.0
    return a.reshape(h, SS, w, SS).mean(axis=(1, 3))


def m_glyph_at(w, h, text, path, size, cx, cy, index=0, bold=0):
    """Mask of text at a fixed font size, its ink centred on (cx, cy)."""
    g = glyph_image(text, path, size * SS, index, stroke=round(bold * size * SS / 640))
    canvas = Image.new("L", (w * SS, h * SS), 0)
    canvas.paste(g, (round(cx * SS - g.width / 2), round(cy * SS - g.height / 2)))
    a = np.asarray(canvas, np.float32) / 255.0
    return a.reshape(h, SS, w, SS).mean(axis=(1, 3))


def glyph_size(text, path, size, index=0, bold=0):
    g = glyph_image(text, path, size * SS, index, stroke=round(bold * size * SS / 640))
    return g.width / SS, g.height / SS


# ---------------------------------------------------------------- filters


def _box(a, r, axis):
    if r <= 0:
        return a
    a = np.moveaxis(a, axis, -1)
    pad = [(0, 0)] * (a.ndim - 1) + [(r + 1, r)]
    c = np.cumsum(np.pad(a, pad), axis=-1, dtype=np.float64)
    out = (c[..., 2 * r + 1:] - c[..., :-2 * r - 1]) / (2 * r + 1)
    return np.moveaxis(out.astype(np.float32), -1, axis)


def blur(a, sigma):
    """Gaussian-like blur (three box passes); zero outside the picture."""
    if sigma <= 0:
        return a
    wbox = math.sqrt(4 * sigma * sigma + 1)
    r = max(1, int(round((wbox - 1) / 2)))
    for _ in range(3):
        a = _box(_box(a, r, 0), r, 1)
    return a


def shift(a, dx, dy):
    """Shift by whole pixels, filling with zeros."""
    out = np.zeros_like(a)
    h, w = a.shape[:2]
    dx, dy = int(round(dx)), int(round(dy))
    xs0, xs1 = max(0, -dx), min(w, w - dx)
    ys0, ys1 = max(0, -dy), min(h, h - dy)
    if xs1 > xs0 and ys1 > ys0:
        out[ys0 + dy:ys1 + dy, xs0 + dx:xs1 + dx] = a[ys0:ys1, xs0:xs1]
    return out


def grow(m, r):
    """Round dilation of a mask by about r px."""
    b = blur(m, r * 0.5)
    return np.clip(b * 2.2, 0, 1).astype(np.float32) if r > 0 else m


def outline_mask(m, r):
    """Mask grown by r px with a crisp edge (for sticker-style outlines)."""
    b = blur(m, max(r * 0.55, 0.5))
    return np.clip((b - 0.08) * 6, 0, 1).astype(np.float32)


def emboss(mask, radius, light=(-0.45, -0.75, 0.5), depth=1.0):
    """Lighting term of a bevel: >0 lit, <0 shaded, 0 on flat areas."""
    hgt = blur(mask, radius) * radius * 2.0 * depth
    gy, gx = np.gradient(hgt)
    nx, ny, nz = -gx, -gy, np.ones_like(gx)
    n = np.sqrt(nx * nx + ny * ny + nz * nz)
    lx, ly, lz = light
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln
    return ((nx * lx + ny * ly + nz * lz) / n - lz).astype(np.float32)


# ---------------------------------------------------------------- layers


def canvas(w, h):
    return np.zeros((h, w, 4), np.float32)


def paint(dst, mask, color, alpha=1.0):
    """Composite a colour (RGB array or field (H, W, 3)) through mask over dst."""
    a = (mask * alpha)[..., None].astype(np.float32)
    col = np.broadcast_to(np.asarray(color, np.float32), dst[..., :3].shape)
    src_rgb = col * a
    dst[..., :3] = src_rgb + dst[..., :3] * (1 - a)
    dst[..., 3:] = a + dst[..., 3:] * (1 - a)
    return dst


def over(dst, src):
    """Premultiplied src over dst (both (H, W, 4)); src may be smaller at (x, y)."""
    a = src[..., 3:4]
    dst[...] = src + dst * (1 - a)
    return dst


def over_at(dst, src, x, y):
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(W, x + w), min(H, y + h)
    if x1 <= x0 or y1 <= y0:
        return dst
    s = src[y0 - y:y1 - y, x0 - x:x1 - x]
    d = dst[y0:y1, x0:x1]
    d[...] = s + d * (1 - s[..., 3:4])
    return dst


def light(dst, mask, amount, color=(1, 1, 1)):
    """Add highlight (amount > 0, towards color) or shade (amount < 0) within mask."""
    amt = np.asarray(amount, np.float32) * mask
    hi = np.clip(amt, 0, 1)[..., None]
    lo = np.clip(-amt, 0, 1)[..., None]
    a = dst[..., 3:4]
    col = np.asarray(color, np.float32)
    dst[..., :3] = dst[..., :3] * (1 - hi) + col * a * hi
    dst[..., :3] = dst[..., :3] * (1 - lo * 0.85)
    return dst


def vgrad(w, h, y0, y1, c0, c1):
    _, y = grid(w, h)
    t = np.clip((y - y0) / max(y1 - y0, 1e-6), 0, 1)[..., None]
    return mix(np.asarray(c0), np.asarray(c1), t).astype(np.float32)


def hgrad(w, h, x0, x1, c0, c1):
    x, _ = grid(w, h)
    t = np.clip((x - x0) / max(x1 - x0, 1e-6), 0, 1)[..., None]
    return mix(np.asarray(c0), np.asarray(c1), t).astype(np.float32)


def rgrad(w, h, cx, cy, r, c0, c1):
    x, y = grid(w, h)
    t = np.clip(np.hypot(x - cx, y - cy) / r, 0, 1)[..., None]
    return mix(np.asarray(c0), np.asarray(c1), t).astype(np.float32)


def stops_field(t, stops):
    """Colour field from a parameter array t and [(pos, rgb), ...] stops."""
    t = np.clip(t, 0, 1)
    out = np.zeros(t.shape + (3,), np.float32)
    out[...] = stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        k = np.clip((t - p0) / max(p1 - p0, 1e-6), 0, 1)[..., None]
        sel = (t >= p0)[..., None]
        out = np.where(sel, mix(np.asarray(c0), np.asarray(c1), k), out)
    return out.astype(np.float32)


def drop_shadow(dst, mask, dx, dy, sigma, alpha, color=(0, 0, 0)):
    s = blur(shift(mask, dx, dy), sigma)
    return paint(dst, s, color, alpha)


def inner_shadow(dst, mask, dx, dy, sigma, alpha, color=(0, 0, 0)):
    s = blur(shift(1 - mask, dx, dy), sigma) * mask
    return paint(dst, s, color, alpha)


def alpha_of(img):
    return img[..., 3]


def scaled(img, factor=None, size=None):
    """Resize a premultiplied picture (LANCZOS on each channel)."""
    h, w = img.shape[:2]
    if size is None:
        size = (max(1, round(w * factor)), max(1, round(h * factor)))
    chans = []
    for c in range(4):
        im = Image.fromarray(img[..., c].astype(np.float32), "F")
        chans.append(np.asarray(im.resize(size, Image.LANCZOS), np.float32))
    out = np.stack(chans, -1)
    out[..., 3] = np.clip(out[..., 3], 0, 1)
    out[..., :3] = np.clip(out[..., :3], 0, out[..., 3:4])
    return out


def tint_grey(img, amount=1.0, brightness=1.0):
    """Desaturate a premultiplied picture."""
    out = img.copy()
    lum = (img[..., 0] * 0.3 + img[..., 1] * 0.59 + img[..., 2] * 0.11)[..., None]
    out[..., :3] = mix(img[..., :3], np.repeat(lum, 3, -1), amount) * brightness
    return out


def opacity(img, a):
    return img * np.float32(a)


def clip_to(img, mask):
    return img * mask[..., None]


# ---------------------------------------------------------------- emoji


def emoji(ch, size):
    """Noto Color Emoji glyph as a premultiplied picture size x size (ink centred)."""
    f = font(EMOJI, 109)
    im = Image.new("RGBA", (180, 160), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((22, 10), ch, font=f, embedded_color=True)
    im = im.crop(im.getbbox())
    s = size / max(im.width, im.height)
    im = im.resize((max(1, round(im.width * s)), max(1, round(im.height * s))), Image.LANCZOS)
    a = np.asarray(im, np.float32) / 255.0
    a[..., :3] *= a[..., 3:4]
    out = canvas(size, size)
    return over_at(out, a, (size - im.width) // 2, (size - im.height) // 2)


# ---------------------------------------------------------------- output


def _bleed(rgb, a):
    """Give transparent pixels near a visible edge the colour of their
    neighbours, so that bilinear filtering in the engine never pulls black into
    soft edges. Pixels farther away stay zero, which keeps the files small."""
    empty = a <= (0.5 / 255)
    if not empty.any() or empty.all():
        return rgb
    out = rgb.copy()
    prem = rgb * a[..., None]
    todo = empty.copy()
    for sigma in (1.5, 4):
        pb = np.stack([blur(prem[..., c], sigma) for c in range(3)], -1)
        ab = blur(a, sigma)
        ok = todo & (ab > 1e-3)
        out[ok] = pb[ok] / ab[ok][:, None]
        todo &= ~ok
    out[todo] = 0
    return out


def to_pil(img):
    a = np.clip(img[..., 3], 0, 1)
    rgb = np.where(a[..., None] > 1e-6, img[..., :3] / np.maximum(a[..., None], 1e-6), 0)
    rgb = np.clip(rgb, 0, 1)
    rgb = _bleed(rgb, a)
    arr = np.concatenate([rgb, a[..., None]], -1)
    arr = np.clip(np.round(arr * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")


def from_pil(im):
    a = np.asarray(im.convert("RGBA"), np.float32) / 255.0
    a[..., :3] *= a[..., 3:4]
    return a


def save(img, path):
    """Write straight-alpha RGBA PNG with fixed settings and no metadata."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im = img if isinstance(img, Image.Image) else to_pil(img)
    im.save(path, format="PNG", compress_level=9, optimize=False)


def load(path):
    return from_pil(Image.open(path))
