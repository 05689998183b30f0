#!/usr/bin/env python3
"""Local content server for Kartovia's tests: the list protocol of the content server on
127.0.0.1 with an ephemeral port.

List requests (GET /vxk/xml/desktop/) are dispatched on the headers "X-License-Request" and
"X-License-Param": "liste"/"produkte" gives the edition list, "version"/<id> the version of an
edition, "liste"/<id> the item list of an edition. Each answer is the file produkte.xml,
version_<id>.xml or liste_<id>.xml from --root, or a small generated document. Any other path
serves a file below --root with Range support (206). Every body carries "Content-Hash", the
lower-case hexadecimal SHA-1 of the whole content, unless switched off. In list answers the
public server address (--public-base, the program's default content server) is replaced by
this server's own, so that the edition thumbnails of a list are fetched from here.

GET /cgi-bin/contest.pl answers the proxy test's body (by default the 8-byte prefix
"KARTOVIA" and a line).

Switches (command line, or GET /_control?name=value at run time):
  hash     correct | wrong | missing | upper
  status   0 (normal) or an HTTP status answered with a small HTML body (404, 500, ...)
  stall    1: accept the request and never answer | headers: send the status line and
           headers of the answer, then nothing until the client leaves
  contest  the whole body of /cgi-bin/contest.pl
  range    honour (206) | ignore: a Range request gets 200 and the full body | shift: a
           Range request gets 206 from one byte later than asked
  drop     N > 0: a file answer announces its full length, sends N bytes and closes
  hold     N > 0: a file answer without Range sends N bytes and then waits until the client
           leaves (for pausing at a known offset)
  slow     N > 0: list and file bodies go out one byte every N milliseconds
  oversized N > 0: a list answer is a document of N bytes (the list element padded with a
           comment), written as it goes out and without "Content-Hash"
  announce 1 (default): an oversized answer gives its length | 0: it gives none and ends by
           closing the connection
  generate N > 0: GET /_generated/<name> answers N bytes of a fixed pseudo-random pattern with
           its length and "Content-Hash", written as they go out (large downloads without a
           large file or a large server)
The server also acts as an HTTP proxy for itself: requests with an absolute URL are served
as if sent to it, and CONNECT opens a tunnel to the given port on 127.0.0.1 (never anywhere
else). With --proxy-auth user:password both need that Basic "Proxy-Authorization" (else
407); proxied answers come after --proxy-delay milliseconds.
GET /_last answers the headers of the last list, file or test request as JSON. With --tls-cert and --tls-key
the server speaks HTTPS (a self-signed certificate lets clients see certificate errors).
The first line on standard output is "PORT <number>".
"""

import argparse
import base64
import hashlib
import json
import os
import random
import select
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LIST_PATH = "/vxk/xml/desktop/"
GENERATED_PATH = "/_generated/"
GENERATED_BLOCK = random.Random(52).randbytes(1 << 20)
PUBLIC_BASE = "https://content.kartovia.example"
CONTEST_PATH = "/cgi-bin/contest.pl"
CONTEST_BODY = b"KARTOVIA\ncontest ok\n"


class State:
    def __init__(self, root, hash_mode, status, stall, proxy_auth=None, proxy_delay=0):
        self.proxy_auth = proxy_auth
        self.proxy_delay = proxy_delay
        self.root = os.path.abspath(root) if root else None
        self.hash_mode = hash_mode
        self.status = status
        # "" (answer), "1" (never answer) or "headers" (headers, then nothing)
        self.stall = "1" if stall else ""
        self.slow = 0
        self.oversized = 0
        self.announce = True
        self.contest = CONTEST_BODY
        self.range_mode = "honour"
        self.drop = 0
        self.hold = 0
        self.generate = 0
        self.last_headers = {}
        self.lock = threading.Lock()
        self.stopping = threading.Event()
        self.public_base = PUBLIC_BASE
        self.own_base = ""


