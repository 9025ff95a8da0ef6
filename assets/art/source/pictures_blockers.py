"""Blockers: boxes, balloons, mushrooms, candles, snow, cages, drop pieces,
ghosts and the animated blockers (snowman, octopus, trees, rickshaw)."""

import math

from svgkit import (Svg, arc_path, darken, ellipse, lighten, mix, path_from, polyline, rect,
                    rounded_poly, rrect)
from pieces_common import (COLOURS, PALETTE, SILHOUETTE, CANDY_FIT, pal, glossy, emblem,
                    floor_shadow, rivet, steel)
from pictures_candies import swirl_ball, RAINBOW_ORDER
from registry import add, add_list

WOOD = {"light": "#f6c987", "base": "#d39152", "dark": "#9c5c29", "rim": "#5b3111",
        "grain": "#8b5024"}


def emblem_mark(svg, colour, cx, cy, s, fill="#ffffff", opacity=1.0, outline=None, ow=1.6):
    e = emblem(colour, cx, cy, s)
    if outline:
        svg.path(e, fill=outline, stroke=outline, stroke_width=ow * 2, stroke_linejoin="round",
                 fill_opacity=opacity, stroke_opacity=opacity)
    svg.path(e, fill=fill, fill_opacity=opacity)


# ----------------------------------------------------------------------------
# Wooden crates


def crate(svg, w, brace=True):
    outer = rrect(8, 8, 84, 84, 9)
    svg.path(outer.move(2.4, 3.2), fill="#000000", fill_opacity=0.28)
    svg.path(outer, fill=svg.lin(8, 8, 92, 92, [(0, w["light"]), (0.45, w["base"]), (1, w["dark"])]),
             stroke=w["rim"], stroke_width=2.4)
    # frame grain
    for y in (12.5, 87.5):
        svg.path(polyline([(20, y), (80, y)], closed=False), stroke=w["grain"], stroke_opacity=0.35,
                 stroke_width=1.1, stroke_linecap="round")
    for x in (12.5, 87.5):
        svg.path(polyline([(x, 22), (x, 78)], closed=False), stroke=w["grain"], stroke_opacity=0.35,
                 stroke_width=1.1, stroke_linecap="round")
    inner = rect(18, 18, 64, 64)
    svg.path(inner, fill=darken(w["dark"], 0.25))
    plank_fill = svg.lin(18, 18, 82, 82, [(0, lighten(w["base"], 0.12)), (1, darken(w["base"], 0.1))])
    for i in range(3):
        y0 = 18.6 + i * 21.35
        svg.path(rrect(18.6, y0, 62.8, 20.2, 1.5), fill=plank_fill)
        grain = path_from([(23, y0 + 7.5 + i), ("C", (40, y0 + 5 + i), (55, y0 + 11 - i),
                                                  (77, y0 + 8))], closed=False)
        svg.path(grain, stroke=w["grain"], stroke_opacity=0.4, stroke_width=1.0,
                 stroke_linecap="round")
        svg.path(polyline([(19.5, y0 + 1.2), (80.5, y0 + 1.2)], closed=False), stroke="#ffffff",
                 stroke_opacity=0.25, stroke_width=1.0)
    if brace:
        band = polyline([(18, 74), (74, 18), (82, 18), (82, 26), (26, 82), (18, 82)])
        svg.path(band.move(0, 1.6), fill="#000000", fill_opacity=0.25)
        svg.path(band, fill=svg.lin(18, 82, 82, 18, [(0, w["base"]), (1, w["light"])]),
                 stroke=w["rim"], stroke_width=1.4, stroke_linejoin="round")
    # inner shadow under the frame
    svg.path(polyline([(18, 18), (82, 18), (82, 21), (21, 21), (21, 82), (18, 82)]),
             fill="#000000", fill_opacity=0.22)
    svg.path(inner, stroke=w["rim"], stroke_width=1.6)
    for x, y in ((13, 13), (87, 13), (87, 87), (13, 87)):
        svg.circle(x + 0.4, y + 0.6, 2.3, fill="#000000", fill_opacity=0.3)
        svg.circle(x, y, 2.1, fill=svg.rad(x - 0.8, y - 0.8, 3, [(0, "#fff6e0"), (1, "#7a5a3a")]),
                   stroke=w["rim"], stroke_width=0.7)
    # top highlight
    svg.path(rrect(12, 9.4, 76, 2.2, 1), fill="#ffffff", fill_opacity=0.35)


def wood_box_svg():
    svg = Svg()
    crate(svg, WOOD)
    return svg


def painted_wood(colour):
    light, base, dark, rim = PALETTE[colour]
    return {"light": mix(light, base, 0.35), "base": mix(base, "#c89060", 0.12),
            "dark": dark, "rim": rim, "grain": darken(dark, 0.2)}


def coloured_box_svg(colour):
    svg = Svg()
    crate(svg, painted_wood(colour), brace=False)
    cx, cy = 50, 50
    svg.circle(cx + 0.8, cy + 1.4, 19, fill="#000000", fill_opacity=0.28)
    svg.circle(cx, cy, 18, fill=svg.rad(cx - 5, cy - 6, 24, [(0, "#ffffff"), (1, "#e8e2da")]),
               stroke=PALETTE[colour][3], stroke_width=2)
    p = pal(colour)
    fx, fy, fs = CANDY_FIT[colour]
    glossy(svg, SILHOUETTE[colour](), p, cx, cy + (fy - 50) * 0.3, fs * 0.31, rim_width=1.3,
           shadow=False, inner_glow=False, glint=False)
    return svg


def colour_box_goal_svg():
    svg = Svg()
    crate(svg, WOOD, brace=False)
    svg.circle(50.8, 51.4, 20, fill="#000000", fill_opacity=0.28)
    svg.circle(50, 50, 19, fill="#ffffff", stroke=WOOD["rim"], stroke_width=2)
    swirl_ball(svg, 50, 50, 15.5, rim=WOOD["rim"])
    return svg


def iron_layer(svg, k):
    if k == 1:  # corner brackets
        for sx, sy in ((1, 1), (-1, 1), (-1, -1), (1, -1)):
            ox = 8 if sx > 0 else 92
            oy = 8 if sy > 0 else 92
            pts = [(0, 0), (24, 0), (24, 8.5), (8.5, 8.5), (8.5, 24), (0, 24)]
            pts = [(ox + x * sx, oy + y * sy) for x, y in pts]
            br = rounded_poly(pts, [7.5, 1.5, 1.5, 1, 1.5, 1.5])
            svg.path(br.move(0.8, 1.6), fill="#000000", fill_opacity=0.3)
            svg.path(br, fill=steel(svg, ox, oy, ox + 24 * sx, oy + 24 * sy), stroke="#2b333d",
                     stroke_width=1.4, stroke_linejoin="round")
            rivet(svg, ox + 4.6 * sx, oy + 4.6 * sy, 2.3)
            rivet(svg, ox + 18 * sx, oy + 4.3 * sy, 1.8)
            rivet(svg, ox + 4.3 * sx, oy + 18 * sy, 1.8)
    elif k == 2:  # horizontal band
        band = rrect(6, 41, 88, 18, 3)
        svg.path(band.move(0, 2), fill="#000000", fill_opacity=0.3)
        svg.path(band, fill=steel(svg, 0, 41, 0, 59), stroke="#2b333d", stroke_width=1.5)
        svg.path(polyline([(8, 43.4), (92, 43.4)], closed=False), stroke="#ffffff",
                 stroke_opacity=0.6, stroke_width=1.0)
        for x in (13, 37, 63, 87):
            rivet(svg, x, 50, 2.4)
    elif k == 3:  # vertical band
        band = rrect(41, 6, 18, 88, 3)
        svg.path(band.move(1, 1.5), fill="#000000", fill_opacity=0.3)
        svg.path(band, fill=steel(svg, 41, 0, 59, 0), stroke="#2b333d", stroke_width=1.5)
        svg.path(polyline([(43.4, 8), (43.4, 92)], closed=False), stroke="#ffffff",
                 stroke_opacity=0.6, stroke_width=1.0)
        for y in (13, 30, 70, 87):
            rivet(svg, 50, y, 2.4)
    else:  # lock plate in the middle
        plate = rounded_poly([(50, 29), (71, 50), (50, 71), (29, 50)], 4)
        svg.path(plate.move(1, 2), fill="#000000", fill_opacity=0.32)
        svg.path(plate, fill=steel(svg, 30, 30, 70, 70), stroke="#2b333d", stroke_width=1.6,
                 stroke_linejoin="round")
        svg.path(rounded_poly([(50, 35), (65, 50), (50, 65), (35, 50)], 3), stroke="#ffffff",
                 stroke_opacity=0.45, stroke_width=1.0)
        svg.circle(50, 50, 6.5, fill=svg.rad(48, 48, 9, [(0, "#f8fbff"), (0.5, "#9aa6b4"),
                                                          (1, "#3f4854")]),
                   stroke="#2b333d", stroke_width=1.2)
        svg.path(rrect(48.8, 47.5, 2.4, 6.5, 1.2), fill="#2b333d")


