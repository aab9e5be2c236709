#!/usr/bin/python3
"""Cuts the game's CJK font down to the characters the game can show, for the web build, where
every byte is downloaded: the full font stays the desktop's.

    cut-font.py FONT OUT.ttf DIR...

Keeps every character written in the files under the folders given (the assets' texts and
bot names, the bundled settings and scripts, the messages in the sources), the printable
ASCII, the CJK and full-width punctuation, and the 3755 common characters of GB 2312's first
level, for texts a settings document may bring later. The first face of a collection is taken.
Needs Debian's python3-fonttools.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_ENDINGS = (".json", ".txt", ".lua", ".cpp", ".h", ".md")


def characters_in(folders):
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith(TEXT_ENDINGS):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    found.update(f.read())
    return found


def common_characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(chr(c) for c in range(0x3000, 0x3040))  # CJK punctuation
    chars.update(chr(c) for c in range(0xFF00, 0xFFF0))  # full-width forms
    chars.update("·—‘’“”…×÷←↑→↓★☆●○■□▲△")
    # GB 2312 level 1: rows 16 to 55 of the code table.
    for row in range(0xB0, 0xD8):
        for cell in range(0xA1, 0xFF):
            try:
                chars.add(bytes([row, cell]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    font, out, folders = argv[1], argv[2], argv[3:]
    wanted = characters_in(folders) | common_characters()
    wanted = {c for c in wanted if c.isprintable() or c == " "}
    options = subset.Options()
    options.font_number = 0
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [1, 2, 4, 6]
    options.notdef_outline = True
    source = TTFont(font, fontNumber=0, lazy=True)
    kept = subset.Subsetter(options)
    kept.populate(unicodes=[ord(c) for c in wanted])
    kept.subset(source)
    source.save(out)
    print(f"cut-font: {len(wanted)} characters of {font} kept in {out} ({os.path.getsize(out)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
