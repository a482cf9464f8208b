"""A small driver of Debian's Chromium for the browser test and the benchmark: the edition served from a
local folder, a headless Chromium with a fresh profile, and its DevTools protocol over a websocket
(Debian's python3-websocket).

    with Browser() as browser, Server(folder) as server:
        page = browser.page()
        page.goto(server.url + "index.html")
        page.wait_for("window.brondelTest && brondelTest.ended === null")
"""

import base64
import functools
import http.server
import itertools
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM_NAMES = ("chromium", "chromium-browser")


def find_chromium():
    for name in CHROMIUM_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


class Server:
    """The folder on 127.0.0.1 at a free port; `isolated` adds the headers that make the page
    cross-origin isolated, which gives it the finer clock a benchmark needs."""

    def __init__(self, folder, isolated=False):
        headers = {"Cache-Control": "no-cache"}
        if isolated:
            headers.update({"Cross-Origin-Opener-Policy": "same-origin",
                            "Cross-Origin-Embedder-Policy": "require-corp"})

        class Handler(http.server.SimpleHTTPRequestHandler):
            def end_headers(self):
                for k, v in headers.items():
                    self.send_header(k, v)
                super().end_headers()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                     functools.partial(Handler, directory=folder))
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


class Page:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, **params):
        my_id = next(self.ids)
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20.0, what=None):
        """Polls until the expression is true; its last value is returned. While a new document comes
        in, the expression may name what its scripts have not defined yet: that counts as not yet."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                if time.monotonic() > deadline:
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s" % (what or expression))
            time.sleep(0.02)

    # A navigation is sent before the old document goes: the old one is marked, and what follows waits
    # until a document without the mark stands, so that no question reaches the page that is leaving.
    def _leave(self):
        self.evaluate("window.brondelLeaving = true")

    def _arrived(self):
        self.wait_for("!window.brondelLeaving", 20, "the new document")

    def goto(self, url):
        self._leave()
        self.send("Page.navigate", url=url)
        self._arrived()

    def reload(self):
        self._leave()
        self.send("Page.reload", ignoreCache=False)
        self._arrived()

    def key(self, key, code=None, key_code=0, modifiers=0, text=None):
        """A key pressed and released, as the keyboard sends it."""
        params = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code,
                  "nativeVirtualKeyCode": key_code, "modifiers": modifiers}
        down = dict(params, type="keyDown")
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", **params)

    def type_text(self, text):
        """Text as an input method or a keyboard layout's composition commits it."""
        self.send("Input.insertText", text=text)

    def screenshot(self, path, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=clip.get("scale", 1))
        data = self.send("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.ws.close()


class Browser:
    def __init__(self, width=1280, height=800, extra_args=()):
        self.binary = find_chromium()
        if not self.binary:
            raise RuntimeError("no Chromium")
        self.profile = tempfile.mkdtemp(prefix="brondel-chromium-")
        args = [self.binary, "--headless=new", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run",
                "--no-default-browser-check", "--user-data-dir=" + self.profile,
                "--remote-debugging-port=0", "--window-size=%d,%d" % (width, height)] + list(extra_args) + ["about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError("Chromium did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())

    def page(self):
        deadline = time.monotonic() + 10
        while True:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as r:
                targets = [t for t in json.load(r) if t.get("type") == "page"]
            if targets:
                return Page(targets[0]["webSocketDebuggerUrl"])
            if time.monotonic() > deadline:
                raise RuntimeError("Chromium has no page")
            time.sleep(0.05)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