def iron_layer_svg(k):
    svg = Svg()
    iron_layer(svg, k)
    return svg


def wood_box_hp_svg(hp):
    svg = Svg()
    crate(svg, WOOD)
    for k in range(1, hp):
        iron_layer(svg, k)
    return svg


def iron_box_svg():
    svg = Svg()
    outer = rrect(8, 8, 84, 84, 11)
    svg.path(outer.move(2.4, 3.2), fill="#000000", fill_opacity=0.3)
    svg.path(outer, fill=svg.lin(8, 8, 92, 92, [(0, "#eef3f8"), (0.3, "#b4bfcb"), (0.7, "#7d8897"),
                                                (1, "#4d5664")]),
             stroke="#262d37", stroke_width=2.4)
    inner = rrect(20, 20, 60, 60, 6)
    svg.path(inner, fill=svg.lin(20, 20, 80, 80, [(0, "#59636f"), (1, "#8e99a6")]),
             stroke="#2d343e", stroke_width=1.6)
    # diamond tread on the inner plate
    for i in range(4):
        for j in range(4):
            x = 27.5 + i * 15
            y = 27.5 + j * 15
            d = rounded_poly([(x, y - 4.5), (x + 4.5, y), (x, y + 4.5), (x - 4.5, y)], 1)
            svg.path(d.move(0.5, 0.8), fill="#2e353f", fill_opacity=0.6)
            svg.path(d, fill=svg.lin(x - 4, y - 4, x + 4, y + 4, [(0, "#e3e9f0"), (1, "#8d98a5")]))
    # bevel light
    svg.path(polyline([(14, 12), (86, 12)], closed=False), stroke="#ffffff", stroke_opacity=0.7,
             stroke_width=1.6, stroke_linecap="round")
    svg.path(polyline([(12, 16), (12, 84)], closed=False), stroke="#ffffff", stroke_opacity=0.4,
             stroke_width=1.4, stroke_linecap="round")
    for x, y in ((14.5, 14.5), (85.5, 14.5), (85.5, 85.5), (14.5, 85.5)):
        rivet(svg, x, y, 3.3)
    return svg


# ----------------------------------------------------------------------------
# Balloons


def balloon_shape(cx, cy, rx, ry):
    # an egg that narrows a little towards its knot
    return path_from([
        (cx, cy - ry),
        ("C", (cx + rx * 0.56, cy - ry), (cx + rx, cy - ry * 0.55), (cx + rx, cy - ry * 0.05)),
        ("C", (cx + rx, cy + ry * 0.5), (cx + rx * 0.45, cy + ry * 0.96), (cx, cy + ry)),
        ("C", (cx - rx * 0.45, cy + ry * 0.96), (cx - rx, cy + ry * 0.5), (cx - rx, cy - ry * 0.05)),
        ("C", (cx - rx, cy - ry * 0.55), (cx - rx * 0.56, cy - ry), (cx, cy - ry)),
    ])


PEARL = {"light": "#ffffff", "base": "#e4e8f6", "dark": "#a3a9c9", "rim": "#5a5f84"}