def default_list(kind, param):
    if kind == "liste" and param == "produkte":
        return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<produkte>\n"
                " <produkt><productid>1</productid><atlasid>100001</atlasid>"
                "<title>Weltatlas</title><description>Gesamtausgabe</description>"
                "<thumbnail>/bilder/100001.png</thumbnail><regionalteil></regionalteil>"
                "<sprache>de</sprache></produkt>\n</produkte>\n").encode("utf-8")
    if kind == "version":
        return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><karte><version>5</version>"
                "<update>3</update></karte></tpx>\n").encode("utf-8")
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras update=\"4\"/></tpx>\n"
            ).encode("utf-8")


def safe_join(root, relative):
    """A path below root, or None when the request would leave it."""
    if root is None:
        return None
    relative = urllib.parse.unquote(relative).lstrip("/")
    if "\x00" in relative:
        return None
    path = os.path.realpath(os.path.join(root, relative))
    if path != root and not path.startswith(root + os.sep):
        return None
    return path


def list_file_name(kind, param):
    if kind == "liste" and param == "produkte":
        return "produkte.xml"
    if kind == "version":
        return "version_%s.xml" % param
    return "liste_%s.xml" % param


def make_handler(state):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def send_body(self, status, body, content_type="text/xml; charset=utf-8",
                      extra_headers=None, hash_source=None, misbehave=False):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            if status < 300:
                digest = hashlib.sha1(hash_source if hash_source is not None else body).hexdigest()
                with state.lock:
                    mode = state.hash_mode
                if mode == "correct":
                    self.send_header("Content-Hash", digest)
                elif mode == "upper":
                    self.send_header("Content-Hash", digest.upper())
                elif mode == "wrong":
                    self.send_header("Content-Hash", hashlib.sha1(body + b"x").hexdigest())
            for name, value in (extra_headers or {}).items():
                self.send_header(name, value)
            self.end_headers()
            if self.command == "HEAD":
                return
            with state.lock:
                drop, hold = state.drop, state.hold
                stall, slow = state.stall, state.slow
            if misbehave and stall == "headers":
                self.wfile.flush()
                self.wait_for_client_to_leave()
                self.close_connection = True
                return
            if content_type == "application/octet-stream" and drop > 0:
                self.wfile.write(body[:drop])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            if (content_type == "application/octet-stream" and hold > 0
                    and "Range" not in self.headers):
                self.wfile.write(body[:hold])
                self.wfile.flush()
                self.wait_for_client_to_leave()
                self.close_connection = True
                return
            if misbehave and slow > 0:
                self.write_slowly(body, slow)
                return
            self.wfile.write(body)

        def write_slowly(self, body, interval_ms):
            for i in range(len(body)):
                if state.stopping.is_set():
                    return
                try:
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                except OSError:
                    self.close_connection = True
                    return
                time.sleep(interval_ms / 1000.0)

        def send_oversized_list(self, size, announce):
            head = b"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><!--"
            tail = b"--></tpx>\n"
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            if announce:
                self.send_header("Content-Length", str(size))
            else:
                self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            padding = size - len(head) - len(tail)
            chunk = b"x" * 65536
            try:
                self.wfile.write(head)
                while padding > 0 and not state.stopping.is_set():
                    piece = chunk if padding >= len(chunk) else chunk[:padding]
                    self.wfile.write(piece)
                    padding -= len(piece)
                self.wfile.write(tail)
                self.wfile.flush()
            except OSError:
                return

        def wait_for_client_to_leave(self):
            self.connection.settimeout(0.2)
            while not state.stopping.is_set():
                try:
                    if not self.connection.recv(4096):
                        return
                except socket.timeout:
                    continue
                except OSError:
                    return

        def stall_or_fail(self):
            with state.lock:
                stall, status = state.stall, state.status
            if stall == "1":
                # Hold the connection open without a byte of answer.
                state.stopping.wait(300)
                self.close_connection = True
                return True
            if status:
                body = ("<html><body><h1>%d</h1></body></html>" % status).encode("utf-8")
                self.send_body(status, body, "text/html; charset=utf-8")
                return True
            return False

        def proxy_allows(self):
            is_proxied = self.path.startswith("http://") or self.command == "CONNECT"
            if not is_proxied:
                return True
            if not state.proxy_auth:
                return True
            expected = "Basic " + base64.b64encode(state.proxy_auth.encode("utf-8")).decode("ascii")
            if self.headers.get("Proxy-Authorization") != expected:
                self.send_response(407)
                self.send_header("Proxy-Authenticate", 'Basic realm="kartovia"')
                self.send_header("Content-Length", "0")
                self.end_headers()
                return False
            if state.proxy_delay:
                state.stopping.wait(state.proxy_delay / 1000.0)
            return True

        def do_GET(self):
            if not self.proxy_allows():
                return
            parsed = urllib.parse.urlsplit(self.path)
            if parsed.path == "/_control":
                self.control(urllib.parse.parse_qs(parsed.query))
                return
            if parsed.path == "/_last":
                with state.lock:
                    body = json.dumps(state.last_headers).encode("utf-8")
                self.send_body(200, body, "application/json")
                return
            with state.lock:
                state.last_headers = {k: v for k, v in self.headers.items()}
            if parsed.path == LIST_PATH:
                self.serve_list()
            elif parsed.path.startswith(GENERATED_PATH):
                self.serve_generated()
            elif parsed.path == CONTEST_PATH:
                if not self.stall_or_fail():
                    with state.lock:
                        body = state.contest
                    self.send_body(200, body, "text/plain")
            else:
                self.serve_file(parsed.path)

        def do_CONNECT(self):
            if not self.proxy_allows():
                return
            _, _, port_text = self.path.rpartition(":")
            try:
                port = int(port_text)
                upstream = socket.create_connection(("127.0.0.1", port), timeout=10)
            except (ValueError, OSError):
                self.send_response(502)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(200, "Connection established")
            self.end_headers()
            self.wfile.flush()
            self.close_connection = True
            self.relay(upstream)

        def relay(self, upstream):
            client = self.connection
            client.settimeout(None)
            upstream.settimeout(None)
            try:
                while not state.stopping.is_set():
                    readable, _, _ = select.select([client, upstream], [], [], 0.2)
                    for source in readable:
                        data = source.recv(65536)
                        if not data:
                            return
                        (upstream if source is client else client).sendall(data)
            except OSError:
                return
            finally:
                upstream.close()

        def control(self, query):
            with state.lock:
                if "hash" in query:
                    state.hash_mode = query["hash"][0]
                if "status" in query:
                    state.status = int(query["status"][0])
                if "stall" in query:
                    mode = query["stall"][0]
                    state.stall = mode if mode in ("1", "headers") else ""
                if "slow" in query:
                    state.slow = int(query["slow"][0])
                if "oversized" in query:
                    state.oversized = int(query["oversized"][0])
                if "announce" in query:
                    state.announce = query["announce"][0] != "0"
                if "contest" in query:
                    state.contest = query["contest"][0].encode("utf-8")
                if "range" in query:
                    state.range_mode = query["range"][0]
                if "drop" in query:
                    state.drop = int(query["drop"][0])
                if "hold" in query:
                    state.hold = int(query["hold"][0])
                if "generate" in query:
                    state.generate = int(query["generate"][0])
            self.send_body(200, b"ok", "text/plain")

        def serve_list(self):
            if self.stall_or_fail():
                return
            kind = self.headers.get("X-License-Request")
            param = self.headers.get("X-License-Param", "")
            if kind not in ("liste", "version"):
                self.send_body(400, b"<html><body>bad request</body></html>", "text/html")
                return
            with state.lock:
                oversized, announce = state.oversized, state.announce
            if oversized > 0:
                self.send_oversized_list(oversized, announce)
                return
            body = None
            path = safe_join(state.root, list_file_name(kind, param)) if param else None
            if path and os.path.isfile(path):
                with open(path, "rb") as f:
                    body = f.read()
            if body is None:
                body = default_list(kind, param)
            if state.public_base and state.own_base:
                body = body.replace(state.public_base.encode("utf-8"),
                                    state.own_base.encode("utf-8"))
            self.send_body(200, body, misbehave=True)

        def generated_pieces(self, size):
            block = memoryview(GENERATED_BLOCK)
            while size > 0:
                piece = block[:min(size, len(block))]
                yield piece
                size -= len(piece)

        def serve_generated(self):
            if self.stall_or_fail():
                return
            with state.lock:
                size = state.generate
            if size <= 0:
                self.send_body(404, b"<html><body>not found</body></html>", "text/html")
                return
            digest = hashlib.sha1()
            for piece in self.generated_pieces(size):
                digest.update(piece)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.send_header("Content-Hash", digest.hexdigest())
            self.end_headers()
            try:
                for piece in self.generated_pieces(size):
                    if state.stopping.is_set():
                        break
                    self.wfile.write(piece)
                self.wfile.flush()
            except OSError:
                self.close_connection = True

        def serve_file(self, request_path):
            if self.stall_or_fail():
                return
            path = safe_join(state.root, request_path)
            if not path or not os.path.isfile(path):
                self.send_body(404, b"<html><body>not found</body></html>", "text/html")
                return
            with open(path, "rb") as f:
                content = f.read()
            size = len(content)
            range_header = self.headers.get("Range")
            with state.lock:
                honour_range = state.range_mode != "ignore"
            if honour_range and range_header and range_header.startswith("bytes="):
                spec = range_header[len("bytes="):].split(",")[0].strip()
                start_text, _, end_text = spec.partition("-")
                try:
                    if start_text == "":
                        length = int(end_text)
                        start, end = max(size - length, 0), size - 1
                    else:
                        start = int(start_text)
                        end = int(end_text) if end_text else size - 1
                except ValueError:
                    start, end = size, size
                end = min(end, size - 1)
                with state.lock:
                    if state.range_mode == "shift":
                        start += 1
                if start >= size or start > end:
                    self.send_response(416)
                    self.send_header("Content-Range", "bytes */%d" % size)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                self.send_body(206, content[start:end + 1], "application/octet-stream",
                               {"Content-Range": "bytes %d-%d/%d" % (start, end, size),
                                "Accept-Ranges": "bytes"}, hash_source=content, misbehave=True)
                return
            self.send_body(200, content, "application/octet-stream",
                           {"Accept-Ranges": "bytes"}, misbehave=True)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=None, help="folder of list files and downloads")
    parser.add_argument("--hash", default="correct", choices=["correct", "wrong", "missing", "upper"])
    parser.add_argument("--status", type=int, default=0)
    parser.add_argument("--stall", action="store_true")
    parser.add_argument("--contest", default=None, help="body of " + CONTEST_PATH)
    parser.add_argument("--proxy-auth", default=None, help="user:password a proxy client must send")
    parser.add_argument("--proxy-delay", type=int, default=0, help="milliseconds before a proxied answer")
    parser.add_argument("--tls-cert", default=None, help="serve HTTPS with this certificate (PEM)")
    parser.add_argument("--tls-key", default=None, help="private key of --tls-cert (PEM)")
    parser.add_argument("--public-base", default=PUBLIC_BASE,
                        help="server address in list files that is replaced by this server's")
    args = parser.parse_args()

    state = State(args.root, args.hash, args.status, args.stall, args.proxy_auth, args.proxy_delay)
    if args.contest is not None:
        state.contest = args.contest.encode("utf-8")
    server = ThreadingHTTPServer(("127.0.0.1", 0), make_handler(state))
    server.daemon_threads = True
    if args.tls_cert:
        import ssl
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    state.public_base = args.public_base
    state.own_base = "%s://127.0.0.1:%d" % ("https" if args.tls_cert else "http",
                                            server.server_address[1])
    print("PORT %d" % server.server_address[1], flush=True)

    # End with the test: when standard input closes, stop.
    def watch_stdin():
        try:
            while sys.stdin.read(1):
                pass
        except Exception:
            pass
        state.stopping.set()
        server.shutdown()

    threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        state.stopping.set()
        server.server_close()


if __name__ == "__main__":
    main()
