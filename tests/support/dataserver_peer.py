#!/usr/bin/python3
"""A logging server's data protocol, spoken by a scriptable stand-in for the tests.

It listens on two loopback ports (the control and the data connection), converts every request
that arrives by the layout of its row in the protocol's tables, answers the client's fourteen
messages from a set of files it is given, and records what it received. It is written from the
protocol's tables directly and shares no code or layout description with the client.

Control: one JSON object per line on standard input, one answer per command on standard output.
At start it prints "ready CONTROL_PORT DATA_PORT".

  {"cmd": "files", "files": [FILE...], "data_set": HEX32}   the file set (listing order)
  {"cmd": "set", "list_batch": N, "info_batch": N, "chunk_limit": N, "reply_version": V,
                 "session": N, "availability": N, "second_value": N, "logging_path": TEXT}
  {"cmd": "script", "command": ID, "actions": [ACTION...]}  for the next requests of ID (0: any)
  {"cmd": "log"}             "ok N" and one line per request received since the last "clear"
  {"cmd": "clear"}
  {"cmd": "bytes", "index": I, "form": "wire"|"host", "offset": O, "length": L}  "ok HEX"
  {"cmd": "digest", "index": I, "form": "wire"|"host"}  "ok size=N md5=HEX" of a request
  {"cmd": "upload", "name": TEXT}  "ok size=N md5=HEX" of what 0x050D delivered
  {"cmd": "release"}         lets one held answer go (see "hold")
  {"cmd": "quit"}

FILE: {"name", "size", "seed", "data_count", "flag", "sequence", "link", "v552", "v560", "v564",
       "start": [s, num, den], "end": [...], "start_cause", "stop_cause", "first_data_number",
       "second_id", "file_id", "short_texts": [8], "long_texts": [8]}; identifiers are 32 hex
       digits of the 16 bytes as they lie in memory. File bytes: byte i is block[i % 4093] with
       block[j] = (seed * 131 + j * 31 + (j * j >> 3)) & 255; with "content_path" the bytes (and
       the size) of that file instead.

ACTION (one per request, in order): {"result": R} answers with that result and no body;
  {"silence": true} answers nothing; {"close": true} closes without answering;
  {"raw": HEX} sends these bytes as the answer; {"cut": K} sends the first K bytes of the answer
  and closes; {"stall": K} sends the first K bytes and then nothing; {"length": L} announces L;
  {"count": N} writes N as the answer's count; {"names": TEXT} lists this text;
  {"continuation": C}; {"version": V}; {"chunk_bytes": K} a chunk answer that claims the asked
  range but carries K bytes; {"extra_records": N} claims N records more than it carries;
  {"chunk_first": F} and {"chunk_last": L} give a chunk answer other offsets (its bytes follow
  them); {"hold": true} keeps the answer back until a "release" command (at most 60 s);
  {"trickle": MS} sends the answer in pieces of {"trickle_bytes": N} bytes (1 unless given) with
  MS milliseconds before each piece, and stops when the client has gone.
"""

import array
import hashlib
import json
import socket
import struct
import sys
import threading
import time
import urllib.parse


def version(major, minor):
    return (major << 24) | (minor << 16)


V30, V50, V51, V70 = version(3, 0), version(5, 0), version(5, 1), version(7, 0)
NAME_LIST_UNITS = 262144
MAX_MESSAGE = 64 << 20

# ---------------------------------------------------------------------------------------------
# The rows of the client's messages: (minimum version, fields); a field is (offset, type, units).
# Types: u16, u32, u64 (bytes reversed per unit) and guid (u32, u16, u16; its last eight bytes
# stay). Every row converts its header first.

