#!/usr/bin/env python3
"""Writes the animation sets of Tapfall (assets/anim/*.json).

Each set animates one kind of thing: a blocker, a booster, the map character,
the popups. The file form is the one the game's animation runtime reads
("clips", "skins", "animator"); two more members describe the set for people
and tools and are ignored by the runtime:

  "about"  what the set is for, which animations, skins and triggers it offers;
  "slots"  the parts the clips move, in drawing order: a child object per slot
           ("Pivot/Hammer" is a child of "Pivot"), with its picture, its size in
           world units (default: the picture's natural size), its place, turn,
           colour and alpha in the rest pose. A rig built from this list is what
           the gallery plays the set on, and what a template built in code
           should match.

Run it from anywhere; it rewrites every set:  python3 assets/anim/source/build_sets.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]


def r4(x):
    """Rounds to 4 decimals and drops a trailing .0 so the files stay readable."""
    v = round(float(x), 4)
    if v == int(v):
        return int(v)
    return v


# ----------------------------------------------------------------- building blocks


class Clip:
    def __init__(self, length=None):
        self.length = length
        self.curves = {}  # (target, property) -> list of keys, in insertion order

    def key(self, target, prop, t, v, ease=None):
        keys = self.curves.setdefault((target, prop), [])
        keys[:] = [k for k in keys if abs(k["t"] - t) > 1e-6]
        k = {"t": r4(t), "v": v if prop == "sprite" else value(v)}
        if ease:
            k["ease"] = ease
        keys.append(k)
        keys.sort(key=lambda k: k["t"])
        return self

    def keys(self, target, prop, rows):
        """rows: (t, v) or (t, v, ease)."""
        for row in rows:
            self.key(target, prop, *row)
        return self

    def to_json(self):
        out = {}
        if self.length is not None:
            out["length"] = r4(self.length)
        out["curves"] = [
            {"target": target, "property": prop, "keys": keys} for (target, prop), keys in self.curves.items()
        ]
        return out


def value(v):
    if isinstance(v, (list, tuple)):
        return [r4(x) for x in v]
    return r4(v)


def squash(clip, target, rows, height, hop=None):
    """Squash and stretch that keeps the slot's bottom edge on the ground.

    rows: (t, sx, sy, ease?) scale keys. The offset keys that hold the bottom in
    place are added on the same times; `hop` (a function of t) lifts the slot on
    top of that, for jumps.
    """
    for row in rows:
        t, sx, sy = row[0], row[1], row[2]
        ease = row[3] if len(row) > 3 else None
        clip.key(target, "scale", t, [sx, sy], ease)
        y = -(1 - sy) * height / 2 + (hop(t) if hop else 0)
        clip.key(target, "offset", t, [0, y], ease)


def sway(clip, target, rows, height, lift=None):
    """A turn about the slot's bottom centre instead of its middle.

    rows: (t, degrees, ease?). The offset that keeps the bottom still is keyed
    on the same times (plus `lift` (t) upward).
    """
    for row in rows:
        t, deg = row[0], row[1]
        ease = row[2] if len(row) > 2 else None
        a = math.radians(deg)
        h = height / 2
        clip.key(target, "rotation", t, deg, ease)
        clip.key(target, "offset", t, [-h * math.sin(a), -h * (1 - math.cos(a)) + (lift(t) if lift else 0)], ease)


def twinkle(clip, target, start, length=0.45, peak=1.0, size=1.0):
    """A sparkle that pops up and fades out, holding invisible otherwise."""
    clip.keys(target, "alpha", [(0, 0), (start, 0), (start + length * 0.3, peak, "OutQuad"), (start + length, 0)])
    clip.keys(target, "scale", [(0, 0.2), (start, 0.2, "OutBack"), (start + length * 0.4, size),
                                (start + length, 0.2)])


def burst(clip, targets, start, end, radius, first_angle=90, spin=360, alpha_from=1, ease="OutCubic", scale_to=0.5):
    """Pieces that fly out from the middle in a ring and fade."""
    n = len(targets)
    for i, target in enumerate(targets):
        a = math.radians(first_angle + 360.0 * i / n)
        clip.keys(target, "offset", [(0, [0, 0]), (start, [0, 0], ease),
                                     (end, [radius * math.cos(a), radius * math.sin(a)])])
        clip.keys(target, "alpha", [(0, 0), (start - 0.001 if start > 0 else 0, 0), (start, alpha_from),
                                    (start + (end - start) * 0.55, alpha_from), (end, 0)])
        clip.keys(target, "scale", [(0, 1), (start, 1), (end, scale_to)])
        clip.keys(target, "rotation", [(0, 0), (start, 0), (end, spin if i % 2 == 0 else -spin)])
    return clip


def slot(name, sprite="", size=None, offset=None, order=0, alpha=None, color=None, rotation=None):
    s = {"name": name}
    if sprite:
        s["sprite"] = sprite
    if size is not None:
        s["size"] = value(size)
    if offset is not None:
        s["offset"] = value(offset)
    if rotation is not None:
        s["rotation"] = r4(rotation)
    s["order"] = order
    if color is not None:
        s["color"] = value(color)
    if alpha is not None:
        s["alpha"] = r4(alpha)
    return s


def settle_default_state(slots, clips, animator):
    """The default state's clip sets every part and property any clip moves.

    A pooled object or a reopened popup starts over in the default state; what
    another clip moved and this one does not set would keep its last look.
    """
    default = next(st for st in animator["states"] if st["name"] == animator.get("default",
                                                                               animator["states"][0]["name"]))
    if "clip" not in default:
        return
    rest = clips[default["clip"]]
    by_name = {sl["name"]: sl for sl in slots}
    for clip in clips.values():
        for (target, prop) in list(clip.curves):
            if (target, prop) in rest.curves:
                continue
            sl = by_name.get(target, {})
            v = {"offset": [0, 0], "scale": 1, "rotation": 0, "alpha": sl.get("alpha", 1),
                 "sprite": sl.get("sprite", "")}[prop]
            rest.key(target, prop, 0, v)


def write(name, about, slots, clips, skins=None, animator=None, layer=None):
    if animator:
        settle_default_state(slots, clips, animator)
    doc = {"about": about}
    if layer:
        doc["layer"] = layer
    doc["slots"] = slots
    doc["clips"] = {n: c.to_json() for n, c in clips.items()}
    if skins:
        doc["skins"] = skins
    if animator:
        doc["animator"] = animator
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(doc))
    print("wrote", os.path.relpath(path, os.getcwd()))


def dump(doc):
    """JSON with one curve, key list, slot or state per line."""
    def inline(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))

    lines = ["{"]
    top = list(doc.items())
    for i, (k, v) in enumerate(top):
        comma = "," if i + 1 < len(top) else ""
        if k == "slots":
            lines.append('  "slots": [')
            for j, s in enumerate(v):
                lines.append("    " + inline(s) + ("," if j + 1 < len(v) else ""))
            lines.append("  ]" + comma)
        elif k == "clips":
            lines.append('  "clips": {')
            names = list(v.items())
            for j, (cn, c) in enumerate(names):
                head = '    "%s": {' % cn
                if "length" in c:
                    head += '"length": %s, ' % inline(c["length"])
                lines.append(head + '"curves": [')
                for m, cv in enumerate(c["curves"]):
                    lines.append("      " + inline(cv) + ("," if m + 1 < len(c["curves"]) else ""))
                lines.append("    ]}" + ("," if j + 1 < len(names) else ""))
            lines.append("  }" + comma)
        elif k == "skins":
            lines.append('  "skins": {')
            names = list(v.items())
            for j, (sn, s) in enumerate(names):
                lines.append('    "%s": %s' % (sn, inline(s)) + ("," if j + 1 < len(names) else ""))
            lines.append("  }" + comma)
        elif k == "animator":
            lines.append('  "animator": {')
            parts = []
            if "default" in v:
                parts.append('    "default": ' + inline(v["default"]))
            st = '    "states": [\n' + ",\n".join("      " + inline(s) for s in v["states"]) + "\n    ]"
            parts.append(st)
            if "transitions" in v:
                tr = '    "transitions": [\n' + ",\n".join("      " + inline(t) for t in v["transitions"]) + "\n    ]"
                parts.append(tr)
            lines.append(",\n".join(parts))
            lines.append("  }" + comma)
        else:
            lines.append("  %s: %s%s" % (json.dumps(k), inline(v), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


# ----------------------------------------------------------------- explode


def explode_sets():
    # The rainbow burst: the rainbow candy swells, spins faster and faster in a
    # halo of turning rays and twinkles, then bursts into a flash, a ring and six
    # shards of its colour. About 2.2 s: the board keeps it for 2.4 s.
    shards = ["Shard%d" % i for i in range(1, 7)]
    sparks = ["Spark%d" % i for i in range(1, 5)]
    slots = [
        slot("Rays", "light_rays", [2.6, 2.6], alpha=0, order=0, color=[1, 0.95, 0.8]),
        slot("Ring", "fx_shockwave", [1, 1], alpha=0, order=1),
        slot("Glow", "fx_glow", [1.6, 1.6], alpha=0, order=2),
    ] + [slot(s, "fx_shard_blue", [0.42, 0.42], alpha=0, order=3) for s in shards] + [
        slot("Core", "special_rainbow", [1, 1], order=4),
    ] + [slot(s, "fx_spark", [0.42, 0.42], offset=o, alpha=0, order=5)
         for s, o in zip(sparks, [[0.55, 0.45], [-0.55, 0.35], [-0.45, -0.5], [0.5, -0.45]])]
    c = Clip(2.2)
    c.keys("Core", "scale", [(0, 1, "OutBack"), (0.25, 1.35), (0.35, [1.5, 1.15]), (0.45, [1.2, 1.45]),
                             (0.55, 1.35, "InOutSine"), (1.0, 1.25, "InOutSine"), (1.45, 1.4, "InQuad"),
                             (1.6, 1.75, "InBack"), (1.82, 0)])
    c.keys("Core", "rotation", [(0, 0, "InQuad"), (1.6, 900)])
    c.keys("Core", "alpha", [(0, 1), (1.7, 1), (1.82, 0)])
    c.keys("Rays", "alpha", [(0, 0), (0.35, 0.85, "InOutSine"), (1.0, 0.6, "InOutSine"), (1.55, 0.95), (2.0, 0)])
    c.keys("Rays", "scale", [(0, 0.4, "OutCubic"), (0.5, 1), (1.55, 1.15, "OutQuad"), (2.0, 1.7)])
    c.keys("Rays", "rotation", [(0, 0), (2.2, -140)])
    c.keys("Glow", "alpha", [(0, 0), (0.2, 0.75), (0.6, 0.45, "InOutSine"), (1.0, 0.8, "InOutSine"),
                             (1.4, 0.55), (1.62, 1), (2.1, 0)])
    c.keys("Glow", "scale", [(0, 0.5), (0.2, 1), (1.45, 1.2, "OutQuad"), (1.62, 3.2), (2.1, 3.8)])
    c.keys("Ring", "alpha", [(0, 0), (1.62, 0), (1.65, 1), (2.15, 0)])
    c.keys("Ring", "scale", [(0, 0.3), (1.62, 0.3, "OutCubic"), (2.15, 3)])
    burst(c, shards, 1.65, 2.15, 1.5, first_angle=90, spin=300)
    for i, s in enumerate(sparks):
        twinkle(c, s, 0.15 + 0.3 * i, 0.5, size=1.1)
    skins = {"default": {"Core": "special_rainbow", **{s: "fx_shard_%s" % COLOURS[i] for i, s in enumerate(shards)}}}
    for colour in COLOURS:
        skins[colour] = {"Core": "special_rainbow_" + colour, **{s: "fx_shard_" + colour for s in shards}}
    skins["rainbow"] = {"Core": "special_rainbow", **{s: "fx_shard_%s" % COLOURS[i] for i, s in enumerate(shards)}}
    write("explode",
          "The rainbow candy's burst (pool entry RainbowCombine): \"explode\" once, about 2.2 s. Skins give the "
          "core and the shards their colour: blue, green, orange, purple, red, yellow; \"rainbow\" (the board-wide "
          "wave) mixes all six. Drawn in the Effect layer.",
          slots, {"explode": c}, skins=skins, layer="Effect")

    # Two bombs: they pop in side by side, circle each other closer and faster
    # and merge into one swelling, flashing bomb just before the board hides the
    # object (1.5 s) and the blast takes over.
    slots = [
        slot("Ring", "fx_shockwave", [1, 1], alpha=0, order=0),
        slot("Glow", "fx_glow", [1.8, 1.8], alpha=0, order=1, color=[1, 0.85, 0.55]),
        slot("BombA", "special_bomb", [1, 1], offset=[-0.4, 0], order=2),
        slot("BombB", "special_bomb", [1, 1], offset=[0.4, 0], order=3),
    ] + [slot(s, "fx_spark", [0.45, 0.45], alpha=0, order=4) for s in sparks]
    c = Clip(1.5)
    for name, base in (("BombA", 180.0), ("BombB", 0.0)):
        c.keys(name, "scale", [(0, 0.2, "OutBack"), (0.25, 1), (0.9, 0.9), (1.1, 1.0), (1.2, 1.3, "InOutSine"),
                               (1.32, 1.15, "InOutSine"), (1.44, 1.55, "InQuad"), (1.5, 1.7)])
        rows = []
        steps = 24
        for k in range(steps + 1):
            u = k / steps
            t = 0.25 + 0.9 * u
            angle = math.radians(base + 540 * u * u)  # one and a half turns, speeding up
            radius = 0.4 * (1 - u) ** 1.3
            x, y = radius * math.cos(angle), radius * math.sin(angle)
            sx = -0.4 if name == "BombA" else 0.4
            rows.append((t, [x - sx, y]))
        c.keys(name, "offset", [(0, [0, 0])] + rows)
        c.keys(name, "rotation", [(0, 0), (0.25, 0, "InQuad"), (1.15, -360 if name == "BombA" else 360),
                                  (1.5, -360 if name == "BombA" else 360)])
    c.keys("BombB", "alpha", [(0, 1), (1.14, 1), (1.16, 0)])  # merged into A
    c.keys("Glow", "alpha", [(0, 0), (0.3, 0.45), (1.15, 0.7), (1.25, 0.5), (1.45, 1)])
    c.keys("Glow", "scale", [(0, 0.6), (0.3, 1), (1.15, 1.2), (1.45, 2.6)])
    c.keys("Ring", "alpha", [(0, 0), (1.15, 0), (1.17, 0.9), (1.5, 0)])
    c.keys("Ring", "scale", [(0, 0.3), (1.15, 0.3, "OutCubic"), (1.5, 2.2)])
    for i, s in enumerate(sparks):
        twinkle(c, s, 0.3 + 0.22 * i, 0.4, size=1)
        a = math.radians(45 + 90 * i)
        c.key(s, "offset", 0, [0.7 * math.cos(a), 0.6 * math.sin(a)])
    write("explode_bomb",
          "Two bombs combined (the board's m_BombCombine): \"explode\" once, 1.5 s wind-up; the board hides it "
          "and fires the 7 x 7 blast when it ends. Drawn in the Effect layer.",
          slots, {"explode": c}, layer="Effect")

    # A bomb and a line candy: the two line candies circle the bomb and dive
    # into it, the bomb swells and two beams open across, flashing at 1.5 s.
    slots = [
        slot("BeamH", "fx_line_beam", [2, 0.4], alpha=0, order=0),
        slot("BeamV", "fx_line_beam", [2, 0.4], rotation=90, alpha=0, order=0),
        slot("Glow", "fx_glow", [1.8, 1.8], alpha=0, order=1, color=[1, 0.9, 0.6]),
        slot("LineH", "special_line_h", [0.8, 0.8], offset=[-0.6, 0.35], order=2),
        slot("LineV", "special_line_v", [0.8, 0.8], offset=[0.6, -0.35], order=2),
        slot("Bomb", "special_bomb", [1, 1], order=3),
    ] + [slot(s, "fx_spark", [0.45, 0.45], alpha=0, order=4) for s in sparks]
    c = Clip(1.5)
    c.keys("Bomb", "scale", [(0, 0.3, "OutBack"), (0.25, 1), (0.85, 1), (0.95, [1.25, 0.85]), (1.05, [0.9, 1.2]),
                             (1.15, 1.1, "InOutSine"), (1.3, 1.25, "InQuad"), (1.5, 1.6)])
    c.keys("Bomb", "rotation", [(0, 0), (0.85, 0), (0.95, -8), (1.05, 8), (1.15, -5), (1.3, 5), (1.4, 0)])
    for name, (sx, sy), base in (("LineH", (-0.6, 0.35), 150.0), ("LineV", (0.6, -0.35), -30.0)):
        rows = []
        steps = 16
        for k in range(steps + 1):
            u = k / steps
            t = 0.2 + 0.7 * u
            angle = math.radians(base - 400 * u * u)
            radius = 0.7 * (1 - u)
            rows.append((t, [radius * math.cos(angle) - sx, radius * math.sin(angle) - sy]))
        c.keys(name, "offset", [(0, [0, 0])] + rows)
        c.keys(name, "scale", [(0, 0.2, "OutBack"), (0.2, 1), (0.75, 0.9), (0.9, 0.3)])
        c.keys(name, "alpha", [(0, 0), (0.1, 1), (0.85, 1), (0.9, 0)])
        c.keys(name, "rotation", [(0, 0), (0.9, -400)])
    for beam, axis in (("BeamH", 0), ("BeamV", 1)):
        c.keys(beam, "alpha", [(0, 0), (0.92, 0), (1.0, 0.9), (1.5, 1)])
        c.keys(beam, "scale", [(0, [0.1, 0.5]), (0.92, [0.1, 0.5], "OutCubic"), (1.2, [1.2, 0.8]),
                               (1.5, [1.75, 1.2])])
    c.keys("Glow", "alpha", [(0, 0), (0.3, 0.35), (0.9, 0.6), (1.45, 1)])
    c.keys("Glow", "scale", [(0, 0.6), (0.9, 1.1), (1.45, 2.4)])
    for i, s in enumerate(sparks):
        twinkle(c, s, 0.95 + 0.08 * i, 0.28, size=1)
        a = math.radians(90 * i)
        c.key(s, "offset", 0, [0.75 * math.cos(a), 0.75 * math.sin(a)])
    write("explode_line_bomb",
          "A bomb combined with a line candy (the board's m_VHBombCombine): \"explode\" once, 1.5 s wind-up; the "
          "board hides it and fires the three rows and three columns when it ends. Drawn in the Effect layer.",
          slots, {"explode": c}, layer="Effect")


# ----------------------------------------------------------------- blockers


def ghost_set():
    slots = [
        slot("Aura", "fx_glow", [1.3, 1.3], alpha=0.22, order=0, color=[0.85, 0.9, 1]),
        slot("Body", "ghost_1", [1, 1], order=1),
    ]
    # owl_1: a one-hit ghost floats up and down, sways, breathes, and now and
    # then fades and squints for a moment (its ghostly blink).
    a = Clip(2.4)
    a.keys("Body", "sprite", [(0, "ghost_1")])
    a.keys("Body", "offset", [(0, [0, 0], "InOutSine"), (0.6, [0, 0.07], "InOutSine"), (1.2, [0, 0], "InOutSine"),
                              (1.8, [0, 0.05], "InOutSine"), (2.4, [0, 0])])
    a.keys("Body", "rotation", [(0, 0, "InOutSine"), (0.6, 4, "InOutSine"), (1.8, -4, "InOutSine"), (2.4, 0)])
    a.keys("Body", "scale", [(0, 1, "InOutSine"), (0.6, [0.97, 1.04], "InOutSine"), (1.2, 1), (1.55, 1),
                             (1.62, [1.04, 0.9]), (1.72, 1, "InOutSine"), (1.8, [1.02, 0.98], "InOutSine"),
                             (2.4, 1)])
    a.keys("Body", "alpha", [(0, 1), (1.55, 1), (1.62, 0.6), (1.75, 1), (2.4, 1)])
    a.keys("Aura", "alpha", [(0, 0.22, "InOutSine"), (0.6, 0.35, "InOutSine"), (1.2, 0.18, "InOutSine"),
                             (1.8, 0.32, "InOutSine"), (2.4, 0.22)])
    a.keys("Aura", "offset", [(0, [0, 0], "InOutSine"), (0.6, [0, 0.07], "InOutSine"), (1.2, [0, 0], "InOutSine"),
                              (1.8, [0, 0.05], "InOutSine"), (2.4, [0, 0])])
    # owl_2: the moving ghost leans into a dash, slides side to side and its
    # speed lines flicker.
    b = Clip(1.2)
    b.keys("Body", "sprite", [(0, "ghost_moving"), (0.52, "ghost_1"), (0.6, "ghost_moving"), (1.12, "ghost_1"),
                              (1.2, "ghost_moving")])
    b.keys("Body", "offset", [(0, [0, 0], "InOutSine"), (0.3, [0.06, 0.04], "InOutSine"), (0.6, [0, 0], "InOutSine"),
                              (0.9, [-0.06, 0.04], "InOutSine"), (1.2, [0, 0])])
    b.keys("Body", "rotation", [(0, -4, "InOutSine"), (0.3, -9, "InOutSine"), (0.6, -4, "InOutSine"),
                                (0.9, 1, "InOutSine"), (1.2, -4)])
    b.keys("Body", "scale", [(0, [1.04, 0.97], "InOutSine"), (0.3, [0.98, 1.03], "InOutSine"),
                             (0.6, [1.04, 0.97], "InOutSine"), (0.9, [0.98, 1.03], "InOutSine"), (1.2, [1.04, 0.97])])
    b.keys("Body", "alpha", [(0, 1)])
    b.keys("Aura", "alpha", [(0, 0.3, "InOutSine"), (0.6, 0.15, "InOutSine"), (1.2, 0.3)])
    b.keys("Aura", "offset", [(0, [0, 0], "InOutSine"), (0.3, [0.06, 0.04], "InOutSine"), (0.6, [0, 0], "InOutSine"),
                              (0.9, [-0.06, 0.04], "InOutSine"), (1.2, [0, 0])])
    # owl_3: the helmeted two-hit ghost is heavier: a slower float that lands
    # with a little squash, and a proud tilt of the helmet.
    c = Clip(2.0)
    c.keys("Body", "sprite", [(0, "ghost_2")])
    c.keys("Body", "offset", [(0, [0, -0.015], "OutQuad"), (0.8, [0, 0.06], "InOutSine"), (1.6, [0, 0], "InQuad"),
                              (1.75, [0, -0.025], "OutQuad"), (2.0, [0, -0.015])])
    c.keys("Body", "scale", [(0, [1.02, 0.98], "OutQuad"), (0.8, [0.98, 1.03], "InOutSine"), (1.6, 1, "InQuad"),
                             (1.75, [1.06, 0.94], "OutQuad"), (2.0, [1.02, 0.98])])
    c.keys("Body", "rotation", [(0, 0, "InOutSine"), (0.5, -3, "InOutSine"), (1.1, 3, "InOutSine"), (1.6, 0),
                                (2.0, 0)])
    c.keys("Body", "alpha", [(0, 1)])
    c.keys("Aura", "alpha", [(0, 0.2, "InOutSine"), (0.8, 0.32, "InOutSine"), (2.0, 0.2)])
    c.keys("Aura", "offset", [(0, [0, -0.015], "OutQuad"), (0.8, [0, 0.06], "InOutSine"), (1.6, [0, 0], "InQuad"),
                              (1.75, [0, -0.025], "OutQuad"), (2.0, [0, -0.015])])
    write("ghost",
          "The ghost's skeleton: \"owl_1\" (one hit left), \"owl_3\" (two hits, helmet), \"owl_2\" (the moving "
          "ghost), all looping. Each puts its own picture on Body.",
          slots, {"owl_1": a, "owl_2": b, "owl_3": c})


def mushroom_set():
    slots = [slot("Body", "mushroom", [1, 1], order=0)]
    c = Clip(2.2)
    squash(c, "Body", [(0, 1, 1, "InOutSine"), (0.55, 1.06, 0.94, "InOutSine"), (1.1, 0.97, 1.04, "InOutSine"),
                       (1.5, 1.02, 0.985, "InOutSine"), (2.2, 1, 1)], 1.0)
    c.keys("Body", "rotation", [(0, 0, "InOutSine"), (0.55, 1.5, "InOutSine"), (1.5, -1.5, "InOutSine"), (2.2, 0)])
    write("mushroom",
          "The mushroom-skinned balloon: \"idle\" loops a slow breath, squashing down and stretching up on the "
          "spot with a little tilt of the cap.",
          slots, {"idle": c})


def candle_set():
    slots = [
        slot("Halo", "fx_glow", [0.7, 0.7], offset=[0, 0.3], alpha=0.45, order=0, color=[1, 0.78, 0.4]),
        slot("Body", "candle_hp2", [1, 1], order=1),
        slot("Flare", "fx_spark", [0.36, 0.36], offset=[0, 0.33], alpha=0, order=2, color=[1, 0.85, 0.5]),
    ]
    high, low = [0, 0], [0, -0.2]

    def flicker(clip, at):
        clip.keys("Halo", "alpha", [(0, 0.45), (0.12, 0.7), (0.2, 0.5), (0.38, 0.8), (0.5, 0.55), (0.7, 0.75),
                                    (0.85, 0.5), (1.0, 0.68), (1.2, 0.45)])
        clip.keys("Halo", "scale", [(0, 1, "InOutSine"), (0.2, 1.12, "InOutSine"), (0.5, 0.94, "InOutSine"),
                                    (0.8, 1.1, "InOutSine"), (1.2, 1)])
        clip.keys("Halo", "offset", [(0, at)])
        clip.keys("Flare", "offset", [(0, at)])
        clip.keys("Flare", "alpha", [(0, 0)])
        clip.keys("Flare", "scale", [(0, 1)])
        clip.keys("Flare", "rotation", [(0, 0)])

    hp2 = Clip(1.2)
    hp2.keys("Body", "sprite", [(0, "candle_hp2")])
    squash(hp2, "Body", [(0, 1, 1, "InOutSine"), (0.6, 1.01, 0.99, "InOutSine"), (1.2, 1, 1)], 1.0)
    flicker(hp2, high)
    hp1 = Clip(1.2)
    hp1.keys("Body", "sprite", [(0, "candle_hp1")])
    squash(hp1, "Body", [(0, 1, 1, "InOutSine"), (0.6, 1.015, 0.985, "InOutSine"), (1.2, 1, 1)], 1.0)
    flicker(hp1, low)
    # Hit: the flame flares, the candle squashes and melts down to its short
    # picture, stretches back up and settles.
    melt = Clip(0.65)
    melt.keys("Body", "sprite", [(0, "candle_hp2"), (0.2, "candle_hp1")])
    squash(melt, "Body", [(0, 1, 1, "OutQuad"), (0.12, 1.1, 0.86, "InQuad"), (0.2, 1.14, 0.8), (0.21, 0.9, 1.12,
                                                                                                 "OutBack"),
                          (0.45, 1.03, 0.97, "InOutSine"), (0.65, 1, 1)], 1.0)
    melt.keys("Halo", "alpha", [(0, 0.5), (0.1, 1), (0.3, 0.8), (0.65, 0.45)])
    melt.keys("Halo", "scale", [(0, 1, "OutQuad"), (0.1, 1.6), (0.35, 1.1), (0.65, 1)])
    # The flame rides the squash down, then settles on the short candle's wick.
    ride = [(0, high, "OutQuad"), (0.12, [0, -0.11], "InQuad"), (0.2, [0, -0.17]), (0.21, [0, -0.08], "OutBack"),
            (0.45, [0, -0.21], "InOutSine"), (0.65, low)]
    melt.keys("Halo", "offset", ride)
    melt.keys("Flare", "offset", ride)
    melt.keys("Flare", "alpha", [(0, 0), (0.05, 1), (0.3, 0)])
    melt.keys("Flare", "scale", [(0, 0.4, "OutBack"), (0.12, 1.4), (0.3, 0.6)])
    melt.keys("Flare", "rotation", [(0, 0), (0.3, 90)])
    animator = {
        "default": "hp2",
        "states": [
            {"name": "hp2", "clip": "hp2", "loop": True},
            {"name": "melt", "clip": "melt", "next": "hp1"},
            {"name": "hp1", "clip": "hp1", "loop": True},
        ],
        "transitions": [
            {"from": "*", "trigger": "hp2", "to": "hp2"},
            {"from": "hp2", "trigger": "hp1", "to": "melt"},
            {"from": "*", "trigger": "hp1", "to": "hp1"},
        ],
    }
    write("candle",
          "The candle's animator: triggers \"hp2\" (tall, two hits left) and \"hp1\" (short, one hit left). Both "
          "states flicker the flame's halo; \"hp1\" from the tall candle first plays the melt: a flare, a squash "
          "down to the short picture and a springy settle.",
          slots, {"hp2": hp2, "melt": melt, "hp1": hp1}, animator=animator)


def birdcage_set():
    slots = [slot("Cage", "bird_cage_1", [1, 1], order=0)]
    clips = {}
    states = []
    transitions = []
    for n in range(1, 8):
        c = Clip(3.0)
        c.keys("Cage", "sprite", [(0, "bird_cage_%d" % n)])
        # The bird inside hops twice (the cage bounces with it), then rattles the bars.
        hop = lambda t: (0.07 * math.sin(math.pi * (t - 0.9) / 0.22) if 0.9 <= t <= 1.12 else
                         0.05 * math.sin(math.pi * (t - 1.22) / 0.2) if 1.22 <= t <= 1.42 else 0)
        squash(c, "Cage", [(0, 1, 1), (0.82, 1, 1, "OutQuad"), (0.9, 1.06, 0.93, "OutQuad"), (1.01, 0.97, 1.04,
                                                                                                "InQuad"),
                           (1.12, 1.05, 0.95, "OutQuad"), (1.22, 1.03, 0.97, "OutQuad"), (1.32, 0.98, 1.02, "InQuad"),
                           (1.42, 1.04, 0.96, "OutQuad"), (1.56, 1, 1), (3.0, 1, 1)], 1.0, hop=hop)
        # Rotation shakes about the middle; the hop keys above own the offset.
        c.keys("Cage", "rotation", [(0, 0), (1.9, 0), (1.96, 5), (2.04, -5), (2.12, 4), (2.2, -3), (2.28, 1.5),
                                    (2.36, 0), (3.0, 0)])
        clips["idle%d" % n] = c
        states.append({"name": "idle%d" % n, "clip": "idle%d" % n, "loop": True})
        transitions.append({"from": "*", "trigger": "idle%d" % n, "to": "idle%d" % n})
    write("birdcage",
          "The bird cage's animator: triggers \"idle1\" to \"idle7\" pick the bird by the cage's colour (1 none, "
          "2 green, 3 yellow, 4 blue, 5 red, 6 orange, 7 purple); each loops the bird hopping twice and rattling "
          "the cage.",
          slots, clips, animator={"default": "idle1", "states": states, "transitions": transitions})


def snow_set():
    slots = [slot("Body", "snow", [1, 1], order=0)]
    c = Clip(0.5)
    c.keys("Body", "scale", [(0, 0.15, "OutBack"), (0.3, 1.12), (0.4, [0.96, 1.04], "InOutSine"), (0.5, 1)])
    c.keys("Body", "alpha", [(0, 0), (0.15, 1)])
    c.keys("Body", "rotation", [(0, -25, "OutCubic"), (0.35, 4), (0.5, 0)])
    write("snow",
          "Snow's animator: the trigger \"appear\" puffs the cloud into place (grows with an overshoot, fades in "
          "and untwists), then rests.",
          slots, {"appear": c},
          animator={"default": "Idle",
                    "states": [{"name": "Idle"}, {"name": "Appear", "clip": "appear", "next": "Idle"}],
                    "transitions": [{"from": "*", "trigger": "appear", "to": "Appear"}]})


def snowman_set():
    flakes = ["Flake%d" % i for i in range(1, 4)]
    slots = [slot("Body", "snow_man", [1, 1], order=0)] + [
        slot(f, "fx_snowflake", [0.22, 0.22], offset=[(-0.35, 0, 0.35)[i], -0.42], alpha=0, order=1)
        for i, f in enumerate(flakes)]
    idle = Clip(2.6)
    sway(idle, "Body", [(0, 0, "InOutSine"), (0.65, 2.5, "InOutSine"), (1.95, -2.5, "InOutSine"), (2.6, 0)], 1.0)
    idle.keys("Body", "scale", [(0, 1)])
    for f in flakes:
        idle.keys(f, "alpha", [(0, 0)])
    sp = Clip(1.4)
    hop = lambda t: (0.3 * math.sin(math.pi * (t - 0.2) / 0.36) if 0.2 <= t <= 0.56 else
                     0.18 * math.sin(math.pi * (t - 0.7) / 0.28) if 0.7 <= t <= 0.98 else 0)
    squash(sp, "Body", [(0, 1, 1, "OutQuad"), (0.14, 1.12, 0.88, "InQuad"), (0.2, 1.1, 0.9, "OutQuad"),
                        (0.32, 0.92, 1.1, "InOutSine"), (0.56, 1.14, 0.86, "OutQuad"), (0.7, 1.04, 0.96, "OutQuad"),
                        (0.84, 0.96, 1.04, "InQuad"), (0.98, 1.1, 0.9, "OutBack"), (1.2, 1, 1), (1.4, 1, 1)], 1.0,
           hop=hop)
    sp.keys("Body", "rotation", [(0, 0), (0.2, 0, "InOutQuad"), (0.56, 360), (0.7, 360, "InOutSine"), (0.84, 368),
                                 (0.98, 360, "OutBack"), (1.4, 360)])
    for i, f in enumerate(flakes):
        a = math.radians((150, 90, 30)[i])
        base = [(-0.35, 0, 0.35)[i], -0.42]
        sp.keys(f, "alpha", [(0, 0), (0.55, 0), (0.58, 1), (1.1, 0)])
        sp.keys(f, "offset", [(0, [0, 0]), (0.56, [0, 0], "OutCubic"),
                              (1.1, [0.45 * math.cos(a) - base[0] * 0.2, 0.3 * math.sin(a)])])
        sp.keys(f, "rotation", [(0, 0), (0.56, 0), (1.1, 180)])
    write("snowman",
          "The snowman's animator: rests in a gentle sway (\"Idle\"); the trigger \"special\" makes it crouch, "
          "jump and twirl once round, land with a puff of snowflakes and hop again.",
          slots, {"idle": idle, "special": sp},
          animator={"default": "Idle",
                    "states": [{"name": "Idle", "clip": "idle", "loop": True},
                               {"name": "Special", "clip": "special", "next": "Idle"}],
                    "transitions": [{"from": "*", "trigger": "special", "to": "Special"}]})


def octopus_set():
    slots = [slot("Body", "octopus", [1, 1], order=0)]
    idle = Clip(2.4)
    idle.keys("Body", "offset", [(0, [0, 0], "InOutSine"), (0.6, [0, 0.05], "InOutSine"), (1.2, [0, 0], "InOutSine"),
                                 (1.8, [0, 0.03], "InOutSine"), (2.4, [0, 0])])
    idle.keys("Body", "scale", [(0, 1, "InOutSine"), (0.6, [0.96, 1.05], "InOutSine"), (1.2, [1.04, 0.96],
                                                                                            "InOutSine"),
                                (1.8, [0.98, 1.03], "InOutSine"), (2.4, 1)])
    idle.keys("Body", "rotation", [(0, 0, "InOutSine"), (0.9, 2, "InOutSine"), (1.8, -2, "InOutSine"), (2.4, 0)])
    # idle2: a jelly bounce: squish down, shoot up stretched, wobble back.
    j = Clip(1.0)
    j.keys("Body", "scale", [(0, 1, "OutQuad"), (0.15, [1.18, 0.8], "InQuad"), (0.3, [0.84, 1.22], "OutQuad"),
                             (0.48, [1.1, 0.9], "InOutSine"), (0.64, [0.95, 1.06], "InOutSine"),
                             (0.8, [1.03, 0.97], "InOutSine"), (1.0, 1)])
    j.keys("Body", "offset", [(0, [0, 0], "OutQuad"), (0.15, [0, -0.08], "InQuad"), (0.35, [0, 0.22], "InQuad"),
                              (0.55, [0, 0], "OutQuad"), (0.7, [0, 0.04], "InOutSine"), (1.0, [0, 0])])
    j.keys("Body", "rotation", [(0, 0)])
    # idle3: a happy wiggle from side to side.
    w = Clip(0.9)
    w.keys("Body", "rotation", [(0, 0, "OutQuad"), (0.1, 12, "InOutSine"), (0.25, -12, "InOutSine"),
                                (0.4, 10, "InOutSine"), (0.55, -8, "InOutSine"), (0.7, 4, "InOutSine"), (0.9, 0)])
    w.keys("Body", "scale", [(0, 1, "InOutSine"), (0.25, [1.06, 0.95], "InOutSine"), (0.55, [0.96, 1.05],
                                                                                        "InOutSine"), (0.9, 1)])
    w.keys("Body", "offset", [(0, [0, 0])])
    write("octopus",
          "The octopus's animator: floats and breathes (\"Idle\"); triggers \"idle2\" (a jelly bounce) and "
          "\"idle3\" (a wiggle) play once and return to the float.",
          slots, {"idle": idle, "idle2": j, "idle3": w},
          animator={"default": "Idle",
                    "states": [{"name": "Idle", "clip": "idle", "loop": True},
                               {"name": "Idle2", "clip": "idle2", "next": "Idle"},
                               {"name": "Idle3", "clip": "idle3", "next": "Idle"}],
                    "transitions": [{"from": "*", "trigger": "idle2", "to": "Idle2"},
                                    {"from": "*", "trigger": "idle3", "to": "Idle3"}]})


def bubble_tree_set():
    bubbles = ["Bubble%d" % i for i in range(1, 5)]
    spots = [[-0.22, 0.2], [0.18, 0.28], [0.02, 0.36], [-0.05, 0.1]]
    slots = [slot("Body", "bubble_tree", [1, 1], order=0)] + [
        slot(b, "flyer_bubble", [0.26, 0.26], offset=spots[i], alpha=0, order=1) for i, b in enumerate(bubbles)]

    def hide_bubbles(clip):
        for b in bubbles:
            clip.keys(b, "alpha", [(0, 0)])

    idle = Clip(3.0)
    sway(idle, "Body", [(0, 0, "InOutSine"), (0.75, 2, "InOutSine"), (2.25, -2, "InOutSine"), (3.0, 0)], 1.0)
    idle.keys("Body", "scale", [(0, 1)])
    hide_bubbles(idle)
    # idle2: the crown puffs and lets three bubbles float up.
    puff = Clip(1.6)
    squash(puff, "Body", [(0, 1, 1, "OutQuad"), (0.15, 1.06, 0.95, "InOutSine"), (0.35, 0.97, 1.04, "InOutSine"),
                          (0.55, 1, 1), (1.6, 1, 1)], 1.0)
    puff.keys("Body", "rotation", [(0, 0)])
    for i, b in enumerate(bubbles[:3]):
        s = 0.2 + 0.18 * i
        drift = (-0.12, 0.1, -0.04)[i]
        puff.keys(b, "alpha", [(0, 0), (s, 0), (s + 0.12, 0.95), (s + 0.8, 0.6), (s + 1.0, 0)])
        puff.keys(b, "offset", [(0, [0, 0]), (s, [0, 0], "OutSine"), (s + 1.0, [drift, 0.7])])
        puff.keys(b, "scale", [(0, 0.3), (s, 0.3, "OutBack"), (s + 0.25, 1), (s + 1.0, 1.2)])
    puff.keys(bubbles[3], "alpha", [(0, 0)])
    # idle3: a breeze ruffles the tree: three quick sways.
    ruffle = Clip(1.0)
    sway(ruffle, "Body", [(0, 0, "OutQuad"), (0.12, 4, "InOutSine"), (0.3, -4, "InOutSine"), (0.48, 3, "InOutSine"),
                          (0.66, -2, "InOutSine"), (0.82, 1, "InOutSine"), (1.0, 0)], 1.0)
    ruffle.keys("Body", "scale", [(0, 1)])
    hide_bubbles(ruffle)
    # action: hit: the tree jolts and bubbles burst out of the crown.
    hit = Clip(0.8)
    squash(hit, "Body", [(0, 1, 1, "OutQuad"), (0.08, 1.12, 0.88, "OutQuad"), (0.2, 0.93, 1.08, "InOutSine"),
                         (0.34, 1.04, 0.96, "InOutSine"), (0.5, 1, 1), (0.8, 1, 1)], 1.0)
    hit.keys("Body", "rotation", [(0, 0)])
    for i, b in enumerate(bubbles):
        a = math.radians(60 + 40 * i)
        hit.keys(b, "alpha", [(0, 0), (0.05, 1), (0.45, 0.8), (0.75, 0)])
        hit.keys(b, "offset", [(0, [0, 0], "OutCubic"), (0.75, [0.55 * math.cos(a), 0.5 * math.sin(a)])])
        hit.keys(b, "scale", [(0, 0.4, "OutBack"), (0.2, 1.1), (0.75, 0.8)])
    write("bubble_tree",
          "The bubble tree's animator: sways in the breeze (\"Idle\"); triggers \"idle2\" (puffs out bubbles), "
          "\"idle3\" (a ruffle) and \"action\" (hit: a jolt and a burst of bubbles) play once and return.",
          slots, {"idle": idle, "idle2": puff, "idle3": ruffle, "action": hit},
          animator={"default": "Idle",
                    "states": [{"name": "Idle", "clip": "idle", "loop": True},
                               {"name": "Idle2", "clip": "idle2", "next": "Idle"},
                               {"name": "Idle3", "clip": "idle3", "next": "Idle"},
                               {"name": "Action", "clip": "action", "next": "Idle"}],
                    "transitions": [{"from": "*", "trigger": "idle2", "to": "Idle2"},
                                    {"from": "*", "trigger": "idle3", "to": "Idle3"},
                                    {"from": "*", "trigger": "action", "to": "Action"}]})


# ----------------------------------------------------------------- boosters


def booster_sets():
    slots = [
        slot("Trail", "fx_line_beam", [2, 0.5], alpha=0, order=0),
        slot("Glow", "fx_glow", [1.8, 1.8], alpha=0, order=1, color=[1, 0.95, 0.75]),
        slot("Arrow", "booster_vh", [1.6, 1.6], order=2),
    ]
    clips = {}

    def idle(sprite, axis):
        c = Clip(1.2 if axis else 1.6)
        c.keys("Arrow", "sprite", [(0, sprite)])
        if axis == "V":
            c.keys("Arrow", "offset", [(0, [0, 0], "InOutSine"), (0.3, [0, 0.07], "InOutSine"),
                                       (0.6, [0, 0], "InOutSine"), (0.9, [0, -0.07], "InOutSine"), (1.2, [0, 0])])
            c.keys("Arrow", "scale", [(0, 1, "InOutSine"), (0.3, [0.97, 1.06], "InOutSine"), (0.6, 1, "InOutSine"),
                                      (0.9, [0.97, 1.06], "InOutSine"), (1.2, 1)])
            c.keys("Arrow", "rotation", [(0, 0)])
        elif axis == "H":
            c.keys("Arrow", "offset", [(0, [0, 0], "InOutSine"), (0.3, [0.07, 0], "InOutSine"),
                                       (0.6, [0, 0], "InOutSine"), (0.9, [-0.07, 0], "InOutSine"), (1.2, [0, 0])])
            c.keys("Arrow", "scale", [(0, 1, "InOutSine"), (0.3, [1.06, 0.97], "InOutSine"), (0.6, 1, "InOutSine"),
                                      (0.9, [1.06, 0.97], "InOutSine"), (1.2, 1)])
            c.keys("Arrow", "rotation", [(0, 0)])
        else:
            c.keys("Arrow", "offset", [(0, [0, 0])])
            c.keys("Arrow", "scale", [(0, 1, "InOutSine"), (0.4, 1.08, "InOutSine"), (0.8, 1, "InOutSine"),
                                      (1.2, 1.05, "InOutSine"), (1.6, 1)])
            c.keys("Arrow", "rotation", [(0, 0, "InOutSine"), (0.4, -5, "InOutSine"), (1.2, 5, "InOutSine"),
                                         (1.6, 0)])
        c.keys("Arrow", "alpha", [(0, 1)])
        c.keys("Glow", "alpha", [(0, 0)])
        c.keys("Trail", "alpha", [(0, 0)])
        return c

    clips["idle"] = idle("booster_vh", None)
    clips["idle_V"] = idle("booster_v", "V")
    clips["idle_H"] = idle("booster_h", "H")

    # end: the cross drops onto the tapped cell spinning, charges with a few
    # pulses and a growing glow, spins up and bursts at 1.3 s when the blast
    # fires. The object lives 2.1 s.
    e = Clip(1.8)
    e.keys("Arrow", "sprite", [(0, "booster_vh")])
    e.keys("Arrow", "scale", [(0, 0, "OutBack"), (0.3, 1.15), (0.42, 1, "InOutSine"), (0.6, 1.18, "InOutSine"),
                              (0.78, 1, "InOutSine"), (0.96, 1.22, "InOutSine"), (1.1, 1.05, "InQuad"), (1.3, 1.6),
                              (1.45, 2.3)])
    e.keys("Arrow", "rotation", [(0, -120, "OutCubic"), (0.3, 0), (1.0, 0, "InQuad"), (1.3, 360)])
    e.keys("Arrow", "alpha", [(0, 1), (1.3, 1), (1.45, 0)])
    e.keys("Arrow", "offset", [(0, [0, 0])])
    e.keys("Glow", "alpha", [(0, 0), (0.3, 0.3), (1.1, 0.8), (1.3, 1), (1.7, 0)])
    e.keys("Glow", "scale", [(0, 0.5), (0.3, 1), (1.1, 1.4), (1.3, 3), (1.7, 3.6)])
    e.keys("Trail", "alpha", [(0, 0)])
    clips["end"] = e

    def sweep(axis):
        # The arrow drops in at the board's edge, aims with a springy wiggle and
        # shoots across the whole board (about 10 cells at the booster's scale
        # of 0.5), leaving a fading beam; the blast fires at 1.3 s.
        c = Clip(2.0)
        sprite = "booster_v" if axis == "V" else "booster_h"
        far = 20.0
        along = (lambda d: [0, -d]) if axis == "V" else (lambda d: [d, 0])
        back = (lambda d: [0, d]) if axis == "V" else (lambda d: [-d, 0])
        # Scale along the arrow's way and across it.
        stretch = (lambda a, b: [b, a]) if axis == "V" else (lambda a, b: [a, b])
        c.keys("Arrow", "sprite", [(0, sprite)])
        c.keys("Arrow", "offset", [(0, back(1.2), "OutBack"), (0.3, [0, 0]), (0.8, [0, 0], "InOutSine"),
                                   (0.95, back(0.45), "InQuad"), (1.45, along(far))])
        c.keys("Arrow", "scale", [(0, 0.4, "OutBack"), (0.3, 1), (0.45, stretch(1.08, 0.96), "InOutSine"),
                                  (0.6, stretch(0.94, 1.04), "InOutSine"), (0.8, 1, "InOutSine"),
                                  (0.95, stretch(0.88, 1.1), "InQuad"), (1.1, stretch(1.35, 0.85)), (1.45, 1.1)])
        c.keys("Arrow", "alpha", [(0, 0), (0.12, 1), (1.3, 1), (1.45, 0)])
        c.keys("Arrow", "rotation", [(0, 0)])
        # The beam follows the arrow: centred half way, as long as the way gone.
        rows_o, rows_s = [], []
        for k in range(11):
            u = k / 10
            t = 0.95 + 0.5 * u
            d = -0.45 + (far + 0.45) * (u * u)  # the arrow's InQuad run
            rows_o.append((t, along(d / 2 - 0.45 / 2)))
            rows_s.append((t, [max(0.01, (d + 0.45) / 2), 1]))
        c.keys("Trail", "offset", [(0, [0, 0]), (0.95, back(0.45))] + rows_o)
        c.keys("Trail", "scale", [(0, [0.01, 1]), (0.95, [0.01, 1])] + rows_s)
        c.keys("Trail", "alpha", [(0, 0), (0.95, 0), (1.0, 0.9), (1.45, 0.9), (1.9, 0)])
        c.keys("Trail", "rotation", [(0, 90 if axis == "V" else 0)])
        c.keys("Glow", "offset", [(0, [0, 0])])
        c.keys("Glow", "alpha", [(0, 0), (0.3, 0.5), (0.8, 0.7), (0.95, 1), (1.15, 0)])
        c.keys("Glow", "scale", [(0, 0.6), (0.3, 1), (0.95, 1.5), (1.15, 2.2)])
        return c

    clips["end_V"] = sweep("V")
    clips["end_H"] = sweep("H")
    write("boosters",
          "The line boosters' skeleton, shared by the cross (VH), column (V) and row (H) boosters: looping "
          "\"idle\", \"idle_V\", \"idle_H\" wherever their picture shows (button, hint panel, chest), and the "
          "one-shot use animations \"end\" (VH, on the tapped cell), \"end_V\" (from the top of the column) and "
          "\"end_H\" (from the left of the row), played at scale 0.5; the blast fires 1.3 s in. Each animation "
          "puts its own picture on Arrow.",
          slots, clips)

    # The hammer: it appears 3.2 cells right of the tapped cell, swings over
    # and strikes the cell at 0.5 s (when the candy goes), bounces and lifts
    # away. Pivot is the end of the handle.
    slots = [
        slot("Impact", "fx_glow", [1, 1], offset=[-3.2, -0.5], alpha=0, order=0, color=[1, 0.85, 0.95]),
        slot("Star", "fx_star", [0.6, 0.6], offset=[-3.2, -0.5], alpha=0, order=3),
        slot("Pivot", "", order=1),
        slot("Pivot/Hammer", "booster_pop", [1.6, 1.6], offset=[-0.32, 0.56], order=2),
    ]
    e = Clip(1.7)
    strike = [-2.34, -0.18]
    e.keys("Pivot", "offset", [(0, [0, 0.2], "OutQuad"), (0.12, [0, 0.2], "InOutSine"), (0.3, [-1.3, 0.45],
                                                                                        "InQuad"),
                               (0.5, strike), (0.6, [strike[0], strike[1] + 0.08], "OutQuad"), (0.7, strike),
                               (1.0, strike, "InQuad"), (1.5, [strike[0] + 0.4, strike[1] + 1.2])])
    e.keys("Pivot", "rotation", [(0, 0, "OutQuad"), (0.12, 0, "InOutSine"), (0.32, -25, "InQuad"), (0.5, 61),
                                 (0.6, 50, "OutQuad"), (0.7, 61), (1.0, 61, "InOutSine"), (1.5, 20)])
    e.keys("Pivot", "scale", [(0, 0, "OutBack"), (0.12, 1), (0.45, 1, "InQuad"), (0.5, [1.06, 0.94]),
                              (0.62, 1), (1.0, 1, "InQuad"), (1.5, 0.7)])
    e.keys("Pivot/Hammer", "alpha", [(0, 1), (1.05, 1), (1.5, 0)])
    e.keys("Impact", "alpha", [(0, 0), (0.48, 0), (0.52, 1), (0.95, 0)])
    e.keys("Impact", "scale", [(0, 0.3), (0.48, 0.3, "OutCubic"), (0.95, 1.8)])
    e.keys("Star", "alpha", [(0, 0), (0.48, 0), (0.52, 1), (0.8, 0)])
    e.keys("Star", "scale", [(0, 0.3), (0.48, 0.3, "OutBack"), (0.62, 1.4), (0.8, 0.8)])
    e.keys("Star", "rotation", [(0, 0), (0.48, 0), (0.8, 90)])
    write("booster_pop",
          "The hammer booster: \"end\" once, placed 3.2 cells right and 0.5 up from the tapped cell at scale 1; "
          "it swings over and strikes the cell at 0.5 s, then lifts away (the object lives 2.6 s).",
          slots, {"end": e})

    # The bomb booster: dropped onto the cell (its origin sits 1.25 cells
    # below, at scale 0.75), it lands with a squash, swells with a sparking
    # fuse and bursts at 0.5 s.
    up = 1.25 / 0.75
    sparks = ["Fuse1", "Fuse2"]
    slots = [
        slot("Ring", "fx_shockwave", [1.2, 1.2], offset=[0, up], alpha=0, order=0),
        slot("Glow", "fx_glow", [1.8, 1.8], offset=[0, up], alpha=0, order=1, color=[1, 0.8, 0.5]),
        slot("Bomb", "booster_bomb", [1.6, 1.6], offset=[0, up], order=2),
    ] + [slot(s, "fx_spark", [0.5, 0.5], offset=[0.42, up + 0.62], alpha=0, order=3) for s in sparks]
    e = Clip(1.2)
    e.keys("Bomb", "offset", [(0, [0, 1.6], "InQuad"), (0.18, [0, -0.1]), (0.26, [0, 0.05], "InOutSine"),
                              (0.34, [0, 0])])
    e.keys("Bomb", "scale", [(0, [0.9, 1.1], "InQuad"), (0.18, [1.25, 0.78], "OutQuad"), (0.28, [0.92, 1.08],
                                                                                         "InOutSine"),
                             (0.36, 1.05, "InQuad"), (0.46, 1.35), (0.54, 1.8)])
    e.keys("Bomb", "rotation", [(0, 0), (0.34, 0), (0.38, -7), (0.42, 7), (0.46, -5), (0.5, 0)])
    e.keys("Bomb", "alpha", [(0, 0), (0.05, 1), (0.5, 1), (0.58, 0)])
    e.keys("Glow", "alpha", [(0, 0), (0.3, 0.3), (0.5, 1), (0.95, 0)])
    e.keys("Glow", "scale", [(0, 0.5), (0.3, 0.8), (0.5, 2.8), (0.95, 3.4)])
    e.keys("Ring", "alpha", [(0, 0), (0.5, 0), (0.52, 1), (1.0, 0)])
    e.keys("Ring", "scale", [(0, 0.3), (0.5, 0.3, "OutCubic"), (1.0, 3.4)])
    for i, s in enumerate(sparks):
        twinkle(e, s, 0.2 + 0.12 * i, 0.22, size=1.2)
        e.key(s, "rotation", 0, 0)
        e.key(s, "rotation", 0.5, 120)
    write("booster_bomb",
          "The bomb booster: \"end\" once, placed 1.25 cells below the tapped cell at scale 0.75 (the bomb is "
          "drawn 1.25 cells above the origin); it drops in, swells with a sparking fuse and bursts at 0.5 s (the "
          "object lives 2 s).",
          slots, {"end": e})


# ----------------------------------------------------------------- chest


def chest_set():
    sparkles = ["Sparkle%d" % i for i in range(1, 4)]
    spots = [[-0.55, 0.55], [0.6, 0.35], [0.05, 0.85]]
    slots = [
        slot("chest_up_3", "chest_glow", [2.4, 2.4], offset=[0, 0.15], alpha=0, order=0),
        slot("LidOpen", "chest_lid_open", [2.4, 2.4], alpha=0, order=1),
        slot("Booster", "booster_bomb", [1.2, 1.2], offset=[0, -0.1], alpha=0, order=2),
        slot("Base", "chest_base", [2.4, 2.4], order=3),
        slot("Lid", "chest_lid", [2.4, 2.4], order=4),
    ] + [slot(s, "fx_spark", [0.4, 0.4], offset=spots[i], alpha=0, order=5) for i, s in enumerate(sparkles)]

    def closed(c):
        c.keys("LidOpen", "alpha", [(0, 0)])
        c.keys("chest_up_3", "alpha", [(0, 0)])
        c.keys("chest_up_3", "scale", [(0, 1)])
        c.keys("chest_up_3", "rotation", [(0, 0)])
        c.keys("Booster", "alpha", [(0, 0)])
        c.keys("Booster", "offset", [(0, [0, 0])])
        c.keys("Booster", "scale", [(0, 1)])
        c.keys("Booster", "rotation", [(0, 0)])
        c.keys("Lid", "alpha", [(0, 1)])

    # idle: the closed chest waits: a breath, a hop of the lid now and then, and
    # twinkles around it, inviting a tap.
    idle = Clip(2.4)
    closed(idle)
    # The lid jumps a little on its hinge while the chest bounces.
    lid_hop = lambda t: 0.09 * math.sin(math.pi * (t - 1.62) / 0.2) if 1.62 <= t <= 1.82 else 0
    for part in ("Base", "Lid"):
        squash(idle, part, [(0, 1, 1, "InOutSine"), (0.6, 1.02, 0.98, "InOutSine"), (1.2, 1, 1), (1.5, 1, 1),
                            (1.58, 1.06, 0.94, "OutQuad"), (1.67, 0.98, 1.03, "InOutSine"), (1.72, 0.98, 1.03),
                            (1.77, 1.0, 1.0, "InOutSine"), (1.86, 1, 1), (2.4, 1, 1)], 2.4,
               hop=lid_hop if part == "Lid" else None)
    idle.keys("Lid", "rotation", [(0, 0), (1.6, 0), (1.68, -4), (1.76, 3), (1.84, -1.5), (1.92, 0), (2.4, 0)])
    for i, s in enumerate(sparkles):
        twinkle(idle, s, 0.2 + 0.7 * i, 0.5, size=1)
    # open: the chest gathers itself and throws its lid open with a burst of
    # light; the light stays and turns while it is open.
    op = Clip(0.9)
    op.keys("Booster", "alpha", [(0, 0)])
    op.keys("Booster", "offset", [(0, [0, 0])])
    squash(op, "Base", [(0, 1, 1, "OutQuad"), (0.15, 1.1, 0.88, "InQuad"), (0.26, 0.94, 1.08, "OutQuad"),
                        (0.42, 1.04, 0.97, "InOutSine"), (0.6, 1, 1)], 2.4)
    op.keys("Lid", "offset", [(0, [0, 0], "OutQuad"), (0.15, [0, -0.12], "InQuad"), (0.26, [0, 0.35], "OutQuad"),
                              (0.45, [0.1, 0.6])])
    op.keys("Lid", "rotation", [(0, 0), (0.15, 0, "OutQuad"), (0.45, -18)])
    op.keys("Lid", "scale", [(0, 1), (0.15, [1.1, 0.88], "OutQuad"), (0.3, 1)])
    op.keys("Lid", "alpha", [(0, 1), (0.26, 1), (0.42, 0)])
    op.keys("LidOpen", "alpha", [(0, 0), (0.24, 0), (0.3, 1)])
    op.keys("chest_up_3", "alpha", [(0, 0), (0.26, 0), (0.4, 1), (0.9, 0.85)])
    op.keys("chest_up_3", "scale", [(0, 0.4), (0.26, 0.4, "OutBack"), (0.55, 1.1), (0.9, 1)])
    op.keys("chest_up_3", "rotation", [(0, 0)])
    for i, s in enumerate(sparkles):
        twinkle(op, s, 0.3 + 0.08 * i, 0.45, size=1.3)
    opened = Clip(2.0)
    opened.keys("Lid", "alpha", [(0, 0)])
    opened.keys("LidOpen", "alpha", [(0, 1)])
    opened.keys("chest_up_3", "alpha", [(0, 0.85, "InOutSine"), (1.0, 0.65, "InOutSine"), (2.0, 0.85)])
    opened.keys("chest_up_3", "scale", [(0, 1, "InOutSine"), (1.0, 1.06, "InOutSine"), (2.0, 1)])
    opened.keys("chest_up_3", "rotation", [(0, 0, "InOutSine"), (1.0, 4, "InOutSine"), (2.0, 0)])
    # moveup: the booster rises out of the open chest with a springy spin and
    # floats there.
    mu = Clip(0.8)
    mu.keys("Booster", "alpha", [(0, 0), (0.08, 1)])
    mu.keys("Booster", "offset", [(0, [0, -0.2], "OutBack"), (0.5, [0, 1.2])])
    mu.keys("Booster", "scale", [(0, 0.5, "OutBack"), (0.45, 1.2), (0.62, 0.95, "InOutSine"), (0.8, 1)])
    mu.keys("Booster", "rotation", [(0, -30, "OutBack"), (0.5, 6), (0.8, 0)])
    mu.keys("Lid", "alpha", [(0, 0)])
    mu.keys("LidOpen", "alpha", [(0, 1)])
    mu.keys("chest_up_3", "alpha", [(0, 0.85), (0.2, 1), (0.8, 0.85)])
    mu.keys("chest_up_3", "scale", [(0, 1, "OutQuad"), (0.2, 1.15), (0.8, 1)])
    for i, s in enumerate(sparkles):
        twinkle(mu, s, 0.35 + 0.1 * i, 0.4, size=1.2)
    up = Clip(1.6)
    up.keys("Booster", "alpha", [(0, 1)])
    up.keys("Booster", "offset", [(0, [0, 1.2], "InOutSine"), (0.8, [0, 1.28], "InOutSine"), (1.6, [0, 1.2])])
    up.keys("Booster", "rotation", [(0, 0, "InOutSine"), (0.4, 3, "InOutSine"), (1.2, -3, "InOutSine"), (1.6, 0)])
    up.keys("Booster", "scale", [(0, 1)])
    up.keys("Lid", "alpha", [(0, 0)])
    up.keys("LidOpen", "alpha", [(0, 1)])
    up.keys("chest_up_3", "alpha", [(0, 0.85, "InOutSine"), (0.8, 0.7, "InOutSine"), (1.6, 0.85)])
    up.keys("chest_up_3", "rotation", [(0, 0, "InOutSine"), (0.8, -4, "InOutSine"), (1.6, 0)])
    write("chest",
          "The level-info chest (its upper and lower animators and its booster animator may share this set; each "
          "finds only the parts it carries). Triggers: \"idle\" (closed, waiting), \"open\" (the lid flies open "
          "in a burst of light, then the light turns), \"moveup\" (the booster picture, child Booster, rises out "
          "and floats). chest_up_3 is the light behind the lid, made invisible when the popup first starts.",
          slots, {"idle": idle, "open": op, "opened": opened, "moveup": mu, "up": up},
          animator={"default": "Idle",
                    "states": [{"name": "Idle", "clip": "idle", "loop": True},
                               {"name": "Open", "clip": "open", "next": "Opened"},
                               {"name": "Opened", "clip": "opened", "loop": True},
                               {"name": "MoveUp", "clip": "moveup", "next": "Up"},
                               {"name": "Up", "clip": "up", "loop": True}],
                    "transitions": [{"from": "*", "trigger": "idle", "to": "Idle"},
                                    {"from": "*", "trigger": "open", "to": "Open"},
                                    {"from": "*", "trigger": "moveup", "to": "MoveUp"}]})


# ----------------------------------------------------------------- map character


def avatar_set():
    stars = ["Star%d" % i for i in range(1, 4)]
    dust = ["Dust1", "Dust2"]
    h = 2.8
    slots = [
        slot("Shadow", "fx_glow", [1.7, 0.45], offset=[0, -1.3], alpha=0.35, order=0, color=[0.05, 0.05, 0.15]),
    ] + [slot(d, "fx_cloud_puff", [0.6, 0.45], offset=[(-0.55, -0.95)[i], -1.15], alpha=0, order=1)
         for i, d in enumerate(dust)] + [
        slot("Body", "avatar_idle", [2.4, 2.8], order=2),
    ] + [slot(s, "fx_star", [0.45, 0.45], offset=[(-1.0, 1.05, 0.1)[i], (0.9, 0.6, 1.5)[i]], alpha=0, order=3)
         for i, s in enumerate(stars)]

    def rest(c, shadow=True):
        for d in dust:
            c.keys(d, "alpha", [(0, 0)])
        for s in stars:
            c.keys(s, "alpha", [(0, 0)])
        if shadow:
            c.keys("Shadow", "scale", [(0, 1)])
            c.keys("Shadow", "alpha", [(0, 0.35)])

    # idle: standing, breathing, a little weight shift from foot to foot.
    idle = Clip(2.0)
    idle.keys("Body", "sprite", [(0, "avatar_idle")])
    squash(idle, "Body", [(0, 1, 1, "InOutSine"), (0.5, 1.025, 0.975, "InOutSine"), (1.0, 0.99, 1.015, "InOutSine"),
                          (1.5, 1.02, 0.98, "InOutSine"), (2.0, 1, 1)], h)
    idle.keys("Body", "rotation", [(0, 0, "InOutSine"), (0.5, 1.5, "InOutSine"), (1.5, -1.5, "InOutSine"), (2.0, 0)])
    idle.keys("Body", "alpha", [(0, 1)])
    rest(idle)
    # movee: the walk to the next level: a crouch while the camera settles
    # (the move starts 0.5 s in), then four bouncy hops over the 1 s move.
    mv = Clip(1.5)
    mv.keys("Body", "sprite", [(0, "avatar_movee")])
    hops = [(0.5 + 0.25 * i, 0.5 + 0.25 * (i + 1)) for i in range(4)]

    def hop(t):
        for a, b in hops:
            if a <= t <= b:
                return 0.42 * math.sin(math.pi * (t - a) / (b - a))
        return 0

    rows = [(0, 1, 1, "InOutSine"), (0.3, 1.08, 0.92, "InOutSine"), (0.5, 1.1, 0.9, "OutQuad")]
    for a, b in hops:
        m = (a + b) / 2
        rows += [(a + 0.04, 0.95, 1.07, "OutQuad"), (m, 0.98, 1.03, "InQuad"), (b - 0.02, 1.0, 1.0, "OutQuad"),
                 (b, 1.1, 0.9, "OutQuad")]
    rows += [(1.5, 1.1, 0.9)]
    rows.sort(key=lambda r: r[0])
    dedup = []
    for r in rows:
        if dedup and abs(dedup[-1][0] - r[0]) < 1e-6:
            dedup[-1] = r
        else:
            dedup.append(r)
    squash(mv, "Body", dedup, h, hop=hop)
    rot = [(0, 0, "InOutSine"), (0.5, -4, "InOutSine")]
    for i, (a, b) in enumerate(hops):
        rot.append(((a + b) / 2, 6 if i % 2 == 0 else -6, "InOutSine"))
    rot.append((1.5, 0))
    mv.keys("Body", "rotation", rot)
    mv.keys("Body", "alpha", [(0, 1)])
    sh_s, sh_a = [(0, 1), (0.5, 1)], [(0, 0.35), (0.5, 0.35)]
    for a, b in hops:
        m = (a + b) / 2
        sh_s += [(m, 0.7), (b, 1)]
        sh_a += [(m, 0.2), (b, 0.35)]
    mv.keys("Shadow", "scale", sh_s)
    mv.keys("Shadow", "alpha", sh_a)
    rest(mv, shadow=False)
    # brake: arriving, it skids: leans back into a squash with dust flying,
    # springs up and settles.
    br = Clip(0.6)
    br.keys("Body", "sprite", [(0, "avatar_brake")])
    squash(br, "Body", [(0, 1.1, 0.9, "OutQuad"), (0.12, 1.16, 0.84, "InOutSine"), (0.3, 0.95, 1.05, "InOutSine"),
                        (0.45, 1.02, 0.98, "InOutSine"), (0.6, 1, 1)], h)
    br.keys("Body", "rotation", [(0, 0, "OutQuad"), (0.12, 10, "InOutSine"), (0.3, -4, "InOutSine"),
                                 (0.45, 1.5, "InOutSine"), (0.6, 0)])
    br.keys("Body", "alpha", [(0, 1)])
    for i, d in enumerate(dust):
        br.keys(d, "alpha", [(0, 0), (0.03 + 0.06 * i, 0.9), (0.5, 0)])
        br.keys(d, "offset", [(0, [0, 0], "OutCubic"), (0.5, [-0.45 - 0.3 * i, 0.25 + 0.15 * i])])
        br.keys(d, "scale", [(0, 0.5, "OutQuad"), (0.5, 1.4)])
    for s in stars:
        br.keys(s, "alpha", [(0, 0)])
    br.keys("Shadow", "scale", [(0, [1.1, 1])])
    br.keys("Shadow", "alpha", [(0, 0.35)])
    # win_and_touch: a cheer: crouch, a big jump with a full spin, a star
    # sparkle at the top, and a squashy landing.
    wt = Clip(1.05)
    wt.keys("Body", "sprite", [(0, "avatar_win_and_touch")])

    def jump(t):
        if 0.15 <= t <= 0.72:
            u = (t - 0.15) / 0.57
            return 1.0 * 4 * u * (1 - u)
        return 0

    squash(wt, "Body", [(0, 1, 1, "OutQuad"), (0.15, 1.12, 0.88, "OutQuad"), (0.25, 0.92, 1.1, "InOutSine"),
                        (0.44, 1, 1), (0.6, 1, 1, "InQuad"), (0.72, 1.0, 1.0), (0.74, 1.14, 0.86, "OutQuad"),
                        (0.88, 0.96, 1.04, "InOutSine"), (1.05, 1, 1)], h, hop=jump)
    wt.keys("Body", "offset", [(0.35, [0, jump(0.35)]), (0.525, [0, jump(0.525)])])
    wt.keys("Body", "rotation", [(0, 0), (0.2, 0, "InOutQuad"), (0.66, 360), (1.05, 360)])
    wt.keys("Body", "alpha", [(0, 1)])
    wt.keys("Shadow", "scale", [(0, 1), (0.15, 1.1, "OutQuad"), (0.44, 0.55, "InQuad"), (0.72, 1.1), (0.9, 1)])
    wt.keys("Shadow", "alpha", [(0, 0.35), (0.44, 0.15), (0.72, 0.4), (0.9, 0.35)])
    for i, s in enumerate(stars):
        twinkle(wt, s, 0.38 + 0.08 * i, 0.5, size=1.2)
        wt.keys(s, "rotation", [(0, 0), (0.38, 0), (1.0, 120)])
    for d in dust:
        wt.keys(d, "alpha", [(0, 0)])
    # appear: the result screen's character pops up from below with a twirl.
    ap = Clip(0.75)
    ap.keys("Body", "sprite", [(0, "avatar_win_and_touch")])
    ap.keys("Body", "scale", [(0, 0.1, "OutBack"), (0.4, 1.12), (0.55, [0.95, 1.05], "InOutSine"), (0.75, 1)])
    ap.keys("Body", "offset", [(0, [0, -0.8], "OutCubic"), (0.4, [0, 0.1], "InOutSine"), (0.75, [0, 0])])
    ap.keys("Body", "rotation", [(0, -200, "OutCubic"), (0.45, 10, "InOutSine"), (0.75, 0)])
    ap.keys("Body", "alpha", [(0, 0), (0.15, 1)])
    ap.keys("Shadow", "scale", [(0, 0.2, "OutBack"), (0.4, 1.05), (0.75, 1)])
    ap.keys("Shadow", "alpha", [(0, 0), (0.3, 0.35)])
    for i, s in enumerate(stars):
        twinkle(ap, s, 0.3 + 0.1 * i, 0.4, size=1)
    for d in dust:
        ap.keys(d, "alpha", [(0, 0)])
    write("avatar",
          "The map character's skeleton (also the win character of the result popup): \"idle\" (looping), "
          "\"movee\" (the 1.5 s walk: a crouch while the move waits 0.5 s, then four hops), \"brake\" (a skid "
          "with dust), \"win_and_touch\" (a jump with a full spin) and \"appear\" (pops up with a twirl). Each "
          "puts its own picture on Body; the feet are 1.3 units below the middle.",
          slots, {"idle": idle, "movee": mv, "brake": br, "win_and_touch": wt, "appear": ap})


# ----------------------------------------------------------------- popups


def popup_sets():
    # Popups live on a canvas, where only scale and alpha show (the interface
    # is not turned), so these clips move nothing else.
    show = Clip(0.36)
    show.keys("", "scale", [(0, 0.5, "OutCubic"), (0.2, 1.07, "InOutSine"), (0.29, 0.985, "InOutSine"), (0.36, 1)])
    show.keys("", "alpha", [(0, 0, "OutQuad"), (0.16, 1)])
    win = Clip(0.9)
    win.keys("", "scale", [(0, 0.15, "OutQuad"), (0.28, 1.26, "InOutSine"), (0.43, 0.86, "InOutSine"),
                           (0.57, 1.09, "InOutSine"), (0.69, 0.96, "InOutSine"), (0.8, 1.02, "InOutSine"), (0.9, 1)])
    win.keys("", "alpha", [(0, 0, "OutQuad"), (0.2, 1)])
    hide = Clip(0.26)
    hide.keys("", "scale", [(0, 1, "OutQuad"), (0.07, 1.05, "InBack"), (0.26, 0.55)])
    hide.keys("", "alpha", [(0, 1), (0.08, 1, "InQuad"), (0.26, 0)])
    write("popup",
          "Popups' animator: \"Show\" (a quick pop with a little overshoot and a fade in), \"ShowWin\" (the won "
          "result: a bigger, springier bounce), then the resting state \"Open\"; \"Hide\" (a small "
          "swell, then shrink and fade) ends in the state \"End\", where the popup switches itself off. Only the "
          "popup's own object is animated, by scale and alpha (a CanvasGroup on it fades the whole popup); the "
          "other slots only dress the preview.",
          [slot("", "popup_frame", [3.4, 3.4]),
           slot("Ribbon", "popup_title_ribbon", [2.9, 0.8], offset=[0, 1.62], order=1),
           slot("Panel", "popup_inner_panel", [2.6, 1.7], offset=[0, 0.1], order=1),
           slot("Button", "button_green", [1.7, 0.72], offset=[0, -1.35], order=2)],
          {"Show": show, "ShowWin": win, "Hide": hide},
          animator={"default": "Idle",
                    "states": [{"name": "Idle"}, {"name": "Show", "clip": "Show", "next": "Open"},
                               {"name": "ShowWin", "clip": "ShowWin", "next": "Open"}, {"name": "Open"},
                               {"name": "Hide", "clip": "Hide", "next": "End"}, {"name": "End"}],
                    "transitions": [{"from": "*", "trigger": "Show", "to": "Show"},
                                    {"from": "*", "trigger": "ShowWin", "to": "ShowWin"},
                                    {"from": "*", "trigger": "Hide", "to": "Hide"}]})

    # The few-moves-left banner: stamped in, a slow pulse while it shows,
    # puffed away.
    show = Clip(0.45)
    show.keys("", "scale", [(0, 1.8, "InQuad"), (0.16, 0.88, "OutQuad"), (0.28, 1.07, "InOutSine"), (0.45, 1)])
    show.keys("", "alpha", [(0, 0), (0.1, 1)])
    shown = Clip(1.0)
    shown.keys("", "scale", [(0, 1, "InOutSine"), (0.5, 1.04, "InOutSine"), (1.0, 1)])
    shown.keys("", "alpha", [(0, 1)])
    hide = Clip(0.3)
    hide.keys("", "scale", [(0, 1, "OutQuad"), (0.3, 1.35)])
    hide.keys("", "alpha", [(0, 1, "InQuad"), (0.3, 0)])
    write("warning",
          "The few-moves-left banner's animator: trigger \"show\" stamps it in and then it pulses gently; "
          "\"hide\" puffs it away (ending in the state \"Hidden\").",
          [slot("", "warning_five", [3.2, 2.2])],
          {"show": show, "shown": shown, "hide": hide},
          animator={"default": "Hidden",
                    "states": [{"name": "Hidden"}, {"name": "Show", "clip": "show", "next": "Shown"},
                               {"name": "Shown", "clip": "shown", "loop": True},
                               {"name": "Hide", "clip": "hide", "next": "Hidden"}],
                    "transitions": [{"from": "*", "trigger": "show", "to": "Show"},
                                    {"from": "*", "trigger": "hide", "to": "Hide"}]})


def heart_set():
    sparkles = ["Sparkle%d" % i for i in range(1, 6)]
    slots = [
        slot("Rays", "light_rays", [3.4, 3.4], alpha=0.5, order=0, color=[1, 0.85, 0.9]),
        slot("Glow", "fx_glow", [2.8, 2.8], alpha=0.45, order=1, color=[1, 0.55, 0.7]),
        slot("Heart", "heart_big", [2.0, 1.9], order=2),
    ] + [slot(s, "fx_star", [0.4, 0.4], offset=[0.95 * math.cos(math.radians(90 + 72 * i)),
                                                   0.9 * math.sin(math.radians(90 + 72 * i))], alpha=0, order=3)
         for i, s in enumerate(sparkles)]
    # idle: a heartbeat (two beats and a rest) with the glow beating along and
    # the rays swaying.
    idle = Clip(1.0)
    idle.keys("Heart", "scale", [(0, 1, "OutQuad"), (0.1, 1.13, "InOutSine"), (0.22, 0.98, "OutQuad"),
                                 (0.32, 1.08, "InOutSine"), (0.5, 1, "InOutSine"), (1.0, 1)])
    idle.keys("Heart", "offset", [(0, [0, 0])])
    idle.keys("Heart", "alpha", [(0, 1)])
    idle.keys("Heart", "rotation", [(0, 0)])
    idle.keys("Glow", "alpha", [(0, 0.4), (0.1, 0.65), (0.25, 0.45), (0.34, 0.58), (0.6, 0.4), (1.0, 0.4)])
    idle.keys("Glow", "scale", [(0, 1, "OutQuad"), (0.1, 1.12, "InOutSine"), (0.5, 1, "InOutSine"), (1.0, 1)])
    idle.keys("Rays", "rotation", [(0, 0, "InOutSine"), (0.5, 4, "InOutSine"), (1.0, 0)])
    idle.keys("Rays", "alpha", [(0, 0.5)])
    idle.keys("Rays", "scale", [(0, 1)])
    for s in sparkles:
        idle.keys(s, "alpha", [(0, 0)])
    # end: the life is taken: the heart squeezes, leaps up shrinking into the
    # top bar and fades; sparkles burst. It is played looping and the popup
    # closes 1.5 s in, so everything stays invisible from 0.95 s to the end.
    end = Clip(2.4)
    end.keys("Heart", "scale", [(0, 1, "OutQuad"), (0.14, [1.2, 0.85], "OutQuad"), (0.26, [0.9, 1.15], "InQuad"),
                                (0.85, 0.35)])
    end.keys("Heart", "offset", [(0, [0, 0]), (0.14, [0, -0.12], "InQuad"), (0.85, [0, 2.4])])
    end.keys("Heart", "alpha", [(0, 1), (0.55, 1), (0.85, 0)])
    end.keys("Heart", "rotation", [(0, 0), (0.26, 0, "InOutSine"), (0.85, 12)])
    end.keys("Glow", "alpha", [(0, 0.45), (0.16, 1), (0.7, 0)])
    end.keys("Glow", "scale", [(0, 1), (0.16, 1.2, "OutCubic"), (0.7, 2.2)])
    end.keys("Rays", "alpha", [(0, 0.5), (0.2, 0.8), (0.75, 0)])
    end.keys("Rays", "scale", [(0, 1), (0.75, 1.6)])
    end.keys("Rays", "rotation", [(0, 0), (0.75, 40)])
    burst(end, sparkles, 0.16, 0.9, 1.3, first_angle=90, spin=180, scale_to=0.6)
    write("heart",
          "The life-granted heart (PopupHeart): \"idle\" loops a heartbeat; \"end\" (played looping when "
          "tapped) makes the heart leap up and fade in a burst of sparkles, then holds everything invisible so "
          "no second heart shows before the popup closes 1.5 s later.",
          slots, {"idle": idle, "end": end})


if __name__ == "__main__":
    explode_sets()
    ghost_set()
    mushroom_set()
    candle_set()
    birdcage_set()
    snow_set()
    snowman_set()
    octopus_set()
    bubble_tree_set()
    booster_sets()
    chest_set()
    avatar_set()
    popup_sets()
    heart_set()
