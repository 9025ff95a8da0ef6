"""Candies, their overlays, the count-down digits, special candies and cards."""

import math

from svgkit import (Svg, arc_path, circle, darken, ellipse, lighten, path_from, polyline,
                    rounded_poly, rrect, star_points, regular, Shape, SubPath)
from pieces_common import (COLOURS, PALETTE, SILHOUETTE, CANDY_FIT, pal, glossy, silhouette)
from registry import add, add_list

RAINBOW_ORDER = ["red", "orange", "yellow", "green", "blue", "purple"]


# ----------------------------------------------------------------------------
# Plain candies


def candy_svg(colour):
    svg = Svg()
    p = pal(colour)
    fx, fy, fs = CANDY_FIT[colour]
    unit = SILHOUETTE[colour]()
    if colour == "purple":
        _gem(svg, unit, p, fx, fy, fs)
    elif colour == "green":
        glossy(svg, unit, p, fx, fy, fs)
        # a soft cushion bevel inside the square
        inner = unit.place(fx, fy, fs * 0.7)
        svg.path(inner, stroke="#ffffff", stroke_opacity=0.22, stroke_width=1.6)
    elif colour == "orange":
        glossy(svg, unit, p, fx, fy, fs)
        # a little leaf on top makes the ball read as a fruit drop
        leaf = path_from([(0, 0), ("C", (3, -6), (10, -8), (15, -6)),
                          ("C", (11, -1), (5, 2), (0, 0))]).move(51, 11)
        svg.path(leaf, fill=svg.lin(51, 5, 66, 11, [(0, "#b8f070"), (1, "#3d9a28")]),
                 stroke="#245c16", stroke_width=1.2, stroke_linejoin="round")
    else:
        glossy(svg, unit, p, fx, fy, fs)
    return svg


def _gem(svg, unit, p, cx, cy, s):
    body = glossy(svg, unit, p, cx, cy, s, highlight=False, glint=False, inner_glow=False)
    outer = [(cx + s * x, cy + s * y) for x, y in regular(6, 0.86, rot=-90)]
    inner = [(cx + s * x, cy + s * y - s * 0.04) for x, y in regular(6, 0.5, rot=-90)]
    # facets: each outer edge to the table, lighter towards the light
    tone = [0.55, 0.25, -0.15, -0.3, -0.05, 0.35]
    for i in range(6):
        a, b = outer[i], outer[(i + 1) % 6]
        c, d = inner[(i + 1) % 6], inner[i]
        t = tone[i]
        col = lighten(p["base"], t) if t > 0 else darken(p["base"], -t)
        svg.path(polyline([a, b, c, d]), fill=col, fill_opacity=0.55)
    table = polyline(inner)
    tf = svg.lin(cx - s * 0.4, cy - s * 0.5, cx + s * 0.4, cy + s * 0.4,
                 [(0, p["light"]), (0.5, lighten(p["base"], 0.25)), (1, p["base"])])
    svg.path(table, fill=tf, stroke="#ffffff", stroke_opacity=0.45, stroke_width=1.1,
             stroke_linejoin="round")
    svg.path(body, stroke=p["rim"], stroke_width=2.6, stroke_linejoin="round")
    gx, gy = cx - s * 0.3, cy - s * 0.42
    svg.ellipse(0, 0, s * 0.16, s * 0.07, fill="#ffffff", fill_opacity=0.9,
                transform=f"translate({gx:.2f} {gy:.2f}) rotate(-30)")
    svg.circle(cx + s * 0.18, cy - s * 0.32, s * 0.04, fill="#ffffff", fill_opacity=0.8)


def white_svg(colour):
    svg = Svg()
    body = silhouette(colour)
    svg.path(silhouette(colour, s=CANDY_FIT[colour][2] * 1.07), fill="#ffffff", fill_opacity=0.35)
    svg.path(body, fill="#ffffff", stroke="#ffffff", stroke_width=2.6, stroke_linejoin="round")
    return svg


