"""The board background, its outline pieces, cell layers and markings.

How the board pieces fit together (all seven share one frame: a 120x120
box, viewBox -10 -10 120 120, centred on the cell, 100 units = one cell):

* board_cell is drawn for every enabled cell, below everything else of the
  board. It is the cell's panel (the cell's own square) sitting on a frame
  ring that reaches FRAME units past the square on every side. Where cells
  touch, their rings overlap and merge, so the union of all rings is a
  frame of even width round any board shape, holes included.
* The joining pieces (toward the lower and the right neighbour) and the four
  corner pieces are patches of panel colour that lie only inside enabled
  cells: they are drawn above all board_cell pictures and cover the parts of
  a neighbour's ring that fell on a panel. Being plain panel colour inside
  the enabled area they never hide frame that should show, so their order
  among themselves does not matter.
"""

from svgkit import (Svg, arc_path, path_from, polyline, rect, rrect)
from registry import add, add_list

FRAME = 7          # width of the frame ring outside the cells
PANEL_CORNER = 3   # rounding of a lone panel corner
TILE_INSET = 8     # inner tile starts this far in (must exceed FRAME)
BOARD_BOX = (-10, -10, 120, 120)

PANEL = "#262d68"
FRAME_COLOUR = "#dfe4ff"


def board_cell_svg():
    svg = Svg(BOARD_BOX)
    g = FRAME
    svg.path(rrect(-g, -g, 100 + 2 * g, 100 + 2 * g, g), fill=FRAME_COLOUR)
    svg.path(rrect(0, 0, 100, 100, PANEL_CORNER), fill=PANEL)
    t = TILE_INSET
    tile = rrect(t, t, 100 - 2 * t, 100 - 2 * t, 13)
    svg.path(tile, fill=svg.lin(0, t, 0, 100 - t, [(0, "#3a4494"), (1, "#2f3880")]))
    svg.path(rrect(t + 1.5, t + 1.5, 100 - 2 * t - 3, 100 - 2 * t - 3, 11.5), stroke="#ffffff",
             stroke_opacity=0.07, stroke_width=1.5)
    # soft top light on the tile
    svg.path(rrect(t + 6, t + 3, 100 - 2 * t - 12, 16, 8),
             fill=svg.lin(0, t + 3, 0, t + 19, [(0, "#ffffff", 0.08), (1, "#ffffff", 0)]))
    return svg


def patch_svg(shape):
    svg = Svg(BOARD_BOX)
    svg.path(shape, fill=PANEL)
    return svg


def join_right():
    return patch_svg(rect(100 - FRAME - 0.5, 0, 2 * FRAME + 1, 100))


def join_down():
    return patch_svg(rect(0, 100 - FRAME - 0.5, 100, 2 * FRAME + 1))


def corner(which):
    g = FRAME + 0.5
    x = 0 if which in ("ul", "ll") else 100 - g
    y = 0 if which in ("ul", "ur") else 100 - g
    return patch_svg(rect(x, y, g, g))


def editor_tile_svg(light):
    svg = Svg()
    col = "#d7dcf5" if light else "#b9c0e6"
    svg.path(rrect(2, 2, 96, 96, 6), fill=col, stroke="#8c94c0", stroke_width=1.2)
    return svg


# ----------------------------------------------------------------------------
# Cell layers


def upper_bubble_svg():
    svg = Svg()
    cx, cy, r = 50, 50, 45
    svg.circle(cx, cy, r, fill=svg.rad(cx, cy, r, [(0, "#e8fbff", 0.08), (0.62, "#bfeeff", 0.16),
                                                   (0.84, "#d8c8ff", 0.38), (0.95, "#ffc8ee", 0.62),
                                                   (1, "#9ad8ff", 0.85)]))
    svg.circle(cx, cy, r, stroke="#59b4e6", stroke_width=2.2, stroke_opacity=0.85)
    # iridescent sweep and highlights
    svg.path(arc_path(cx, cy, r - 5, r - 5, 195, 265), stroke="#ffffff", stroke_opacity=0.8,
             stroke_width=4.5, stroke_linecap="round")
    svg.path(arc_path(cx, cy, r - 5, r - 5, 20, 60), stroke="#ffe6fb", stroke_opacity=0.55,
             stroke_width=3, stroke_linecap="round")
    svg.ellipse(32, 27, 8.5, 4.5, fill="#ffffff", fill_opacity=0.9, transform="rotate(-40 32 27)")
    svg.circle(44, 20, 2.2, fill="#ffffff", fill_opacity=0.85)
    svg.circle(70, 74, 3, fill="#ffffff", fill_opacity=0.5)
    return svg


