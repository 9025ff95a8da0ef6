#!/usr/bin/env python3
"""Draws Tapfall's board pictures (pieces, specials, blockers, cell layers,
board outline pieces and effect sprites) into assets/art/*.svg and writes
assets/art/catalogue.json.

Every picture is authored here as vector geometry; run this file after an
edit and look at the result with tapfall-svgsheet. The catalogue keeps any
lists and pictures that other files of assets/art/ (ui/, map/) added.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ART = os.path.dirname(HERE)

import pictures_candies  # noqa: E402
import pictures_blockers  # noqa: E402
import pictures_board  # noqa: E402
import pictures_effects  # noqa: E402
from registry import REGISTRY, LISTS  # noqa: E402


def main():
    for module in (pictures_candies, pictures_blockers, pictures_board, pictures_effects):
        module.draw()
    written = 0
    for name, (desc, text) in sorted(REGISTRY.items()):
        path = os.path.join(ART, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        written += 1

    # Board pictures live directly in assets/art/; one that is no longer drawn
    # here would otherwise linger with no catalogue entry.
    for fn in sorted(os.listdir(ART)):
        if fn.endswith(".svg") and fn[:-4] not in REGISTRY:
            os.remove(os.path.join(ART, fn))
            print(f"removed {fn} (no longer drawn)")

    cat_path = os.path.join(ART, "catalogue.json")
    old = {"lists": {}, "pictures": {}}
    if os.path.exists(cat_path):
        with open(cat_path) as f:
            old = json.load(f)
    # Entries that name pictures in sub-folders (ui/, map/) belong to the other
    # art folders and are kept; everything else is rewritten from here.
    lists = {k: v for k, v in old.get("lists", {}).items()
             if k not in LISTS and any("/" in n for n in _flatten(v))}
    pictures = {k: v for k, v in old.get("pictures", {}).items() if "/" in k}
    lists.update(LISTS)
    pictures.update({k: REGISTRY[k][0] for k in sorted(REGISTRY)})
    for name_list in LISTS.values():
        for n in _flatten(name_list):
            if n not in REGISTRY and n not in pictures:
                raise SystemExit(f"catalogue list names a picture that is not drawn: {n}")
    out = {"lists": dict(sorted(lists.items())), "pictures": dict(sorted(pictures.items()))}
    with open(cat_path, "w") as f:
        json.dump(out, f, indent=2)
        f.write("\n")
    print(f"wrote {written} pictures and {cat_path}")


def _flatten(v):
    if isinstance(v, list):
        for x in v:
            yield from _flatten(x)
    else:
        yield v


if __name__ == "__main__":
    main()