REQUEST_ROWS = {
    0x0001: [(V30, [])],
    0x0201: [(V30, [(24, "u16", 256), (536, "u16", 72), (696, "u16", 24)]),
             (V51, [(24, "u16", 256), (536, "u16", 72), (696, "u16", 24), (744, "u64", 1)])],
    0x0203: [(V30, [(24, "u32", 1)])],
    0x0204: [(V30, [])],
    0x0501: [(V30, [(24, "guid", 1), (40, "guid", 1)])],
    0x0502: [(V30, [(24, "guid", 1), (40, "guid", 1)])],
    0x0503: [(V30, [])],
    0x0504: [(V30, [(24, "guid", 1), (40, "u32", 1), (48, "u16", NAME_LIST_UNITS)])],
    0x0505: [(V30, [(24, "guid", 1), (40, "guid", 1), (56, "u16", 260), (576, "u64", 1),
                    (584, "u64", 1)])],
    0x0507: [(V51, [(24, "u16", 256)])],
    0x050D: [(V51, [(24, "u16", 260), (544, "u64", 1), (552, "u64", 1)])],
    0x0A21: [(V70, [(24, "guid", 1), (48, "guid", 1), (64, "guid", 1)])],
    0x0A22: [(V70, [(24, "u16", 260)])],
    0x0A23: [(V70, [])],
}


def file_info_fields(later):
    fields = [(0, "u16", 256), (512, "u32", 1), (520, "u64", 1), (528, "guid", 1),
              (544, "u64", 1), (552, "u64", 1), (560, "u32", 1), (564, "u32", 1),
              (568, "u64", 1), (576, "u32", 2), (584, "u64", 1), (592, "u32", 2)]
    pairs = 600
    if later:
        fields += [(616, "guid", 1), (632, "guid", 1)]
        pairs = 648
    for k in range(8):
        fields += [(pairs + 208 * k, "u16", 24), (pairs + 208 * k + 48, "u16", 80)]
    return fields


FILE_INFO_V3 = file_info_fields(False)   # 2,264 bytes
FILE_INFO = file_info_fields(True)       # 2,312 bytes

# Reply rows: a list of fields, or ("records", size, fields) for the counted file information.
REPLY_ROWS = {
    0x10001: [(V30, [])],
    0x10201: [(V30, [(32, "u32", 1)])],
    0x10203: [(V30, [])],
    0x10204: [(V30, [])],
    0x10501: [(V30, [])],
    0x10502: [(V30, [])],
    0x10503: [(V30, [(32, "u32", 1), (40, "u16", NAME_LIST_UNITS)])],
    0x10504: [(V30, ("records", 2264, FILE_INFO_V3)), (V50, ("records", 2312, FILE_INFO))],
    0x10505: [(V30, [(32, "u64", 1), (40, "u64", 1)])],
    0x10507: [(V51, [(32, "u64", 1)])],
    0x1050D: [(V51, [])],
    0x10A21: [(V70, [(40, "u64", 1), (48, "u16", 260)])],
    0x10A22: [(V70, [(32 + off, ty, n) for off, ty, n in FILE_INFO])],
    0x10A23: [(V70, [(32, "u64", 1), (40, "u64", 1)])],
}


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def select_row(rows, ver):
    chosen = None
    for minimum, layout in rows:
        if s32(minimum) <= s32(ver) and (chosen is None or s32(chosen[0]) < s32(minimum)):
            chosen = (minimum, layout)
    return chosen


def swap_units(buf, offset, ty, units):
    if ty == "guid":
        for u in range(units):
            at = offset + 16 * u
            buf[at:at + 4] = buf[at:at + 4][::-1]
            buf[at + 4:at + 6] = buf[at + 4:at + 6][::-1]
            buf[at + 6:at + 8] = buf[at + 6:at + 8][::-1]
        return
    code, width = {"u16": ("H", 2), "u32": ("I", 4), "u64": ("Q", 8)}[ty]
    end = offset + width * units
    if end > len(buf):
        raise ValueError("field beyond the message")
    a = array.array(code, bytes(buf[offset:end]))
    a.byteswap()
    buf[offset:end] = a.tobytes()


def swap_request_header(buf):
    swap_units(buf, 0, "u64", 1)
    swap_units(buf, 8, "u32", 3)


def swap_reply_header(buf):
    swap_units(buf, 0, "u64", 1)
    swap_units(buf, 8, "u32", 6)


def request_to_host(buf):
    """Converts a received request by its row; None when no row fits."""
    command = struct.unpack_from(">I", buf, 16)[0]
    ver = struct.unpack_from(">I", buf, 8)[0]
    row = select_row(REQUEST_ROWS.get(command, []), ver)
    if row is None:
        return None
    swap_request_header(buf)
    for off, ty, n in row[1]:
        swap_units(buf, off, ty, n)
    return row[0]