def upper_basket_svg():
    svg = Svg()
    # handle over the piece
    handle = path_from([(16, 60), ("C", (14, 12), (86, 12), (84, 60))], closed=False)
    svg.path(handle, stroke="#5a3010", stroke_width=7.5, stroke_linecap="round")
    svg.path(handle, stroke=svg.lin(0, 20, 0, 60, [(0, "#f3c27a"), (1, "#b5742f")]), stroke_width=4.5,
             stroke_linecap="round")
    svg.path(path_from([(19, 52), ("C", (20, 22), (80, 22), (81, 52))], closed=False), stroke="#ffffff",
             stroke_opacity=0.3, stroke_width=1.4, stroke_linecap="round")
    # front wall
    wall = path_from([(8, 58), (92, 58), ("C", (90, 76), (86, 90), (78, 93)), (22, 93),
                      ("C", (14, 90), (10, 76), (8, 58))])
    svg.path(wall.move(1.5, 2.5), fill="#000000", fill_opacity=0.25)
    svg.path(wall, fill=svg.lin(0, 58, 0, 93, [(0, "#e7ad62"), (1, "#9a5a22")]), stroke="#5a3010",
             stroke_width=2.2, stroke_linejoin="round")
    # weave: alternating short strands
    for row in range(3):
        y = 66 + row * 9
        for i in range(8):
            x = 15 + i * 10 + (5 if row % 2 else 0)
            if x > 86:
                continue
            st = rrect(x - 3.8, y - 3, 7.6, 6, 3)
            svg.path(st, fill="#f7c985", fill_opacity=0.85, stroke="#7a4416", stroke_width=0.9)
    # rim
    rim = rrect(5, 53, 90, 9, 4.5)
    svg.path(rim, fill=svg.lin(0, 53, 0, 62, [(0, "#ffd99a"), (1, "#c07c34")]), stroke="#5a3010",
             stroke_width=2)
    for i in range(9):
        x = 10 + i * 10
        svg.path(polyline([(x, 54.5), (x + 5, 60.5)], closed=False), stroke="#7a4416",
                 stroke_opacity=0.6, stroke_width=1.1)
    return svg


def bottom_finish_svg():
    """Collection cell for drop-to-bottom pieces: glowing arrows at the
    cell's bottom edge."""
    svg = Svg()
    band = rrect(6, 70, 88, 24, 8)
    svg.path(band, fill=svg.lin(0, 70, 0, 94, [(0, "#7dffb0", 0.0), (0.5, "#7dffb0", 0.35),
                                               (1, "#3ee08a", 0.7)]))
    svg.path(polyline([(10, 92), (90, 92)], closed=False), stroke="#eafff2", stroke_width=2.6,
             stroke_linecap="round")
    for x in (28, 50, 72):
        chev = polyline([(x - 8, 74), (x, 82), (x + 8, 74)], closed=False)
        svg.path(chev.move(0.6, 1.2), stroke="#0f6a3a", stroke_opacity=0.45, stroke_width=5.5,
                 stroke_linecap="round", stroke_linejoin="round")
        svg.path(chev, stroke="#1f8a4e", stroke_width=5.5, stroke_linecap="round",
                 stroke_linejoin="round")
        svg.path(chev, stroke="#eafff2", stroke_width=2.6, stroke_linecap="round",
                 stroke_linejoin="round")
    return svg


