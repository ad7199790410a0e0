#!/usr/bin/env python3
"""Writes the program's own icons (resources/icons/own/*.svg): the pictures the Breeze set
has no icon for (persons by sex, couples, chart and page kinds, task priorities, portrait states).

usage: scripts/own-icons.py resources/icons/own

They follow Breeze's grid and palette: a 16-unit canvas with shapes on whole and half
units, so they are sharp at 16 and 32 pixels; dark grey outlines, flat fills.
"""
import pathlib
import sys

TEXT = "#232629"
GREY = "#7f8c8d"
LIGHT = "#eff0f1"
WHITE = "#fcfcfc"
BLUE = "#1d99f3"
PINK = "#e93a9a"
GREEN = "#27ae60"
RED = "#da4453"
ORANGE = "#f67400"
YELLOW = "#fdbc4b"


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n'
            + body + "</svg>\n")


def person(color, x=0.0, y=0.0, s=1.0, dress=False, dashed=False):
    """A person: head and shoulders (a dress widens downwards)."""
    stroke = f'stroke="{TEXT}" stroke-width="{1 / s:.3g}"' + (' stroke-dasharray="1.5 1"' if dashed else "")
    fill = "none" if dashed else color
    if dress:
        body = "M3.5 15.5 L5.5 9.5 H10.5 L12.5 15.5 Z"
    else:
        body = "M2.5 15.5 V13 A3.5 3.5 0 0 1 6 9.5 H10 A3.5 3.5 0 0 1 13.5 13 V15.5 Z"
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<circle cx="8" cy="4.5" r="3" fill="{fill}" {stroke}/>'
            f'<path d="{body}" fill="{fill}" {stroke}/></g>\n')


def badge(kind):
    """A small round mark in the lower right corner: plus, minus, pencil, approx, arrow."""
    if kind == "plus":
        return (f'<circle cx="12" cy="12" r="3.5" fill="{GREEN}"/>'
                f'<path d="M12 10V14M10 12H14" stroke="{WHITE}" stroke-width="1.2"/>\n')
    if kind == "minus":
        return (f'<circle cx="12" cy="12" r="3.5" fill="{RED}"/>'
                f'<path d="M10 12H14" stroke="{WHITE}" stroke-width="1.2"/>\n')
    if kind == "pencil":
        return (f'<path d="M9.5 15.5 L10 13 L14 9 L15.5 10.5 L11.5 14.5 Z" fill="{ORANGE}" '
                f'stroke="{TEXT}" stroke-width="0.8" stroke-linejoin="round"/>\n')
    if kind == "approx":
        return (f'<circle cx="12.5" cy="3.5" r="3" fill="{ORANGE}"/>'
                f'<path d="M10.5 3 q1 -1 2 0 t2 0 M10.5 4.8 q1 -1 2 0 t2 0" fill="none" stroke="{WHITE}" stroke-width="0.8"/>\n')
    raise ValueError(kind)


def arrow(x1, y1, x2, y2, color=BLUE):
    import math
    a = math.atan2(y2 - y1, x2 - x1)
    h1 = (x2 - 2.2 * math.cos(a - 0.6), y2 - 2.2 * math.sin(a - 0.6))
    h2 = (x2 - 2.2 * math.cos(a + 0.6), y2 - 2.2 * math.sin(a + 0.6))
    return (f'<path d="M{x1} {y1} L{x2} {y2} M{h1[0]:.2f} {h1[1]:.2f} L{x2} {y2} L{h2[0]:.2f} {h2[1]:.2f}" '
            f'fill="none" stroke="{color}" stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round"/>\n')


def box(x, y, w, h, fill=WHITE):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" stroke="{TEXT}"/>\n'


def page(x, y, w, h):
    """A sheet with a folded corner."""
    f = 3
    return (f'<path d="M{x} {y} H{x + w - f} L{x + w} {y + f} V{y + h} H{x} Z" fill="{WHITE}" stroke="{TEXT}" '
            f'stroke-linejoin="round"/><path d="M{x + w - f} {y} V{y + f} H{x + w}" fill="none" stroke="{TEXT}"/>\n')


def lines(x, y, w, count, step=2, color=GREY):
    return "".join(f'<path d="M{x} {y + i * step}H{x + w}" stroke="{color}"/>' for i in range(count)) + "\n"


