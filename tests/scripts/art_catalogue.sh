#!/usr/bin/env bash
# Checks the board art and its catalogue:
#  - assets/art/catalogue.json is a JSON object with "lists" and "pictures";
#    every name it lists has a file, every picture file is described;
#  - the picture lists the game indexes have the length and colour order the
#    game expects;
#  - every SVG uses only what the game's SVG renderer draws correctly
#    (no filters, masks, clip paths, text, CSS, patterns, <use>, external
#    references; gradients in user-space units only);
#  - every SVG renders through tapfall-svgsheet (skipped when the tool was
#    not built).
# Usage: art_catalogue.sh BUILD_DIR SOURCE_DIR
set -u

build_dir=${1:?usage: art_catalogue.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: art_catalogue.sh BUILD_DIR SOURCE_DIR}
art="$source_dir/assets/art"

if ! command -v python3 >/dev/null 2>&1; then
    echo "art_catalogue: python3 not found, checks skipped"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$art" "$work" <<'PY'
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

art, work = sys.argv[1], sys.argv[2]
problems = []


def rel(path):
    return os.path.relpath(path, os.path.dirname(os.path.dirname(art)))


def flatten(v, where):
    if isinstance(v, list):
        for i, x in enumerate(v):
            yield from flatten(x, f"{where}[{i}]")
    else:
        yield where, v


# ---------------------------------------------------------------- catalogue
cat_path = os.path.join(art, "catalogue.json")
catalogue = {"lists": {}, "pictures": {}}
try:
    with open(cat_path) as f:
        catalogue = json.load(f)
except FileNotFoundError:
    problems.append(f"{rel(cat_path)}: missing")
except json.JSONDecodeError as e:
    problems.append(f"{rel(cat_path)}: not valid JSON (line {e.lineno}, column {e.colno}: {e.msg})")

if not isinstance(catalogue, dict) or not isinstance(catalogue.get("lists"), dict) \
        or not isinstance(catalogue.get("pictures"), dict):
    problems.append(f"{rel(cat_path)}: must be an object with a \"lists\" object and a "
                    "\"pictures\" object")
    catalogue = {"lists": {}, "pictures": {}}

lists = catalogue["lists"]
pictures = catalogue["pictures"]


def svg_file(name):
    return os.path.join(art, name + ".svg")


for lname, value in lists.items():
    if not isinstance(value, list) or not value:
        problems.append(f"catalogue.json: list \"{lname}\" must be a non-empty array")
        continue
    for where, name in flatten(value, lname):
        if not isinstance(name, str) or not name:
            problems.append(f"catalogue.json: {where} is not a picture name")
        elif not os.path.isfile(svg_file(name)):
            problems.append(f"catalogue.json: {where} names \"{name}\" but "
                            f"{rel(svg_file(name))} does not exist")

for name, desc in pictures.items():
    if not os.path.isfile(svg_file(name)):
        problems.append(f"catalogue.json: picture \"{name}\" has no file {rel(svg_file(name))}")
    if not isinstance(desc, str) or not desc.strip():
        problems.append(f"catalogue.json: picture \"{name}\" needs a one-line description")
    elif "\n" in desc:
        problems.append(f"catalogue.json: the description of \"{name}\" spans several lines")

svgs = []
for root, dirs, files in os.walk(art):
    dirs.sort()
    for fn in sorted(files):
        if fn.endswith(".svg"):
            svgs.append(os.path.join(root, fn))
# Board pictures (directly in assets/art/) must all be described. A sub-folder
# (ui/, map/, ...) is held to the same rule once the catalogue describes any
# picture of it, so folders still being drawn do not fail the check.
described_folders = {n.split("/")[0] for n in pictures if "/" in n}
for path in svgs:
    name = os.path.relpath(path, art)[:-4]
    folder = name.split("/")[0] if "/" in name else ""
    if name not in pictures and (folder == "" or folder in described_folders):
        problems.append(f"{rel(path)}: not described in catalogue.json \"pictures\"")