def reply_to_network(buf):
    """Converts an answer built in host order by the row of its own id and version."""
    reply_id, ver = struct.unpack_from("<I", buf, 20)[0], struct.unpack_from("<I", buf, 12)[0]
    row = select_row(REPLY_ROWS.get(reply_id, []), ver)
    if row is None:
        return
    layout = row[1]
    if isinstance(layout, tuple):
        _, size, fields = layout
        count = s32(struct.unpack_from("<I", buf, 32)[0])  # read before it is converted
        swap_units(buf, 32, "u32", 1)
        for i in range(max(count, 0)):
            base = 40 + i * size
            if base + size > len(buf):
                break
            for off, ty, n in fields:
                swap_units(buf, base + off, ty, n)
    else:
        for off, ty, n in layout:
            swap_units(buf, off, ty, n)
    swap_reply_header(buf)


# ---------------------------------------------------------------------------------------------
# Texts and values

def text_at(buf, offset, units):
    raw = bytes(buf[offset:offset + 2 * units])
    s = raw.decode("utf-16-le", errors="surrogatepass")
    return s.split("\0", 1)[0]


def put_text(buf, offset, units, text):
    data = text.encode("utf-16-le", errors="surrogatepass")[:2 * (units - 1)]
    buf[offset:offset + 2 * units] = data + bytes(2 * units - len(data))


def guid_bytes(text):
    return bytes.fromhex(text) if text else bytes(16)


def quote(s):
    return urllib.parse.quote(s, safe="")


BLOCK = 4093


def file_bytes(seed, first, last):
    block = bytes(((seed * 131 + j * 31 + ((j * j) >> 3)) & 255) for j in range(BLOCK))
    start = first % BLOCK
    n = last - first + 1
    reps = (start + n) // BLOCK + 1
    return (block * reps)[start:start + n]


class File:
    def __init__(self, fields, index):
        self.name = fields["name"]
        self.size = int(fields.get("size", 0))
        self.seed = int(fields.get("seed", index + 1))
        self.fields = fields
        self.content = None
        if "content_path" in fields:
            with open(fields["content_path"], "rb") as f:
                self.content = f.read()
            self.size = len(self.content)

    def bytes(self, first, last):
        if self.content is not None:
            return self.content[first:last + 1]
        return file_bytes(self.seed, first, last)

    def info_record(self, later):
        s = self.fields
        rec = bytearray(2312 if later else 2264)
        put_text(rec, 0, 256, self.name)
        struct.pack_into("<I", rec, 512, int(s.get("data_count", 0)))
        rec[516] = int(s.get("flag", 0)) & 255
        struct.pack_into("<Q", rec, 520, self.size)
        rec[528:544] = guid_bytes(s.get("sequence"))
        struct.pack_into("<Q", rec, 544, int(s.get("link", 0)))
        struct.pack_into("<Q", rec, 552, int(s.get("v552", 0)))
        struct.pack_into("<I", rec, 560, int(s.get("v560", 0)))
        struct.pack_into("<I", rec, 564, int(s.get("v564", 0)))
        for at, key in ((568, "start"), (584, "end")):
            sec, num, den = s.get(key, [0, 0, 1])
            struct.pack_into("<qII", rec, at, int(sec), int(num), int(den))
        pairs = 600
        if later:
            struct.pack_into("<IIQ", rec, 600, int(s.get("start_cause", 0)),
                             int(s.get("stop_cause", 0)), int(s.get("first_data_number", 0)))
            rec[616:632] = guid_bytes(s.get("second_id"))
            rec[632:648] = guid_bytes(s.get("file_id"))
            pairs = 648
        shorts = s.get("short_texts", [""] * 8)
        longs = s.get("long_texts", [""] * 8)
        for k in range(8):
            put_text(rec, pairs + 208 * k, 24, shorts[k])
            put_text(rec, pairs + 208 * k + 48, 80, longs[k])
        return rec


# ---------------------------------------------------------------------------------------------
# The server