def random_candy_svg():
    """Editor icon for a candy of any colour: a silver ball with a question mark."""
    svg = Svg()
    p = {"light": "#ffffff", "base": "#c9cfdb", "dark": "#7d8799", "rim": "#444c5c"}
    glossy(svg, circle(0, 0, 0.92), p, 50, 50, 44)
    q = path_from([(38, 38), ("C", (38, 24), (62, 24), (62, 38)),
                   ("C", (62, 47), (50, 47), (50, 57))], closed=False)
    svg.path(q, stroke="#3a4150", stroke_width=11, stroke_linecap="round", stroke_linejoin="round")
    svg.path(q, stroke="#ffffff", stroke_width=6.5, stroke_linecap="round", stroke_linejoin="round")
    svg.circle(50, 70, 5.5, fill="#3a4150")
    svg.circle(50, 70, 3.3, fill="#ffffff")
    return svg


# ----------------------------------------------------------------------------
# Overlays on a candy: special previews and the change-colour mark. All are
# drawn in the candy's own 100-unit frame and sit on its centre.


def _outlined(svg, shape, rim, width=5.0, fill="#ffffff"):
    svg.path(shape, fill=rim, stroke=rim, stroke_width=width, stroke_linejoin="round")
    svg.path(shape, fill=fill)


def arrow_pair_shape(cx, cy, length, shaft, head, head_len, vertical):
    h = length / 2.0
    pts = [(-h, 0), (-h + head_len, -head), (-h + head_len, -shaft), (h - head_len, -shaft),
           (h - head_len, -head), (h, 0), (h - head_len, head), (h - head_len, shaft),
           (-h + head_len, shaft), (-h + head_len, head)]
    sh = rounded_poly(pts, [1.2, 1.0, 0.6, 0.6, 1.0, 1.2, 1.0, 0.6, 0.6, 1.0])
    if vertical:
        sh = sh.rotate(90)
    return sh.move(cx, cy)


def icon_line_svg(colour, vertical):
    svg = Svg()
    p = pal(colour)
    sh = arrow_pair_shape(50, 50, 54, 4.2, 11, 14, vertical)
    svg.path(sh.move(1.2, 1.8), fill="#000000", fill_opacity=0.3, stroke="#000000",
             stroke_opacity=0.3, stroke_width=5)
    _outlined(svg, sh, p["rim"], 5.5)
    return svg


def mini_bomb(svg, cx, cy, r, rim):
    svg.circle(cx + 1, cy + 1.6, r + 2.6, fill="#000000", fill_opacity=0.3)
    svg.circle(cx, cy, r + 2.6, fill="#ffffff", stroke=rim, stroke_width=2.2)
    f = svg.rad(cx - r * 0.4, cy - r * 0.45, r * 1.7, [(0, "#7d8aa8"), (0.45, "#2e3550"),
                                                       (1, "#10131f")])
    svg.circle(cx, cy, r, fill=f)
    cap = rrect(cx + r * 0.35, cy - r * 1.05, r * 0.6, r * 0.42, 1).rotate(40, cx + r * 0.65,
                                                                              cy - r * 0.84)
    svg.path(cap, fill="#c9d1dc", stroke="#1a1e2c", stroke_width=1)
    fuse = path_from([(cx + r * 0.78, cy - r * 1.0), ("C", (cx + r * 1.1, cy - r * 1.5),
                                                       (cx + r * 1.45, cy - r * 1.2),
                                                       (cx + r * 1.5, cy - r * 1.6))], False)
    svg.path(fuse, stroke="#6b4a22", stroke_width=2.2, stroke_linecap="round")
    spark = rounded_poly(star_points(4, r * 0.62, r * 0.2, rot=-90,
                                     cx=cx + r * 1.52, cy=cy - r * 1.66), 0.4)
    svg.path(spark, fill="#ffe45c", stroke="#ff8a00", stroke_width=1)
    svg.ellipse(cx - r * 0.35, cy - r * 0.38, r * 0.28, r * 0.16, fill="#ffffff",
                fill_opacity=0.8, transform=f"rotate(-35 {cx - r * 0.35:.2f} {cy - r * 0.38:.2f})")


def icon_bomb_svg(colour):
    svg = Svg()
    mini_bomb(svg, 48, 53, 14, pal(colour)["rim"])
    return svg


