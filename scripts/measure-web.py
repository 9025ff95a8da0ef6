#!/usr/bin/env python3
"""How long the browser build takes to show its home screen, from a local
server, in headless Chromium as a phone (360 x 780 at ratio 3): from the
start of the page's navigation to the first frame shown with every picture
in it, each run with a fresh browser profile (nothing cached).

    scripts/measure-web.py [BUILD_DIR] [RUNS]      (default build/web, 5 runs)

Prints each run, the best and the median, and the build's size."""
import os
import statistics
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import browser_test  # noqa: E402
import cdp  # noqa: E402


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "web")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    exe = cdp.find_chromium()
    if not exe or not os.path.isfile(os.path.join(build, "tapfall.wasm")):
        print("measure-web: needs Chromium and a browser build (./web)")
        return 1
    files = ["index.html", "tapfall.js", "tapfall.wasm", "tapfall.data", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
             "manifest.webmanifest", "sw.js", "tapfall.svg"]
    size = sum(os.path.getsize(os.path.join(build, f)) for f in files)
    server = browser_test.Server(build)
    times = []
    try:
        for run in range(runs):
            browser = cdp.Browser(exe, 360, 780, 3, mobile=True)
            try:
                ms = browser_test.Game(browser, 3, True).open(server.url + "index.html")
            finally:
                browser.close()
            times.append(ms)
            print("run %d: home screen after %d ms" % (run + 1, ms))
    finally:
        server.close()
    print("home screen: best %d ms, median %d ms over %d runs; the build is %.1f MB (%s)"
          % (min(times), statistics.median(times), runs, size / 1e6, ", ".join(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
