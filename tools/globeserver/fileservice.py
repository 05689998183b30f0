# -*- coding: utf-8 -*-
"""The account server's scene and file service, kept in memory for the server's life, or, with
a store file, also in that file, so that users' scenes and files outlive the server as they
would on the real one (the publisher's scenes always come from scenestore).

Scenes: GET "/cgi-bin/ifuserscenes?command=LIST|LOAD|DELE&owner=..&name=.." and POST of a
scene document that starts with the upload header lines "HEADER START", "COMMAND SAVE",
"OWNER <owner>", "NAME <name>", "HEADER END" (tab-separated, owner and name plain Latin-1); a
save and a deletion are answered with the owner's new list. The name of a load or deletion
comes escaped as the globe escapes file names ("0x" and two hex digits per other byte). Lists: "USERDIR START", one "FILE name number" per scene,
"USERDIR END".

Files: POST "/cgi-bin/iffiles" with the 128-byte request header (int32 magic 5551, int32
checksum of bytes 16..127, int32 command 0 save / 1 load / 3 delete, int32 reserved, three
32-byte names: user, folder, file), followed by the data of a save. A missing file is answered
"ERROR file not found".

Store file: JSON {"version": 1, "counter": n, "scenes": [[owner, name, number, document]],
"files": [[user, folder, file, data]], "flight_users": [user, ...]}, documents and data in
base64. It is replaced whole after every change (written beside it, then renamed); a file that
cannot be read is set aside as "<file>.unreadable" and the store starts empty.

Flights: the folder "flights" holds a user's flypath files and their list "flypaths.txt" (one
"SCENE<TAB>number<TAB>name<TAB>file" line per flypath, CR LF). A user's first request for that
folder finds one sample flypath, a round flight over Germany, as "000001.xml"."""

import base64
import json
import os
import struct
import sys
import tempfile
import threading

import scenestore

HEADER = struct.Struct("<iiii32s32s32s16s")
assert HEADER.size == 128
MAGIC = 5551
SAVE, LOAD, DELETE = 0, 1, 3

# The publisher's shared scenes: the sample scenes of scenestore.
PUBLISHER = scenestore.PUBLISHER

FLIGHTS = "flights"
FLIGHT_LIST = "flypaths.txt"
SAMPLE_FLIGHT_NAME = "Rundflug Deutschland"
SAMPLE_FLIGHT_FILE = "000001.xml"
# Longitude, latitude: Cologne, Frankfurt, Munich, Berlin, Hamburg.
SAMPLE_FLIGHT_POINTS = [(6.96, 50.94), (8.68, 50.11), (11.58, 48.14), (13.40, 52.52),
                        (9.99, 53.55)]


def unescape_file_name(text):
    """A scene name as the globe sends it: bytes other than letters, digits, "_", "-" and
    space as "0x" and two hex digits, the bytes UTF-8 as the lists give them."""
    out, i = bytearray(), 0
    data = text.encode("utf-8")
    while i < len(data):
        if data[i:i + 2] == b"0x" and i + 4 <= len(data):
            try:
                out.append(int(data[i + 2:i + 4], 16))
                i += 4
                continue
            except ValueError:
                pass
        out.append(data[i])
        i += 1
    return out.decode("utf-8", "replace")


def sample_flight(user):
    """The flypath file as the globe writes it: a leading comment, then the document."""
    verts = "".join("  <vert>%g %g 0</vert>\n" % p for p in SAMPLE_FLIGHT_POINTS)
    text = ("<!-- [%s] -->\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx-flypath>\n"
            "<document>\n<user>%s</user>\n<name>%s</name>\n<flypath>\n<tilt>0</tilt>\n"
            "<altitude>900</altitude>\n%s</flypath>\n</document>\n</tpx-flypath>\n"
            % (SAMPLE_FLIGHT_NAME, scenestore.escape(user), SAMPLE_FLIGHT_NAME, verts))
    return text.encode("utf-8")


def sample_flight_list():
    return ("SCENE\t1\t%s\t%s\r\n" % (SAMPLE_FLIGHT_NAME, SAMPLE_FLIGHT_FILE)).encode("utf-8")


STORE_VERSION = 1


def _b64(data):
    return base64.b64encode(data).decode("ascii")