# ------------------------------------------- index orders the game relies on
COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]
# list name: (length, None or (first index, last index) of entries that go by colour)
SHAPES = {
    "m_ListCandySprite": (6, (0, 5)),
    "m_ListSpriteChangeColor": (6, (0, 5)),
    "m_ListSpecialCandySprite": (10, (3, 8)),
    "m_ListWoodBoxSprite": (8, (1, 6)),
    "m_ListBalloonSprite": (10, (2, 7)),
    "m_ListMushroomColorSprite": (7, (0, 5)),
    "m_ListDropSprite": (6, (0, 5)),
    "m_ListUpperSprite": (2, None),
    "m_ListGhostSprite": (3, None),
    "ScoreText.m_SpriteList": (10, None),
    "TileObject.m_Bonus": (2, None),
    "TileObject.m_Rect": (4, None),
    "BirdCage.m_Anim": (7, None),
    "Candle.m_Anim": (2, None),
    "MapEditor.m_ListCandySprite": (7, (1, 6)),
    "MapEditor.m_ListSpecialCandySprite": (10, (4, 9)),
    "MapEditor.m_ListWoodBoxSprite": (11, (5, 10)),
}
MIN_LENGTH = {
    "m_ListCardSprite": 3,          # card faces 1..3 at least
    "WoodBox.m_ListIron": 4,        # boxes of up to 5 hits
    "MapEditor.m_ListOtherSprite": 6,
    "MapEditor.m_ListBalloonSprite": 8,
}
for lname, (length, colour_range) in SHAPES.items():
    v = lists.get(lname)
    if v is None:
        problems.append(f"catalogue.json: list \"{lname}\" is missing")
        continue
    if len(v) != length:
        problems.append(f"catalogue.json: list \"{lname}\" has {len(v)} entries, the game "
                        f"indexes {length}")
        continue
    if colour_range:
        first, last = colour_range
        for i in range(first, last + 1):
            want = COLOURS[i - first]
            if want not in str(v[i]).split("/")[-1].split("_"):
                problems.append(f"catalogue.json: {lname}[{i}] is \"{v[i]}\" but the game "
                                f"shows the {want} picture there")
for lname, length in MIN_LENGTH.items():
    v = lists.get(lname)
    if v is None or len(v) < length:
        problems.append(f"catalogue.json: list \"{lname}\" needs at least {length} entries")
icons = lists.get("m_ListCandyIcon")
if not (isinstance(icons, list) and len(icons) == 6 and all(isinstance(x, list) and len(x) == 5
                                                            for x in icons)):
    problems.append("catalogue.json: \"m_ListCandyIcon\" must hold six colours of five icons "
                    "(none, rainbow, vertical, horizontal, bomb)")
else:
    for i, row in enumerate(icons):
        for j, kind in ((1, "rainbow"), (2, "vertical"), (3, "horizontal"), (4, "bomb")):
            words = str(row[j]).split("_")
            if COLOURS[i] not in words or kind not in words:
                problems.append(f"catalogue.json: m_ListCandyIcon[{i}][{j}] is \"{row[j]}\", "
                                f"expected the {COLOURS[i]} {kind} icon")

# ------------------------------------------------------------- SVG content
ALLOWED = {"svg", "g", "defs", "path", "circle", "ellipse", "rect", "polygon", "polyline",
           "line", "linearGradient", "radialGradient", "stop", "title", "desc"}
DRAWN = {"path", "circle", "ellipse", "rect", "polygon", "polyline", "line"}
FORBIDDEN_ATTRS = {"style", "class", "href", "filter", "mask", "clip-path", "clip-rule"}
drawn, blank = [], []
for path in svgs:
    where = rel(path)
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8", "replace")
    if "objectBoundingBox" in text:
        problems.append(f"{where}: uses objectBoundingBox units (they render wrong); use "
                        "gradientUnits=\"userSpaceOnUse\"")
    try:
        root = ET.fromstring(raw)
    except ET.ParseError as e:
        problems.append(f"{where}: not well-formed XML ({e})")
        continue
    tag = lambda el: el.tag.split("}")[-1]
    if tag(root) != "svg":
        problems.append(f"{where}: the root element is <{tag(root)}>, not <svg>")
        continue
    vb = root.get("viewBox", "").replace(",", " ").split()
    try:
        ok = len(vb) == 4 and float(vb[2]) > 0 and float(vb[3]) > 0
    except ValueError:
        ok = False
    if not ok:
        problems.append(f"{where}: needs a viewBox with a positive width and height")
    ids = {}
    refs = []
    has_drawing = False
    for el in root.iter():
        t = tag(el)
        if t not in ALLOWED:
            problems.append(f"{where}: uses <{t}>, which the game's SVG renderer does not "
                            "draw (allowed: shapes, groups and gradients)")
        if t in DRAWN:
            has_drawing = True
        for k, v in el.attrib.items():
            k = k.split("}")[-1]
            if k in FORBIDDEN_ATTRS:
                problems.append(f"{where}: <{t}> has a \"{k}\" attribute (not allowed)")
            for m in re.finditer(r"url\(\s*([^)]*)\)", v):
                target = m.group(1).strip().strip("'\"")
                if not target.startswith("#"):
                    problems.append(f"{where}: refers to something outside the file: {v}")
                else:
                    refs.append(target[1:])
        if "id" in el.attrib:
            if el.attrib["id"] in ids:
                problems.append(f"{where}: the id \"{el.attrib['id']}\" is used twice")
            ids[el.attrib["id"]] = t
        if t in ("linearGradient", "radialGradient") and \
                el.get("gradientUnits") != "userSpaceOnUse":
            problems.append(f"{where}: <{t} id=\"{el.get('id')}\"> needs "
                            "gradientUnits=\"userSpaceOnUse\" (the default renders wrong)")
    for r in refs:
        if r not in ids:
            problems.append(f"{where}: refers to #{r}, which the file does not define")
        elif ids[r] not in ("linearGradient", "radialGradient"):
            problems.append(f"{where}: #{r} is a <{ids[r]}>, only gradients may be referred to")
    (drawn if has_drawing else blank).append(path)

