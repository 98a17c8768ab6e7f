"""Face art of the 42 fruit tiles: Noto Color Emoji glyphs, 128 x 128 each.

Only single-code-point emoji are used so the pictures do not depend on a text
shaping library being present.
"""

import numpy as np

from gfx import C, blur, canvas, emoji, over_at, paint

S = 128
ART = 110  # the glyph's longer side on the 128 canvas

# Order matters: the index + 1 is the tile id.
FRUITS = [
    ("1F34E", "red apple"), ("1F34F", "green apple"), ("1F350", "pear"), ("1F34A", "tangerine"),
    ("1F34B", "lemon"), ("1F34C", "banana"), ("1F349", "watermelon"), ("1F347", "grapes"),
    ("1F353", "strawberry"), ("1FAD0", "blueberries"), ("1F348", "melon"), ("1F352", "cherries"),
    ("1F351", "peach"), ("1F96D", "mango"), ("1F34D", "pineapple"), ("1F965", "coconut"),
    ("1F95D", "kiwi"), ("1F345", "tomato"), ("1F346", "aubergine"), ("1F951", "avocado"),
    ("1F966", "broccoli"), ("1F96C", "leafy green"), ("1F952", "cucumber"), ("1F336", "hot pepper"),
    ("1FAD1", "bell pepper"), ("1F33D", "corn"), ("1F955", "carrot"), ("1FAD2", "olive"),
    ("1F9C4", "garlic"), ("1F9C5", "onion"), ("1F954", "potato"), ("1F360", "sweet potato"),
    ("1F95C", "peanuts"), ("1F330", "chestnut"), ("1F344", "mushroom"), ("1FADB", "pea pod"),
    ("1FAD8", "beans"), ("1F33B", "sunflower"), ("1F33F", "herb"), ("1F957", "salad"),
    ("1F36F", "honey pot"), ("1FADA", "ginger"),
]


def tile_art(tid):
    code, _ = FRUITS[tid - 1]
    g = emoji(chr(int(code, 16)), ART)
    img = canvas(S, S)
    # Soft contact shadow so the glyph sits on the face instead of floating.
    shadow = np.zeros((S, S), np.float32)
    off = (S - ART) // 2
    shadow[off + 4:off + 4 + ART, off + 1:off + 1 + ART] = g[..., 3]
    paint(img, blur(shadow, 2.5), C("#6b3a1e"), 0.28)
    over_at(img, g, off, off)
    return img


def name(tid):
    return FRUITS[tid - 1][1]


__all__ = ["tile_art", "name", "FRUITS"]
