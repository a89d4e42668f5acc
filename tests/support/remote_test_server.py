"""A small web server for the remote-check tests and benchmark.

Listens on the given loopback addresses (on each a port chosen free),
optionally with TLS on the first one, and
prints one JSON line {"http": {address: port}, "https": port} when ready.
Every request is appended to the log file as one JSON line with the local
address, method, path, Host, User-Agent, Cookie and X-Token headers and the number
of requests that address, and all addresses, were serving when it came in
(itself included).

Paths:
  /ok, /status/N            answer 200 / N
  /redirect/N/to/PATH        answer N with Location: /PATH
  /loop/a, /loop/b           redirect to each other
  /chain/N                   N redirects, then 200
  /head405, /head501         HEAD refused with that status; GET answers 200
  /headdrop                  HEAD: the connection closes unanswered; GET 200
  /huge                      HEAD refused (405); GET streams a chunked body
                             without end; the log gets a "huge" line with the
                             bytes sent before the client went away
  /retry-once                429 with Retry-After: 1 the first time, then 200
  /busy                      503 with Retry-After: 1, always
  /fail-times/N/S            status S (no Retry-After) the first N times,
                             then 200
  /busy-long                 429 with Retry-After: 3600, always
  /slow?ms=N                 waits N ms, then 200
  /cookie/set, /cookie/check the first sets a cookie and redirects to the
                             second, which answers 400 when a Cookie came back
  /caf%C3%A9                 200 (only for exactly that encoding)
  http://... (proxy form)    200: the request came through us as a proxy
Anything else is 404. --delay-ms delays every answer.
"""

import argparse
import http.server
import json
import socket
import ssl
import sys
import threading
import time
import urllib.parse


