#!/usr/bin/env python3
"""Lists every icon number the window descriptions use, with the words that use it.

usage: scripts/icon-inventory.py DOCS_FOLDER [ICONMAP] > resources/icons/inventory.tsv

DOCS_FOLDER holds the Markdown descriptions of the windows (*.md). A number counts as
an icon number when it follows "image", "images", "glyph", "picture" or "icon" in a clause
that speaks of the main window's image lists (or names no other list), and every further
small number of that clause's enumeration counts too ("images 192 (from the tree), 152 (from
file)"). Clauses about other lists (drive lists, map markers, layout previews, media kinds,
gallery strips) are left out. With ICONMAP the chosen picture of each number is added.

Output columns: size (16, 32 or "any" when the clause names no size), number, the captions
(the words around each use, joined by " | "), the chosen icon of that size.
"""
import collections
import pathlib
import re
import sys

KEYWORD = re.compile(r"\b(?:images?|glyphs?|pictures?|icons?)\s+(?:number\s+|index\s+)?(\d{1,3})\b", re.I)
# A further number of the same enumeration: ", 152 (", " or 100 (", ", 43 and 3".
FOLLOW = re.compile(r"(?:,|\bor\b|\band\b|\bfor\b)\s+(?!Part\b)(?:[\w-]+\s+){0,3}?(\d{1,3})\b(?!\.\d)(?!\s*(?:pixels|px|mm|x|×|%|\"|\)))")
# Clauses about lists that are not the main window's icon strips.
OTHER_LISTS = re.compile(
    r"drive|bus type|hdd|marker image|markers? \d|draw marker|marker picture|has a marker|LayoutImages|layout list|state image|kind picture|GalleryImages|strip of 15|"
    r"slideshowstyleset|square picture|frame|RGB images|image 1 of the|preview|"
    r"folder becomes a node|file node|One item per source|image index 0 or more|Images\s*\)",
    re.I)
SIZE16 = re.compile(r"16-pixel|16 ?[x×] ?16|Images16|small image", re.I)
SIZE32 = re.compile(r"32-pixel|32 ?[x×] ?32|Images32|large image", re.I)
# Kinds of outputs name their icon as "204 for `gtAncestorsPage`".
KIND_ICON = re.compile(r"(\d{1,3}) for ((?:`gt\w+`(?:,? (?:and )?)?)+|every other kind)")


def clauses(text):
    for line in text.splitlines():
        # Table cells and sentences; a semicolon separates the parts of an enumeration.
        for part in re.split(r"(?<=[.;|])\s+(?=[A-Z`(|\d-])|;\s*|\s\|\s", line):
            if part.strip():
                yield part


def size_at(clause, pos):
    """The icon size the clause names nearest before pos (else after it), or "any"."""
    marks = [(m.start(), "16") for m in SIZE16.finditer(clause)] + [(m.start(), "32") for m in SIZE32.finditer(clause)]
    before = [m for m in marks if m[0] < pos]
    if before:
        return max(before)[1]
    return min(marks)[1] if marks else "any"


def caption_of(clause, start):
    before = clause[max(0, start - 90):start]
    before = re.split(r"[:(]\s", before)[-1]
    after = re.match(r"\s*\(([^)]{1,60})\)", clause[start:])
    words = before + (" (" + after.group(1) + ")" if after else "")
    words = re.sub(r"[`*]", "", words)
    # Cross-references between the documents mean nothing here.
    words = re.sub(r",?\s*[A-Z][a-z]+ \d+\.\d+", "", words)
    if start > 90:  # the cut-off first word
        words = words.split(" ", 1)[-1]
    return re.sub(r"\s+", " ", words).strip(" ,;")


def collect(folder):
    uses = collections.defaultdict(list)
    for path in sorted(pathlib.Path(folder).glob("*.md")):
        for clause in clauses(path.read_text(encoding="utf-8")):
            for m in KIND_ICON.finditer(clause):
                if "image strip" in clause or "image index" in clause:
                    uses[("any", int(m.group(1)))].append(m.group(2).replace("`", ""))
            first = KEYWORD.search(clause)
            if not first or OTHER_LISTS.search(clause) or "image strip" in clause and KIND_ICON.search(clause):
                continue
            numbers = [(int(first.group(1)), first.end(1))]
            pos = first.end(1)
            while True:
                m = KEYWORD.search(clause, pos) or None
                n = FOLLOW.search(clause, pos)
                nxt = min((x for x in (m, n) if x), key=lambda x: x.start(), default=None)
                if not nxt:
                    break
                numbers.append((int(nxt.group(1)), nxt.end(1)))
                pos = nxt.end(1)
            for number, end in numbers:
                if number < 285:
                    uses[(size_at(clause, end), number)].append(caption_of(clause, end))
    return uses


def read_map(path):
    chosen = {}
    if path:
        for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
            if line.startswith("#") or not line.strip():
                continue
            size, key, file = line.split("\t")[:3]
            for s in ("16", "32") if size == "*" else (size,):
                chosen[(s, key)] = file
    return chosen


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    uses = collect(sys.argv[1])
    chosen = read_map(sys.argv[2] if len(sys.argv) == 3 else None)
    print("# size\tnumber\tcaptions\ticon")
    for (size, number) in sorted(uses, key=lambda k: (k[1], k[0])):
        captions = list(dict.fromkeys(c for c in uses[(size, number)] if c))
        sizes = ["16", "32"] if size == "any" else [size]
        icon = " ".join(dict.fromkeys(chosen.get((s, str(number)), "-") for s in sizes))
        print(f"{size}\t{number}\t{' | '.join(captions)}\t{icon}")


if __name__ == "__main__":
    main()
