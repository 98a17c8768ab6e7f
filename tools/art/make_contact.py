#!/usr/bin/python3
"""Contact sheets for review: docs/contact-mahjong.png, docs/contact-fruit.png, docs/contact-ui.png."""

import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gfx import ROOT, SANS, SANS_BOLD, font, load, over_at, save, scaled, to_pil  # noqa: E402
import tilebody as tb  # noqa: E402

SYMBOL = os.path.join(ROOT, "Resources", "Symbol")
BOARD = os.path.join(ROOT, "Resources", "Sprites", "Board")
UI = os.path.join(ROOT, "Resources", "Sprites", "UI")
DOCS = os.path.join(ROOT, "docs")

BG = (92, 112, 134)
CHECK = ((150, 156, 164), (176, 182, 190))


def sheet(items, cell_w, cell_h, cols, title, bg=BG, checker=False, label_h=18, show_size=False):
    """items: [(label, premultiplied picture)]; pictures larger than the cell are scaled down."""
    rows = (len(items) + cols - 1) // cols
    pad = 10
    top = 44
    w = cols * (cell_w + pad) + pad
    h = top + rows * (cell_h + label_h + pad) + pad
    base = Image.new("RGBA", (w, h), bg + (255,))
    d = ImageDraw.Draw(base)
    d.text((pad, 12), title, font=font(SANS_BOLD, 20), fill=(255, 255, 255, 255))
    lab = font(SANS, 12)
    for i, (label, img) in enumerate(items):
        r, c = divmod(i, cols)
        x = pad + c * (cell_w + pad)
        y = top + r * (cell_h + label_h + pad)
        if checker:
            for yy in range(0, cell_h, 12):
                for xx in range(0, cell_w, 12):
                    col = CHECK[((xx // 12) + (yy // 12)) % 2]
                    d.rectangle((x + xx, y + yy, min(x + xx + 11, x + cell_w - 1), min(y + yy + 11, y + cell_h - 1)),
                                fill=col + (255,))
        ih, iw = img.shape[:2]
        if show_size:
            label = f"{label} {iw}x{ih}"
        k = min(1.0, cell_w / iw, cell_h / ih)
        if k < 1.0:
            img = scaled(img, k)
            ih, iw = img.shape[:2]
        pic = to_pil(img)
        base.alpha_composite(pic, (x + (cell_w - iw) // 2, y + (cell_h - ih) // 2))
        d.text((x + cell_w // 2, y + cell_h + 3), label, font=lab, fill=(255, 255, 255, 255), anchor="mt")
    return base


def skin_sheet(skin):
    folder = os.path.join(SYMBOL, skin)
    face = load(os.path.join(folder, "tileface.png"))
    items = []
    for tid in range(1, 43):
        t = face.copy()
        over_at(t, load(os.path.join(folder, f"{tid}.png")), tb.ART_X, tb.ART_Y)
        items.append((str(tid), t))
    names = ["tileface", "blank", "carfront", "fanpaiback"] + [f"open{n:02d}" for n in range(1, 10)] + \
            [f"symbol{n}" for n in range(203, 209)] + ["mahjong_kong"]
    for n in names:
        items.append((n, load(os.path.join(folder, n + ".png"))))
    board = [f"number{n:02d}_close" for n in range(1, 10)] + [f"symbol{n}" for n in range(103, 107)] + \
            ["zi"]
    for n in board:
        items.append((n, load(os.path.join(BOARD, n + ".png"))))
    # Overlays shown over a tile so their transparency reads correctly.
    sample = face.copy()
    over_at(sample, load(os.path.join(folder, "5.png")), tb.ART_X, tb.ART_Y)
    for n in ("symbol107", "symbol108", "bingkuai", "select", "hint"):
        t = sample.copy()
        over_at(t, load(os.path.join(BOARD, n + ".png")), 0, 0)
        items.append((n + " (over 5)", t))
    # The same tiles at phone size, to judge legibility.
    small = []
    for tid in range(1, 43):
        t = face.copy()
        over_at(t, load(os.path.join(folder, f"{tid}.png")), tb.ART_X, tb.ART_Y)
        small.append(scaled(t, size=(62, 73)))
    img = sheet(items, 136, 160, 10, f"Symbol/{skin} and Sprites/Board (136x160 tiles, 128x128 art on the face)")
    # Append the phone-size strip.
    strip_w = 14 * 66 + 10
    rows = 3
    strip = Image.new("RGBA", (max(img.width, strip_w), 40 + rows * 77 + 10), BG + (255,))
    d = ImageDraw.Draw(strip)
    d.text((10, 10), "At phone size (62 x 73)", font=font(SANS_BOLD, 16), fill=(255, 255, 255, 255))
    for i, t in enumerate(small):
        r, c = divmod(i, 14)
        strip.alpha_composite(to_pil(t), (10 + c * 66, 40 + r * 77))
    out = Image.new("RGBA", (img.width, img.height + strip.height), BG + (255,))
    out.paste(img, (0, 0))
    out.paste(strip.crop((0, 0, img.width, strip.height)), (0, img.height))
    return out


def ui_sheet():
    names = sorted(f[:-4] for f in os.listdir(UI) if f.endswith(".png"))
    items = [(n, load(os.path.join(UI, n + ".png"))) for n in names]
    return sheet(items, 200, 200, 7, "Sprites/UI (scaled to fit 200x200 cells; checker shows transparency)",
                 checker=True, show_size=True)


def main():
    os.makedirs(DOCS, exist_ok=True)
    for skin in ("mahjong", "fruit"):
        save(skin_sheet(skin).convert("RGB"), os.path.join(DOCS, f"contact-{skin}.png"))
    if os.path.isdir(UI):
        save(ui_sheet().convert("RGB"), os.path.join(DOCS, "contact-ui.png"))


if __name__ == "__main__":
    np.seterr(all="ignore")
    main()
