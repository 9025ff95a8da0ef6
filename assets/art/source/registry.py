"""Where the drawing modules put their pictures and picture lists."""

REGISTRY = {}  # name -> (one-line description, svg text)
LISTS = {}     # list name -> ordered names (or lists of names)


def add(name, desc, svg):
    if name in REGISTRY:
        raise SystemExit(f"picture drawn twice: {name}")
    REGISTRY[name] = (desc, svg.text())


def add_list(name, names):
    LISTS[name] = names