def swirl_ball(svg, cx, cy, r, rim="#3a1d5c", centre_colour=None, twist=28.0):
    """A ball of six curved colour wedges, the rainbow special's look."""
    svg.circle(cx, cy, r, fill="#ffffff")
    n = len(RAINBOW_ORDER)
    for i, name in enumerate(RAINBOW_ORDER):
        a0 = -90 + 360.0 * i / n
        a1 = a0 + 360.0 / n
        # wedge with curved sides: centre -> rim along a bent spoke
        p0 = (cx, cy)
        def spoke(a):
            ra = math.radians(a)
            rb = math.radians(a + twist)
            end = (cx + r * math.cos(ra), cy + r * math.sin(ra))
            ctrl = (cx + r * 0.6 * math.cos(rb), cy + r * 0.6 * math.sin(rb))
            return end, ctrl
        e0, c0 = spoke(a0)
        e1, c1 = spoke(a1)
        from svgkit import _arc_segments
        segs = [("C", p0, c0, e0)] + _arc_segments(cx, cy, r, r, a0, a1) + [("C", c1, p0, p0)]
        lt, base, dk, _ = PALETTE[name]
        f = svg.rad(cx - r * 0.35, cy - r * 0.4, r * 1.6, [(0, lt), (0.45, base), (1, dk)])
        svg.path(Shape([SubPath(p0, segs)]), fill=f)
    # glassy dome over the wedges
    svg.circle(cx, cy, r, fill=svg.rad(cx - r * 0.3, cy - r * 0.35, r * 1.3,
                                       [(0, "#ffffff", 0.55), (0.5, "#ffffff", 0.08),
                                        (1, "#000000", 0.25)]))
    svg.circle(cx, cy, r, stroke=rim, stroke_width=max(1.2, r * 0.07))


def icon_rainbow_svg(colour):
    svg = Svg()
    p = pal(colour)
    svg.circle(49.5, 52, 20, fill="#000000", fill_opacity=0.3)
    svg.circle(48, 50, 19.5, fill="#ffffff", stroke=p["rim"], stroke_width=2.4)
    swirl_ball(svg, 48, 50, 15.5, rim=p["rim"])
    svg.ellipse(42, 43, 5, 2.8, fill="#ffffff", fill_opacity=0.9, transform="rotate(-35 42 43)")
    return svg


def change_mark_svg(colour):
    """Two chasing arrows round the middle of the candy: it changes colour
    after every move."""
    svg = Svg()
    p = pal(colour)
    cx, cy, r = 50, 50, 15.5

    def arrow(a0, a1):
        body = arc_path(cx, cy, r, r, a0, a1)
        end = math.radians(a1)
        tip_c = (cx + r * math.cos(end), cy + r * math.sin(end))
        tang = (-math.sin(end), math.cos(end))
        nrm = (math.cos(end), math.sin(end))
        tip = (tip_c[0] + tang[0] * 9, tip_c[1] + tang[1] * 9)
        w1 = (tip_c[0] + nrm[0] * 7.5, tip_c[1] + nrm[1] * 7.5)
        w2 = (tip_c[0] - nrm[0] * 7.5, tip_c[1] - nrm[1] * 7.5)
        head = rounded_poly([tip, w1, w2], [1.2, 1.0, 1.0])
        return body, head

    parts = [arrow(200, 320), arrow(20, 140)]
    for body, head in parts:
        svg.path(body.move(1, 1.6), stroke="#000000", stroke_opacity=0.3, stroke_width=11,
                 stroke_linecap="round")
        svg.path(head.move(1, 1.6), fill="#000000", fill_opacity=0.3)
    for body, head in parts:
        svg.path(body, stroke=p["rim"], stroke_width=11, stroke_linecap="round")
        svg.path(head, fill=p["rim"], stroke=p["rim"], stroke_width=5, stroke_linejoin="round")
    for body, head in parts:
        svg.path(body, stroke="#ffffff", stroke_width=5.5, stroke_linecap="round")
        svg.path(head, fill="#ffffff")
    return svg


def hint_svg():
    """The hint flash laid over a candy: a warm white halo."""
    svg = Svg()
    f = svg.rad(50, 50, 48, [(0, "#ffffff", 0.0), (0.62, "#ffffff", 0.0), (0.78, "#fff6c8", 0.85),
                             (0.9, "#ffe680", 0.5), (1, "#ffe680", 0)])
    svg.circle(50, 50, 48, fill=f)
    svg.circle(50, 50, 42, fill="#ffffff", fill_opacity=0.28)
    return svg


