#!/usr/bin/env python3
"""The browser build in a real browser: headless Chromium opens the served
build as a phone (360 x 780 at ratio 3, touch) and as a desktop window (mouse),
taps through the home screen and the level-info popup onto the board with
real pointer events, plays a group, and checks from screenshots and from the
page that the board changed and a move was used; the back gesture closes a
popup; a reload keeps the progress. Screenshots are left in OUT_DIR.

    browser_test.py WEB_BUILD_DIR OUT_DIR      ($TAPFALL_WEB_BUILD, when set, names the build instead)

Exits 77 (skipped, one line saying why) when the web build or Chromium is
missing, 1 on a failure."""
import functools
import http.server
import json
import os
import struct
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SKIP = 77
PHONE = (360, 780, 3)
DESKTOP = (1280, 800, 1)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def read_png(data):
    """Pixels of an 8-bit RGB or RGBA PNG (what Chromium writes) as (w, h, channels, rows)."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "a screenshot is not a PNG")
    at, idat, width = 8, b"", 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def changed_fraction(png_a, png_b):
    """The share of pixels that differ visibly between two screenshots of one size."""
    wa, ha, ca, ra = read_png(png_a)
    wb, hb, cb, rb = read_png(png_b)
    check((wa, ha) == (wb, hb), "screenshots of different sizes")
    changed = 0
    for y in range(ha):
        la, lb = ra[y], rb[y]
        for x in range(wa):
            d = sum(abs(la[x * ca + k] - lb[x * cb + k]) for k in range(3))
            if d > 48:
                changed += 1
    return changed / float(wa * ha)


class Server:
    """The build folder over HTTP on a free loopback port, as any static server would."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})

    def log_message(self, *args):
        pass