def balloon(svg, cx, cy, rx, ry, p, string_to=None, fill_override=None, shadow=True):
    body = balloon_shape(cx, cy, rx, ry)
    if string_to:
        sx, sy = string_to
        st = path_from([(cx, cy + ry + 3), ("C", (cx - 5, cy + ry + 8), (sx + 5, sy - 6), (sx, sy))],
                       closed=False)
        svg.path(st, stroke="#6b6f8a", stroke_width=1.5, stroke_linecap="round")
    if shadow:
        svg.path(body.move(2.2, 3), fill="#000000", fill_opacity=0.25)
    fill = fill_override or svg.rad(cx - rx * 0.4, cy - ry * 0.45, ry * 1.9,
                                    [(0, p["light"]), (0.35, p["base"]), (0.8, p["dark"]),
                                     (1, darken(p["dark"], 0.15))])
    svg.path(body, fill=fill, stroke=p["rim"], stroke_width=2.2)
    knot = rounded_poly([(cx, cy + ry - 1), (cx + 4.2, cy + ry + 5), (cx - 4.2, cy + ry + 5)], 1.2)
    svg.path(knot, fill=p["dark"], stroke=p["rim"], stroke_width=1.6, stroke_linejoin="round")
    # soft side reflection and a bright glint
    svg.path(balloon_shape(cx - rx * 0.2, cy - ry * 0.28, rx * 0.52, ry * 0.5),
             fill=svg.lin(0, cy - ry, 0, cy + ry * 0.1, [(0, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    svg.ellipse(0, 0, rx * 0.16, ry * 0.1, fill="#ffffff", fill_opacity=0.95,
                transform=f"translate({cx - rx * 0.45:.2f} {cy - ry * 0.45:.2f}) rotate(-40)")
    svg.path(arc_path(cx, cy, rx * 0.82, ry * 0.82, 15, 70), stroke="#ffffff", stroke_opacity=0.35,
             stroke_width=2, stroke_linecap="round")
    return body


def balloon_1_svg():
    svg = Svg()
    balloon(svg, 50, 41, 29, 33, PEARL, string_to=(47, 93))
    return svg


def balloon_2_svg():
    svg = Svg()
    back = {k: darken(v, 0.08) for k, v in PEARL.items()}
    balloon(svg, 37, 37, 23, 27, back, string_to=(50, 93))
    balloon(svg, 60, 45, 25, 29, PEARL, string_to=(50, 93))
    return svg


def balloon_colour_svg(colour):
    svg = Svg()
    p = pal(colour)
    balloon(svg, 50, 41, 29, 33, p, string_to=(47, 93))
    fx, fy, fs = CANDY_FIT[colour]
    emblem_mark(svg, colour, 52, 46 + (fy - 50) * 0.3, fs * 0.36, fill="#ffffff", opacity=0.75)
    return svg


def balloon_rainbow_svg():
    svg = Svg()
    cx, cy, rx, ry = 50, 41, 29, 33
    st = path_from([(cx, cy + ry + 3), ("C", (cx - 5, cy + ry + 8), (52, 87), (47, 93))], False)
    svg.path(st, stroke="#6b6f8a", stroke_width=1.5, stroke_linecap="round")
    body = balloon_shape(cx, cy, rx, ry)
    svg.path(body.move(2.2, 3), fill="#000000", fill_opacity=0.25)
    svg.path(body, fill="#ffffff")
    # vertical colour gores: narrow ellipses clipped by drawing them inside
    for i, name in enumerate(RAINBOW_ORDER):
        t0 = -1 + 2 * i / 6.0
        t1 = -1 + 2 * (i + 1) / 6.0
        pts_l, pts_r = [], []
        for k in range(21):
            v = -1 + 2 * k / 20.0
            half = math.sqrt(max(0.0, 1 - v * v))
            # the egg is a little fuller at the top
            yy = cy + v * ry
            pts_l.append((cx + t0 * rx * half * 0.98, yy))
            pts_r.append((cx + t1 * rx * half * 0.98, yy))
        gore = polyline(pts_l + pts_r[::-1])
        lt, base, dk, _ = PALETTE[name]
        svg.path(gore, fill=svg.lin(cx - rx, 0, cx + rx, 0, [(0, lt), (0.5, base), (1, dk)]))
    svg.path(body, fill=svg.rad(cx - rx * 0.4, cy - ry * 0.45, ry * 1.9,
                                [(0, "#ffffff", 0.45), (0.5, "#ffffff", 0), (1, "#000000", 0.3)]),
             stroke="#3a2a5a", stroke_width=2.2)
    knot = rounded_poly([(cx, cy + ry - 1), (cx + 4.2, cy + ry + 5), (cx - 4.2, cy + ry + 5)], 1.2)
    svg.path(knot, fill="#8c4bd6", stroke="#3a2a5a", stroke_width=1.6, stroke_linejoin="round")
    svg.ellipse(0, 0, rx * 0.16, ry * 0.1, fill="#ffffff", fill_opacity=0.95,
                transform=f"translate({cx - rx * 0.45:.2f} {cy - ry * 0.45:.2f}) rotate(-40)")
    return svg


# ----------------------------------------------------------------------------
# Mushrooms


MUSH = {"light": "#ffe2b3", "base": "#e59a4e", "dark": "#a85b22", "rim": "#5f300e"}


def mushroom(svg, cap, spots=None, face=True, spot_fill="#fff8ec", cx=50, cy=0, scale=1.0):
    def T(sh):
        return sh.scale(scale, scale, 50, 50).move(cx - 50, cy)

    floor_shadow(svg, 50 + (cx - 50), 88 * scale + 50 * (1 - scale) + cy, 30 * scale, 5 * scale)
    stem = path_from([(37, 58), ("C", (35, 70), (33, 80), (38, 86)), ("C", (44, 90), (56, 90), (62, 86)),
                      ("C", (67, 80), (65, 70), (63, 58))])
    svg.path(T(stem), fill=svg.lin(0, 58, 0, 90, [(0, "#fffaf0"), (1, "#e8d6bb")]), stroke="#6b4a2a",
             stroke_width=2)
    if face:
        for ex in (44, 56):
            svg.ellipse(ex * scale + 50 * (1 - scale) + (cx - 50), (72) * scale + 50 * (1 - scale) + cy,
                        2.4 * scale, 3.3 * scale, fill="#3a2414")
        svg.path(T(path_from([(46.5, 78.5), ("C", (48.5, 80.5), (51.5, 80.5), (53.5, 78.5))], False)),
                 stroke="#3a2414", stroke_width=1.5 * scale, stroke_linecap="round")
        for ex in (40.5, 59.5):
            svg.ellipse(ex * scale + 50 * (1 - scale) + (cx - 50), 77 * scale + 50 * (1 - scale) + cy,
                        3 * scale, 1.8 * scale, fill="#ff8a8a", fill_opacity=0.55)
    capsh = path_from([(50, 12), ("C", (74, 12), (92, 30), (92, 50)), ("C", (92, 60), (84, 63), (74, 62)),
                       ("C", (60, 60), (40, 60), (26, 62)), ("C", (16, 63), (8, 60), (8, 50)),
                       ("C", (8, 30), (26, 12), (50, 12))])
    svg.path(T(capsh).move(1.6 * scale, 2.4 * scale), fill="#000000", fill_opacity=0.25)
    svg.path(T(capsh), fill=svg.rad(36 * scale + 50 * (1 - scale) + (cx - 50),
                                    24 * scale + 50 * (1 - scale) + cy, 70 * scale,
                                    [(0, cap["light"]), (0.35, cap["base"]), (0.8, cap["dark"]),
                                     (1, darken(cap["dark"], 0.2))]),
             stroke=cap["rim"], stroke_width=2.4)
    # underside rim
    svg.path(T(path_from([(16, 59), ("C", (36, 55), (64, 55), (84, 59))], False)),
             stroke=cap["rim"], stroke_opacity=0.5, stroke_width=1.5, stroke_linecap="round")
    for (x, y, r) in (spots if spots is not None else [(30, 36, 6.5), (55, 24, 5.5), (71, 42, 7),
                                                       (46, 46, 4.5), (18, 49, 3.5), (83, 52, 3)]):
        svg.circle(x * scale + 50 * (1 - scale) + (cx - 50), y * scale + 50 * (1 - scale) + cy,
                   r * scale, fill=spot_fill, fill_opacity=0.95)
    svg.path(T(path_from([(28, 22), ("C", (36, 15), (48, 14), (56, 15))], False)), stroke="#ffffff",
             stroke_opacity=0.65, stroke_width=3.5 * scale, stroke_linecap="round")


def mushroom_svg():
    svg = Svg()
    mushroom(svg, MUSH)
    return svg


def mushroom_colour_svg(colour):
    svg = Svg()
    p = pal(colour)
    mushroom(svg, p, spots=[(24, 42, 4.5), (75, 42, 4.5), (38, 22, 3.5), (64, 22, 3.5), (84, 52, 2.6),
                            (16, 52, 2.6)], face=True)
    fx, fy, fs = CANDY_FIT[colour]
    emblem_mark(svg, colour, 50, 38 + (fy - 50) * 0.3, fs * 0.3, fill="#ffffff", outline=p["rim"],
                ow=1.2)
    return svg


def mushroom_goal_svg():
    svg = Svg()
    cap = {"light": "#ffffff", "base": "#f1eef8", "dark": "#b9b3cf", "rim": "#4e4670"}
    mushroom(svg, cap, spots=[])
    for (x, y, r), name in zip([(30, 36, 6.5), (55, 24, 5.5), (71, 42, 7), (46, 46, 5), (19, 49, 4),
                                (84, 52, 3.5)], RAINBOW_ORDER):
        svg.circle(x, y, r, fill=PALETTE[name][1], stroke=PALETTE[name][3], stroke_width=1)
    return svg


# ----------------------------------------------------------------------------
# Candle (two stages)


def candle_svg(hp):
    svg = Svg()
    floor_shadow(svg, 51, 89, 30, 5)
    top = 34 if hp == 2 else 56
    # brass dish
    dish = path_from([(20, 82), ("C", (24, 90), (76, 90), (80, 82)), ("C", (70, 78), (30, 78), (20, 82))])
    svg.path(dish, fill=svg.lin(0, 78, 0, 90, [(0, "#ffe8a0"), (0.5, "#e0a430"), (1, "#8a5a10")]),
             stroke="#5e3a06", stroke_width=1.8)
    wax = path_from([(36, top + 3), ("C", (36, top - 1), (64, top - 1), (64, top + 3)), (64, 82),
                     ("C", (60, 86), (40, 86), (36, 82))])
    svg.path(wax, fill=svg.lin(36, 0, 64, 0, [(0, "#fff9ee"), (0.45, "#ffe9c9"), (1, "#e3b98a")]),
             stroke="#8a5b2e", stroke_width=1.8)
    # drips over the rim
    drips = [(39, 9), (47, 5), (56, 12), (61, 6)] if hp == 2 else [(38, 14), (45, 8), (53, 17), (60, 10)]
    for x, ln in drips:
        d = path_from([(x - 2.5, top + 1), (x - 2.5, top + ln), ("C", (x - 2.5, top + ln + 3.4),
                                                                  (x + 2.5, top + ln + 3.4),
                                                                  (x + 2.5, top + ln)),
                       (x + 2.5, top + 1)])
        svg.path(d, fill="#fffaf2")
    svg.ellipse(50, top + 2, 14, 3.2, fill="#fff6e6", stroke="#c89a66", stroke_width=1)
    svg.path(polyline([(40, top + 12), (40, 78)], closed=False), stroke="#ffffff", stroke_opacity=0.7,
             stroke_width=2.4, stroke_linecap="round")
    # wick and flame
    svg.path(polyline([(50, top + 2), (50, top - 4)], closed=False), stroke="#3a2a1a", stroke_width=1.8,
             stroke_linecap="round")
    fs = 1.0 if hp == 2 else 0.8
    fy = top - 5
    glow = svg.rad(50, fy - 8 * fs, 22 * fs, [(0, "#fff3b0", 0.85), (0.45, "#ffb640", 0.35),
                                              (1, "#ff8a00", 0)])
    svg.circle(50, fy - 8 * fs, 22 * fs, fill=glow)
    flame = path_from([(50, fy - 21 * fs), ("C", (56 * 1, fy - 12 * fs), (58, fy - 4 * fs), (50, fy + 1)),
                       ("C", (42, fy - 4 * fs), (44, fy - 12 * fs), (50, fy - 21 * fs))])
    svg.path(flame, fill=svg.lin(0, fy - 21 * fs, 0, fy, [(0, "#fff6a0"), (0.55, "#ffb020"),
                                                          (1, "#ff5a00")]),
             stroke="#e04800", stroke_width=1)
    inner = path_from([(50, fy - 10 * fs), ("C", (53, fy - 6 * fs), (53, fy - 2 * fs), (50, fy - 0.5)),
                       ("C", (47, fy - 2 * fs), (47, fy - 6 * fs), (50, fy - 10 * fs))])
    svg.path(inner, fill="#ffffff", fill_opacity=0.9)
    if hp == 1:
        # puddle of wax in the dish
        svg.ellipse(50, 82, 18, 3, fill="#fff1da", stroke="#c89a66", stroke_width=0.8)
    return svg


# ----------------------------------------------------------------------------
# Snow and snowflakes


def puff(svg, circles, grad, rim, rim_w=4.2, shadow=True):
    if shadow:
        for x, y, r in circles:
            svg.circle(x + 2, y + 3, r, fill="#1b3a66", fill_opacity=0.18)
    for x, y, r in circles:
        svg.circle(x, y, r, fill=rim, stroke=rim, stroke_width=rim_w)
    for x, y, r in circles:
        svg.circle(x, y, r, fill=grad)


def snowflake(svg, cx, cy, r, colour="#ffffff", width=2.0, opacity=1.0):
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        svg.path(polyline([(cx, cy), (ex, ey)], closed=False), stroke=colour, stroke_width=width,
                 stroke_linecap="round", stroke_opacity=opacity)
        for side in (-1, 1):
            b = a + side * math.radians(40)
            mx, my = cx + r * 0.58 * math.cos(a), cy + r * 0.58 * math.sin(a)
            svg.path(polyline([(mx, my), (mx + r * 0.3 * math.cos(b), my + r * 0.3 * math.sin(b))],
                              closed=False), stroke=colour, stroke_width=width * 0.8,
                     stroke_linecap="round", stroke_opacity=opacity)


def snow_svg():
    svg = Svg()
    circles = [(28, 60, 20), (50, 50, 26), (72, 60, 20), (38, 38, 15), (63, 36, 16), (50, 72, 19),
               (24, 74, 12), (76, 74, 12)]
    grad = svg.lin(30, 14, 70, 92, [(0, "#ffffff"), (0.55, "#eef6ff"), (1, "#b8cfee")])
    puff(svg, circles, grad, "#6f8fbf")
    # soft shading and highlights
    for x, y, r in [(38, 33, 8), (60, 30, 8), (26, 53, 7)]:
        svg.ellipse(x, y, r, r * 0.55, fill="#ffffff", fill_opacity=0.9)
    svg.path(arc_path(50, 52, 33, 30, 25, 150), stroke="#9fb8dc", stroke_opacity=0.5, stroke_width=3,
             stroke_linecap="round")
    snowflake(svg, 50, 56, 9, colour="#8fb0e0", width=2.2)
    snowflake(svg, 30, 68, 4.5, colour="#a9c3ea", width=1.4)
    snowflake(svg, 71, 66, 5, colour="#a9c3ea", width=1.4)
    return svg


# ----------------------------------------------------------------------------
# Bird cage, bird, firefly

# Cage looks by their digit: 1 no colour, 2 green, 3 yellow, 4 blue, 5 red,
# 6 orange, 7 purple.
CAGE_LOOKS = {1: None, 2: "green", 3: "yellow", 4: "blue", 5: "red", 6: "orange", 7: "purple"}
PLAIN_BIRD = {"light": "#ffffff", "base": "#dfe7f7", "dark": "#98a6c8", "rim": "#4a5577"}


def bird(svg, cx, cy, s, colour):
    p = pal(colour) if colour else PLAIN_BIRD

    def P(x, y):
        return (cx + x * s, cy + y * s)

    body = path_from([P(0, -1), ("C", P(0.62, -1), P(1.0, -0.55), P(1.0, 0.05)),
                      ("C", P(1.0, 0.62), P(0.55, 0.98), P(-0.05, 0.98)),
                      ("C", P(-0.6, 0.98), P(-1.12, 0.7), P(-1.2, 0.25)),
                      ("C", P(-0.9, 0.32), P(-0.8, 0.2), P(-0.84, -0.05)),
                      ("C", P(-0.84, -0.6), P(-0.5, -1), P(0, -1))])
    svg.path(body.move(1.5, 2.2), fill="#000000", fill_opacity=0.25)
    svg.path(body, fill=svg.rad(*P(-0.3, -0.45), s * 1.9, [(0, p["light"]), (0.35, p["base"]),
                                                           (0.85, p["dark"]), (1, darken(p["dark"], 0.1))]),
             stroke=p["rim"], stroke_width=2)
    # belly
    belly = ellipse(*P(0.12, 0.42), s * 0.5, s * 0.42)
    svg.path(belly, fill=lighten(p["base"], 0.55), fill_opacity=0.9)
    if colour:
        fx, fy, fs = CANDY_FIT[colour]
        e = emblem(colour, *P(0.14, 0.46), s * 0.36)
        svg.path(e, fill=p["base"], stroke=p["rim"], stroke_width=1.0)
    # wing
    wing = path_from([P(-0.52, 0.02), ("C", P(-0.2, -0.15), P(0.25, 0.0), P(0.3, 0.3)),
                      ("C", P(0.05, 0.5), P(-0.45, 0.45), P(-0.52, 0.02))])
    svg.path(wing, fill=p["dark"], fill_opacity=0.85, stroke=p["rim"], stroke_width=1.2)
    # tuft
    svg.path(path_from([P(-0.05, -0.98), ("C", P(-0.2, -1.3), P(0.1, -1.35), P(0.12, -1.15)),
                        ("C", P(0.2, -1.35), P(0.45, -1.2), P(0.25, -0.96))]),
             fill=p["base"], stroke=p["rim"], stroke_width=1.2)
    # eye and beak
    svg.circle(*P(0.42, -0.38), s * 0.2, fill="#ffffff", stroke=p["rim"], stroke_width=0.8)
    svg.circle(*P(0.48, -0.36), s * 0.12, fill="#1a1420")
    svg.circle(*P(0.44, -0.42), s * 0.045, fill="#ffffff")
    beak = rounded_poly([P(0.86, -0.28), P(1.36, -0.1), P(0.86, 0.08)], 1.0)
    svg.path(beak, fill="#ffb21e", stroke="#9a5200", stroke_width=1.2, stroke_linejoin="round")
    svg.ellipse(*P(0.62, -0.05), s * 0.13, s * 0.08, fill="#ff7a8a", fill_opacity=0.6)


def bird_cage_svg(look):
    svg = Svg()
    colour = CAGE_LOOKS[look]
    floor_shadow(svg, 51, 90, 34, 5)
    gold = svg.lin(0, 10, 0, 92, [(0, "#fff1b0"), (0.4, "#f2be3c"), (1, "#a66c0a")])
    goldx = svg.lin(14, 0, 86, 0, [(0, "#b07810"), (0.3, "#ffe9a0"), (0.6, "#e8b030"),
                                   (1, "#9a6206")])
    # back of the cage: a faint interior
    back = path_from([(18, 84), (18, 42), ("C", (18, 20), (34, 14), (50, 14)),
                      ("C", (66, 14), (82, 20), (82, 42)), (82, 84)])
    svg.path(back, fill="#3a2a5c", fill_opacity=0.25)
    # perch
    svg.path(polyline([(22, 74), (78, 74)], closed=False), stroke="#8a5a20", stroke_width=3,
             stroke_linecap="round")
    bird(svg, 47, 57, 19.5, colour)
    # bars: fewer in the middle so the bird stays easy to see
    for x in (18, 29, 71, 82, 50):
        bar = path_from([(x, 84), (x, 42), ("C", (x, 30), (x + (50 - x) * 0.55, 16 + abs(x - 50) * 0.06),
                                            (50, 14))], closed=False)
        op = 0.55 if x == 50 else 1.0
        svg.path(bar, stroke="#6b4406", stroke_width=3.0, stroke_linecap="round", stroke_opacity=op)
        svg.path(bar, stroke=goldx, stroke_width=1.7, stroke_linecap="round", stroke_opacity=op)
    # ring on top and hoop bands
    svg.circle(50, 9, 5.5, stroke="#6b4406", stroke_width=4)
    svg.circle(50, 9, 5.5, stroke=gold, stroke_width=2.2)
    svg.path(rrect(43, 12, 14, 5, 2.2), fill=gold, stroke="#6b4406", stroke_width=1.4)
    svg.path(path_from([(18, 44), ("C", (34, 48), (66, 48), (82, 44))], False), stroke="#6b4406",
             stroke_width=4.2, stroke_linecap="round")
    svg.path(path_from([(18, 44), ("C", (34, 48), (66, 48), (82, 44))], False), stroke=goldx,
             stroke_width=2.4, stroke_linecap="round")
    base = path_from([(12, 82), (88, 82), ("C", (88, 89), (84, 92), (78, 92)), (22, 92),
                      ("C", (16, 92), (12, 89), (12, 82))])
    svg.path(base, fill=svg.lin(0, 82, 0, 92, [(0, "#ffe49a"), (0.5, "#e2a42a"), (1, "#8a5606")]),
             stroke="#5e3a04", stroke_width=1.8)
    svg.path(polyline([(16, 84.5), (84, 84.5)], closed=False), stroke="#ffffff", stroke_opacity=0.6,
             stroke_width=1.2, stroke_linecap="round")
    if colour:
        # a name plate on the base with the bird's colour silhouette
        p = pal(colour)
        svg.circle(66.8, 82.2, 11, fill="#000000", fill_opacity=0.3)
        svg.circle(66, 81, 10.5, fill=svg.rad(63, 78, 14, [(0, "#ffffff"), (1, "#e8e2da")]),
                   stroke="#5e3a04", stroke_width=1.8)
        fx, fy, fs = CANDY_FIT[colour]
        glossy(svg, SILHOUETTE[colour](), p, 66, 81 + (fy - 50) * 0.18, fs * 0.17, rim_width=1.0,
               shadow=False, inner_glow=False, glint=False)
    return svg


def bird_svg():
    svg = Svg()
    floor_shadow(svg, 50, 88, 26, 4.5)
    bird(svg, 46, 52, 30, None)
    return svg


# ----------------------------------------------------------------------------
# Drop-to-bottom pieces: acorns with a candy-coloured nut


ACORN_NEUTRAL = {"light": "#ffe0b0", "base": "#d9984f", "dark": "#9a5a20", "rim": "#5a300c"}


def acorn(svg, p, colour=None):
    floor_shadow(svg, 51, 91, 24, 4)
    nut = path_from([(24, 44), ("C", (24, 62), (36, 80), (50, 90)), ("C", (64, 80), (76, 62), (76, 44))])
    svg.path(nut.move(2, 2.5), fill="#000000", fill_opacity=0.25)
    svg.path(nut, fill=svg.rad(38, 50, 48, [(0, p["light"]), (0.35, p["base"]), (0.85, p["dark"]),
                                            (1, darken(p["dark"], 0.15))]),
             stroke=p["rim"], stroke_width=2.2, stroke_linejoin="round")
    svg.path(path_from([(33, 52), ("C", (34, 63), (40, 72), (46, 78))], False), stroke="#ffffff",
             stroke_opacity=0.6, stroke_width=3.4, stroke_linecap="round")
    if colour:
        fx, fy, fs = CANDY_FIT[colour]
        emblem_mark(svg, colour, 50, 61 + (fy - 50) * 0.25, fs * 0.27, fill="#ffffff", opacity=0.9,
                    outline=p["rim"], ow=1.0)
    cap = path_from([(19, 46), ("C", (16, 30), (32, 18), (50, 18)), ("C", (68, 18), (84, 30), (81, 46)),
                     ("C", (70, 51), (30, 51), (19, 46))])
    svg.path(cap.move(0, 2), fill="#000000", fill_opacity=0.25)
    svg.path(cap, fill=svg.lin(0, 18, 0, 50, [(0, "#c98a4a"), (0.5, "#95592a"), (1, "#5e3314")]),
             stroke="#3e200a", stroke_width=2)
    # cap scales
    for row, (y, n, w) in enumerate([(27, 4, 9), (35, 5, 11), (42, 6, 10)]):
        for i in range(n):
            x = 50 + (i - (n - 1) / 2.0) * w
            svg.path(path_from([(x - 4, y), ("C", (x - 3, y + 4), (x + 3, y + 4), (x + 4, y))], False),
                     stroke="#3e200a", stroke_opacity=0.55, stroke_width=1.2, stroke_linecap="round")
    svg.path(path_from([(27, 30), ("C", (33, 23), (42, 21), (50, 21))], False), stroke="#ffffff",
             stroke_opacity=0.35, stroke_width=2.4, stroke_linecap="round")
    stem = path_from([(48, 19), ("C", (48, 13), (51, 9), (56, 7)), ("C", (57, 9), (54, 13), (53, 19))])
    svg.path(stem, fill="#7a4a1e", stroke="#3e200a", stroke_width=1.4, stroke_linejoin="round")


def drop_svg(colour):
    svg = Svg()
    acorn(svg, pal(colour) if colour else ACORN_NEUTRAL, colour)
    return svg


# ----------------------------------------------------------------------------
# Ghosts


def ghost_shape(cx, cy, w, h, bumps=4):
    """Round head, sides that flare a little, a scalloped hem."""
    top = cy - h / 2.0
    bot = cy + h / 2.0
    half = w / 2.0
    flare = w * 0.05
    outline = [(cx - half - flare, bot - 5),
               ("C", (cx - half - flare, bot - 16), (cx - half, cy + h * 0.12), (cx - half, cy - h * 0.06)),
               ("C", (cx - half, top + w * 0.24), (cx - w * 0.27, top), (cx, top)),
               ("C", (cx + w * 0.27, top), (cx + half, top + w * 0.24), (cx + half, cy - h * 0.06)),
               ("C", (cx + half, cy + h * 0.12), (cx + half + flare, bot - 16), (cx + half + flare, bot - 5))]
    seg = (w + 2 * flare) / bumps
    x = cx + half + flare
    for _ in range(bumps):
        x2 = x - seg
        outline.append(("C", (x - seg * 0.05, bot + 4), (x2 + seg * 0.05, bot + 4), (x2, bot - 5)))
        x = x2
    return path_from(outline)


def ghost(svg, cx, cy, w, h, body, rim, eye_dx=0.0, shadow=True):
    sh = ghost_shape(cx, cy, w, h)
    if shadow:
        svg.path(sh.move(2, 3), fill="#000000", fill_opacity=0.22)
    svg.path(sh, fill=svg.rad(cx - w * 0.2, cy - h * 0.3, h * 1.1, [(0, "#ffffff"), (0.45, body[0]),
                                                                   (1, body[1])]),
             stroke=rim, stroke_width=2.2, stroke_linejoin="round")
    ex = cx + eye_dx
    for dx in (-w * 0.17, w * 0.17):
        svg.ellipse(ex + dx, cy - h * 0.06, w * 0.085, h * 0.115, fill="#2a1f44")
        svg.circle(ex + dx + w * 0.03, cy - h * 0.11, w * 0.03, fill="#ffffff")
    svg.path(path_from([(ex - w * 0.08, cy + h * 0.11), ("C", (ex - w * 0.03, cy + h * 0.17),
                                                        (ex + w * 0.03, cy + h * 0.17),
                                                        (ex + w * 0.08, cy + h * 0.11))], False),
             stroke="#2a1f44", stroke_width=1.6, stroke_linecap="round")
    for dx in (-w * 0.31, w * 0.31):
        svg.ellipse(ex + dx, cy + h * 0.07, w * 0.08, h * 0.04, fill="#ff8fb0", fill_opacity=0.6)
    svg.ellipse(cx - w * 0.22, cy - h * 0.3, w * 0.1, h * 0.06, fill="#ffffff", fill_opacity=0.9,
                transform=f"rotate(-35 {cx - w * 0.22:.2f} {cy - h * 0.3:.2f})")


def ghost_1_svg():
    svg = Svg()
    floor_shadow(svg, 50, 90, 26, 4.5, opacity=0.18)
    ghost(svg, 50, 52, 60, 72, ("#f4f2ff", "#b8b0e6"), "#5b4f92")
    return svg


def ghost_2_svg():
    """The tougher ghost wears a steel helmet: one hit knocks it off."""
    svg = Svg()
    floor_shadow(svg, 50, 90, 28, 4.5, opacity=0.18)
    ghost(svg, 50, 55, 62, 68, ("#eee8ff", "#a898e0"), "#4a3a86")
    cx, top = 50, 55 - 34
    helmet = path_from([(cx - 30, top + 16), ("C", (cx - 30, top - 8), (cx + 30, top - 8), (cx + 30, top + 16))])
    svg.path(helmet.move(1.2, 2), fill="#000000", fill_opacity=0.25)
    svg.path(helmet, fill=steel(svg, cx - 24, top - 6, cx + 20, top + 18), stroke="#2b333d",
             stroke_width=2)
    brim = rrect(cx - 33, top + 12, 66, 8, 4)
    svg.path(brim, fill=steel(svg, 0, top + 12, 0, top + 20), stroke="#2b333d", stroke_width=1.8)
    for x in (cx - 24, cx - 8, cx + 8, cx + 24):
        rivet(svg, x, top + 16, 1.8)
    svg.path(polyline([(cx, top - 3), (cx, top + 12)], closed=False), stroke="#2b333d",
             stroke_opacity=0.35, stroke_width=1.4)
    svg.circle(cx, top - 6, 4.2, fill=svg.rad(cx - 1.5, top - 7.5, 6, [(0, "#fff6c0"), (1, "#d89a10")]),
               stroke="#6a4208", stroke_width=1.2)
    svg.path(path_from([(cx - 20, top + 4), ("C", (cx - 16, top - 2), (cx - 8, top - 4), (cx - 2, top - 4))],
                       False), stroke="#ffffff", stroke_opacity=0.8, stroke_width=2.2,
             stroke_linecap="round")
    return svg


def ghost_moving_svg():
    svg = Svg()
    floor_shadow(svg, 56, 90, 24, 4, opacity=0.18)
    for y, l in [(38, 16), (52, 22), (66, 14)]:
        svg.path(polyline([(7, y), (7 + l, y)], closed=False), stroke="#7fe0d0", stroke_width=3.4,
                 stroke_linecap="round", stroke_opacity=0.85)
    svg.group_open(transform="rotate(8 57 52)")
    ghost(svg, 57, 52, 56, 70, ("#e6fff8", "#7fd8c4"), "#1f7a6c", eye_dx=5)
    svg.group_close()
    return svg


# ----------------------------------------------------------------------------
# Snowman


def snow_man_svg():
    svg = Svg()
    floor_shadow(svg, 51, 91, 30, 5)
    grad = svg.lin(30, 20, 70, 92, [(0, "#ffffff"), (0.6, "#eef5ff"), (1, "#b3c8e8")])
    puff(svg, [(50, 70, 22)], grad, "#6f8fbf", rim_w=4)
    puff(svg, [(50, 40, 16)], grad, "#6f8fbf", rim_w=4)
    # scarf
    scarf = path_from([(35, 52), ("C", (42, 58), (58, 58), (65, 52)), (66, 57),
                       ("C", (58, 63), (42, 63), (34, 57))])
    svg.path(scarf, fill="#22b0a0", stroke="#0f5a52", stroke_width=1.4, stroke_linejoin="round")
    tail = rounded_poly([(58, 58), (66, 58), (68, 74), (60, 74)], 1.5)
    svg.path(tail, fill="#1a9a8c", stroke="#0f5a52", stroke_width=1.4)
    for y in (63, 68):
        svg.path(polyline([(59.5, y), (66.5, y)], closed=False), stroke="#ffffff", stroke_width=1.5,
                 stroke_opacity=0.8)
    # hat
    svg.path(rrect(33, 26, 34, 5, 2.5), fill="#2a2740", stroke="#141222", stroke_width=1.2)
    svg.path(rrect(38, 10, 24, 18, 3), fill=svg.lin(38, 0, 62, 0, [(0, "#4a4668"), (1, "#1d1a30")]),
             stroke="#141222", stroke_width=1.2)
    svg.path(rect(38, 22, 24, 4), fill="#e83a4e")
    # face
    for x in (44, 56):
        svg.circle(x, 38, 2.4, fill="#1b1b2a")
    nose = rounded_poly([(49, 42), (49, 46), (60, 45)], 0.8)
    svg.path(nose, fill="#ff8a1e", stroke="#a84a00", stroke_width=1, stroke_linejoin="round")
    # coal smile
    for i in range(5):
        a = math.radians(30 + i * 30)
        svg.circle(50 + 8 * math.cos(a), 46 + 2.5 * math.sin(a), 1.2, fill="#1b1b2a")
    for y in (68, 77):
        svg.circle(50, y, 2.3, fill="#1b1b2a")
    # stick arms
    svg.path(polyline([(30, 64), (12, 52)], closed=False), stroke="#6b4420", stroke_width=2.6,
             stroke_linecap="round")
    svg.path(polyline([(17, 55), (14, 47)], closed=False), stroke="#6b4420", stroke_width=2,
             stroke_linecap="round")
    svg.path(polyline([(70, 64), (88, 53)], closed=False), stroke="#6b4420", stroke_width=2.6,
             stroke_linecap="round")
    svg.path(polyline([(83, 56), (87, 48)], closed=False), stroke="#6b4420", stroke_width=2,
             stroke_linecap="round")
    svg.ellipse(42, 62, 6, 3, fill="#ffffff", fill_opacity=0.9, transform="rotate(-30 42 62)")
    return svg


# ----------------------------------------------------------------------------
# Octopus


def octopus_svg():
    svg = Svg()
    floor_shadow(svg, 50, 91, 34, 5)
    p = {"light": "#ffd0ec", "base": "#ff6fb8", "dark": "#c22a7e", "rim": "#6e0f45"}
    tents = []
    for i, x in enumerate([20, 33, 45, 57, 69, 81]):
        curl = -1 if i < 3 else 1
        t = path_from([(x - 6, 55), ("C", (x - 7, 70), (x - 2 * curl, 82), (x + 5 * curl, 86)),
                       ("C", (x + 9 * curl, 88), (x + 10 * curl, 82), (x + 6 * curl, 81)),
                       ("C", (x + 3 * curl, 80), (x + 3, 70), (x + 6, 55))])
        tents.append(t)
    for t in tents:
        svg.path(t.move(1.5, 2), fill="#000000", fill_opacity=0.2)
    for t in tents:
        svg.path(t, fill=svg.lin(0, 55, 0, 88, [(0, p["base"]), (1, p["dark"])]), stroke=p["rim"],
                 stroke_width=1.8, stroke_linejoin="round")
    head = path_from([(50, 10), ("C", (74, 10), (86, 28), (86, 46)), ("C", (86, 60), (72, 66), (50, 66)),
                      ("C", (28, 66), (14, 60), (14, 46)), ("C", (14, 28), (26, 10), (50, 10))])
    svg.path(head.move(2, 3), fill="#000000", fill_opacity=0.22)
    svg.path(head, fill=svg.rad(38, 24, 62, [(0, p["light"]), (0.35, p["base"]), (0.85, p["dark"]),
                                             (1, darken(p["dark"], 0.15))]),
             stroke=p["rim"], stroke_width=2.4)
    for x, y, r in [(30, 26, 3.5), (66, 22, 2.8), (72, 34, 2.2), (24, 38, 2.2)]:
        svg.circle(x, y, r, fill=p["light"], fill_opacity=0.6)
    for x in (38, 62):
        svg.ellipse(x, 44, 8, 9.5, fill="#ffffff", stroke=p["rim"], stroke_width=1.4)
        svg.circle(x + 1.5, 46, 5, fill="#1e1030")
        svg.circle(x + 3, 43.5, 1.8, fill="#ffffff")
    svg.path(path_from([(45, 56), ("C", (48, 59), (52, 59), (55, 56))], False), stroke=p["rim"],
             stroke_width=1.8, stroke_linecap="round")
    for x in (27, 73):
        svg.ellipse(x, 54, 4.5, 2.4, fill="#ff3a7a", fill_opacity=0.5)
    svg.ellipse(36, 20, 9, 4.5, fill="#ffffff", fill_opacity=0.75, transform="rotate(-25 36 20)")
    return svg


# ----------------------------------------------------------------------------
# Trees and the rickshaw


def tree_base(svg, foliage):
    floor_shadow(svg, 50, 91, 30, 5)
    trunk = path_from([(43, 88), ("C", (45, 78), (45, 66), (44, 58)), (56, 58),
                       ("C", (55, 66), (55, 78), (57, 88))])
    svg.path(trunk, fill=svg.lin(43, 0, 57, 0, [(0, "#c08850"), (1, "#6e4420")]), stroke="#3e2410",
             stroke_width=1.8)
    svg.path(path_from([(35, 90), ("C", (40, 86), (44, 86), (45, 84))], False), stroke="#3e2410",
             stroke_width=2.4, stroke_linecap="round")
    svg.path(path_from([(65, 90), ("C", (60, 86), (56, 86), (55, 84))], False), stroke="#3e2410",
             stroke_width=2.4, stroke_linecap="round")
    circles = [(50, 32, 22), (30, 44, 16), (70, 44, 16), (40, 52, 14), (60, 52, 14), (50, 18, 13)]
    grad = svg.lin(30, 10, 70, 66, [(0, foliage[0]), (0.5, foliage[1]), (1, foliage[2])])
    puff(svg, circles, grad, foliage[3], rim_w=4)
    for x, y, r in [(40, 22, 6), (26, 38, 4.5), (56, 14, 4)]:
        svg.ellipse(x, y, r, r * 0.6, fill="#ffffff", fill_opacity=0.35)


def soap_bubble(svg, cx, cy, r, opacity=1.0):
    svg.circle(cx, cy, r, fill=svg.rad(cx, cy, r, [(0, "#ffffff", 0.05 * opacity), (0.7, "#bff0ff", 0.2 * opacity),
                                                   (0.92, "#ffc8f0", 0.55 * opacity), (1, "#8fd8ff", 0.8 * opacity)]),
               stroke="#4aa8d8", stroke_width=max(0.8, r * 0.07), stroke_opacity=0.8 * opacity)
    svg.ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.26, r * 0.14, fill="#ffffff", fill_opacity=0.95 * opacity,
                transform=f"rotate(-35 {cx - r * 0.38:.2f} {cy - r * 0.42:.2f})")
    svg.circle(cx + r * 0.45, cy + r * 0.35, r * 0.08, fill="#ffffff", fill_opacity=0.8 * opacity)


def bubble_tree_svg():
    svg = Svg()
    tree_base(svg, ("#b6f2e8", "#3fc4b0", "#17806f", "#0c4e44"))
    for x, y, r in [(30, 40, 8), (50, 26, 9.5), (68, 42, 7.5), (45, 50, 6), (60, 15, 5.5), (22, 55, 4.5),
                    (79, 26, 5), (36, 18, 4.5)]:
        soap_bubble(svg, x, y, r)
    return svg


def mini_mushroom(svg, cx, cy, s):
    cap = path_from([(cx - s, cy), ("C", (cx - s, cy - s * 1.1), (cx + s, cy - s * 1.1), (cx + s, cy)),
                     ("C", (cx + s * 0.4, cy + s * 0.2), (cx - s * 0.4, cy + s * 0.2), (cx - s, cy))])
    svg.path(rrect(cx - s * 0.35, cy - s * 0.1, s * 0.7, s * 0.75, s * 0.25), fill="#fff6e6",
             stroke="#6b4a2a", stroke_width=1)
    svg.path(cap, fill=svg.rad(cx - s * 0.4, cy - s * 0.7, s * 2, [(0, MUSH["light"]), (0.4, MUSH["base"]),
                                                                    (1, MUSH["dark"])]),
             stroke=MUSH["rim"], stroke_width=1.3)
    svg.circle(cx - s * 0.35, cy - s * 0.45, s * 0.2, fill="#fff8ec")
    svg.circle(cx + s * 0.4, cy - s * 0.35, s * 0.15, fill="#fff8ec")


def balloon_tree_svg():
    svg = Svg()
    tree_base(svg, ("#d9f7a0", "#82c840", "#3f8a1c", "#234f0e"))
    for x, y, s in [(30, 48, 8), (52, 30, 9), (70, 50, 8), (38, 22, 6), (64, 18, 6)]:
        svg.path(polyline([(x, y - s * 0.9), (x, y - s * 1.5)], closed=False), stroke="#3f8a1c",
                 stroke_width=1.5)
        mini_mushroom(svg, x, y, s)
    return svg


def rickshaw_svg():
    svg = Svg()
    floor_shadow(svg, 50, 91, 38, 5)
    # two-hit balloons tied to the cart
    back = {k: darken(v, 0.08) for k, v in PEARL.items()}
    for (bx, by, br, pp) in [(30, 24, 12, back), (46, 16, 13, PEARL)]:
        balloon(svg, bx, by, br, br * 1.15, pp, string_to=(58, 52))
    # cart body
    body = rounded_poly([(24, 52), (80, 52), (86, 70), (20, 70)], 3)
    svg.path(body.move(1.5, 2.5), fill="#000000", fill_opacity=0.25)
    svg.path(body, fill=svg.lin(0, 52, 0, 70, [(0, "#ff8a6a"), (0.5, "#e8442e"), (1, "#a8200e")]),
             stroke="#5c1006", stroke_width=2)
    svg.path(polyline([(26, 55.5), (79, 55.5)], closed=False), stroke="#ffd27a", stroke_width=2.2)
    # canopy
    can = path_from([(56, 52), (56, 36), ("C", (60, 26), (78, 24), (86, 34)), (88, 52)])
    svg.path(can, fill=svg.lin(56, 24, 88, 52, [(0, "#ffe27a"), (1, "#e89a10")]), stroke="#7a4a00",
             stroke_width=1.8, stroke_linejoin="round")
    for x in (64, 72, 80):
        svg.path(polyline([(x, 30 + (x - 64) * 0.05), (x + 1, 52)], closed=False), stroke="#7a4a00",
                 stroke_opacity=0.45, stroke_width=1.2)
    # shafts
    svg.path(polyline([(24, 60), (6, 64)], closed=False), stroke="#6b3a12", stroke_width=3,
             stroke_linecap="round")
    # wheels
    for wx, wr in ((38, 13), (72, 13)):
        svg.circle(wx, 76, wr, fill="#2a2230", stroke="#120e18", stroke_width=1.6)
        svg.circle(wx, 76, wr - 3.2, fill=svg.rad(wx - 3, 73, wr, [(0, "#fff0c0"), (1, "#d89a2a")]),
                   stroke="#6a4208", stroke_width=1)
        for i in range(6):
            a = math.radians(i * 60 + 15)
            svg.path(polyline([(wx, 76), (wx + (wr - 3.5) * math.cos(a), 76 + (wr - 3.5) * math.sin(a))],
                              closed=False), stroke="#6a4208", stroke_width=1.4)
        svg.circle(wx, 76, 2.6, fill="#6a4208")
    return svg


# ----------------------------------------------------------------------------
# Flyers


def flyer_bubble_svg():
    svg = Svg((0, 0, 60, 60))
    soap_bubble(svg, 30, 30, 24)
    return svg


def flyer_balloon_svg():
    """What the balloon tree throws: a small puffball mushroom."""
    svg = Svg((0, 0, 60, 60))
    mushroom(svg, MUSH, cx=30, cy=-20, scale=0.6)
    return svg


def firefly_svg():
    svg = Svg((0, 0, 50, 50))
    svg.circle(25, 27, 22, fill=svg.rad(25, 27, 22, [(0, "#fff7b0", 0.9), (0.4, "#ffe04a", 0.45),
                                                      (1, "#ffb000", 0)]))
    for s in (-1, 1):
        w = ellipse(25 + s * 7, 17, 7, 4.5).rotate(s * -25, 25 + s * 7, 17)
        svg.path(w, fill="#e8f6ff", fill_opacity=0.85, stroke="#7aa0c8", stroke_width=0.8)
    svg.ellipse(25, 29, 5.5, 7, fill=svg.lin(0, 22, 0, 36, [(0, "#6a4a2a"), (0.45, "#3a2814"),
                                                            (0.5, "#fff26a"), (1, "#ffc800")]),
                stroke="#2a1a0a", stroke_width=0.9)
    svg.circle(25, 21, 3.6, fill="#3a2814")
    svg.circle(23.8, 20.4, 1, fill="#ffffff")
    svg.circle(26.2, 20.4, 1, fill="#ffffff")
    return svg


# ----------------------------------------------------------------------------


def draw():
    add("wood_box", "wooden crate with a diagonal brace (plain box, one hit left)", wood_box_svg())
    for k, what in ((1, "corner brackets"), (2, "horizontal band"), (3, "vertical band"),
                    (4, "lock plate in the middle")):
        add(f"wood_box_iron_{k}", f"iron layer {k} laid over a plain crate: {what} (shown while "
            f"the box has more than {k} hit(s) left)", iron_layer_svg(k))
    for hp in range(2, 6):
        add(f"wood_box_hp{hp}", f"plain crate with its {hp - 1} iron layer(s) in one picture "
            f"(editor icon for {hp} hits)", wood_box_hp_svg(hp))
    for c in COLOURS:
        add(f"wood_box_{c}", f"{c}-painted crate with the {c} silhouette on a white plate: only "
            f"{c} groups next to it hurt it", coloured_box_svg(c))
    add("wood_box_color", "crate with a six-colour swirl plate (goal picture for coloured boxes)",
        colour_box_goal_svg())
    add("iron_box", "iron block with a diamond tread plate and rivets (only blasts break it)",
        iron_box_svg())
    add("balloon_1", "plain pearl balloon with one hit left", balloon_1_svg())
    add("balloon_2", "two plain pearl balloons tied together: a balloon with two hits left",
        balloon_2_svg())
    for c in COLOURS:
        add(f"balloon_{c}", f"{c} balloon with the {c} silhouette printed on it", balloon_colour_svg(c))
    add("balloon_color", "balloon in six-colour gores (goal picture for coloured balloons)",
        balloon_rainbow_svg())
    add("mushroom", "puffball mushroom with a caramel cap and a smiling face (the one-hit balloon "
        "still picture)", mushroom_svg())
    for c in COLOURS:
        add(f"mushroom_{c}", f"{c}-capped mushroom with the {c} silhouette on its cap",
            mushroom_colour_svg(c))
    add("mushroom_color", "white-capped mushroom with spots of all six colours (goal picture for "
        "coloured mushrooms)", mushroom_goal_svg())
    add("candle_hp2", "tall lit candle in a brass dish: two hits left", candle_svg(2))
    add("candle_hp1", "burnt-down candle with a small flame: one hit left", candle_svg(1))
    add("snow", "snow cloud filling the cell, with a snowflake on it", snow_svg())
    for look, colour in CAGE_LOOKS.items():
        who = f"a {colour} bird with the {colour} silhouette on its belly" if colour else \
            "a pale grey-blue bird (no colour)"
        add(f"bird_cage_{look}", f"golden bird cage, look {look} (animation idle{look}): {who}",
            bird_cage_svg(look))
    add("bird", "pale grey-blue bird on its own (goal picture for bird cages)", bird_svg())
    add("firefly", "small glowing firefly (the flight released by a hit bird cage), 50x50 units",
        firefly_svg())
    add("drop", "acorn with a natural brown nut (editor icon for drop-to-bottom pieces)", drop_svg(None))
    for c in COLOURS:
        add(f"drop_{c}", f"drop-to-bottom piece: acorn with a {c} nut and the {c} silhouette",
            drop_svg(c))
    add("ghost_1", "white ghost: one hit left (animation owl_1)", ghost_1_svg())
    add("ghost_2", "lilac ghost wearing a steel helmet: two hits left (animation owl_3)",
        ghost_2_svg())
    add("ghost_moving", "mint ghost leaning into a glide with speed lines: the moving ghost (animation "
        "owl_2)", ghost_moving_svg())
    add("snow_man", "snowman with a top hat, teal scarf and carrot nose", snow_man_svg())
    add("octopus", "pink octopus with curled tentacles", octopus_svg())
    add("bubble_tree", "round teal tree hung with soap bubbles (sends bubbles when hit)",
        bubble_tree_svg())
    add("balloon_tree", "green tree bearing small puffball mushrooms (sends one-hit balloons when "
        "hit)", balloon_tree_svg())
    add("rickshaw", "red rickshaw cart with two pearl balloons tied on (sends two-hit balloons "
        "when hit)", rickshaw_svg())
    add("flyer_bubble", "soap bubble flying to a cell (60x60 units)", flyer_bubble_svg())
    add("flyer_balloon", "small puffball mushroom flying from the balloon tree (60x60 units)",
        flyer_balloon_svg())

    add_list("m_ListWoodBoxSprite", ["wood_box"] + [f"wood_box_{c}" for c in COLOURS] +
             ["wood_box_color"])
    add_list("WoodBox.m_ListIron", [f"wood_box_iron_{k}" for k in range(1, 5)])
    add_list("m_ListBalloonSprite", ["balloon_1", "balloon_2"] + [f"balloon_{c}" for c in COLOURS] +
             ["balloon_color", "candle_hp2"])
    add_list("m_MusroomSprite", ["mushroom"])
    add_list("m_ListMushroomColorSprite", [f"mushroom_{c}" for c in COLOURS] + ["mushroom_color"])
    add_list("Candle.m_Anim", ["candle_hp1", "candle_hp2"])
    add_list("BirdCage.m_Anim", [f"bird_cage_{k}" for k in range(1, 8)])
    add_list("m_ListGhostSprite", ["ghost_1", "ghost_2", "ghost_moving"])
    add_list("m_ListDropSprite", [f"drop_{c}" for c in COLOURS])
    add_list("DropToBot.m_Anims", [f"drop_{c}" for c in COLOURS])
    add_list("m_StoneSprite", ["iron_box"])
    add_list("m_CloudSprite", ["snow"])
    add_list("m_BirdSprite", ["bird"])
    add_list("Flyer.ByAction", ["flyer_balloon", "flyer_bubble", "balloon_2"])
    add_list("OrderCollectFireFly.m_Sprite", ["firefly"])
    for cls, name in (("IronBox", "iron_box"), ("Snow", "snow"), ("SnowMan", "snow_man"),
                      ("Octopus", "octopus"), ("BubbleTree", "bubble_tree"),
                      ("BalloonTree", "balloon_tree"), ("RickShaw", "rickshaw")):
        add_list(f"{cls}.m_Sprite", [name])

    # The level editor's icon lists, in the editor's own index orders.
    add_list("MapEditor.m_ListCandySprite", ["candy_random"] + [f"candy_{c}" for c in COLOURS])
    add_list("MapEditor.m_ListSpecialCandySprite", ["blank", "special_line_v", "special_line_h",
                                                    "special_bomb"] +
             [f"special_rainbow_{c}" for c in COLOURS])
    add_list("MapEditor.m_ListUpperSprite", ["upper_bubble", "upper_basket"])
    add_list("MapEditor.m_ListBalloonSprite", ["mushroom", "balloon_2"] +
             [f"balloon_{c}" for c in COLOURS])
    add_list("MapEditor.m_ListWoodBoxSprite", ["wood_box"] + [f"wood_box_hp{k}" for k in range(2, 6)] +
             [f"wood_box_{c}" for c in COLOURS])
    add_list("MapEditor.m_ListOtherSprite", ["iron_box", "drop", "snow"] +
             [f"card_{v}" for v in range(1, 6)])
    add_list("MapEditor.m_ListGhostSprite", ["ghost_1", "ghost_2", "ghost_moving"])
