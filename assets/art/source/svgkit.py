"""Small vector toolkit used to author Tapfall's board pictures.

Shapes are kept as lists of closed or open sub-paths made of absolute points,
so they can be moved, scaled and rotated here before they are written out as
plain SVG path data. The writer only produces what the game's SVG rasterizer
draws correctly: paths, circles, ellipses, rects, and linear/radial gradients
in user-space units.
"""

import math

# ----------------------------------------------------------------------------
# Numbers and colours


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hex_to_rgb(h):
    h = h.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(c)))):02x}" for c in rgb)


def mix(a, b, t):
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# ----------------------------------------------------------------------------
# Paths: a Shape is a list of SubPath; a SubPath is a start point plus
# segments ("L", p) or ("C", c1, c2, p), closed or open.


class SubPath:
    def __init__(self, start, segs=None, closed=True):
        self.start = start
        self.segs = segs or []
        self.closed = closed

    def points(self):
        yield self.start
        for s in self.segs:
            for p in s[1:]:
                yield p

    def map(self, f):
        return SubPath(f(self.start), [(s[0],) + tuple(f(p) for p in s[1:]) for s in self.segs],
                       self.closed)

    def reversed(self):
        # Reverse direction (used for holes with the even-odd rule).
        pts = [self.start]
        kinds = []
        for s in self.segs:
            kinds.append(s)
            pts.append(s[-1])
        out = []
        cur_start = pts[-1]
        for i in range(len(self.segs) - 1, -1, -1):
            s = self.segs[i]
            prev = pts[i]
            if s[0] == "L":
                out.append(("L", prev))
            else:
                out.append(("C", s[2], s[1], prev))
        return SubPath(cur_start, out, self.closed)


class Shape:
    def __init__(self, subs=None):
        self.subs = list(subs or [])

    def __add__(self, other):
        return Shape(self.subs + other.subs)

    def map(self, f):
        return Shape([s.map(f) for s in self.subs])

    def move(self, dx, dy):
        return self.map(lambda p: (p[0] + dx, p[1] + dy))

    def scale(self, sx, sy=None, cx=0.0, cy=0.0):
        sy = sx if sy is None else sy
        return self.map(lambda p: (cx + (p[0] - cx) * sx, cy + (p[1] - cy) * sy))

    def rotate(self, deg, cx=0.0, cy=0.0):
        a = math.radians(deg)
        ca, sa = math.cos(a), math.sin(a)

        def f(p):
            x, y = p[0] - cx, p[1] - cy
            return (cx + x * ca - y * sa, cy + x * sa + y * ca)
        return self.map(f)

    def place(self, cx, cy, s, rot=0.0):
        """Unit shape (centred on 0,0) to a drawing: rotate, scale, move."""
        sh = self.rotate(rot) if rot else self
        return sh.scale(s).move(cx, cy)

    def bounds(self):
        xs, ys = [], []
        for sp in self.subs:
            for p in sp.points():
                xs.append(p[0])
                ys.append(p[1])
        return min(xs), min(ys), max(xs), max(ys)

    def d(self):
        out = []
        for sp in self.subs:
            out.append(f"M{fmt(sp.start[0])} {fmt(sp.start[1])}")
            for s in sp.segs:
                if s[0] == "L":
                    out.append(f"L{fmt(s[1][0])} {fmt(s[1][1])}")
                else:
                    out.append("C" + " ".join(f"{fmt(p[0])} {fmt(p[1])}" for p in s[1:]))
            if sp.closed:
                out.append("Z")
        return "".join(out)


def _arc_segments(cx, cy, rx, ry, a0, a1):
    """Elliptic arc from angle a0 to a1 (degrees, clockwise on screen since y
    points down) as cubic segments."""
    segs = []
    n = max(1, int(math.ceil(abs(a1 - a0) / 90.0 - 1e-9)))
    step = (a1 - a0) / n
    for i in range(n):
        t0 = math.radians(a0 + step * i)
        t1 = math.radians(a0 + step * (i + 1))
        k = 4.0 / 3.0 * math.tan((t1 - t0) / 4.0)
        p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
        p3 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
        c1 = (p0[0] - k * rx * math.sin(t0), p0[1] + k * ry * math.cos(t0))
        c2 = (p3[0] + k * rx * math.sin(t1), p3[1] - k * ry * math.cos(t1))
        segs.append(("C", c1, c2, p3))
    return segs


def arc_point(cx, cy, rx, ry, a):
    t = math.radians(a)
    return (cx + rx * math.cos(t), cy + ry * math.sin(t))


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    segs = _arc_segments(cx, cy, rx, ry, 0, 360)
    return Shape([SubPath((cx + rx, cy), segs)])


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def arc_path(cx, cy, rx, ry, a0, a1, closed=False):
    return Shape([SubPath(arc_point(cx, cy, rx, ry, a0), _arc_segments(cx, cy, rx, ry, a0, a1),
                          closed)])


def polyline(points, closed=True):
    return Shape([SubPath(points[0], [("L", p) for p in points[1:]], closed)])