class Game:
    """One browser page with the game in it."""

    def __init__(self, browser, ratio, touch):
        self.b, self.ratio, self.touch = browser, ratio, touch

    def open(self, url):
        self.b.navigate(url)
        self.b.wait_for("window.Module && Module.tapfallStarted === true", 30, "the home screen")
        return self.b.evaluate("Module.tapfallStartedAt")

    def query(self):
        return json.loads(self.b.evaluate("Module.UTF8ToString(Module._tapfall_query())"))

    def log(self):
        return self.b.evaluate("tapfallLog.join('\\n')")

    def button(self, name):
        return next((x for x in self.query()["buttons"] if x["name"] == name), None)

    def wait(self, condition, what, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            q = self.query()
            if condition(q):
                return q
            time.sleep(0.2)
        raise Failure("timed out waiting for %s (buttons: %s)" % (what, [x["name"] for x in self.query()["buttons"]]))

    def tap(self, x, y):
        """A tap at canvas pixel (x, y), as a finger or the mouse would."""
        left, top = self.b.evaluate("(function(r) { return [r.left, r.top]; })(game.getBoundingClientRect())")
        self.b.tap(left + x / self.ratio, top + y / self.ratio, self.touch)

    def press(self, name, down=0.5):
        """Taps a button in the middle, `down` of the way from its top."""
        x = self.wait(lambda q: any(b["name"] == name for b in q["buttons"]), "the button " + name)
        btn = next(b for b in x["buttons"] if b["name"] == name)
        self.tap(btn["x"] + btn["w"] / 2, btn["y"] + btn["h"] * down)

    def to_board(self):
        """Opens the level-info popup and waits for it to stand still."""
        self.press("PlayScene.OpenMapScene")
        self.wait(lambda q: any(b["name"] == "ButtonStart" for b in q["buttons"]), "the level-info popup")
        # Its button may pulse, but its centre stays once the popup is in place.
        last = None
        for _ in range(50):
            b = self.button("ButtonStart")
            now = b and (round((b["x"] + b["w"] / 2) / 4), round((b["y"] + b["h"] / 2) / 4))
            if now is not None and now == last:
                return
            last = now
            time.sleep(0.25)
        raise Failure("the level-info popup never stood still")

    def shot(self, path, clip=None):
        if clip is None:
            return self.b.screenshot(path)
        import base64
        data = self.b.call("Page.captureScreenshot", format="png", clip=clip)["data"]
        png = base64.b64decode(data)
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return png


def board_clip(q, ratio):
    """The board's area in CSS pixels (from the group's cells, widened to the board), at half scale."""
    width = q["width"] / ratio
    ys = [c["y"] / ratio for c in q["group"]]
    return {"x": 0, "y": max(0, min(ys) - width * 0.55), "width": width, "height": width * 1.1, "scale": 0.5}


def play_phone(url, out, exe):
    w, h, ratio = PHONE
    browser = cdp.Browser(exe, w, h, ratio, mobile=True)
    try:
        game = Game(browser, ratio, touch=True)
        load_ms = game.open(url)  # reported, not judged: scripts/measure-web.py measures it
        size = browser.evaluate("[game.width, game.height, game.clientWidth, game.clientHeight]")
        check(size == [w * ratio, h * ratio, w, h],
              "the canvas is %s, not %dx%d pixels filling a %dx%d page" % (size, w * ratio, h * ratio, w, h))
        home = game.query()
        lives_before = home["lives"]
        time.sleep(0.5)
        game.shot(os.path.join(out, "phone_home.png"))

        # The level-info popup; the back gesture closes it; open it again.
        game.to_board()
        time.sleep(0.8)
        game.shot(os.path.join(out, "phone_popup.png"))
        browser.evaluate("history.back()")
        game.wait(lambda q: not any(b["name"] == "ButtonStart" for b in q["buttons"]), "the back gesture to close the popup")
        time.sleep(0.6)
        game.to_board()
        game.press("ButtonStart")
        q = game.wait(lambda q: "moves" in q and q["group"] and not any(b["name"] == "ButtonStart" for b in q["buttons"]),
                      "the board")
        moves = q["moves"]
        check("Level 1 started" in game.log(), "the page's log does not say the level started:\n" + game.log())

        # A tap on the largest group; the board takes input once its opening
        # popup is gone, so the tap is repeated until a move is used.
        # The board first shows the goals in a popup; it is ready once it
        # holds still (the tutorial's hand moves over only a few pixels).
        clip = board_clip(q, ratio)
        deadline = time.time() + 25
        while True:
            before = game.shot(None, clip)
            time.sleep(0.5)
            idle = changed_fraction(before, game.shot(None, clip))
            if idle < 0.02:
                break
            check(time.time() < deadline, "the board never held still (%.0f%% of it changing)" % (idle * 100))
        used = None
        for attempt in range(8):
            q = game.query()
            # Level 1 teaches the tap: its tutorial takes one only where its hand points.
            cell = q.get("tutorial") or q["group"][len(q["group"]) // 2]
            game.tap(cell["x"], cell["y"])
            deadline = time.time() + 3
            while time.time() < deadline and used is None:
                now = game.query()
                if now.get("moves") is not None and now["moves"] < moves:
                    used = now
                time.sleep(0.1)
            if used:
                break
        check(used is not None, "no tap on a group used a move (moves stay %d)" % moves)
        check(used["moves"] == moves - 1, "one tap used %d moves" % (moves - used["moves"]))
        time.sleep(1.5)
        after = game.shot(os.path.join(out, "phone_level_board.png"), clip)
        moved = changed_fraction(before, after)
        check(moved > idle + 0.015, "the board hardly changed after the tap (%.1f%% of its pixels, %.1f%% idle)"
              % (moved * 100, idle * 100))
        game.shot(os.path.join(out, "phone_level.png"))
        # Sound came on with the first touch and the tap's effects were decoded and played.
        sound = browser.evaluate("(function(T) { return T.audio ? [T.audio.state, T.clips.filter(function(c) {"
                                 " return c && c.buffer; }).length, T.clips.length - 1] : null; })(Module.tapfallPage)")
        check(sound is not None and sound[0] == "running", "Web Audio did not start with the first touch (%s)" % sound)
        check(sound[1] == sound[2] and sound[2] > 10, "only %s of %s sounds were decoded" % (sound[1], sound[2]))
        # Level 1's tutorial goes on to explain the goals: "Got it!" closes that.
        if game.button("PlayScene.OnHidePanelTut1"):
            game.press("PlayScene.OnHidePanelTut1")
            game.wait(lambda q: not any(b["name"] == "PlayScene.OnHidePanelTut1" for b in q["buttons"]),
                      "the tutorial's goals panel to close")
            time.sleep(1)
        # The pause popup over the level, and the back gesture closing it.
        playing = {b["name"] for b in game.query()["buttons"]}
        game.press("ButtonPause", 0.25)  # its lower half is under the banner on a tall phone
        game.wait(lambda q: {b["name"] for b in q["buttons"]} - playing, "the pause popup")
        time.sleep(0.8)
        game.shot(os.path.join(out, "phone_pause.png"))
        browser.evaluate("history.back()")
        game.wait(lambda q: {b["name"] for b in q["buttons"]} == playing, "the back gesture to close the pause popup")
        lives_playing = game.query()["lives"]
        check(lives_playing == lives_before - 1, "starting the level did not take a life (%s -> %s)"
              % (lives_before, lives_playing))

        # A reload (the tab closed and opened again) keeps what was saved.
        stored = browser.evaluate("localStorage.getItem('tapfall/LifeRefill')")
        check(stored == "i:%d" % lives_playing, "the lives are not in local storage (%r)" % stored)
        browser.reload()
        game.b.wait_for("window.Module && Module.tapfallStarted === true", 30, "the home screen after a reload")
        again = game.query()
        check(again["lives"] == lives_playing, "after a reload the game has %s lives, not the %s saved"
              % (again["lives"], lives_playing))
        game.shot(os.path.join(out, "phone_after_reload.png"))
        return load_ms, moves, moved, idle
    finally:
        browser.close()


def play_desktop(url, out, exe):
    w, h, ratio = DESKTOP
    browser = cdp.Browser(exe, w, h, ratio, mobile=False)
    try:
        game = Game(browser, ratio, touch=False)
        game.open(url)
        layout = browser.evaluate("[game.clientWidth, game.clientHeight, game.offsetLeft, document.title,"
                                  " !!document.querySelector('link[rel=manifest]')]")
        want = round(h * 9 / 16)
        check(layout[:3] == [want, h, (w - want) // 2],
              "a landscape window should show a %dx%d portrait game in the middle, not %s" % (want, h, layout))
        check(layout[3] == "Tapfall" and layout[4], "the page has no title or no manifest")
        time.sleep(0.5)
        game.shot(os.path.join(out, "desktop_home.png"))
        game.to_board()
        time.sleep(0.8)
        game.shot(os.path.join(out, "desktop_popup.png"))
        # Escape closes the popup, as on the desktop build.
        browser.call("Input.dispatchKeyEvent", type="keyDown", key="Escape", code="Escape", windowsVirtualKeyCode=27)
        browser.call("Input.dispatchKeyEvent", type="keyUp", key="Escape", code="Escape", windowsVirtualKeyCode=27)
        game.wait(lambda q: not any(b["name"] == "ButtonStart" for b in q["buttons"]), "Escape to close the popup")
        time.sleep(0.6)
        game.to_board()
        game.press("ButtonStart")
        game.wait(lambda q: "moves" in q and q["group"] and not any(b["name"] == "ButtonStart" for b in q["buttons"]),
                  "the board")
        time.sleep(3)
        game.shot(os.path.join(out, "desktop_level.png"))
    finally:
        browser.close()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    build, out = os.environ.get("TAPFALL_WEB_BUILD") or sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(build, "tapfall.wasm")):
        print("web browser test skipped: no browser build in %s (./web makes one)" % build)
        return SKIP
    exe = cdp.find_chromium()
    if not exe:
        print("web browser test skipped: Chromium is not installed (./web installs it)")
        return SKIP
    os.makedirs(out, exist_ok=True)
    server = Server(build)
    try:
        phase = "as a phone"
        load_ms, moves, moved, idle = play_phone(server.url + "index.html", out, exe)
        phase = "in a desktop window"
        play_desktop(server.url + "index.html", out, exe)
    except (Failure, cdp.BrowserError) as e:
        print("web browser test FAILED %s: %s" % (phase, e))
        return 1
    finally:
        server.close()
    print("web browser test passed: home screen in %d ms; a tap used 1 of %d moves and changed %.0f%% of the "
          "board (%.1f%% idle); screenshots in %s" % (load_ms, moves, moved * 100, idle * 100, out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
