"""Shared look of Tapfall's board pictures: the six candy colours, their
silhouettes, and the glossy-jelly rendering every round piece uses."""

from svgkit import (circle, darken, path_from, rounded_poly, regular, star_points)

# Colour order of the game's colour values 1..6.
COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]

# light, base, dark, rim; every candy-coloured piece takes its hues from here.
PALETTE = {
    "blue":   ("#a8e6ff", "#2d9bff", "#1552c8", "#0b3183"),
    "green":  ("#d2ff96", "#52d23a", "#1d8f2c", "#0f5a1c"),
    "orange": ("#ffe3a6", "#ff9b1c", "#e25a00", "#933600"),
    "purple": ("#f3caff", "#b25cff", "#6e22c6", "#45117f"),
    "red":    ("#ffb9bd", "#ff3b4e", "#c8102b", "#7d0617"),
    "yellow": ("#fff8c0", "#ffd523", "#f2a200", "#9a6300"),
}


def pal(colour):
    light, base, dark, rim = PALETTE[colour]
    return {"light": light, "base": base, "dark": dark, "rim": rim}


# ----------------------------------------------------------------------------
# Silhouettes, unit size, centred on (0, 0), y pointing down. Each colour has
# its own outline so that the six stay apart without seeing hue:
# blue drop, green cushion square, orange ball, purple hexagon gem,
# red heart, yellow star.


def shape_drop():
    return path_from([
        (0, -1.0),
        ("C", (0.22, -0.68), (0.78, -0.24), (0.78, 0.25)),
        ("C", (0.78, 0.66), (0.44, 0.98), (0, 0.98)),
        ("C", (-0.44, 0.98), (-0.78, 0.66), (-0.78, 0.25)),
        ("C", (-0.78, -0.24), (-0.22, -0.68), (0, -1.0)),
    ])


def shape_square():
    return rounded_poly([(-0.84, -0.84), (0.84, -0.84), (0.84, 0.84), (-0.84, 0.84)], 0.34)


def shape_ball():
    return circle(0, 0, 0.92)


def shape_hexagon():
    return rounded_poly(regular(6, 1.0, rot=-90), 0.16)


def shape_heart():
    return path_from([
        (0, -0.5),
        ("C", (0.14, -0.84), (0.44, -0.98), (0.68, -0.93)),
        ("C", (0.99, -0.86), (1.1, -0.52), (1.02, -0.2)),
        ("C", (0.92, 0.22), (0.5, 0.6), (0.1, 0.92)),
        ("C", (0.04, 0.97), (-0.04, 0.97), (-0.1, 0.92)),
        ("C", (-0.5, 0.6), (-0.92, 0.22), (-1.02, -0.2)),
        ("C", (-1.1, -0.52), (-0.99, -0.86), (-0.68, -0.93)),
        ("C", (-0.44, -0.98), (-0.14, -0.84), (0, -0.5)),
    ])


def shape_star():
    return rounded_poly(star_points(5, 1.06, 0.52, rot=-90), [0.16, 0.09] * 5).move(0, 0.06)


SILHOUETTE = {
    "blue": shape_drop,
    "green": shape_square,
    "orange": shape_ball,
    "purple": shape_hexagon,
    "red": shape_heart,
    "yellow": shape_star,
}

# How large each silhouette is drawn on a 100-unit cell so that all six look
# equally heavy, and where its visual centre sits.
CANDY_FIT = {
    "blue": (50, 50.5, 43.5),
    "green": (50, 50, 41.5),
    "orange": (50, 50, 44.5),
    "purple": (50, 50, 43.5),
    "red": (50, 51, 42.5),
    "yellow": (50, 49, 45),
}


def silhouette(colour, cx=None, cy=None, s=None):
    fx, fy, fs = CANDY_FIT[colour]
    cx = fx if cx is None else cx
    cy = fy if cy is None else cy
    s = fs if s is None else s
    return SILHOUETTE[colour]().place(cx, cy, s)


def emblem(colour, cx, cy, s):
    """The colour's silhouette as a small mark (on boxes, balloons...)."""
    return SILHOUETTE[colour]().place(cx, cy, s)


# ----------------------------------------------------------------------------
# Drawing helpers


def drop_shadow(svg, shape, dx=2.2, dy=3.2, opacity=0.26):
    svg.path(shape.move(dx, dy), fill="#000000", fill_opacity=opacity)


def floor_shadow(svg, cx, cy, rx, ry, opacity=0.22):
    fill = svg.rad(cx, cy, rx, [(0, "#000000", opacity), (0.6, "#000000", opacity * 0.7),
                                (1, "#000000", 0)], sy=ry / rx)
    svg.ellipse(cx, cy, rx, ry, fill=fill)


def glossy(svg, unit_shape, p, cx, cy, s, rim_width=2.6, shadow=True, inner_glow=True,
           highlight=True, glint=True, light_at=(-0.38, -0.42), hl_scale=0.62,
           hl_offset=(-0.06, -0.17)):
    """A jelly-like glossy body: drop shadow, radial body gradient lit from the
    upper left, darker rim, a warm glow near the bottom, a soft top highlight
    and a sharp glint."""
    body = unit_shape.place(cx, cy, s)
    if shadow:
        drop_shadow(svg, body)
    lx, ly = cx + light_at[0] * s, cy + light_at[1] * s
    fill = svg.rad(lx, ly, s * 1.75, [(0, p["light"]), (0.34, p["base"]), (0.78, p["dark"]),
                                      (1, darken(p["dark"], 0.15))])
    svg.path(body, fill=fill, stroke=p["rim"], stroke_width=rim_width, stroke_linejoin="round")
    if inner_glow:
        g = unit_shape.place(cx, cy + 0.1 * s, s * 0.8)
        gf = svg.lin(0, cy - 0.2 * s, 0, cy + 0.95 * s,
                     [(0, p["light"], 0), (0.62, p["light"], 0), (1, p["light"], 0.55)])
        svg.path(g, fill=gf)
    if highlight:
        h = unit_shape.place(cx + hl_offset[0] * s, cy + hl_offset[1] * s, s * hl_scale)
        top = cy + hl_offset[1] * s - s * hl_scale
        hf = svg.lin(0, top, 0, top + s * hl_scale * 1.25,
                     [(0, "#ffffff", 0.78), (0.55, "#ffffff", 0.18), (1, "#ffffff", 0)])
        svg.path(h, fill=hf)
    if glint:
        gx, gy = cx + light_at[0] * s * 0.95, cy + light_at[1] * s * 0.95
        svg.ellipse(0, 0, s * 0.13, s * 0.075, fill="#ffffff", fill_opacity=0.95,
                    transform=f"translate({gx:.2f} {gy:.2f}) rotate(-38)")
        svg.circle(gx + s * 0.2, gy - s * 0.1, s * 0.035, fill="#ffffff", fill_opacity=0.85)
    return body


def steel(svg, x1, y1, x2, y2):
    return svg.lin(x1, y1, x2, y2, [(0, "#f4f8fc"), (0.35, "#c3ccd6"), (0.7, "#8d99a7"),
                                    (1, "#66717f")])


def rivet(svg, x, y, r=2.6):
    f = svg.rad(x - r * 0.4, y - r * 0.4, r * 1.6, [(0, "#ffffff"), (0.45, "#aeb8c4"),
                                                     (1, "#4d5763")])
    svg.circle(x, y, r, fill=f, stroke="#2f3741", stroke_width=0.8)
