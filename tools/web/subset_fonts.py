#!/usr/bin/python3
"""Copies the game's Resources for the browser build with each font cut down to the glyphs the
game can draw: printable ASCII, Latin-1 and every character in the game's own texts (the
sources' literals and the Resources' text and JSON files).

    tools/web/subset_fonts.py SOURCE_ROOT OUT_RESOURCES

Everything but the fonts is copied as it is (hard links where possible)."""
import os
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = ('.cpp', '.h', '.json', '.txt', '.atlas', '.csv')


def game_characters(root):
    chars = set(chr(c) for c in range(0x20, 0x7f)) | set(chr(c) for c in range(0xa0, 0x100))
    chars |= set('\u2026\u2013\u2014\u2018\u2019\u201c\u201d\u00d7\u2022\u2605\u2606')
    for top in ('src', 'Resources'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES) or name.startswith('LICENSE'):
                    continue
                with open(os.path.join(folder, name), encoding='utf-8', errors='ignore') as f:
                    chars |= set(f.read())
    return {ord(c) for c in chars if ord(c) >= 0x20 and not 0xd800 <= ord(c) < 0xe000}


def subset_font(src, dst, codepoints):
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False  # the game draws with FreeType's autohinter off, at many sizes
    if src.lower().endswith('.ttc'):
        font = TTCollection(src).fonts[0]  # the game opens a collection's first face
    else:
        font = TTFont(src)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    font.save(dst)


def main():
    root, out = sys.argv[1], sys.argv[2]
    codepoints = game_characters(root)
    src_res = os.path.join(root, 'Resources')
    if os.path.exists(out):
        shutil.rmtree(out)
    for folder, _, files in os.walk(src_res):
        rel = os.path.relpath(folder, src_res)
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(out, rel, name)
            if name.lower().endswith(('.ttf', '.ttc', '.otf')):
                subset_font(src, dst, codepoints)
                print('%s: %d -> %d bytes' % (os.path.join(rel, name), os.path.getsize(src), os.path.getsize(dst)))
            else:
                try:
                    os.link(src, dst)
                except OSError:
                    shutil.copy2(src, dst)
    print('%d characters kept' % len(codepoints))


if __name__ == '__main__':
    main()
