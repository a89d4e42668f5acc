#!/usr/bin/env python3
"""Opens skeinly-scan's HTML report of a small site in headless Chromium.

The site and two reports of it, one beside the site folder and one inside
it, are made, then copied elsewhere together and the originals removed; the
copies are opened. Checks that the page loads with no console message of
level error, no script exception and no network request besides the report
itself; that its header names the command line and version that made it;
that the filter box narrows the tables to the matching rows; that a click on
a heading sorts its table; that every document link of either copy leads to
the copied document, and that the browser opens one. With --screenshot FILE
a picture of the page is written there.

Chromium is driven over its DevTools protocol on a pipe (file descriptors 3
and 4), so nothing listens on a port. Exit status 77 (skipped) when chromium
is not installed.
"""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

GIF_2X3 = (b"GIF89a\x02\x00\x03\x00\x00\x00\x00,\x00\x00\x00\x00\x02\x00"
           b"\x03\x00\x00\x02\x02\x44\x01\x00;")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def make_site(root):
    write(os.path.join(root, "img/logo.gif"), GIF_2X3)
    write(os.path.join(root, "index.htm"),
          '<a href="about.htm">About</a> <a href="gone.htm">x</a>\n'
          '<a href="news/Item.htm">n</a> <a href="about.htm#team">t</a>\n'
          '<img src="img/logo.gif"> <img src="img/missing.gif" alt="m">\n'
          '<a href="http://example.com/">remote</a>\n')
    write(os.path.join(root, "about.htm"),
          '<h1 id="us">About</h1><a href="index.htm">home</a>'
          '<a href="lost.htm">lost</a><img src="img/logo.gif" alt="l" '
          'height=30 width=20>')
    write(os.path.join(root, "news/item.htm"),
          '<a href="../index.htm">home</a><a href="../old.htm">old</a>'
          '<a href="../img/">pictures</a>')
    write(os.path.join(root, "news/unlinked.htm"), "<p>nobody links here</p>")