def rounded_poly(points, radius):
    """Closed polygon with every corner filleted; radius may be a list."""
    n = len(points)
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * n
    corners = []
    for i in range(n):
        p = points[i - 1]
        v = points[i]
        q = points[(i + 1) % n]
        up = (p[0] - v[0], p[1] - v[1])
        uq = (q[0] - v[0], q[1] - v[1])
        lp = math.hypot(*up)
        lq = math.hypot(*uq)
        up = (up[0] / lp, up[1] / lp)
        uq = (uq[0] / lq, uq[1] / lq)
        cosang = max(-1.0, min(1.0, up[0] * uq[0] + up[1] * uq[1]))
        theta = math.acos(cosang)
        r = radii[i]
        if r <= 0 or theta < 1e-6 or abs(math.pi - theta) < 1e-6:
            corners.append((v, v, v, v))
            continue
        t = r / math.tan(theta / 2.0)
        t = min(t, lp * 0.5, lq * 0.5)
        r_eff = t * math.tan(theta / 2.0)
        a = (v[0] + up[0] * t, v[1] + up[1] * t)
        b = (v[0] + uq[0] * t, v[1] + uq[1] * t)
        phi = math.pi - theta
        k = 4.0 / 3.0 * math.tan(phi / 4.0) * r_eff
        c1 = (a[0] - up[0] * k, a[1] - up[1] * k)
        c2 = (b[0] - uq[0] * k, b[1] - uq[1] * k)
        corners.append((a, c1, c2, b))
    start = corners[0][3]
    segs = []
    for i in range(1, n + 1):
        a, c1, c2, b = corners[i % n]
        segs.append(("L", a))
        if a != b:
            segs.append(("C", c1, c2, b))
    return Shape([SubPath(start, segs)])


def rrect(x, y, w, h, r):
    return rounded_poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], r)


def rect(x, y, w, h):
    return polyline([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def regular(n, r, rot=-90.0, cx=0.0, cy=0.0):
    return [(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
             cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)]


def star_points(n, r_out, r_in, rot=-90.0, cx=0.0, cy=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def path_from(items, closed=True):
    """Build a Shape from a compact list: [(x,y), ('C',(..),(..),(..)), (x,y)...]
    where bare points are line-to targets and the first point is the start."""
    start = items[0]
    segs = []
    for item in items[1:]:
        if isinstance(item[0], str):
            segs.append(item)
        else:
            segs.append(("L", item))
    return Shape([SubPath(start, segs, closed)])


# ----------------------------------------------------------------------------
# Document writer


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = fmt(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


class Svg:
    def __init__(self, vb=(0, 0, 100, 100)):
        self.vb = vb
        self.defs = []
        self.body = []
        self.count = 0

    # gradients -------------------------------------------------------------
    def _stops(self, stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1.0
            a = f'<stop offset="{fmt(off)}" stop-color="{col}"'
            if op != 1.0:
                a += f' stop-opacity="{fmt(op)}"'
            out.append(a + "/>")
        return "".join(out)

    def lin(self, x1, y1, x2, y2, stops):
        self.count += 1
        gid = f"g{self.count}"
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" '
            f'y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, cx, cy, r, stops, sx=1.0, sy=1.0, rot=0.0):
        """Radial gradient; sx, sy squash it into an ellipse, rot turns it."""
        self.count += 1
        gid = f"g{self.count}"
        tr = ""
        if sx != 1.0 or sy != 1.0 or rot:
            parts = [f"translate({fmt(cx)} {fmt(cy)})"]
            if rot:
                parts.append(f"rotate({fmt(rot)})")
            parts.append(f"scale({fmt(sx)} {fmt(sy)})")
            parts.append(f"translate({fmt(-cx)} {fmt(-cy)})")
            tr = f' gradientTransform="{" ".join(parts)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" '
            f'cy="{fmt(cy)}" r="{fmt(r)}"{tr}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    # elements --------------------------------------------------------------
    def raw(self, s):
        self.body.append(s)

    def path(self, shape, **kw):
        d = shape.d() if isinstance(shape, Shape) else shape
        if "fill" not in kw:
            kw["fill"] = "none"
        self.body.append(f'<path d="{d}" {_attrs(kw)}/>')

    def circle(self, cx, cy, r, **kw):
        kw.setdefault("fill", "none")
        self.body.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {_attrs(kw)}/>')

    def ellipse(self, cx, cy, rx, ry, **kw):
        kw.setdefault("fill", "none")
        self.body.append(
            f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {_attrs(kw)}/>')

    def rect(self, x, y, w, h, **kw):
        kw.setdefault("fill", "none")
        self.body.append(
            f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" {_attrs(kw)}/>')

    def group_open(self, **kw):
        self.body.append(f"<g {_attrs(kw)}>")

    def group_close(self):
        self.body.append("</g>")

    def text(self):
        x, y, w, h = self.vb
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
                f'viewBox="{fmt(x)} {fmt(y)} {fmt(w)} {fmt(h)}">')
        parts = [head]
        if self.defs:
            parts.append("<defs>")
            parts.extend(self.defs)
            parts.append("</defs>")
        parts.extend(self.body)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"