# ----------------------------------------------------------------------------
# Count-down candy: a timer badge laid over the candy, and the digits.

DIGIT_W, DIGIT_H = 30, 42

DIGIT_PATHS = {
    0: [[(15, 7), ("C", (9, 7), (7.5, 13), (7.5, 21)), ("C", (7.5, 29), (9, 35), (15, 35)),
         ("C", (21, 35), (22.5, 29), (22.5, 21)), ("C", (22.5, 13), (21, 7), (15, 7))]],
    1: [[(9.5, 12.5), (16, 7), (16, 35)]],
    2: [[(8, 13.5), ("C", (8.5, 4.5), (22, 5), (22, 13.5)), ("C", (22, 20), (14, 25), (8, 35)),
         (23, 35)]],
    3: [[(8, 10), ("C", (12, 4.5), (22, 6), (21.5, 13)), ("C", (21.2, 18), (17, 20), (13, 20)),
         ("C", (18.5, 20), (23, 22.5), (23, 28)), ("C", (23, 36.5), (11, 37.5), (7, 31.5))]],
    4: [[(19, 35), (19, 7), (7, 26.5), (24, 26.5)]],
    5: [[(22, 7), (10.5, 7), (9, 19.5), ("C", (12.5, 17), (23.5, 16.5), (23.5, 26.5)),
         ("C", (23.5, 36), (11.5, 37.5), (7, 31.5))]],
    6: [[(21, 7.5), ("C", (12, 8), (7.5, 16), (7.5, 26)), ("C", (7.5, 32.5), (11, 35), (15.3, 35)),
         ("C", (20, 35), (23, 32), (23, 27)), ("C", (23, 22), (20, 19.2), (15.3, 19.2)),
         ("C", (11, 19.2), (7.5, 22), (7.5, 26))]],
    7: [[(7, 7), (23, 7), (13, 35)]],
    8: [[(15, 20), ("C", (10, 20), (8.5, 16.5), (8.5, 13.3)), ("C", (8.5, 9.5), (11, 6.8), (15, 6.8)),
         ("C", (19, 6.8), (21.5, 9.5), (21.5, 13.3)), ("C", (21.5, 16.5), (20, 20), (15, 20)),
         ("C", (10, 20), (7.5, 23.5), (7.5, 27.5)), ("C", (7.5, 32.5), (11, 35.2), (15, 35.2)),
         ("C", (19, 35.2), (22.5, 32.5), (22.5, 27.5)), ("C", (22.5, 23.5), (20, 20), (15, 20))]],
    9: [[(9, 34.5), ("C", (18, 34), (22.5, 26), (22.5, 16)), ("C", (22.5, 9.5), (19, 7), (14.7, 7)),
         ("C", (10, 7), (7, 10), (7, 15)), ("C", (7, 20), (10, 22.8), (14.7, 22.8)),
         ("C", (19, 22.8), (22.5, 20), (22.5, 16))]],
}


def digit_shape(d, dx=0.0, dy=0.0, s=1.0):
    subs = []
    for stroke in DIGIT_PATHS[d]:
        subs += path_from(stroke, closed=False).scale(s).move(dx, dy).subs
    return Shape(subs)


def draw_digit(svg, d, dx=0.0, dy=0.0, s=1.0, fill_top="#ffffff", fill_bottom="#dfe8ff",
               outline="#26183f", width=6.4):
    sh = digit_shape(d, dx, dy, s)
    kw = dict(stroke_linecap="round", stroke_linejoin="round")
    svg.path(sh.move(0.7 * s, 1.3 * s), stroke="#000000", stroke_opacity=0.3,
             stroke_width=(width + 4.6) * s, **kw)
    svg.path(sh, stroke=outline, stroke_width=(width + 4.6) * s, **kw)
    grad = svg.lin(0, dy + 6 * s, 0, dy + 36 * s, [(0, fill_top), (1, fill_bottom)])
    svg.path(sh, stroke=grad, stroke_width=width * s, **kw)


