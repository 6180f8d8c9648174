#!/usr/bin/env python3
"""The page of `make web` in headless Chromium, served from 127.0.0.1 alone: a drawing chosen
through the file input, the picture shown, both saves byte for byte what the native converter
writes for the same file and options, its messages as the native ones, failures shown with
their status and no picture, nothing fetched from anywhere else; the time to be ready and to
convert a 10 MB drawing against the native converter.

usage: page_check.py WEBDIR VXTCONV SRCDIR [speed]
With "speed", only the times (a minute or two: the 10 MB drawing's SVG is some 600 MB).
exit status: 0 passed, 1 failed, 2 wrong arguments, 77 skipped (no page, no browser).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

failures = 0


def check(ok, what, detail=""):
    global failures
    print(("ok     " if ok else "FAILED ") + what + ("" if ok or not detail else ": " + detail))
    if not ok:
        failures += 1


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(77)


def native(vxtconv, work, name, args):
    """The native run in `work` on the file `name`: status, output bytes, messages."""
    output = os.path.splitext(name)[0] + (".svg" if "--svg" in args else ".tex")
    path = os.path.join(work, output)
    if os.path.exists(path):
        os.remove(path)
    run = subprocess.run([vxtconv, name, output] + args, cwd=work, capture_output=True)
    written = open(path, "rb").read() if os.path.exists(path) else None
    return run.returncode, written, run.stderr.decode("utf-8", "replace")


def page_args(kanji="auto", words=(), scale=""):
    """The arguments that the page gives the converter after the two names (web/vxtconv.js)."""
    args = ["--kanji=" + kanji] if kanji else []
    args += list(words)
    if scale:
        args.append("-" + scale)
    return args


def set_options(browser, kanji="auto", words=(), scale=""):
    browser.evaluate(
        "(() => { document.getElementById('kanji').value = %r;"
        " document.getElementById('scale').value = %r;"
        " for (const box of document.querySelectorAll('input[name=word]'))"
        "  box.checked = %r.includes(box.value); })()" % (kanji, scale, list(words)))


last_chosen = [None]


def convert_in_page(browser, path):
    """Hands `path` to the file input (or presses "Convert again" when it holds it already) and
    waits for the end of the conversion."""
    browser.evaluate("document.body.dataset.state = 'waiting'")
    if last_chosen[0] == path:
        browser.evaluate("document.getElementById('convert').click()")
    else:
        browser.choose_file("#vxt-file", path)
        last_chosen[0] = path
    return browser.wait_for(
        "['done', 'failed'].includes(document.body.dataset.state) && document.body.dataset.state")


def page_result(browser):
    return browser.evaluate(
        "(() => { const a = (id) => document.getElementById(id);"
        " const img = document.querySelector('#picture img');"
        " return { state: document.body.dataset.state, status: document.body.dataset.status,"
        "  messages: a('messages').textContent,"
        "  picture: img ? img.complete && img.naturalWidth > 0 : false,"
        "  pictureSrc: img ? img.getAttribute('src') : null,"
        "  pictureNote: a('picture').textContent,"
        "  tex: a('save-tex').getAttribute('href'), texName: a('save-tex').download,"
        "  svg: a('save-svg').getAttribute('href'), svgName: a('save-svg').download }; })()")


def check_conversion(browser, vxtconv, work, name, **options):
    """One drawing through the page and through the native converter, with the same options."""
    label = "%s %s" % (name, " ".join(page_args(**options)))
    set_options(browser, **options)
    convert_in_page(browser, os.path.join(work, name))
    got = page_result(browser)
    status, tex, messages = native(vxtconv, work, name, page_args(**options))
    check(got["status"] == str(status), label + ": the exit status", "%s, not %d" % (got["status"], status))
    check(got["messages"] == messages, label + ": the messages as the native ones",
          "%r, not %r" % (got["messages"], messages))
    if status != 0:
        check(got["state"] == "failed", label + ": the page says it failed", got["state"])
        check(not got["picture"] and got["tex"] is None and got["svg"] is None,
              label + ": no picture and nothing to save", repr(got))
        return
    check(got["texName"] == os.path.splitext(name)[0] + ".tex", label + ": the .tex's name", got["texName"])
    check(got["tex"] is not None and got["tex"].startswith("blob:"), label + ": the .tex as a blob URL",
          repr(got["tex"]))
    if got["tex"]:
        saved = browser.fetch_bytes("document.getElementById('save-tex').href")
        check(saved == tex, label + ": the saved .tex is the native output",
              "%d bytes, native %d" % (len(saved), len(tex or b"")))
    check(got["state"] == "done", label + ": done", got["state"])
    check(got["picture"] and got["pictureSrc"] == got["svg"], label + ": the picture shown is the .svg",
          repr(got))
    ink = browser.dark_pixels("#picture")
    check(ink > 100, label + ": the picture is drawn on the screen", "%d dark pixels" % ink)
    check(got["svgName"] == os.path.splitext(name)[0] + ".svg", label + ": the .svg's name", got["svgName"])
    _, svg, _ = native(vxtconv, work, name, page_args(**options) + ["--svg"])
    if got["svg"]:
        saved = browser.fetch_bytes("document.getElementById('save-svg').href")
        check(saved == svg, label + ": the saved .svg is the native output",
              "%d bytes, native %d" % (len(saved), len(svg or b"")))


def check_keyboard(browser):
    """After a conversion, Tab alone reaches the file input, every option and both saves, and
    the messages are announced."""
    browser.evaluate("document.activeElement && document.activeElement.blur()")
    reached = []
    for _ in range(30):
        browser.press_tab()
        reached.append(browser.evaluate(
            "(e => e.id || e.getAttribute('value') || e.tagName)(document.activeElement)"))
    wanted = ["vxt-file", "scale", "kanji", "-WIDE", "-ASCII", "convert", "save-tex", "save-svg"]
    check(all(name in reached for name in wanted), "Tab reaches the file, the options and the saves",
          repr(reached))
    check(browser.evaluate("document.getElementById('messages').getAttribute('aria-live')") == "polite",
          "the messages are announced")


def best_native_ms(vxtconv, work, name, output, runs=2):
    best = None
    for _ in range(runs):
        started = time.perf_counter()
        subprocess.run([vxtconv, name, output, "--kanji=auto"] + (["--svg"] if output.endswith(".svg") else []),
                       cwd=work, capture_output=True)
        elapsed = (time.perf_counter() - started) * 1000
        best = elapsed if best is None else min(best, elapsed)
    return best


def best_page_ms(browser, work, name, runs=2):
    """The best times of the .tex, of the .svg, and of the whole (both and the picture shown)."""
    best = None
    for _ in range(runs):
        convert_in_page(browser, os.path.join(work, name))
        check(browser.evaluate("document.body.dataset.state") == "done", "the 10 MB drawing converts")
        times = [float(browser.evaluate("document.body.dataset." + key)) for key in ("texMs", "svgMs", "convertMs")]
        best = times if best is None else [min(a, b) for a, b in zip(best, times)]
    return best


def main():
    if len(sys.argv) not in (4, 5) or not all(sys.argv[1:]) or sys.argv[4:] not in ([], ["speed"]):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    web, vxtconv, srcdir = sys.argv[1:4]
    speed = len(sys.argv) == 5
    if not os.path.exists(os.path.join(web, "index.html")):
        skip("no page in %s: build it with make web (Debian: apt-get install emscripten)" % web)
    try:
        import browser as cdp
    except ImportError:
        skip("python3-websocket is not installed (Debian: apt-get install python3-websocket)")
    chromium = cdp.find_chromium()
    if not chromium:
        skip("chromium is not installed (Debian: apt-get install chromium)")

    work = tempfile.mkdtemp(prefix="page-check-")
    shutil.copy(os.path.join(srcdir, "examples", "demo.vxt"), work)
    header = b" Vextal VXT file\r\nsecond line\r\n"
    with open(os.path.join(work, "broken.vxt"), "wb") as f:
        f.write(header + b"L,4,100,200,300,400,\r\nL,4,100,200,300,400\r\n")
    with open(os.path.join(work, "notvxt.vxt"), "wb") as f:
        f.write(b"Vextal VXT file\r\nL,4,100,200,300,400,\r\n")
    with open(os.path.join(work, "small.vxt"), "wb") as f:
        f.write(header + b"L,4,100,200,300,400,\r\nB,4,0,0,1000,500,\r\nS,1,50,50,0,Hello\r\n")
    # Its work file and output run to several of the memory platform's 1 MiB pieces.
    subprocess.run([sys.executable, os.path.join(srcdir, "bench", "gen_vxt.py"), "lines",
                    "--segments", "60000", os.path.join(work, "lines.vxt")], check=True)
    if speed:
        subprocess.run([sys.executable, os.path.join(srcdir, "bench", "gen_vxt.py"), "mixed",
                        "--bytes", "10000000", os.path.join(work, "big.vxt")], check=True)

    server = cdp.StaticServer(web)
    browser = cdp.Browser(chromium, work)
    try:
        # The time to ready is a measurement, taken in the timed check only and as the best
        # of three openings: the first one also starts the browser's compiler, and a busy
        # machine (the rest of the suite beside it) can stall any single one.
        ready_ms = None
        for _ in range(3 if speed else 1):
            started = time.perf_counter()
            browser.open(server.url + "index.html")
            ready = browser.wait_for("document.body && document.body.dataset.state === 'ready'")
            took = (time.perf_counter() - started) * 1000
            ready_ms = took if ready_ms is None else min(ready_ms, took)
            check(ready, "the page becomes ready")
        print("measured: the page ready %.0f ms after it was opened" % ready_ms)
        if speed:
            check(ready_ms < 1000, "ready within 1 s", "%.0f ms" % ready_ms)

        if not speed:
            check_conversion(browser, vxtconv, work, "demo.vxt")
            check_conversion(browser, vxtconv, work, "demo.vxt", kanji="euc",
                             words=("-WIDE", "-NOROTATE"), scale="150")
            check_conversion(browser, vxtconv, work, "small.vxt", kanji="", words=("-SMALL",))
            check_conversion(browser, vxtconv, work, "small.vxt", kanji="cp850")
            check_keyboard(browser)
            browser.evaluate("document.body.dataset.state = 'waiting'")
            browser.drop_file("#drop", os.path.join(work, "small.vxt"))
            last_chosen[0] = None
            dropped = browser.wait_for(
                "document.body.dataset.state === 'done' && document.getElementById('save-tex').download")
            check(dropped == "small.tex", "a drawing dropped on the box is converted", repr(dropped))
            check_conversion(browser, vxtconv, work, "lines.vxt")
            check_conversion(browser, vxtconv, work, "broken.vxt")
            check_conversion(browser, vxtconv, work, "notvxt.vxt")

        else:
            native_svg_ms = best_native_ms(vxtconv, work, "big.vxt", "big.svg")
            native_ms = best_native_ms(vxtconv, work, "big.vxt", "big.tex")
            set_options(browser)
            page_ms, page_svg_ms, page_all_ms = best_page_ms(browser, work, "big.vxt")
            print("measured: a 10 MB drawing in the page and native: the .tex %.0f ms and %.0f ms (%.1fx),"
                  " the .svg %.0f ms and %.0f ms (%.1fx); both and the picture shown %.0f ms in the page"
                  % (page_ms, native_ms, page_ms / native_ms, page_svg_ms, native_svg_ms,
                     page_svg_ms / native_svg_ms, page_all_ms))
            check(page_ms <= 4 * native_ms, "the 10 MB drawing's .tex within 4x the native time")
            check(page_svg_ms <= 4 * native_svg_ms, "the 10 MB drawing's .svg within 4x the native time")
            saved = browser.fetch_bytes("document.getElementById('save-tex').href")
            check(saved == open(os.path.join(work, "big.tex"), "rb").read(),
                  "the 10 MB drawing's .tex is the native output")

        elsewhere = [url for url in browser.requested_urls()
                     if not url.startswith((server.url, "blob:", "data:", "about:"))]
        check(not elsewhere, "nothing fetched but from the page's own server", repr(elsewhere))

        if not speed:
            # Opened as a file, without any server.
            browser.open("file://" + os.path.abspath(web) + "/index.html")
            check(browser.wait_for("document.body && document.body.dataset.state === 'ready'"),
                  "the page opened as a file becomes ready")
            last_chosen[0] = None
            check(convert_in_page(browser, os.path.join(work, "small.vxt")) == "done",
                  "the page opened as a file converts")
    finally:
        browser.close()
        server.close()
    if failures:
        print("%d checks failed; the files are in %s" % (failures, work))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
