"""Small sprites for particle emitters and sprite animations."""

import math

from svgkit import (Svg, path_from, polyline, rounded_poly, star_points)
from pieces_common import COLOURS, PALETTE
from pictures_candies import RAINBOW_ORDER
from registry import add, add_list


def spark_svg():
    svg = Svg((0, 0, 40, 40))
    svg.circle(20, 20, 19, fill=svg.rad(20, 20, 19, [(0, "#fff8c8", 0.9), (0.35, "#ffd84a", 0.4),
                                                     (1, "#ffb000", 0)]))
    sp = rounded_poly(star_points(4, 17, 3.2, rot=-90, cx=20, cy=20), 0.6)
    svg.path(sp, fill="#ffffff")
    sp2 = rounded_poly(star_points(4, 8, 2, rot=-45, cx=20, cy=20), 0.4)
    svg.path(sp2, fill="#ffffff", fill_opacity=0.8)
    return svg


def star_svg():
    svg = Svg((0, 0, 40, 40))
    st = rounded_poly(star_points(5, 17, 8, rot=-90, cx=20, cy=21), [1.8, 1.0] * 5)
    svg.path(st.move(0.8, 1.2), fill="#000000", fill_opacity=0.25)
    svg.path(st, fill=svg.rad(15, 14, 24, [(0, "#fffbd0"), (0.4, "#ffd42a"), (1, "#e08a00")]),
             stroke="#9a5a00", stroke_width=1.3, stroke_linejoin="round")
    svg.ellipse(15, 14, 4, 2.2, fill="#ffffff", fill_opacity=0.9, transform="rotate(-35 15 14)")
    return svg


def shard_svg(colour):
    light, base, dark, rim = PALETTE[colour]
    svg = Svg((0, 0, 30, 30))
    pts = [(6, 9), (19, 4), (26, 16), (14, 26), (5, 19)]
    sh = rounded_poly(pts, 1.2)
    svg.path(sh, fill=svg.lin(6, 4, 24, 26, [(0, light), (0.45, base), (1, dark)]), stroke=rim,
             stroke_width=1.2, stroke_linejoin="round")
    svg.path(polyline([(8, 10), (18, 6.5), (14, 14)]), fill="#ffffff", fill_opacity=0.55)
    return svg


def splinter_svg():
    svg = Svg((0, 0, 40, 20))
    sh = rounded_poly([(3, 11), (12, 6), (37, 5), (30, 11), (36, 15), (10, 15)], 1)
    svg.path(sh, fill=svg.lin(0, 5, 0, 15, [(0, "#f6c987"), (0.5, "#d39152"), (1, "#9c5c29")]),
             stroke="#5b3111", stroke_width=1.1, stroke_linejoin="round")
    svg.path(polyline([(12, 9), (31, 8.5)], closed=False), stroke="#8b5024", stroke_width=0.8,
             stroke_opacity=0.7)
    return svg


def iron_bit_svg():
    svg = Svg((0, 0, 24, 24))
    sh = rounded_poly([(4, 7), (15, 3), (21, 12), (13, 21), (3, 16)], 1)
    svg.path(sh, fill=svg.lin(3, 3, 21, 21, [(0, "#f4f8fc"), (0.4, "#b8c2cd"), (1, "#5d6876")]),
             stroke="#2b333d", stroke_width=1.1, stroke_linejoin="round")
    svg.circle(11.5, 11.5, 2.4, fill="#7d8895", stroke="#2b333d", stroke_width=0.7)
    return svg


def rubber_bit_svg():
    svg = Svg((0, 0, 30, 30))
    sh = path_from([(5, 18), ("C", (4, 9), (13, 4), (20, 7)), ("C", (26, 9), (27, 16), (23, 19)),
                    ("C", (19, 15), (13, 15), (11, 20)), ("C", (9, 24), (6, 23), (5, 18))])
    svg.path(sh, fill=svg.lin(5, 5, 25, 22, [(0, "#ffffff"), (0.5, "#dfe3f2"), (1, "#9ea4c4")]),
             stroke="#5a5f84", stroke_width=1.1)
    return svg