def pedigree():
    """Ancestors as boxes: one person, two parents, four grandparents."""
    out = f'<path d="M8 12V10.5M4 10.5H12M4 10.5V8M12 10.5V8M2.5 5V3.5M6 5V3.5M10 5V3.5M13.5 5V3.5'
    out += f'M2.5 5H6M10 5H13.5M4 5V6M12 5V6" fill="none" stroke="{GREY}"/>\n'
    out += box(5.5, 12.5, 5, 3, BLUE)
    out += box(1.5, 6.5, 5, 2.5, LIGHT) + box(9.5, 6.5, 5, 2.5, LIGHT)
    for x in (0.5, 4.5, 8.5, 12.5):
        out += box(x, 0.5, 3, 3, LIGHT)
    return out


def task(color, ignored=False):
    """A clipboard with a tick and a priority dot."""
    body = (f'<rect x="2.5" y="2.5" width="10" height="13" rx="1" fill="{WHITE}" stroke="{TEXT}"/>'
            f'<rect x="5.5" y="1.5" width="4" height="2" fill="{GREY}"/>'
            f'<path d="M4.5 8.5L6.5 10.5L10 6" fill="none" stroke="{GREY if ignored else TEXT}" stroke-width="1.2"/>\n')
    body += f'<circle cx="12" cy="12" r="3.5" fill="{color}" stroke="{WHITE}"/>\n'
    if ignored:
        body += f'<path d="M9.5 14.5L14.5 9.5" stroke="{WHITE}" stroke-width="1.2"/>\n'
    return body


def calendar(x, y):
    return (f'<rect x="{x + 0.5}" y="{y + 1.5}" width="8" height="7" fill="{WHITE}" stroke="{TEXT}"/>'
            f'<rect x="{x + 0.5}" y="{y + 1.5}" width="8" height="2" fill="{RED}"/>'
            f'<path d="M{x + 2} {y + 5.5}h1M{x + 4} {y + 5.5}h1M{x + 6} {y + 5.5}h1M{x + 2} {y + 7}h1M{x + 4} {y + 7}h1" '
            f'stroke="{GREY}"/>\n')


def hourglass(x, y):
    return (f'<path d="M{x + 0.5} {y + 0.5}H{x + 6.5}M{x + 0.5} {y + 8.5}H{x + 6.5}" stroke="{TEXT}"/>'
            f'<path d="M{x + 1.5} {y + 0.5}L{x + 3.5} {y + 4.5}L{x + 1.5} {y + 8.5}H{x + 5.5}L{x + 3.5} {y + 4.5}'
            f'L{x + 5.5} {y + 0.5}Z" fill="{YELLOW}" stroke="{TEXT}" stroke-linejoin="round"/>\n')


def note(fill=WHITE, ink=GREY):
    """A ringed notepad sheet; filled and written on when there are notes."""
    return (f'<rect x="2.5" y="3.5" width="11" height="11" rx="0.5" fill="{fill}" stroke="{TEXT}"/>'
            f'<path d="M4.5 1.5V5.5M8 1.5V5.5M11.5 1.5V5.5" stroke="{TEXT}"/>'
            + lines(4.5, 8.5, 7, 3, 2, ink))


def frame(fill=LIGHT):
    """The frame of a portrait."""
    return box(0.5, 0.5, 15, 15, fill)


def house(x, y, color=ORANGE):
    return (f'<path d="M{x + 0.5} {y + 4}L{x + 4} {y + 0.5}L{x + 7.5} {y + 4}V{y + 7.5}H{x + 0.5}Z" fill="{color}" '
            f'stroke="{TEXT}" stroke-linejoin="round"/>\n')