class Store:
    def __init__(self, path=None):
        self.lock = threading.Lock()
        self.path = path
        self.scenes = {PUBLISHER: scenestore.sample_scenes()}
        self.files = {}
        self.counter = 10
        self.flight_users = set()
        if path:
            self._read()

    # -- the store file ------------------------------------------------------------------

    def _read(self):
        try:
            with open(self.path, "rb") as f:
                data = json.loads(f.read().decode("utf-8"))
            if not isinstance(data, dict):
                raise ValueError("store is no object")
            if data.get("version") != STORE_VERSION:
                raise ValueError("store version %r" % data.get("version"))
            scenes, files = {}, {}
            for owner, name, number, document in data["scenes"]:
                if owner != PUBLISHER:
                    scenes.setdefault(str(owner), {})[str(name)] = (
                        base64.b64decode(document, validate=True), int(number))
            for user, folder, name, body in data["files"]:
                files[(str(user), str(folder), str(name))] = base64.b64decode(body, validate=True)
            counter = int(data["counter"])
            flight_users = {str(u) for u in data["flight_users"]}
        except FileNotFoundError:
            return
        except (OSError, ValueError, KeyError, TypeError, AttributeError, RecursionError,
                OverflowError, MemoryError) as e:
            # Also too deep a nesting, a number too large for an integer (1e400) or a field of
            # another kind than the store's. Kept for a look, not overwritten by the next save.
            aside = self.path + ".unreadable"
            print("globeserver: store %s not read (%s), set aside as %s" % (self.path, e, aside),
                  file=sys.stderr, flush=True)
            try:
                os.replace(self.path, aside)
            except OSError:
                pass
            return
        for owner, entries in scenes.items():
            self.scenes.setdefault(owner, {}).update(entries)
        self.files = files
        self.counter = max(self.counter, counter)
        self.flight_users = flight_users

    def _save(self):
        """Writes the store file whole; called with the lock held."""
        if not self.path:
            return
        data = {"version": STORE_VERSION, "counter": self.counter,
                "scenes": [[owner, name, number, _b64(document)]
                           for owner, entries in sorted(self.scenes.items()) if owner != PUBLISHER
                           for name, (document, number) in sorted(entries.items())],
                "files": [[user, folder, name, _b64(body)]
                          for (user, folder, name), body in sorted(self.files.items())],
                "flight_users": sorted(self.flight_users)}
        folder = os.path.dirname(os.path.abspath(self.path))
        os.makedirs(folder, exist_ok=True)
        fd, temporary = tempfile.mkstemp(prefix=".store-", dir=folder)
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(json.dumps(data).encode("utf-8"))
                f.flush()
                os.fsync(f.fileno())
            os.replace(temporary, self.path)
        except BaseException:
            try:
                os.unlink(temporary)
            except OSError:
                pass
            raise

    # -- services ------------------------------------------------------------------------

    def scene_list(self, owner):
        with self.lock:
            scenes = sorted(self.scenes.get(owner, {}).items())
        lines = ["USERDIR\tSTART"] + ["FILE\t%s\t%d" % (n, v[1]) for n, v in scenes]
        lines.append("USERDIR\tEND")
        return ("\r\n".join(lines) + "\r\n").encode("utf-8")

    def load(self, owner, name):
        with self.lock:
            entry = self.scenes.get(owner, {}).get(name)
        return entry[0] if entry else b"ERROR scene not found\n"

    def delete(self, owner, name):
        with self.lock:
            if self.scenes.get(owner, {}).pop(name, None) is not None:
                self._save()
        return self.scene_list(owner)

    def save_scene(self, body):
        fields = {}
        for line in body.split(b"\n")[:5]:
            key, _, value = line.rstrip(b"\r").partition(b"\t")
            # Owner and scene name are plain Latin-1 bytes up to the line end.
            fields[key] = value.decode("latin-1")
        if fields.get(b"COMMAND") != "SAVE" or not fields.get(b"OWNER") or not fields.get(b"NAME"):
            return b"ERROR no upload header\n"
        with self.lock:
            self.counter += 1
            self.scenes.setdefault(fields[b"OWNER"], {})[fields[b"NAME"]] = (body, self.counter)
            self._save()
        return self.scene_list(fields[b"OWNER"])

    def file_request(self, body):
        if len(body) < HEADER.size:
            return b"ERROR short header\n"
        magic, checksum, command, _, user, folder, name, _ = HEADER.unpack(body[:HEADER.size])
        if magic != MAGIC or checksum != sum(body[16:HEADER.size]):
            return b"ERROR bad header\n"
        key = tuple(n.split(b"\0", 1)[0].decode("utf-8", "replace") for n in (user, folder, name))
        with self.lock:
            changed = False
            if key[1] == FLIGHTS and key[0] not in self.flight_users:
                self.flight_users.add(key[0])
                self.files[(key[0], FLIGHTS, FLIGHT_LIST)] = sample_flight_list()
                self.files[(key[0], FLIGHTS, SAMPLE_FLIGHT_FILE)] = sample_flight(key[0])
                changed = True
            answer = b"ERROR unknown command\n"
            if command == SAVE:
                self.files[key] = body[HEADER.size:]
                changed, answer = True, b"OK\n"
            elif command == LOAD:
                answer = self.files.get(key, b"ERROR file not found\n")
            elif command == DELETE:
                changed = self.files.pop(key, None) is not None or changed
                answer = b"OK\n"
            if changed:
                self._save()
        return answer
