#!/usr/bin/env python3
"""Local stand-in for the globe's servers, on 127.0.0.1 (Python standard library).

One port answers HTTP and HTTPS (a connection that starts with a TLS handshake is served
over TLS). Without --tls-cert a self-signed certificate for 127.0.0.1, localhost and
*.sphaerix.invalid is made with openssl. Standard output starts with "PORT <number>" and, for
the made certificate, "CERT <path>". On the sample port 8123 the certificate that the globe's
data build made (build/globeserver/, trusted by the default "config3.txt") is used.

Sample account of the login: user "lehrer", password "tafel42" (account.py).

Services (see the modules):
  /cgi-bin/version41.pl                  version info; OSM_SERVER names this server
  /cgi-bin/segloader11tc?orte=1&..       towns of a segment ("IMSG" 8); ?find=text: search (13)
  /files/<name>                          material files below --root/files
  /cgi-bin/PixmontTileCache.pl?word/z/x/y.ext, /cgi-bin/getprofile_srtm1_cgi?z&x&y,
  /maptile/2.1/maptile/newest/satellite.day/z/x/y/256/jpg?app_id=..&app_code=..   tiles
                                         and elevation grids, drawn by GMT and kept under
                                         --tile-cache (gmttiles.py); roads and railways: 204
  /xml/?...&md5=..                       catalogue (signature checked)
  /cgi-bin/ImMapfiles?file=|seg=|leg=    overlays below --root/overlays
  /cgi-bin/ifuserscenes, /cgi-bin/iffiles   scene and file service (kept in --store)
  POST /zedore/                          login; /cgi-bin/contest.pl: connection test
  /tpx4/hilfe, /tpx4/hilfe3-en, /tpx4/hilfe_anmeldung, /schulsuche.php   web pages of the
                                         help host (webpages.py)

Switches (command line --set name=value, or GET /_control?name=value at run time):
  status   0, or an HTTP status for every service answer (404, 500, ...)
  empty    1: service answers have an empty body
  tile204  1: tiles are answered with 204 No Content
  stall    1: accept requests and never answer; or a path (/cgi-bin/contest.pl): never
           answer requests for that path only, serve the rest
  marker   right | wrong | short (connection test)
  login    normal | noanswer | refused | noatlas
  heremap  1 (aerial tiles from this server) or 0 (the outside aerial service)
  online   1, or 0 to announce the service offline
  version  normal, garbled (the version info is a page without its keyword lines),
           error (the version info is answered 503 Service Unavailable), stall (the version
           request is never answered) or trickle (the version info comes one byte a second)
  trickle  1: every service answer sends its headers at once and its body one byte a second
  scenelag N: a posted scene is stored after N seconds; a scene list is read at once and
           sent after 2N seconds (a list asked for beside a post then arrives last, without it)
  halve    1: every service answer with a body sends its first half, with a fitting length;
           or the start of a path (/cgi-bin/getprofile): answers for such paths only; a
           start with a query (/cgi-bin/segloader11tc?orte=1&level=10&) is compared with the
           whole target, for those requests only (as for cut and fakejpeg)
  cut      1 or a path start: the full length is announced, half the body sent, the
           connection closed
  fakejpeg 1 or a path start: a web page is sent in place of the body, as "image/jpeg"
  refusesave 1: a posted scene is not stored, and answered with an error line in place of
           the owner's list
GET /_requests answers the requests seen (method, target, headers in order, body in hex) as
JSON; /_reset forgets them. With --proxy-auth user:password the server is also an HTTP proxy
(absolute URLs served itself, CONNECT tunnelled to that port on 127.0.0.1) that wants that
Basic login; /_state tells
how often it asked. --watch-stdin ends the server when standard input closes.
"""

import argparse
import base64
import json
import os
import select
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import account
import catalogue
import dataservice
import fileservice
import gmttiles
import webpages

DEFAULTS = {"status": "0", "empty": "0", "tile204": "0", "stall": "0", "marker": "right",
            "login": "normal", "heremap": "1", "online": "1",
            "version": "normal", "trickle": "0"}
AERIAL_APP_ID = "r4Tw8Bq2LzYk5Vn0PxGs"
AERIAL_APP_CODE = "q7Ht2Wd9Fs_Kc4Rm8Jb1Xn"
BODY_LIMIT = 16 * 1024 * 1024
# Port of the sample set-up (the hosts of the globe's default "config3.txt").
SAMPLE_PORT = 8123