def digit_svg(d):
    svg = Svg((0, 0, DIGIT_W, DIGIT_H))
    draw_digit(svg, d)
    return svg


def cooldown_base_svg():
    """Timer badge in the middle of a count-down candy; the digits stand on it."""
    svg = Svg()
    cx, cy = 50, 52
    svg.circle(cx + 1, cy + 1.8, 25, fill="#000000", fill_opacity=0.28)
    ring = svg.lin(0, cy - 25, 0, cy + 25, [(0, "#fff3c4"), (0.5, "#ffc83a"), (1, "#d0800a")])
    svg.circle(cx, cy, 24.5, fill=ring, stroke="#6a3a00", stroke_width=1.8)
    face = svg.rad(cx - 6, cy - 8, 30, [(0, "#5a4a8a"), (0.6, "#2c2150"), (1, "#1a1233")])
    svg.circle(cx, cy, 19.5, fill=face, stroke="#120b24", stroke_width=1.2)
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = (15.2, 18.2) if i % 3 else (13.8, 18.4)
        svg.path(polyline([(cx + r0 * math.sin(a), cy - r0 * math.cos(a)),
                           (cx + r1 * math.sin(a), cy - r1 * math.cos(a))], closed=False),
                 stroke="#ffffff", stroke_opacity=0.45, stroke_width=1.6 if i % 3 else 2.4,
                 stroke_linecap="round")
    # small winder on top
    svg.path(rrect(cx - 4.5, cy - 31.5, 9, 6, 2), fill=ring, stroke="#6a3a00", stroke_width=1.4)
    svg.ellipse(cx - 10, cy - 15, 7, 3.5, fill="#ffffff", fill_opacity=0.5,
                transform=f"rotate(-35 {cx - 10} {cy - 15})")
    return svg


# ----------------------------------------------------------------------------
# Special candies


def line_clearer_svg(vertical):
    """Line clearer: a striped capsule with an arrow tip at each end."""
    svg = Svg()
    rot = 90 if vertical else 0

    def R(sh):
        return sh.rotate(rot, 50, 50) if rot else sh

    # arrow tips
    tipL = rounded_poly([(6.5, 50), (22, 33), (22, 67)], [2.5, 2, 2])
    tipR = rounded_poly([(93.5, 50), (78, 33), (78, 67)], [2.5, 2, 2])
    body = rrect(17, 31, 66, 38, 19)
    for sh in (tipL, tipR, body):
        svg.path(R(sh).move(2, 3), fill="#000000", fill_opacity=0.26)
    gold_a = svg.lin(*((50, 33, 50, 67) if not vertical else (33, 50, 67, 50)),
                     [(0, "#fff4b0"), (0.45, "#ffc21a"), (1, "#d97800")])
    for tip in (tipL, tipR):
        svg.path(R(tip), fill=gold_a, stroke="#8a4500", stroke_width=2.2, stroke_linejoin="round")
    # body: white with pink candy stripes
    base = svg.lin(*((50, 31, 50, 69) if not vertical else (31, 50, 69, 50)),
                   [(0, "#ffffff"), (0.6, "#ffe6f4"), (1, "#f0a8cf")])
    svg.path(R(body), fill=base)
    stripe_fill = svg.lin(*((50, 31, 50, 69) if not vertical else (31, 50, 69, 50)),
                          [(0, "#ff7ab8"), (0.5, "#f0267e"), (1, "#b4105a")])
    for i in range(-2, 4):
        x = 17 + i * 14
        stripe = _clip_quad_to_capsule([(x, 69), (x + 7, 69), (x + 22, 31), (x + 15, 31)])
        if stripe is not None:
            svg.path(R(stripe), fill=stripe_fill)
    svg.path(R(body), stroke="#8c1a4e", stroke_width=2.4)
    # shine
    hl = rrect(24, 35, 52, 10, 5)
    svg.path(R(hl), fill=svg.lin(*((50, 35, 50, 45) if not vertical else (35, 50, 45, 50)),
                                 [(0, "#ffffff", 0.95), (1, "#ffffff", 0.15)]))
    return svg