def snowflake_svg():
    svg = Svg((0, 0, 36, 36))
    svg.circle(18, 18, 17, fill=svg.rad(18, 18, 17, [(0, "#ffffff", 0.6), (1, "#cfe4ff", 0)]))
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ex, ey = 18 + 14 * math.cos(a), 18 + 14 * math.sin(a)
        for w, col in ((4.2, "#6f96cc"), (2.2, "#ffffff")):
            svg.path(polyline([(18, 18), (ex, ey)], closed=False), stroke=col, stroke_width=w,
                     stroke_linecap="round")
            for side in (-1, 1):
                b = a + side * math.radians(42)
                mx, my = 18 + 8.5 * math.cos(a), 18 + 8.5 * math.sin(a)
                svg.path(polyline([(mx, my), (mx + 4.5 * math.cos(b), my + 4.5 * math.sin(b))],
                                  closed=False), stroke=col, stroke_width=w * 0.85,
                         stroke_linecap="round")
    return svg


def droplet_svg():
    svg = Svg((0, 0, 24, 24))
    d = path_from([(12, 2.5), ("C", (15, 7), (19, 11), (19, 15)), ("C", (19, 19), (15.8, 21.5), (12, 21.5)),
                   ("C", (8.2, 21.5), (5, 19), (5, 15)), ("C", (5, 11), (9, 7), (12, 2.5))])
    svg.path(d, fill=svg.lin(5, 3, 19, 21, [(0, "#e8fbff", 0.8), (0.6, "#9ad8ff", 0.55),
                                            (1, "#ffc8ee", 0.75)]),
             stroke="#4aa8d8", stroke_width=1.2)
    svg.ellipse(9.5, 13, 2, 3, fill="#ffffff", fill_opacity=0.9)
    return svg


def glow_svg():
    svg = Svg()
    svg.circle(50, 50, 49, fill=svg.rad(50, 50, 49, [(0, "#ffffff", 1), (0.25, "#ffffff", 0.75),
                                                     (0.6, "#ffffff", 0.22), (1, "#ffffff", 0)]))
    return svg


def line_beam_svg():
    svg = Svg((0, 0, 200, 40))
    # across its height: soft pink glow, gold edge, white core; the ends fade
    svg.rect(0, 0, 200, 40, fill=svg.lin(0, 0, 0, 40, [(0, "#ff5aa8", 0), (0.25, "#ff5aa8", 0.45),
                                                        (0.4, "#ffd24a", 0.85), (0.5, "#ffffff", 1),
                                                        (0.6, "#ffd24a", 0.85), (0.75, "#ff5aa8", 0.45),
                                                        (1, "#ff5aa8", 0)]))
    svg.rect(0, 17, 200, 6, fill="#ffffff")
    return svg


def rainbow_beam_svg():
    svg = Svg((0, 0, 200, 30))
    n = len(RAINBOW_ORDER)
    stops = [(0, PALETTE[RAINBOW_ORDER[0]][1], 0)]
    for i, name in enumerate(RAINBOW_ORDER):
        stops.append(((i + 0.5) / n * 0.8 + 0.1, PALETTE[name][1], 0.9))
    stops.append((1, PALETTE[RAINBOW_ORDER[-1]][1], 0))
    svg.rect(0, 0, 200, 30, fill=svg.lin(0, 0, 0, 30, stops))
    svg.rect(0, 13, 200, 4, fill="#ffffff", fill_opacity=0.85)
    # sparkles every 50 units, so the texture repeats along the line
    for x in (25, 75, 125, 175):
        sp = rounded_poly(star_points(4, 6, 1.6, rot=-90, cx=x, cy=15), 0.3)
        svg.path(sp, fill="#ffffff")
    return svg


def shockwave_svg():
    svg = Svg((0, 0, 200, 200))
    svg.circle(100, 100, 98, fill=svg.rad(100, 100, 98, [(0, "#ffffff", 0), (0.7, "#ffffff", 0),
                                                         (0.86, "#fff2c0", 0.8), (0.92, "#ffffff", 0.95),
                                                         (1, "#ffd070", 0)]))
    return svg


def cloud_puff_svg():
    svg = Svg((0, 0, 60, 60))
    grad = svg.lin(15, 10, 45, 50, [(0, "#ffffff"), (1, "#c6d8f0")])
    for x, y, r in [(22, 34, 12), (38, 32, 14), (30, 22, 11)]:
        svg.circle(x, y, r, fill="#8fabd4", stroke="#8fabd4", stroke_width=2.5)
    for x, y, r in [(22, 34, 12), (38, 32, 14), (30, 22, 11)]:
        svg.circle(x, y, r, fill=grad)
    return svg


