#!/usr/bin/env python3
"""Serves the files of one folder on 127.0.0.1 for the note editor tests.

   picture_server.py FOLDER
Prints "PORT <n>" once listening. GET /stall/... never answers; GET /pick?name=N&kind=bild
serves N; every request path is appended to FOLDER/requests.log. Ends when its standard input closes."""
import http.server
import os
import sys
import threading
import time
import urllib.parse

folder = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(folder, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        if self.path.startswith("/stall/"):
            time.sleep(120)
            return
        name = os.path.basename(self.path.split("?")[0])
        if name == "pick":
            # A picture chosen by its query, as picture scripts of web sites do.
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            name = query.get("name", [""])[0] if query.get("kind") == ["bild"] else ""
        path = os.path.join(folder, name)
        if not name or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
server.shutdown()