def _clip_quad_to_capsule(pts):
    """Cut a slanted stripe to the capsule 17..83 x 31..69 (radius 19)."""
    # Sample the stripe's two long edges against the capsule outline.
    def inside(x, y):
        if 36 <= x <= 64:
            return 31 <= y <= 69
        cx = 36 if x < 36 else 64
        return (x - cx) ** 2 + (y - 50) ** 2 <= 19 ** 2

    out_left, out_right = [], []
    a0, a1 = pts[0], pts[3]  # bottom-left to top-left edge
    b0, b1 = pts[1], pts[2]
    steps = 40
    for k in range(steps + 1):
        t = k / steps
        p = (a0[0] + (a1[0] - a0[0]) * t, a0[1] + (a1[1] - a0[1]) * t)
        q = (b0[0] + (b1[0] - b0[0]) * t, b0[1] + (b1[1] - b0[1]) * t)
        if inside(*p) and inside(*q):
            out_left.append(p)
            out_right.append(q)
    if len(out_left) < 2:
        return None
    return polyline(out_left + out_right[::-1])


def bomb_svg():
    svg = Svg()
    cx, cy, r = 47, 55, 33
    svg.circle(cx + 2.5, cy + 3.5, r, fill="#000000", fill_opacity=0.28)
    # fuse holder
    cap = rrect(cx + 10, cy - r - 8, 20, 14, 4).rotate(40, cx + 20, cy - r - 1)
    capf = svg.lin(cx + 10, cy - r - 8, cx + 30, cy - r + 6, [(0, "#f1f4f8"), (0.5, "#a7b2bf"),
                                                               (1, "#5b6573")])
    f = svg.rad(cx - r * 0.38, cy - r * 0.42, r * 1.7, [(0, "#8c9ac0"), (0.3, "#3a4468"),
                                                        (0.75, "#151a2e"), (1, "#07090f")])
    svg.circle(cx, cy, r, fill=f, stroke="#05060b", stroke_width=2.4)
    svg.path(cap, fill=capf, stroke="#262b35", stroke_width=2, stroke_linejoin="round")
    fuse = path_from([(cx + 25, cy - r - 3), ("C", (cx + 32, cy - r - 14), (cx + 40, cy - r - 6),
                                               (cx + 41, cy - r - 13))], False)
    svg.path(fuse, stroke="#4a2c10", stroke_width=5, stroke_linecap="round")
    svg.path(fuse, stroke="#c08040", stroke_width=2.4, stroke_linecap="round")
    sx, sy = cx + 42, cy - r - 14
    glow = svg.rad(sx, sy, 12, [(0, "#fff7b0", 0.95), (0.5, "#ffb52e", 0.55), (1, "#ff7a00", 0)])
    svg.circle(sx, sy, 12, fill=glow)
    spark = rounded_poly(star_points(8, 9, 3.4, rot=-90, cx=sx, cy=sy), 0.6)
    svg.path(spark, fill="#fff6a0", stroke="#ff8a00", stroke_width=1.1, stroke_linejoin="round")
    # gloss
    hl = ellipse(cx - 11, cy - 15, 13, 8).rotate(-35, cx - 11, cy - 15)
    svg.path(hl, fill=svg.lin(0, cy - 25, 0, cy - 5, [(0, "#ffffff", 0.85), (1, "#ffffff", 0.05)]))
    svg.circle(cx - 20, cy - 3, 3, fill="#ffffff", fill_opacity=0.5)
    # rim light at the lower right
    svg.path(arc_path(cx, cy, r - 4, r - 4, 20, 80), stroke="#7d8fc8", stroke_opacity=0.6,
             stroke_width=2.4, stroke_linecap="round")
    return svg


