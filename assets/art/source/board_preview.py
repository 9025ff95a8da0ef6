#!/usr/bin/env python3
"""Lays out a test board from the board pictures the way the game shows
them, for looking at with tapfall-svgsheet:

    python3 board_preview.py OUT.svg [SHAPE]

The outline pieces are shown by the game's own rule (a joining piece when
the lower or right neighbour is enabled; a corner piece when exactly one of
its two neighbouring cells in the next row is enabled) and drawn in the
game's order: every cell background first, then the joining and corner
pieces, then the pieces and the cell layers.
"""

import os
import re
import sys

ART = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Rows from the top; '#' enabled cell, '.' hole. Letters put a piece there.
SHAPES = {
    "holes": [
        "..#####..",
        ".#######.",
        "###.#.###",
        "##.....##",
        "####.####",
        "#.#####.#",
        "#########",
        ".##.#.##.",
        "..#...#..",
    ],
    "overlays": [
        "#######",
        "#######",
    ],
    "play": [
        "bgoRrybgo",
        "gWWpoorWy",
        "rWWbyy.Wb",
        "y..gVb..g",
        "pbbIHSgrp",
        "oMdgyBrgo",
        ".ypCcb12.",
        "..oyGbr..",
        "...uzk...",
    ],
}

PIECES = {
    "b": "candy_blue", "g": "candy_green", "o": "candy_orange", "p": "candy_purple",
    "r": "candy_red", "y": "candy_yellow", "W": "wood_box", "I": "iron_box", "V": "special_line_v",
    "H": "special_line_h", "B": "special_bomb", "R": "special_rainbow_red", "S": "snow",
    "M": "mushroom", "d": "drop_green", "C": "bird_cage_5", "c": "card_2", "1": "ghost_1",
    "2": "balloon_2", "G": "ghost_moving", "u": "wood_box_blue", "z": "balloon_red",
    "k": "octopus",
}


def load(name):
    with open(os.path.join(ART, name + ".svg")) as f:
        text = f.read()
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    pre = re.sub(r"[^a-z0-9]", "", name) + "_"
    inner = re.sub(r'id="([^"]+)"', lambda m: f'id="{pre}{m.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{pre}{m.group(1)})", inner)
    defs = ""
    m = re.search(r"<defs>(.*?)</defs>", inner, re.S)
    if m:
        defs = m.group(1)
        inner = inner[:m.start()] + inner[m.end():]
    return defs, inner


def main():
    out = sys.argv[1]
    key = sys.argv[2] if len(sys.argv) > 2 else "holes"
    rows = SHAPES[key]
    h = len(rows)
    w = len(rows[0])

    def on(x, y):  # board coordinates, y from the bottom
        return 0 <= x < w and 0 <= y < h and rows[h - 1 - y][x] != "."

    def exists(x, y):
        return 0 <= x < w and 0 <= y < h

    used = {}
    layers = [[], [], [], []]

    def put(layer, name, x, y):
        if name not in used:
            used[name] = load(name)
        X, Y = x * 100, (h - 1 - y) * 100
        layers[layer].append(f'<g transform="translate({X} {Y})">{used[name][1]}</g>')

    for x in range(w):
        for y in range(h):
            if not on(x, y):
                continue
            put(0, "board_cell", x, y)
            if on(x + 1, y):
                put(1, "board_join_right", x, y)
            if on(x, y - 1):
                put(1, "board_join_down", x, y)
            for name, (ax, ay), (bx, by) in (
                    ("board_corner_ul", (x - 1, y + 1), (x, y + 1)),
                    ("board_corner_ur", (x + 1, y + 1), (x, y + 1)),
                    ("board_corner_lr", (x + 1, y - 1), (x, y - 1)),
                    ("board_corner_ll", (x - 1, y - 1), (x, y - 1))):
                if exists(ax, ay) and exists(bx, by) and on(ax, ay) != on(bx, by):
                    put(1, name, x, y)
            ch = rows[h - 1 - y][x]
            if ch in PIECES:
                put(2, PIECES[ch], x, y)
    if key == "play":
        put(3, "upper_bubble", 4, 4)
        put(3, "upper_basket", 6, 2)
        put(1, "bottom_finish", 3, 0)
        put(1, "portal_in", 0, 5)
        put(1, "portal_out", 8, 5)
        put(3, "candy_cooldown_base", 2, 2)
    if key == "overlays":
        # candies with what is laid over them in play
        stacks = [
            ["candy_red", "candy_icon_rainbow_red"], ["candy_blue", "candy_icon_vertical_blue"],
            ["candy_green", "candy_icon_horizontal_green"], ["candy_yellow", "candy_icon_bomb_yellow"],
            ["candy_purple", "candy_change_purple"], ["candy_orange", "candy_cooldown_base"],
            ["candy_red", "candy_hint"],
            ["special_bomb", "special_combo_alert"], ["special_line_h", "special_combo_alert"],
            ["candy_yellow", "candy_white_yellow"], ["card_3"], ["wood_box", "wood_box_iron_1"],
            ["candy_blue", "upper_bubble"], ["drop_red", "upper_basket"],
        ]
        for i, stack in enumerate(stacks):
            x, y = i % w, 1 - i // w
            for name in stack:
                put(2, name, x, y)
        # the count-down number "30" on the cooldown badge: digits are 30x42
        for k, d in enumerate((3, 0)):
            name = f"digit_{d}"
            if name not in used:
                used[name] = load(name)
            X = 5 * 100 + 50 - 30 + k * 30 - (3 if k else 0)
            Y = 0 * 100 + 52 - 21
            layers[3].append(f'<g transform="translate({X} {Y})">{used[name][1]}</g>')
    pad = 40
    W, H = w * 100 + 2 * pad, h * 100 + 2 * pad
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
             f'viewBox="{-pad} {-pad} {W} {H}">', "<defs>"]
    parts += [d for d, _ in used.values()]
    parts.append("</defs>")
    parts.append(f'<rect x="{-pad}" y="{-pad}" width="{W}" height="{H}" fill="#7fc4e8"/>')
    for layer in layers:
        parts += layer
    parts.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main()