ICONS = {
    "person-male": person(BLUE),
    "person-female": person(PINK, dress=True),
    "person-unknown": person(GREY),
    "person-nobody": person(LIGHT, dashed=True),
    "person-add": person(BLUE, s=0.85) + badge("plus"),
    "person-edit": person(BLUE, s=0.85) + badge("pencil"),
    "person-delete": person(BLUE, s=0.85) + badge("minus"),
    "couple": person(BLUE, 0, 3, 0.8) + person(PINK, 6, 3, 0.8, dress=True),
    "couple-similar": person(BLUE, 0, 3, 0.8) + person(PINK, 6, 3, 0.8, dress=True) + badge("approx"),
    "couple-siblings": (f'<path d="M3.5 3.5V1.5H12.5V3.5" fill="none" stroke="{GREEN}" stroke-width="1.2"/>\n'
                        + person(BLUE, 0, 3, 0.8) + person(PINK, 6, 3, 0.8, dress=True)),
    "go-child": person(GREY, 0, 0, 0.6) + arrow(4.5, 9.5, 4.5, 14.5) + person(BLUE, 7, 5.5, 0.65),
    "has-children": (f'<path d="M8 6V8.5M4 8.5H12M4 8.5V10M12 8.5V10" fill="none" stroke="{GREY}"/>\n'
                     + person(BLUE, 5, 0, 0.38) + person(GREEN, 1, 9.5, 0.4) + person(GREEN, 9, 9.5, 0.4)),
    "home-descends": house(8, 0.5) + arrow(4.5, 14.5, 4.5, 5.5, GREEN) + person(BLUE, 7.5, 8.5, 0.45),
    "chart-ancestors": pedigree(),
    "chart-ancestors-page": page(0.5, 0.5, 15, 15) + box(6.5, 11.5, 3, 2, BLUE)
    + f'<path d="M8 11.5V10M4.5 10H11.5M4.5 10V8.5M11.5 10V8.5" fill="none" stroke="{GREY}"/>'
    + box(3, 6.5, 3, 2, LIGHT) + box(10, 6.5, 3, 2, LIGHT) + lines(3, 3.5, 8, 1),
    "chart-outline": box(0.5, 0.5, 5, 3, BLUE) + box(4.5, 6.5, 5, 3, LIGHT) + box(8.5, 12.5, 5, 3, LIGHT)
    + f'<path d="M2.5 3.5V8.5H4.5M6.5 9.5V14.5H8.5" fill="none" stroke="{GREY}"/>\n',
    "list-page": page(2.5, 0.5, 11, 15) + lines(4.5, 4.5, 7, 5) + f'<path d="M4.5 2.5H8.5" stroke="{BLUE}"/>\n',
    "book": (f'<path d="M2.5 2.5A1.5 1.5 0 0 1 4 1H13.5V13H4A1.5 1.5 0 0 0 2.5 14.5Z" fill="{BLUE}" stroke="{TEXT}" '
             f'stroke-linejoin="round"/><path d="M2.5 14.5A1.5 1.5 0 0 0 4 15.5H13.5V13" fill="{WHITE}" stroke="{TEXT}"/>'
             f'<path d="M6 4.5H11M6 6.5H10" stroke="{WHITE}"/>\n'),
    "from-tree": (box(0.5, 0.5, 5, 3, LIGHT) + box(0.5, 6.5, 5, 3, LIGHT) + box(0.5, 12.5, 5, 3, LIGHT)
                  + f'<path d="M3 3.5V6.5M3 9.5V12.5" stroke="{GREY}"/>' + arrow(7, 8, 14.5, 8, GREEN)),
    "page-portrait": page(3.5, 0.5, 9, 15) + lines(5.5, 5.5, 5, 4),
    "page-landscape": page(0.5, 3.5, 15, 9) + lines(2.5, 7.5, 11, 3),
    "page-size": page(0.5, 0.5, 9, 12) + page(6.5, 5.5, 9, 10) + arrow(8.5, 13.5, 13.5, 8.5),
    "task-low": task(BLUE),
    "task-normal": task(YELLOW),
    "task-high": task(RED),
    "task-done": task(GREEN) + f'<path d="M10.3 12L11.5 13.2L13.7 10.8" fill="none" stroke="{WHITE}" stroke-width="1.2"/>\n',
    "task-ignored-low": task(GREY, True),
    "task-ignored-normal": task(GREY, True) + f'<circle cx="12" cy="12" r="1" fill="{YELLOW}"/>',
    "task-ignored-high": task(GREY, True) + f'<circle cx="12" cy="12" r="1" fill="{RED}"/>',
    "age-from-date": calendar(0, 0) + arrow(5, 12.5, 8.5, 12.5, GREEN) + hourglass(9, 7),
    "date-from-age": hourglass(0, 0) + arrow(3.5, 12.5, 7, 12.5, GREEN) + calendar(7, 6.5),
    "portrait-none": frame() + person(GREY, 1.6, 2.5, 0.8),
    "portrait-loading": frame() + hourglass(4.5, 3.5),
    "portrait-broken": frame(WHITE) + f'<circle cx="11.5" cy="4.5" r="1.5" fill="{YELLOW}"/>'
    + f'<path d="M1 15 L5.5 8.5 L8.5 12 L10.5 10 L15 15 Z" fill="{GREEN}"/>'
    + f'<path d="M9 0.5 L6.5 5 L9.5 8.5 L7 15.5" fill="none" stroke="{RED}" stroke-width="1.4" '
    f'stroke-linejoin="round"/>\n',
    "notes-present": note(YELLOW, TEXT),
    "box-shadow": (f'<rect x="4" y="4" width="11" height="11" fill="{GREY}"/>' + box(1.5, 1.5, 11, 11, WHITE)),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, body in ICONS.items():
        (folder / f"{name}.svg").write_text(svg(body), encoding="utf-8")


if __name__ == "__main__":
    main()