class State:
    def __init__(self, log_path, delay_s):
        self.lock = threading.Lock()
        self.log = open(log_path, "a", buffering=1) if log_path else None
        self.delay_s = delay_s
        self.inflight = {}
        self.total = 0
        self.seen = {}

    def write(self, record):
        if self.log is None:
            return
        with self.lock:
            self.log.write(json.dumps(record) + "\n")

    def enter(self, address):
        with self.lock:
            n = self.inflight.get(address, 0) + 1
            self.inflight[address] = n
            self.total += 1
            return n, self.total

    def leave(self, address):
        with self.lock:
            self.inflight[address] -= 1
            self.total -= 1

    def count(self, key):
        with self.lock:
            n = self.seen.get(key, 0) + 1
            self.seen[key] = n
            return n


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    state = None
    left = True  # nothing counted yet: an error answer before answer() leaves none

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def reply(self, status, headers=(), body=b"", head=False):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if status != 204 and status != 304:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head and body and status != 204:
            self.wfile.write(body)

    # A request stops counting as in flight before the first byte of its
    # answer goes out (the headers are held until end_headers): once the
    # client has the answer it may send the next request, and that one must
    # not see this one still counted.
    def end_headers(self):
        self.leave_once()
        super().end_headers()

    def leave_once(self):
        if not self.left:
            self.left = True
            self.state.leave(self.served_address)

    def answer(self, head):
        address = self.connection.getsockname()[0]
        self.served_address = address
        self.left = False
        inflight, total = self.state.enter(address)
        try:
            self.state.write({
                "addr": address,
                "method": self.command,
                "path": self.path,
                "host": self.headers.get("Host", ""),
                "ua": self.headers.get("User-Agent", ""),
                "cookie": self.headers.get("Cookie", ""),
                "token": ", ".join(self.headers.get_all("X-Token", [])),
                "inflight": inflight,
                "total": total,
            })
            if self.state.delay_s:
                time.sleep(self.state.delay_s)
            self.route(head)
        finally:
            self.leave_once()

    def route(self, head):
        raw = self.path
        if raw.startswith("http://"):
            return self.reply(200, body=b"proxied", head=head)
        url = urllib.parse.urlsplit(raw)
        path = url.path
        query = urllib.parse.parse_qs(url.query)
        parts = path.strip("/").split("/")
        if path == "/ok":
            return self.reply(200, body=b"hello", head=head)
        if parts[0] == "status" and len(parts) == 2:
            return self.reply(int(parts[1]), body=b"status", head=head)
        if parts[0] == "redirect" and len(parts) >= 4 and parts[2] == "to":
            target = "/" + "/".join(parts[3:])
            return self.reply(int(parts[1]), [("Location", target)], head=head)
        if path == "/loop/a":
            return self.reply(302, [("Location", "/loop/b")], head=head)
        if path == "/loop/b":
            return self.reply(302, [("Location", "/loop/a")], head=head)
        if parts[0] == "chain" and len(parts) == 2:
            n = int(parts[1])
            if n == 0:
                return self.reply(200, body=b"end", head=head)
            return self.reply(302, [("Location", "/chain/%d" % (n - 1))], head=head)
        if path in ("/head405", "/head501"):
            if head:
                return self.reply(int(path[-3:]), head=True)
            return self.reply(200, body=b"got", head=False)
        if path == "/headdrop":
            if head:
                self.close_connection = True
                return None
            return self.reply(200, body=b"got", head=False)
        if path == "/huge":
            if head:
                return self.reply(405, head=True)
            return self.stream_forever()
        if path == "/retry-once":
            if self.state.count(path) == 1:
                return self.reply(429, [("Retry-After", "1")], head=head)
            return self.reply(200, body=b"now", head=head)
        if parts[0] == "fail-times" and len(parts) == 3:
            if self.state.count(path) <= int(parts[1]):
                return self.reply(int(parts[2]), head=head)
            return self.reply(200, body=b"at last", head=head)
        if path == "/busy":
            return self.reply(503, [("Retry-After", "1")], head=head)
        if path == "/busy-long":
            return self.reply(429, [("Retry-After", "3600")], head=head)
        if path == "/slow":
            time.sleep(int(query.get("ms", ["100"])[0]) / 1000.0)
            return self.reply(200, body=b"late", head=head)
        if path == "/cookie/set":
            return self.reply(302, [("Set-Cookie", "visit=1; Path=/"),
                                    ("Location", "/cookie/check")], head=head)
        if path == "/cookie/check":
            status = 400 if self.headers.get("Cookie") else 200
            return self.reply(status, head=head)
        if parts[0] == "raw" and len(parts) == 2 and parts[1] in RAW_ANSWERS:
            # Bytes that are no well-formed HTTP answer, then the end.
            self.leave_once()
            self.close_connection = True
            self.wfile.write(RAW_ANSWERS[parts[1]])
            return None
        if raw == "/caf%C3%A9":
            return self.reply(200, body=b"accent", head=head)
        return self.reply(404, body=b"none", head=head)

    def stream_forever(self):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        chunk = b"x" * 65536
        framed = b"%x\r\n" % len(chunk) + chunk + b"\r\n"
        sent = 0
        try:
            while sent < (1 << 32):
                self.wfile.write(framed)
                sent += len(chunk)
        except OSError:
            pass
        self.close_connection = True
        self.state.write({"huge": sent})


# /raw/NAME answers with these bytes as they are.
RAW_ANSWERS = {
    "http09": b"<html>an answer without a status line</html>\n",
    "garbage": bytes(range(256)) * 4,
    "bigstatus": b"HTTP/1.1 99999999999 Big\r\nContent-Length: 0\r\n\r\n",
    "bigheader": b"HTTP/1.1 200 OK\r\nX-Big: " + b"x" * (1 << 20)
                 + b"\r\nContent-Length: 0\r\n\r\n",
    "gopher": b"HTTP/1.1 302 Found\r\nLocation: gopher://127.0.0.1/x\r\n"
              b"Content-Length: 0\r\n\r\n",
}


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 256
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--addresses", default="127.0.0.1")
    parser.add_argument("--log", default="")
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    parser.add_argument("--delay-ms", type=int, default=0)
    args = parser.parse_args()

    Handler.state = State(args.log, args.delay_ms / 1000.0)
    addresses = args.addresses.split(",")
    servers = []
    ports = {}
    for address in addresses:
        server = Server((address, 0), Handler)
        ports[address] = server.server_address[1]
        servers.append(server)
    https_port = 0
    if args.cert:
        tls = Server((addresses[0], 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        tls.socket = context.wrap_socket(tls.socket, server_side=True)
        https_port = tls.server_address[1]
        servers.append(tls)
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps({"http": ports, "https": https_port}), flush=True)
    try:
        sys.stdin.read()  # ends when the test closes our input or kills us
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