class State:
    def __init__(self, args):
        self.lock = threading.Lock()
        self.switches = dict(DEFAULTS)
        for item in args.set or []:
            name, _, value = item.partition("=")
            self.switches[name] = value
        self.root = os.path.abspath(args.root) if args.root else None
        self.sign_word = args.sign_word
        self.proxy_auth = args.proxy_auth
        self.proxy_challenges = 0
        self.requests = []
        self.stopping = threading.Event()
        self.store = fileservice.Store(os.path.abspath(args.store) if args.store else None)

    def get(self, name):
        with self.lock:
            return self.switches.get(name, "")


def safe_join(root, relative):
    """A path below root, or None when the request would leave it."""
    if not root:
        return None
    relative = urllib.parse.unquote(relative).lstrip("/")
    if "\x00" in relative:
        return None
    path = os.path.realpath(os.path.join(root, relative))
    if path != root and not path.startswith(root + os.sep):
        return None
    return path


def make_handler(state):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "globeserver/1"

        def log_message(self, fmt, *args):
            pass

        # -- answering --------------------------------------------------------------

        def answer(self, status, content_type, body, service=True):
            """Sends one answer; service answers obey the status and empty switches."""
            if service:
                forced = int(state.get("status") or 0)
                if forced:
                    status, content_type = forced, "text/html"
                    body = ("<html><body><h1>%d</h1></body></html>" % forced).encode("ascii")
                elif state.get("empty") == "1":
                    body = b""
                elif self.faulty(status, content_type, body):
                    return
            if service and state.get("trickle") == "1" and status != 204:
                self.trickle(body, status, content_type)
                return
            self.send_response(status)
            if status != 204:
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if status != 204 and self.command != "HEAD":
                self.wfile.write(body)

        def forced(self):
            """Answers with the forced status before anything is changed; True when it did."""
            if not int(state.get("status") or 0):
                return False
            self.answer(200, "text/plain", b"")
            return True

        def faulty(self, status, content_type, body):
            """Sends the answer as the halve, cut and fakejpeg switches spoil it; False when
            none of them applies to this answer."""
            if status != 200 or not body:
                return False
            path = self.path.partition("?")[0]

            def applies(name):
                value = state.get(name)
                target = self.path if "?" in value else path
                return value == "1" or (value.startswith("/") and target.startswith(value))

            if applies("fakejpeg"):
                page = b"<html><body><h1>Anmeldung</h1><p>Bitte melden Sie sich an.</p></body></html>"
                sent, length, kind = page, len(page), "image/jpeg"
            elif applies("halve"):
                sent = body[:len(body) // 2]
                length, kind = len(sent), content_type
            elif applies("cut"):
                sent, length, kind = body[:len(body) // 2], len(body), content_type
            else:
                return False
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(length))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(sent)
            if length != len(sent):
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
            return True

        def trickle(self, body, status=200, content_type="text/plain"):
            """Sends the headers at once and the body one byte a second."""
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.flush()
            if self.command == "HEAD":
                return
            for i in range(len(body)):
                if state.stopping.wait(1):
                    break
                try:
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                except OSError:
                    break
            self.close_connection = True

        def read_body(self):
            length = int(self.headers.get("Content-Length") or 0)
            if length > BODY_LIMIT:
                raise ValueError("body too large")
            return self.rfile.read(length) if length > 0 else b""

        def record(self, body):
            if self.path.startswith("/_"):
                return
            entry = {"method": self.command, "target": self.path,
                     "headers": [[k, v] for k, v in self.headers.items()],
                     "body": body.hex(), "tls": isinstance(self.connection, ssl.SSLSocket)}
            with state.lock:
                state.requests.append(entry)

        # -- proxying ---------------------------------------------------------------

        def proxy_allows(self):
            expected = "Basic " + base64.b64encode(state.proxy_auth.encode("utf-8")).decode()
            if self.headers.get("Proxy-Authorization") == expected:
                return True
            with state.lock:
                state.proxy_challenges += 1
            self.send_response(407)
            self.send_header("Proxy-Authenticate", 'Basic realm="globe"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return False

        def do_CONNECT(self):
            if not state.proxy_auth or not self.proxy_allows():
                if not state.proxy_auth:
                    self.answer(405, "text/plain", b"no proxy", service=False)
                return
            # Every tunnel ends on this machine: at the port asked for (another stand-in).
            try:
                port = int(self.path.rpartition(":")[2])
                upstream = socket.create_connection(("127.0.0.1", port), timeout=10)
                upstream.settimeout(None)
            except (ValueError, OSError):
                self.answer(502, "text/plain", b"no tunnel", service=False)
                return
            self.send_response(200, "Connection established")
            self.end_headers()
            self.wfile.flush()
            relay(self.connection, upstream, state.stopping)
            self.close_connection = True

        # -- dispatch ---------------------------------------------------------------

        def do_GET(self):
            self.dispatch(b"")

        def do_POST(self):
            try:
                body = self.read_body()
            except ValueError:
                self.answer(413, "text/plain", b"too large", service=False)
                return
            self.dispatch(body)

        def dispatch(self, body):
            if self.path.startswith("http://"):
                if state.proxy_auth and not self.proxy_allows():
                    return
                parts = urllib.parse.urlsplit(self.path)
                self.path = parts.path + ("?" + parts.query if parts.query else "")
            self.record(body)
            path, _, raw_query = self.path.partition("?")
            if path == "/_control":
                self.control(urllib.parse.parse_qs(raw_query))
                return
            if path in ("/_requests", "/_state", "/_reset"):
                self.introspect(path)
                return
            stall = state.get("stall")
            if stall == "1" or stall == path:
                state.stopping.wait(300)
                self.close_connection = True
                return
            self.serve(path, raw_query, body)

        def control(self, query):
            with state.lock:
                for name, values in query.items():
                    state.switches[name] = values[0]
            self.answer(200, "text/plain", b"ok", service=False)

        def introspect(self, path):
            with state.lock:
                if path == "/_reset":
                    state.requests = []
                    state.proxy_challenges = 0
                    data = {"ok": True}
                elif path == "/_requests":
                    data = state.requests
                else:
                    data = {"proxy_challenges": state.proxy_challenges,
                            "switches": state.switches}
            self.answer(200, "application/json", json.dumps(data).encode("utf-8"), service=False)

        def serve(self, path, raw_query, body):
            query = urllib.parse.parse_qs(raw_query, keep_blank_values=True)
            host = self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_address[1]
            if path == "/cgi-bin/version41.pl":
                if state.get("version") == "error":
                    self.answer(503, "text/plain", b"service unavailable")
                elif state.get("version") == "stall":
                    state.stopping.wait(300)
                    self.close_connection = True
                elif state.get("version") == "trickle":
                    self.trickle(dataservice.version_info(state, host))
                else:
                    self.answer(200, "text/plain", dataservice.version_info(state, host))
            elif path == "/cgi-bin/segloader11tc":
                if "find" in query:
                    data = dataservice.town_search(dataservice.decoded_find(raw_query))
                else:
                    data = dataservice.segment_towns(query)
                if data is None:
                    self.answer(400, "text/plain", b"bad segment")
                else:
                    self.answer(200, "application/octet-stream", data)
            elif path.startswith("/files/"):
                file_path = safe_join(os.path.join(state.root, "files") if state.root else None,
                                      path[len("/files/"):])
                status, kind, data = catalogue.read_file(file_path, "application/octet-stream")
                self.answer(status, kind, data)
            elif path == "/cgi-bin/PixmontTileCache.pl":
                self.serve_tile(dataservice.tile(raw_query))
            elif path == "/cgi-bin/getprofile_srtm1_cgi":
                self.serve_tile(dataservice.profile(raw_query))
            elif path.startswith("/maptile/2.1/maptile/newest/satellite.day/"):
                status, kind, data = dataservice.aerial(path, query, AERIAL_APP_ID,
                                                        AERIAL_APP_CODE)
                if status == 200:
                    self.serve_tile((kind, data))
                else:
                    self.answer(status, kind, data)
            elif path == "/xml/":
                if not catalogue.signature_ok(raw_query, state.sign_word):
                    self.answer(403, "text/plain", b"signature refused")
                    return
                data = catalogue.catalogue(raw_query)
                if data is None:
                    self.answer(400, "text/plain", b"bad query")
                else:
                    self.answer(200, "text/xml", data)
            elif path == "/cgi-bin/ImMapfiles":
                self.answer(*catalogue.overlay(state.root, query))
            elif path == "/cgi-bin/ifuserscenes":
                self.serve_scenes(query, body)
            elif path == "/cgi-bin/iffiles" and self.command == "POST":
                if self.forced():
                    return
                self.answer(200, "application/octet-stream", state.store.file_request(body))
            elif path == "/zedore/" and self.command == "POST":
                self.answer(200, "text/plain", account.login(body, state.get("login")))
            elif path == "/cgi-bin/contest.pl":
                self.answer(200, "text/plain", account.contest(state.get("marker")))
            else:
                page = webpages.web_page(path, query)
                if page is None:
                    self.answer(404, "text/plain", b"not found")
                else:
                    self.answer(200, "text/html; charset=utf-8", page)

        def serve_tile(self, tile):
            if tile is None:
                self.answer(404, "text/plain", b"no such tile")
            elif state.get("tile204") == "1" or tile[0] is None:
                self.answer(204, "", b"")
            else:
                self.answer(200, tile[0], tile[1])

        def serve_scenes(self, query, body):
            store = state.store
            lag = float(state.get("scenelag") or 0)
            if self.command == "POST":
                state.stopping.wait(lag)
                if state.get("refusesave") == "1":
                    self.answer(200, "text/plain", b"ERROR scene not saved\n")
                    return
                if self.forced():
                    return
                self.answer(200, "text/plain", store.save_scene(body))
                return
            command = query.get("command", [""])[0]
            owner = query.get("owner", [""])[0]
            name = fileservice.unescape_file_name(query.get("name", [""])[0])
            if command == "LIST":
                data = store.scene_list(owner)
                state.stopping.wait(2 * lag)
                self.answer(200, "text/plain", data)
            elif command == "LOAD":
                self.answer(200, "text/xml", store.load(owner, name))
            elif command == "DELE":
                if self.forced():
                    return
                self.answer(200, "text/plain", store.delete(owner, name))
            else:
                self.answer(400, "text/plain", b"unknown command")

    return Handler


def relay(a, b, stopping):
    """Copies bytes both ways until one side closes."""
    sockets = [a, b]
    try:
        while not stopping.is_set():
            readable, _, _ = select.select(sockets, [], [], 0.5)
            for s in readable:
                data = s.recv(65536)
                if not data:
                    return
                (b if s is a else a).sendall(data)
    except OSError:
        pass
    finally:
        b.close()


class GlobeServer(ThreadingHTTPServer):
    daemon_threads = True
    tls_context = None

    def finish_request(self, request, client_address):
        # A connection that starts with a TLS handshake record is served over TLS.
        connection = request
        try:
            request.settimeout(30)
            first = request.recv(1, socket.MSG_PEEK)
            request.settimeout(None)
            if first == b"\x16" and self.tls_context:
                connection = self.tls_context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return
        try:
            self.RequestHandlerClass(connection, client_address, self)
        finally:
            if connection is not request:
                try:
                    connection.close()
                except OSError:
                    pass


def make_certificate(folder):
    """A self-signed certificate for 127.0.0.1, localhost and the test names below
    "sphaerix.invalid" (reached through the proxy); None without openssl."""
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    try:
        result = subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
             "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:*.sphaerix.invalid",
             "-keyout", key, "-out", cert], capture_output=True)
    except OSError:
        return None
    return (cert, key) if result.returncode == 0 else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="port (default: any free one)")
    parser.add_argument("--root", help="folder of material files and overlays")
    parser.add_argument("--sign-word", default=catalogue.DEFAULT_SIGN_WORD,
                        help="signing word of the catalogue queries")
    parser.add_argument("--tls-cert", help="certificate (PEM) for HTTPS")
    parser.add_argument("--tls-key", help="private key of --tls-cert (PEM)")
    parser.add_argument("--proxy-auth", help="user:password a proxy client must send")
    parser.add_argument("--set", action="append", help="switch name=value")
    parser.add_argument("--tile-cache", help="folder of the drawn tiles (default: "
                        "build/globeserver/tilecache)")
    parser.add_argument("--store", help="file that keeps the users' scenes and files across "
                        "runs (default: in memory only)")
    parser.add_argument("--watch-stdin", action="store_true",
                        help="end when standard input closes")
    args = parser.parse_args()

    state = State(args)
    if args.tile_cache:
        gmttiles.set_cache_folder(os.path.abspath(args.tile_cache))
    server = GlobeServer(("127.0.0.1", args.port), make_handler(state))
    made_folder = None
    cert, key = args.tls_cert, args.tls_key
    built = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))), "build", "globeserver")
    if not cert and args.port == SAMPLE_PORT and os.path.exists(os.path.join(built, "key.pem")):
        # The sample set-up: the globe's default configuration trusts this certificate.
        cert, key = os.path.join(built, "cert.pem"), os.path.join(built, "key.pem")
    if not cert:
        made_folder = tempfile.TemporaryDirectory(prefix="globeserver-")
        made = make_certificate(made_folder.name)
        if made:
            cert, key = made
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.tls_context = context
    print("PORT %d" % server.server_address[1], flush=True)
    if made_folder and cert:
        print("CERT %s" % cert, flush=True)

    if args.watch_stdin:
        def watch():
            try:
                while sys.stdin.read(1):
                    pass
            except Exception:
                pass
            state.stopping.set()
            server.shutdown()
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    finally:
        state.stopping.set()
        server.server_close()
        if made_folder:
            made_folder.cleanup()


if __name__ == "__main__":
    main()