def rainbow_svg(colour):
    """Rainbow special: a swirl ball; its colour shows as the silhouette in
    the middle (none for the goal picture)."""
    svg = Svg()
    cx, cy, r = 50, 50, 42
    svg.circle(cx + 2.5, cy + 3.5, r, fill="#000000", fill_opacity=0.26)
    swirl_ball(svg, cx, cy, r, rim="#2c1548", twist=34)
    svg.circle(cx, cy, 17.5, fill="#000000", fill_opacity=0.2)
    svg.circle(cx, cy, 16, fill=svg.rad(cx - 5, cy - 6, 22, [(0, "#ffffff"), (1, "#e4e0f4")]),
               stroke="#2c1548", stroke_width=1.8)
    if colour:
        p = pal(colour)
        fx, fy, fs = CANDY_FIT[colour]
        glossy(svg, SILHOUETTE[colour](), p, cx, cy + (fy - 50) * 0.25, fs * 0.27, rim_width=1.2,
               shadow=False, inner_glow=False, glint=False)
    else:
        sp = rounded_poly(star_points(4, 11, 3.5, rot=-90, cx=cx, cy=cy), 0.8)
        svg.path(sp, fill=svg.lin(0, cy - 11, 0, cy + 11, [(0, "#fff7b0"), (1, "#ffb000")]),
                 stroke="#a86400", stroke_width=1.2)
    # big gloss
    hl = ellipse(cx - 14, cy - 22, 16, 8).rotate(-28, cx - 14, cy - 22)
    svg.path(hl, fill=svg.lin(0, cy - 31, 0, cy - 13, [(0, "#ffffff", 0.9), (1, "#ffffff", 0.1)]))
    return svg


def combo_alert_svg():
    """Shown around a special candy that has another special next to it."""
    svg = Svg()
    cx, cy = 50, 50
    glow = svg.rad(cx, cy, 47, [(0, "#fff3a0", 0), (0.74, "#fff3a0", 0), (0.84, "#ffd23a", 0.75),
                                (0.92, "#ffb000", 0.35), (1, "#ff9000", 0)])
    svg.circle(cx, cy, 47, fill=glow)
    svg.circle(cx, cy, 40.5, stroke="#fff8d0", stroke_width=2.6, stroke_opacity=0.95)
    for i, (a, s) in enumerate([(-50, 8), (35, 6), (140, 7), (220, 5.5), (300, 6.5)]):
        ra = math.radians(a)
        x, y = cx + 41 * math.cos(ra), cy + 41 * math.sin(ra)
        sp = rounded_poly(star_points(4, s, s * 0.3, rot=-90 + i * 10, cx=x, cy=y), 0.5)
        svg.path(sp, fill="#ffffff", stroke="#ffb000", stroke_width=1.2, stroke_linejoin="round")
    return svg


# ----------------------------------------------------------------------------
# Cards


CARD_TONES = {1: ("#3ec7c0", "#167f85"), 2: ("#8a6cff", "#4a2fb8"), 3: ("#ff7a59", "#b8381c"),
              4: ("#f2b320", "#a86a00"), 5: ("#4d8cff", "#1f4fb8")}


def card_svg(value):
    svg = Svg()
    col, dk = CARD_TONES[value]
    x, y, w, h = 20, 9, 60, 82
    body = rrect(x, y, w, h, 9)
    svg.path(body.move(2.5, 3.2), fill="#000000", fill_opacity=0.28)
    svg.path(body, fill=svg.lin(0, y, 0, y + h, [(0, lighten(col, 0.25)), (1, dk)]),
             stroke=darken(dk, 0.35), stroke_width=2.2)
    face = rrect(x + 5, y + 5, w - 10, h - 10, 6)
    svg.path(face, fill=svg.lin(x, y, x + w, y + h, [(0, "#fffdf6"), (1, "#f1e7d2")]))
    svg.path(face, stroke=col, stroke_width=1.4, stroke_opacity=0.8)
    # the value, large in the middle
    s = 1.22
    dx = 50 - DIGIT_W * s / 2
    dy = 50 - 21 * s
    draw_digit(svg, value, dx, dy, s, fill_top=lighten(col, 0.2), fill_bottom=darken(col, 0.15),
               outline=darken(dk, 0.3), width=6.0)
    # pips: one small star per point of value along the top and bottom
    for i in range(value):
        t = (i + 0.5) / value
        px = x + 12 + (w - 24) * t
        for py in (y + 11.5, y + h - 11.5):
            sp = rounded_poly(star_points(5, 3.4, 1.6, rot=-90, cx=px, cy=py), 0.3)
            svg.path(sp, fill=col, stroke=darken(dk, 0.2), stroke_width=0.6)
    # sheen across the card
    sheen = polyline([(x + 5, y + 5), (x + 28, y + 5), (x + 5, y + 40)])
    svg.path(sheen, fill="#ffffff", fill_opacity=0.35)
    return svg