class Browser:
    """Chromium with the DevTools protocol on a pipe."""

    def __init__(self, binary, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [binary, "--headless", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                "--remote-debugging-pipe", "--user-data-dir=" + profile,
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            args, preexec_fn=child_fds, pass_fds=(3, 4),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method,
                   "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.wait_reply(self.next_id)

    def read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("chromium did not answer")
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise EOFError("chromium closed the pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def wait_reply(self, message_id, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            message = self.read_message(deadline)
            if message.get("id") == message_id:
                if "error" in message:
                    raise RuntimeError(message["error"])
                return message.get("result", {})
            self.events.append(message)

    def wait_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                return self.events.pop(i)
        while True:
            message = self.read_message(deadline)
            if message.get("method") == method:
                return message
            self.events.append(message)

    def close(self):
        try:
            self.send("Browser.close")
        except (EOFError, TimeoutError, OSError, RuntimeError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scan", required=True, help="the skeinly-scan binary")
    parser.add_argument("--screenshot", help="write a PNG of the page here")
    options = parser.parse_args()
    options.scan = os.path.abspath(options.scan)
    chromium = shutil.which("chromium")
    if chromium is None:
        print("chromium is not installed: skipped")
        return 77

    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)
            print("FAILED:", what)

    with tempfile.TemporaryDirectory() as work:
        made = os.path.join(work, "made")
        site = os.path.join(made, "example-site")
        make_site(site)
        os.makedirs(os.path.join(site, "reports"))
        # Relative paths, as a CI job would write them.
        for output in (["--html", "report.html"],
                       ["--format", "html", "--output",
                        "example-site/reports/inside.html"]):
            run = subprocess.run(
                [options.scan, "--site", "example-site"] + output,
                cwd=made, stdout=subprocess.DEVNULL)
            expect(run.returncode == 1, "exit status 1 for a site with "
                   "missing files, got %d" % run.returncode)
        moved = os.path.join(work, "published")
        shutil.copytree(made, moved)
        shutil.rmtree(made)
        url = "file://" + urllib.request.pathname2url(
            os.path.join(moved, "report.html"))
        inside_url = "file://" + urllib.request.pathname2url(
            os.path.join(moved, "example-site/reports/inside.html"))

        browser = Browser(chromium, os.path.join(work, "profile"))
        try:
            def open_page(address):
                target = browser.send("Target.createTarget",
                                      {"url": "about:blank"})
                session = browser.send(
                    "Target.attachToTarget",
                    {"targetId": target["targetId"],
                     "flatten": True})["sessionId"]
                for domain in ("Page", "Runtime", "Log", "Network"):
                    browser.send(domain + ".enable", session=session)
                browser.send("Emulation.setDeviceMetricsOverride",
                             {"width": 900, "height": 1000,
                              "deviceScaleFactor": 1, "mobile": False},
                             session=session)
                navigated = browser.send("Page.navigate", {"url": address},
                                         session=session)
                expect("errorText" not in navigated,
                       "%s opens: %r" % (address, navigated))
                browser.wait_event("Page.loadEventFired")
                return session

            session = open_page(url)

            def evaluate(expression, in_session=None):
                result = browser.send(
                    "Runtime.evaluate",
                    {"expression": expression, "returnByValue": True},
                    session=in_session or session)
                expect("exceptionDetails" not in result,
                       "no exception in " + expression)
                return result.get("result", {}).get("value")

            header = evaluate("document.getElementById('made').textContent")
            expect(re.match(r"Made \d{4}-\d\d-\d\d \d\d:\d\d UTC by "
                            r"Skeinly \S+ with skeinly-scan --site "
                            r"example-site --html report\.html\.$",
                            header or ""),
                   "the header says when, by which version and by what "
                   "command the report was made: %r" % header)
            heading = evaluate("document.getElementById('missing-file')"
                               ".textContent")
            expect(re.match(r"Missing file: \d+ targets?, \d+ places?$",
                            heading or ""),
                   "a section counts targets and places: %r" % heading)

            visible_rows = ("Array.from(document.querySelectorAll("
                            "'table.findings tbody tr')).filter("
                            "r => !r.hidden).map(r => r.textContent)")
            before = evaluate(visible_rows)
            expect(len(before) >= 6, "the tables list the findings: %r"
                   % before)
            expect(evaluate("document.getElementById('filter').hidden")
                   is False, "the filter box shows where script runs")
            evaluate("var f = document.getElementById('filter');"
                     "f.value = 'LOST'; f.dispatchEvent(new Event('input'));")
            after = evaluate(visible_rows)
            expect(len(after) >= 1 and len(after) < len(before),
                   "the filter narrows the tables: %d of %d rows"
                   % (len(after), len(before)))
            expect(all("lost" in row.lower() for row in after),
                   "every row left matches the filter: %r" % after)
            evaluate("var f = document.getElementById('filter');"
                     "f.value = ''; f.dispatchEvent(new Event('input'));")
            expect(len(evaluate(visible_rows)) == len(before),
                   "an empty filter shows every row again")

            # A click on the Document heading of the missing files sorts them.
            column = ("Array.from(document.querySelectorAll("
                      "'table[data-kind=missing-file] tbody tr')).map("
                      "r => r.cells[1].textContent)")
            evaluate("document.querySelector('table[data-kind=missing-file] "
                     "th:nth-child(2)').click()")
            ascending = evaluate(column)
            evaluate("document.querySelector('table[data-kind=missing-file] "
                     "th:nth-child(2)').click()")
            descending = evaluate(column)
            expect(ascending == sorted(ascending) and
                   descending == sorted(ascending, reverse=True) and
                   len(ascending) >= 2,
                   "headings sort: %r then %r" % (ascending, descending))

            if options.screenshot:
                evaluate("window.scrollTo(0, 0)")
                shot = browser.send("Page.captureScreenshot", {"format": "png"},
                                    session=session)
                with open(options.screenshot, "wb") as f:
                    f.write(base64.b64decode(shot["data"]))

            # Every document link of both copies, as the browser resolves it,
            # leads to the copied document, which exists.
            links = ("Array.from(document.querySelectorAll("
                     "'table.findings a')).map(a => [a.textContent, a.href])")
            copied_site = os.path.join(moved, "example-site") + "/"
            inside_session = open_page(inside_url)
            for page, in_session in ((url, session),
                                     (inside_url, inside_session)):
                pairs = evaluate(links, in_session) or []
                expect(len(pairs) >= 6, "%s links its documents" % page)
                for document, href in pairs:
                    parsed = urllib.parse.urlsplit(href)
                    path = urllib.request.url2pathname(parsed.path)
                    expect(parsed.scheme == "file" and
                           path == copied_site + document and
                           os.path.isfile(path),
                           "%s links %s to the copy: %s"
                           % (page, document, href))
            # And the browser opens one.
            first = (evaluate(links) or [["", url]])[0][1]
            opened = open_page(first)
            expect(evaluate("location.href", opened) == first,
                   "a document link opens: %s" % first)
            # Whatever the pages logged or asked of the network meanwhile.
            browser.send("Runtime.evaluate", {"expression": "1"},
                         session=session)
            report_sessions = {session: url, inside_session: inside_url}
        finally:
            browser.close()

        for event in browser.events:
            method = event.get("method")
            params = event.get("params", {})
            if event.get("sessionId") not in report_sessions:
                continue
            if method == "Runtime.exceptionThrown":
                expect(False, "script exception: %r" % params)
            elif method == "Runtime.consoleAPICalled" and \
                    params.get("type") in ("error", "assert"):
                expect(False, "console error: %r" % params.get("args"))
            elif method == "Log.entryAdded" and \
                    params.get("entry", {}).get("level") == "error":
                expect(False, "log error: %r" % params["entry"].get("text"))
            elif method == "Network.requestWillBeSent":
                requested = params.get("request", {}).get("url", "")
                expect(requested == report_sessions[event["sessionId"]],
                       "no request but the report: %s" % requested)

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("the report passed every check")
    return 0


if __name__ == "__main__":
    sys.exit(main())