class Server:
    def __init__(self):
        self.lock = threading.Lock()
        self.files = []
        self.by_name = {}
        self.data_set = bytes(16)
        self.list_batch = 1 << 30
        self.info_batch = 500
        self.chunk_limit = 1 << 20
        self.reply_version = None
        self.session = 0x5EED
        self.availability = 0
        self.second_value = 7
        self.logging_path = ""
        self.scripts = {}
        self.log = []
        self.uploads = {}
        self.list_cursor = {}
        self.held = threading.Semaphore(0)

    # -- control ---------------------------------------------------------------------------
    def control(self, c):
        cmd = c.get("cmd")
        with self.lock:
            if cmd == "files":
                self.files = [File(f, i) for i, f in enumerate(c.get("files", []))]
                self.by_name = {f.name: f for f in self.files}
                if "data_set" in c:
                    self.data_set = guid_bytes(c["data_set"])
                return "ok"
            if cmd == "set":
                for key in ("list_batch", "info_batch", "chunk_limit", "session",
                            "availability", "second_value"):
                    if key in c:
                        setattr(self, key, int(c[key]))
                if "reply_version" in c:
                    self.reply_version = c["reply_version"]
                if "logging_path" in c:
                    self.logging_path = c["logging_path"]
                return "ok"
            if cmd == "script":
                self.scripts.setdefault(int(c.get("command", 0)), []).extend(c.get("actions", []))
                return "ok"
            if cmd == "clear":
                self.log = []
                self.scripts = {}
                return "ok"
            if cmd == "log":
                lines = [entry["line"] for entry in self.log]
                return "\n".join([f"ok {len(lines)}"] + lines)
            if cmd == "bytes":
                entry = self.log[int(c["index"])]
                data = entry["wire" if c.get("form") == "wire" else "host"]
                o, n = int(c.get("offset", 0)), int(c.get("length", len(data)))
                return "ok " + bytes(data[o:o + n]).hex()
            if cmd == "digest":
                entry = self.log[int(c["index"])]
                data = entry["wire" if c.get("form") == "wire" else "host"]
                return f"ok size={len(data)} md5={hashlib.md5(data).hexdigest()}"
            if cmd == "release":
                self.held.release()
                return "ok"
            if cmd == "upload":
                data = bytes(self.uploads.get(c.get("name", ""), b""))
                return f"ok size={len(data)} md5={hashlib.md5(data).hexdigest()}"
        return "error unknown command"

    def take_action(self, command):
        with self.lock:
            for key in (command, 0):
                queue = self.scripts.get(key)
                if queue:
                    return queue.pop(0)
        return {}

    # -- requests --------------------------------------------------------------------------
    def serve(self, conn, label):
        try:
            while True:
                head = recv_exact(conn, 8)
                if head is None:
                    return
                length = struct.unpack(">Q", head)[0]
                if length < 24 or length > MAX_MESSAGE:
                    self.record(label, bytearray(head), None, {"error": "bad length"})
                    return
                rest = recv_exact(conn, length - 8)
                if rest is None:
                    return
                wire = bytearray(head + rest)
                host = bytearray(wire)
                row = request_to_host(host)
                if row is None:
                    self.record(label, wire, None, {"error": "no row"})
                    return
                if not self.answer(conn, label, wire, host):
                    return
        except (ConnectionError, OSError):
            return
        finally:
            try:
                conn.close()
            except OSError:
                pass

    def record(self, label, wire, host, fields):
        with self.lock:
            index = len(self.log)
            parts = [f"index={index}", f"conn={label}", f"wire_length={len(wire)}"]
            if host is not None:
                length, ver, seq, command = struct.unpack_from("<QIII", host, 0)
                parts += [f"command={command}", f"version={ver}", f"seq={seq}",
                          f"length={length}", f"pad={host[20:24].hex()}"]
            for k, v in fields.items():
                parts.append(f"{k}={quote(str(v))}")
            self.log.append({"line": " ".join(parts), "wire": bytes(wire),
                             "host": bytes(host) if host is not None else b""})

    def answer(self, conn, label, wire, host):
        length, ver, seq, command = struct.unpack_from("<QIII", host, 0)
        action = self.take_action(command)
        fields, body, continuation, result = {}, b"", 0, 0
        with self.lock:
            handler = getattr(self, f"on_{command:04x}", None)
            if handler is not None:
                body, continuation, result = handler(host, fields, action)
        self.record(label, wire, host, fields)
        if action.get("hold"):
            self.held.acquire(timeout=60)
        if action.get("close"):
            return False
        if action.get("silence"):
            return True
        if "raw" in action:
            conn.sendall(bytes.fromhex(action["raw"]))
            return True
        result = int(action.get("result", result))
        reply_ver = int(action.get("version", self.reply_version if self.reply_version is not None
                                   else ver))
        if result != 0:
            body = b""
        if "continuation" in action:
            continuation = int(action["continuation"])
        reply = bytearray(32) + bytearray(body)
        struct.pack_into("<QIIIIiI", reply, 0, len(reply), 0, reply_ver, seq, 0x10000 + command,
                         result, continuation)
        if result == 0:
            reply_to_network(reply)
        else:
            swap_reply_header(reply)
        if "length" in action:
            struct.pack_into(">Q", reply, 0, int(action["length"]))
        if "cut" in action:
            conn.sendall(bytes(reply[:int(action["cut"])]))
            return False
        if "stall" in action:
            conn.sendall(bytes(reply[:int(action["stall"])]))
            return True
        if "trickle" in action:
            pause = int(action["trickle"]) / 1000.0
            step = max(1, int(action.get("trickle_bytes", 1)))
            for at in range(0, len(reply), step):
                time.sleep(pause)
                conn.sendall(bytes(reply[at:at + step]))
            return True
        conn.sendall(bytes(reply))
        return True

    # -- the client's messages (host order in, host-order body out) ------------------------
    def on_0001(self, host, fields, action):
        return b"", 0, 0

    def on_0201(self, host, fields, action):
        fields["host_name"] = text_at(host, 24, 256)
        fields["login_text"] = text_at(host, 536, 72)
        fields["login_id"] = bytes(host[680:696]).hex()
        fields["client"] = text_at(host, 696, 24)
        fields["login_number"] = struct.unpack_from("<q", host, 744)[0]
        return struct.pack("<II", self.session, 0), 0, 0

    def on_0203(self, host, fields, action):
        fields["session"] = struct.unpack_from("<I", host, 24)[0]
        return b"", 0, 0

    def on_0204(self, host, fields, action):
        return b"", 0, 0

    def on_0501(self, host, fields, action):
        fields["data_set"] = bytes(host[24:40]).hex()
        fields["second"] = bytes(host[40:56]).hex()
        return b"", 0, 0

    def on_0502(self, host, fields, action):
        return b"", 0, 0

    def on_0503(self, host, fields, action):
        repeat = host[24]
        fields["repeat"] = repeat
        cursor = self.list_cursor.get("list", 0) if repeat else 0
        names = [f.name for f in self.files][cursor:cursor + self.list_batch]
        cursor += len(names)
        self.list_cursor["list"] = cursor
        more = 1 if cursor < len(self.files) else 0
        text = action.get("names", "|".join(names))
        count = int(action.get("count", len(names)))
        body = bytearray(8 + 2 * NAME_LIST_UNITS)
        struct.pack_into("<i", body, 0, count)
        put_text(body, 8, NAME_LIST_UNITS, text)
        return bytes(body), more, 0

    def on_0504(self, host, fields, action):
        count = struct.unpack_from("<i", host, 40)[0]
        text = text_at(host, 48, NAME_LIST_UNITS)
        names = text.split("|") if count > 0 else []
        fields["count"] = count
        fields["names"] = len(names)
        fields["first_name"] = names[0] if names else ""
        fields["last_name"] = names[-1] if names else ""
        ver = struct.unpack_from("<I", host, 8)[0]
        reply_ver = int(action.get("version", self.reply_version if self.reply_version is not None
                                   else ver))
        later = s32(reply_ver) >= s32(V50)
        answered = names[:self.info_batch]
        records = [self.by_name[n].info_record(later) for n in answered if n in self.by_name]
        claimed = int(action.get("count", len(records) + int(action.get("extra_records", 0))))
        body = bytearray(struct.pack("<II", claimed & 0xFFFFFFFF, 0))
        for r in records:
            body += r
        more = 1 if len(answered) < len(names) else 0
        return bytes(body), more, 0

    def chunk(self, name, first, last, fields, action):
        fields["name"] = name
        fields["first"] = first
        fields["last"] = last
        f = self.by_name.get(name)
        if f is None:
            return b"", 0, 10
        if first >= f.size or last < first:
            return b"", 0, 10
        end = min(last, f.size - 1, first + self.chunk_limit - 1)
        data = f.bytes(first, end)
        if "chunk_bytes" in action:
            end = last
            data = data[:int(action["chunk_bytes"])]
        if "chunk_first" in action or "chunk_last" in action:
            first = int(action.get("chunk_first", first))
            end = int(action.get("chunk_last", end))
            data = f.bytes(first, end)
        return struct.pack("<QQ", first, end) + data, 0, 0

    def on_0505(self, host, fields, action):
        # The row converts a GUID pair, a 260-unit text and two 64-bit fields; the client put a
        # name at 24 and its two offsets at 536 and 544, which the inverse conversion restores.
        name = text_at(host, 24, 256)
        first, last = struct.unpack_from("<QQ", host, 536)
        return self.chunk(name, first, last, fields, action)

    def on_0507(self, host, fields, action):
        name = text_at(host, 24, 256)
        fields["name"] = name
        f = self.by_name.get(name)
        if f is None:
            return b"", 0, 10
        return struct.pack("<Q", f.size), 0, 0

    def on_050d(self, host, fields, action):
        name = text_at(host, 24, 260)
        first, last = struct.unpack_from("<qq", host, 544)
        flag = host[560]
        data = bytes(host[568:])
        fields.update(name=name, first=first, last=last, flag=flag, bytes=len(data))
        if last - first + 1 != len(data):
            return b"", 0, 6
        if first == 0:
            self.uploads[name] = bytearray()
        store = self.uploads.setdefault(name, bytearray())
        if first != len(store):
            return b"", 0, 6
        store += data
        return b"", 0, 0

    def on_0a21(self, host, fields, action):
        fields["data_set"] = bytes(host[24:40]).hex()
        fields["number1"], fields["number2"] = struct.unpack_from("<ii", host, 40)
        fields["id1"] = bytes(host[48:64]).hex()
        fields["id2"] = bytes(host[64:80]).hex()
        body = bytearray(8 + 8 + 520)
        struct.pack_into("<I", body, 0, self.availability)
        struct.pack_into("<q", body, 8, self.second_value)
        put_text(body, 16, 260, self.logging_path)
        return bytes(body), 0, 0

    def on_0a22(self, host, fields, action):
        path = text_at(host, 24, 260)
        fields["path"] = path
        name = path.replace("/", "\\").rsplit("\\", 1)[-1]
        f = self.by_name.get(name)
        if f is None:
            return b"", 0, 10
        return bytes(f.info_record(True)), 0, 0

    def on_0a23(self, host, fields, action):
        # The row converts nothing of the body: it arrives in the sender's order.
        path = text_at(host, 24, 256)
        first, last = struct.unpack_from("<QQ", host, 544)
        fields["marker"] = host[560]
        name = path.replace("/", "\\").rsplit("\\", 1)[-1]
        body, more, result = self.chunk(name, first, last, fields, action)
        fields["name"] = path
        return body, more, result


def recv_exact(conn, n):
    chunks = []
    while n > 0:
        data = conn.recv(min(n, 1 << 20))
        if not data:
            return None
        chunks.append(data)
        n -= len(data)
    return b"".join(chunks)


def listen(server, label):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(16)

    def loop():
        while True:
            try:
                conn, _ = s.accept()
            except OSError:
                return
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=server.serve, args=(conn, label), daemon=True).start()

    threading.Thread(target=loop, daemon=True).start()
    return s.getsockname()[1]


def main():
    server = Server()
    control_port = listen(server, "control")
    data_port = listen(server, "data")
    print(f"ready {control_port} {data_port}", flush=True)
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            c = json.loads(line)
        except ValueError:
            print("error bad json", flush=True)
            continue
        if c.get("cmd") == "quit":
            print("ok", flush=True)
            return
        try:
            print(server.control(c), flush=True)
        except Exception as e:  # the test sees the reason and fails
            print(f"error {type(e).__name__}: {e}", flush=True)


if __name__ == "__main__":
    main()