# ----------------------------------------------------------------------------


def draw():
    for c in COLOURS:
        add(f"candy_{c}", f"{c} candy ({_shape_word(c)} silhouette), glossy", candy_svg(c))
        add(f"candy_white_{c}", f"white flash in the {c} candy's silhouette, laid over it while "
            "it flies into a new special", white_svg(c))
        add(f"candy_icon_rainbow_{c}", f"preview on a {c} candy: its group would make a rainbow",
            icon_rainbow_svg(c))
        add(f"candy_icon_vertical_{c}", f"preview on a {c} candy: its group would make a vertical "
            "line clearer", icon_line_svg(c, True))
        add(f"candy_icon_horizontal_{c}", f"preview on a {c} candy: its group would make a "
            "horizontal line clearer", icon_line_svg(c, False))
        add(f"candy_icon_bomb_{c}", f"preview on a {c} candy: its group would make a bomb",
            icon_bomb_svg(c))
        add(f"candy_change_{c}", f"change-colour mark (two chasing arrows) laid over a {c} candy "
            "that changes colour after every move", change_mark_svg(c))
    add("blank", "empty transparent picture (the 'no preview' icon and empty slots)", Svg())
    add("candy_random", "editor icon: a candy of any spawn colour (silver ball, question mark)",
        random_candy_svg())
    add("candy_hint", "hint flash over a candy: warm white halo", hint_svg())
    add("candy_cooldown_base", "timer badge laid over a count-down candy; its digits stand on it",
        cooldown_base_svg())
    for d in range(10):
        add(f"digit_{d}", f"bold numeral {d} (30x42 units) for the count-down number and other "
            "digit rows", digit_svg(d))
    add("special_line_h", "line clearer drawn horizontal: striped capsule with an arrow tip at "
        "each end (turned 90 degrees for a vertical one)", line_clearer_svg(False))
    add("special_line_v", "vertical line clearer (the horizontal one turned upright)",
        line_clearer_svg(True))
    add("special_bomb", "bomb special: glossy dark ball with a lit fuse", bomb_svg())
    for c in COLOURS:
        add(f"special_rainbow_{c}", f"rainbow special made from {c} candies: swirl ball with the "
            f"{c} silhouette in the middle", rainbow_svg(c))
    add("special_rainbow", "rainbow special without a colour (goal picture): swirl ball with a "
        "sparkle in the middle", rainbow_svg(None))
    add("special_combo_alert", "golden ring with sparkles around a special candy that touches "
        "another special", combo_alert_svg())
    for v in range(1, 6):
        add(f"card_{v}", f"card of face value {v}: cream face, large {v}, {v} star pip(s)",
            card_svg(v))

    add_list("m_ListCandySprite", [f"candy_{c}" for c in COLOURS])
    add_list("m_ListCandyIcon", [["blank", f"candy_icon_rainbow_{c}", f"candy_icon_vertical_{c}",
                                  f"candy_icon_horizontal_{c}", f"candy_icon_bomb_{c}"]
                                 for c in COLOURS])
    add_list("m_ListSpriteChangeColor", [f"candy_change_{c}" for c in COLOURS])
    add_list("Candy.m_WhiteSprite", [f"candy_white_{c}" for c in COLOURS])
    add_list("Candy.m_Overlay", ["candy_hint"])
    add_list("CandyCooldown.m_Icon", ["candy_cooldown_base"])
    add_list("ScoreText.m_SpriteList", [f"digit_{d}" for d in range(10)])
    add_list("m_ListSpecialCandySprite", ["special_line_v", "special_line_h", "special_bomb"] +
             [f"special_rainbow_{c}" for c in COLOURS] + ["special_rainbow"])
    add_list("SpecialCandy.m_VH", ["special_line_h"])
    add_list("SpecialCandy.m_Bomb", ["special_bomb"])
    add_list("SpecialCandy.m_ComboAlert", ["special_combo_alert"])
    add_list("m_ListCardSprite", [f"card_{v}" for v in range(1, 6)])


def _shape_word(c):
    return {"blue": "drop", "green": "cushion square", "orange": "round fruit drop",
            "purple": "hexagon gem", "red": "heart", "yellow": "star"}[c]
