"""Headless Chromium driven over the DevTools protocol, and a static server for the page.

Only what the page checks need: open a page, evaluate JavaScript, hand a file to a file input,
and see every request that the page made.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "latex"))
import pgm  # noqa: E402  (the PNG reader of the LaTeX checks)

import websocket  # Debian: python3-websocket


def find_chromium():
    """The browser to run: $CHROMIUM, else chromium or chromium-browser on the PATH."""
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class StaticServer:
    """Serves `root` on 127.0.0.1 alone, on a free port."""

    def __init__(self, root):
        handler = functools.partial(QuietHandler, directory=root)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless Chromium with a profile of its own, and one page in it."""

    def __init__(self, chromium, work):
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=work)
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + self.profile,
                 "--remote-debugging-port=0", "about:blank"]
        # The sandbox needs user namespaces that root is not given.
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        self.process = subprocess.Popen([chromium] + flags, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.socket = websocket.create_connection(self._browser_url(), timeout=60,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Network", "DOM"):
            self.call(domain + ".enable", session=True)

    def _browser_url(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if os.path.exists(port_file):
                lines = open(port_file).read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    return "ws://127.0.0.1:%s%s" % (lines[0], lines[1])
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended with status %d" % self.process.returncode)
            time.sleep(0.05)
        raise RuntimeError("chromium did not open its DevTools port")

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, a promise's once it settles."""
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.call("Page.navigate", session=True, url=url)

    def wait_for(self, expression, timeout=30):
        """Polls until `expression` is true; its last value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.01)

    def choose_file(self, selector, path):
        root = self.call("DOM.getDocument", session=True)["root"]["nodeId"]
        node = self.call("DOM.querySelector", session=True, nodeId=root, selector=selector)
        self.call("DOM.setFileInputFiles", session=True, nodeId=node["nodeId"], files=[path])

    def drop_file(self, selector, path):
        """Drags the file `path` onto the middle of the element and drops it there."""
        x, y = self.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.call("Input.dispatchDragEvent", session=True, type=kind, x=x, y=y, data=data)

    def press_tab(self):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", session=True, type=kind, key="Tab", code="Tab",
                      windowsVirtualKeyCode=9)

    def fetch_bytes(self, url_expression):
        """The bytes behind a URL that the page holds (a blob: URL, say)."""
        text = self.evaluate(
            "fetch(%s).then(r => r.arrayBuffer()).then(b => {"
            " let s = ''; const u = new Uint8Array(b);"
            " for (let i = 0; i < u.length; i += 8192)"
            "  s += String.fromCharCode.apply(null, u.subarray(i, i + 8192));"
            " return btoa(s); })" % url_expression)
        return base64.b64decode(text)

    def dark_pixels(self, selector):
        """How many pixels of the element's box on the screen are not near white."""
        box = self.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return {x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height}; })()"
            % selector)
        shot = self.call("Page.captureScreenshot", session=True, format="png",
                         clip=dict(box, scale=1), captureBeyondViewport=True)
        path = os.path.join(self.profile, "shot.png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        return pgm.ink(pgm.from_png(path), threshold=200)[0]

    def requested_urls(self):
        self.evaluate("1")
        return [event["params"]["request"]["url"] for event in self.events
                if event.get("method") == "Network.requestWillBeSent"]

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

