"""The program's icon for desktops: two equal tiles joined by a link line on the game's teal.

Writes Resources/Icons/tilelink.png (256 x 256) from the tile art already made by the other art
tools (the mahjong skin's blank face and picture 1), so it matches what the game shows.
"""

import os

import numpy as np
from PIL import Image, ImageDraw

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SYMBOL = os.path.join(ROOT, "Resources", "Symbol", "mahjong")
OUT = os.path.join(ROOT, "Resources", "Icons", "tilelink.png")
SIZE = 256
SS = 4  # drawn four times larger, then averaged down


def tile():
    face = Image.open(os.path.join(SYMBOL, "tileface.png")).convert("RGBA")
    pic = Image.open(os.path.join(SYMBOL, "1.png")).convert("RGBA")
    out = face.copy()
    out.alpha_composite(pic, (4, 7))  # where the game lays the picture on the face
    return out


def main():
    big = SIZE * SS
    canvas = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(canvas)
    d.rounded_rectangle([0, 0, big - 1, big - 1], radius=48 * SS, fill=(31, 122, 115, 255))
    d.rounded_rectangle([10 * SS, 10 * SS, big - 1 - 10 * SS, big - 1 - 10 * SS], radius=40 * SS,
                        outline=(70, 160, 150, 255), width=4 * SS)
    t = tile()
    w, h = 104 * SS, int(round(104 * SS * t.height / t.width))
    t = t.resize((w, h), Image.LANCZOS)
    y = (big - h) // 2 + 14 * SS
    left, right = 18 * SS, big - 18 * SS - w
    # The link: up from the left tile, across, down into the right one.
    top = y - 30 * SS
    line = [(left + w // 2, y + 8 * SS), (left + w // 2, top), (right + w // 2, top), (right + w // 2, y + 8 * SS)]
    d.line(line, fill=(255, 214, 90, 255), width=12 * SS, joint="curve")
    for x in (left, right):
        canvas.alpha_composite(t, (x, y))
    icon = canvas.resize((SIZE, SIZE), Image.BOX)
    px = np.asarray(icon)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    Image.fromarray(px, "RGBA").save(OUT, optimize=False)


if __name__ == "__main__":
    main()