with open(os.path.join(work, "drawn.txt"), "w") as f:
    f.write("\n".join(drawn) + ("\n" if drawn else ""))
with open(os.path.join(work, "blank.txt"), "w") as f:
    f.write("\n".join(blank) + ("\n" if blank else ""))

for p in problems:
    print(p)
print(f"art_catalogue: {len(svgs)} pictures, {len(lists)} lists, {len(problems)} problem(s)")
sys.exit(1 if problems else 0)
PY
static_status=$?

tool="$build_dir/tapfall-svgsheet"
render_status=0
if [ -x "$tool" ]; then
    mapfile -t drawn < "$work/drawn.txt"
    mapfile -t blank < "$work/blank.txt"
    # Pictures with shapes must put visible pixels on the sheet; empty ones
    # (the transparent 'no icon' picture) only have to be readable.
    if [ ${#drawn[@]} -gt 0 ]; then
        "$tool" "$work/sheet.png" --size 48 --strict --no-labels "${drawn[@]}" || render_status=1
    fi
    if [ ${#blank[@]} -gt 0 ]; then
        "$tool" "$work/blank.png" --size 48 --no-labels "${blank[@]}" 2>/dev/null || render_status=1
    fi
    if [ $render_status -eq 0 ]; then
        echo "art_catalogue: every picture renders through the game's SVG rasterizer"
    fi

    # The sheet tool itself: bad input is named with its problem, and the
    # grid follows --size and --cols.
    good="$art/candy_red.svg"
    printf 'not a picture\n' > "$work/notes.svg"
    : > "$work/empty.svg"
    # description | expected exit code | text expected on stderr | arguments
    cases=(
        "missing file|1|missing.svg: no such file|$work/o1.png $good $work/missing.svg"
        "text file|1|notes.svg: not an SVG document|$work/o2.png $work/notes.svg"
        "empty file|1|empty.svg: the file is empty|$work/o3.png $work/empty.svg"
        "unknown background|2|--bg|$work/o4.png --bg purple $good"
        "size too small|2|--size|$work/o5.png --size 2 $good"
        "no pictures|2|files|$work/o6.png"
    )
    for entry in "${cases[@]}"; do
        IFS='|' read -r what want_code want_text args <<< "$entry"
        # shellcheck disable=SC2086
        "$tool" $args > /dev/null 2> "$work/err.txt"
        code=$?
        if [ "$code" -ne "$want_code" ] || ! grep -q -- "$want_text" "$work/err.txt"; then
            echo "tapfall-svgsheet, $what: exit $code (want $want_code), stderr:"
            sed 's/^/    /' "$work/err.txt"
            render_status=1
        fi
    done
    "$tool" "$work/grid.png" --size 48 --cols 4 --no-labels $good $good $good $good $good
    size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$work/grid.png")
    if [ "$size" != "240 120" ]; then
        echo "tapfall-svgsheet: five 48px pictures in 4 columns made a $size sheet, want 240 120"
        render_status=1
    fi
else
    echo "art_catalogue: $tool not built, render check skipped"
fi

if [ $static_status -ne 0 ] || [ $render_status -ne 0 ]; then
    exit 1
fi
exit 0