def wax_drop_svg():
    svg = Svg((0, 0, 24, 24))
    d = path_from([(12, 3), ("C", (15, 8), (18, 11), (18, 15)), ("C", (18, 19), (15, 21), (12, 21)),
                   ("C", (9, 21), (6, 19), (6, 15)), ("C", (6, 11), (9, 8), (12, 3))])
    svg.path(d, fill=svg.lin(6, 3, 18, 21, [(0, "#fffaf0"), (1, "#e3b98a")]), stroke="#8a5b2e",
             stroke_width=1)
    return svg


def draw():
    add("fx_spark", "four-point spark with a warm glow (40x40 units)", spark_svg())
    add("fx_star", "glossy gold star particle (40x40 units)", star_svg())
    for c in COLOURS:
        add(f"fx_shard_{c}", f"{c} candy shard for a break burst (30x30 units)", shard_svg(c))
    add("fx_wood_splinter", "wood splinter from a broken crate (40x20 units)", splinter_svg())
    add("fx_iron_bit", "steel fragment with a rivet (24x24 units)", iron_bit_svg())
    add("fx_balloon_bit", "curled scrap of balloon rubber (30x30 units)", rubber_bit_svg())
    add("fx_snowflake", "snowflake particle (36x36 units)", snowflake_svg())
    add("fx_droplet", "bubble droplet particle (24x24 units)", droplet_svg())
    add("fx_cloud_puff", "small snow-cloud puff (60x60 units)", cloud_puff_svg())
    add("fx_wax_drop", "drop of candle wax (24x24 units)", wax_drop_svg())
    add("fx_glow", "soft round white glow, tintable (100x100 units)", glow_svg())
    add("fx_line_beam", "line-clearer beam across its height: white core, gold and pink glow; "
        "stretch along its length (200x40 units)", line_beam_svg())
    add("fx_rainbow_beam", "rainbow line texture: colour bands along the line with sparkles every "
        "50 units, repeats along its length (200x30 units)", rainbow_beam_svg())
    add("fx_shockwave", "bright shockwave ring, scale it up and fade it (200x200 units)",
        shockwave_svg())

    # Sprites each effect pool's emitters and animations draw with.
    names = {"blue": "BLUE", "green": "GREEN", "orange": "ORANGE", "purple": "PURPLE", "red": "RED",
             "yellow": "YELLOW"}
    for c in COLOURS:
        add_list(f"Effect.CANDY_{names[c]}", [f"fx_shard_{c}", "fx_spark", "fx_glow"])
        add_list(f"Effect.EffectWoodboxBreak{names[c]}", [f"fx_shard_{c}", "fx_wood_splinter"])
    for pool, sprites in (
            ("EffectWoodboxBreak", ["fx_wood_splinter", "fx_spark"]),
            ("EffectWoodboxWithIronBreak", ["fx_iron_bit", "fx_wood_splinter"]),
            ("EffectIronBoxBreak", ["fx_iron_bit", "fx_spark"]),
            ("EffectBalloonBreak", ["fx_balloon_bit", "fx_spark"]),
            ("EffectBeerBox", ["fx_balloon_bit", "fx_glow"]),
            ("EffectCloudBreak", ["fx_cloud_puff", "fx_snowflake"]),
            ("EffectCreateCloud", ["fx_cloud_puff", "fx_snowflake"]),
            ("EffectBubble", ["fx_droplet", "fx_glow"]),
            ("EffectBasket", ["fx_wood_splinter"]),
            ("EffectCandleBreak", ["fx_wax_drop", "fx_spark"]),
            ("EffectV", ["fx_line_beam", "fx_spark"]),
            ("EffectH", ["fx_line_beam", "fx_spark"]),
            ("EffectBomb", ["fx_shockwave", "fx_spark", "fx_glow"]),
            ("EffectBombxBomb", ["fx_shockwave", "fx_star", "fx_glow"]),
            ("EffectRainbow", ["fx_glow", "fx_star"]),
            ("EffectRainbowBreak", ["fx_glow", "fx_star", "fx_spark"]),
            ("EffectRainbowxRainbow", ["fx_shockwave", "fx_rainbow_beam", "fx_star"]),
            ("EffectRainbowLine", ["fx_rainbow_beam", "fx_spark"]),
            ("EffectTransform", ["fx_glow", "fx_star"]),
            ("EffectTransform1", ["fx_glow", "fx_star"]),
            ("EffectOwl", ["fx_cloud_puff", "fx_star"]),
            ("EffectNoMove", ["fx_glow"]),
            ("StarCollect", ["fx_star"]),
            ("StarCollectEffect", ["fx_spark", "fx_star"])):
        add_list(f"Effect.{pool}", sprites)