def portal_in_svg():
    """Portal entry at the bottom edge of its cell: a dark violet vortex."""
    svg = Svg()
    cx, cy, rx, ry = 50, 89, 41, 8.5
    svg.ellipse(cx, cy, rx + 4, ry + 3.5, fill=svg.rad(cx, cy, rx + 4,
                                                       [(0, "#d07aff", 0.0), (0.8, "#d07aff", 0.35),
                                                        (1, "#d07aff", 0)], sy=(ry + 3.5) / (rx + 4)))
    svg.ellipse(cx, cy, rx, ry, fill=svg.rad(cx, cy, rx, [(0, "#0c0420"), (0.55, "#3a1470"),
                                                          (1, "#a24cff")], sy=ry / rx),
                stroke="#f0c8ff", stroke_width=2.2)
    for k, (a0, a1) in enumerate([(200, 320), (20, 140), (110, 230)]):
        sc = 0.75 - k * 0.18
        svg.path(arc_path(cx, cy, rx * sc, ry * sc, a0, a1), stroke="#e6b8ff",
                 stroke_opacity=0.8 - k * 0.15, stroke_width=1.6, stroke_linecap="round")
    # arrows above pointing into it
    for x in (38, 62):
        ch = polyline([(x - 5, 70), (x, 75), (x + 5, 70)], closed=False)
        svg.path(ch, stroke="#5a1a9a", stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
        svg.path(ch, stroke="#f0d6ff", stroke_width=2.4, stroke_linecap="round",
                 stroke_linejoin="round")
    return svg


def portal_out_svg():
    """Portal exit at the top edge of its cell: a bright ring with light
    falling from it."""
    svg = Svg()
    cx, cy, rx, ry = 50, 11, 41, 8.5
    beam = path_from([(cx - rx + 4, cy), (cx + rx - 4, cy), (cx + rx - 12, 58), (cx - rx + 12, 58)])
    svg.path(beam, fill=svg.lin(0, cy, 0, 58, [(0, "#8afff0", 0.55), (1, "#8afff0", 0)]))
    svg.ellipse(cx, cy, rx + 4, ry + 3.5, fill=svg.rad(cx, cy, rx + 4,
                                                       [(0, "#6affe0", 0.0), (0.8, "#6affe0", 0.4),
                                                        (1, "#6affe0", 0)], sy=(ry + 3.5) / (rx + 4)))
    svg.ellipse(cx, cy, rx, ry, fill=svg.rad(cx, cy, rx, [(0, "#ffffff"), (0.5, "#b8fff2"),
                                                          (1, "#22c4b0")], sy=ry / rx),
                stroke="#0c6a62", stroke_width=2.2)
    for x in (30, 50, 70):
        svg.circle(x, 30 + (x % 20) * 0.3, 1.8, fill="#eafffb", fill_opacity=0.9)
    return svg


def draw():
    add("board_cell", "board background of one enabled cell: indigo panel with a soft inner tile, "
        "on a pale frame ring (120x120 units centred on the cell, drawn below all other board "
        "pieces)", board_cell_svg())
    add("board_join_down", "panel patch joining a cell to its lower neighbour (120x120 frame "
        "centred on the cell, drawn above the cells)", join_down())
    add("board_join_right", "panel patch joining a cell to its right neighbour (120x120 frame "
        "centred on the cell, drawn above the cells)", join_right())
    for key, word in (("ul", "upper-left"), ("ur", "upper-right"), ("lr", "lower-right"),
                      ("ll", "lower-left")):
        add(f"board_corner_{key}", f"panel patch for the cell's {word} corner where the outline "
            "turns (120x120 frame centred on the cell, drawn above the cells)", corner(key))
    add("editor_tile_1", "editor checkerboard cell, light", editor_tile_svg(True))
    add("editor_tile_2", "editor checkerboard cell, dark", editor_tile_svg(False))
    add("upper_bubble", "bubble layer over a cell: translucent soap bubble", upper_bubble_svg())
    add("upper_basket", "basket layer over a cell: wicker front wall and handle round the piece",
        upper_basket_svg())
    add("bottom_finish", "finish-line marking at the bottom of a collection cell: glowing "
        "down-arrows", bottom_finish_svg())
    add("portal_in", "portal entry marker at the bottom edge of its cell: dark violet vortex",
        portal_in_svg())
    add("portal_out", "portal exit marker at the top edge of its cell: bright teal ring with "
        "falling light", portal_out_svg())

    add_list("TileObject.m_Tile", ["board_cell"])
    add_list("TileObject.m_Bonus", ["board_join_down", "board_join_right"])
    add_list("TileObject.m_Rect", ["board_corner_ul", "board_corner_ur", "board_corner_lr",
                                   "board_corner_ll"])
    add_list("m_ListUpperSprite", ["upper_bubble", "upper_basket"])
    add_list("TileObject.m_Bottom", ["bottom_finish"])
    add_list("TileObject.m_PortalIn", ["portal_in"])
    add_list("TileObject.m_PortalOut", ["portal_out"])
    add_list("MapEditor.m_Tile", ["editor_tile_1", "editor_tile_2"])
