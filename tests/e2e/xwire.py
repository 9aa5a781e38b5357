"""Just enough of the X11 wire protocol to do what a window manager does when
the close button is clicked (send WM_DELETE_WINDOW to the window's owner), and
to time every drawing on a window (the DAMAGE extension). Standard library
only; talks to the local socket of a display like ":91"."""

import os
import select
import socket
import struct
import time


class XError(Exception):
    pass


def _pad(n):
    return (4 - n % 4) % 4


class XConnection:
    def __init__(self, display):
        number = display.split(":", 1)[1].split(".", 1)[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(10)
        self.sock.connect("/tmp/.X11-unix/X" + number)
        auth_name, auth_data = self._cookie(display, number)
        setup = struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(auth_name), len(auth_data))
        setup += auth_name + b"\0" * _pad(len(auth_name)) + auth_data + b"\0" * _pad(len(auth_data))
        self.sock.sendall(setup)
        head = self._read(8)
        extra = self._read(struct.unpack("<H", head[6:8])[0] * 4)
        if head[0] != 1:
            raise XError("connection refused: " + extra[: head[1]].decode(errors="replace"))
        self.resource_base = struct.unpack("<I", extra[4:8])[0]  # the first id this client may give

    @staticmethod
    def _cookie(display, number):
        """The MIT-MAGIC-COOKIE-1 for this display from XAUTHORITY, if any."""
        path = os.environ.get("XAUTHORITY", os.path.expanduser("~/.Xauthority"))
        try:
            data = open(path, "rb").read()
        except OSError:
            return b"", b""
        at = 0
        while at + 2 <= len(data):
            at += 2  # family
            fields = []
            for _ in range(4):
                (n,) = struct.unpack(">H", data[at:at + 2])
                fields.append(data[at + 2:at + 2 + n])
                at += 2 + n
            if fields[1].decode(errors="replace") == number and fields[2] == b"MIT-MAGIC-COOKIE-1":
                return fields[2], fields[3]
        return b"", b""

    def _read(self, n):
        out = b""
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise XError("connection closed")
            out += chunk
        return out

    def _reply(self):
        # Events every client gets (MappingNotify when a fake keyboard takes
        # over) come between the replies; they are 32 bytes and skipped.
        while True:
            head = self._read(32)
            if head[0] == 0:
                raise XError("X error code %d" % head[1])
            if head[0] == 1:
                return head + self._read(struct.unpack("<I", head[4:8])[0] * 4)

    def extension(self, name):
        """(major opcode, first event code) of an extension the server has."""
        raw = name.encode()
        self.sock.sendall(struct.pack("<BxHHxx", 98, 2 + (len(raw) + _pad(len(raw))) // 4, len(raw))
                          + raw + b"\0" * _pad(len(raw)))
        reply = self._reply()
        if not reply[8]:
            raise XError("no %s extension" % name)
        return reply[9], reply[10]

    def intern_atom(self, name):
        raw = name.encode()
        request = struct.pack("<BBHHxx", 16, 0, 2 + (len(raw) + _pad(len(raw))) // 4, len(raw))
        self.sock.sendall(request + raw + b"\0" * _pad(len(raw)))
        return struct.unpack("<I", self._reply()[8:12])[0]

    def sync(self):
        """Round trip (GetInputFocus), so everything sent before has been handled."""
        self.sock.sendall(struct.pack("<BxH", 43, 1))
        self._reply()

    def send_delete_window(self, window):
        protocols = self.intern_atom("WM_PROTOCOLS")
        delete = self.intern_atom("WM_DELETE_WINDOW")
        # ClientMessage, format 32: data l[0] = WM_DELETE_WINDOW, l[1] = CurrentTime.
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        # Event mask 0: delivered to the client that created the window.
        self.sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        self.sync()

    def close(self):
        self.sock.close()


class DrawingClock(XConnection):
    """The server's timestamps (ms) of the drawings on one window: each frame the
    game presents damages the window, and the DAMAGE extension reports it."""

    def __init__(self, display, window):
        super().__init__(display)
        self.opcode, self.notify = self.extension("DAMAGE")
        self.sock.sendall(struct.pack("<BBHII", self.opcode, 0, 3, 1, 1))  # QueryVersion 1.1
        self._reply()
        # Create, level RawRectangles: one event for every drawing, none merged.
        self.sock.sendall(struct.pack("<BBHIIBxxx", self.opcode, 1, 4, self.resource_base, window, 0))
        self.sync()
        self.pending = b""

    def stamps(self, seconds):
        """Timestamps of the drawings reported in the next seconds."""
        found = []
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return found
            if not select.select([self.sock], [], [], left)[0]:
                continue
            chunk = self.sock.recv(65536)
            if not chunk:
                raise XError("connection closed")
            self.pending += chunk
            while len(self.pending) >= 32:
                event, self.pending = self.pending[:32], self.pending[32:]
                if event[0] == 0:
                    raise XError("X error code %d" % event[1])
                if event[0] & 0x7F == self.notify:
                    found.append(struct.unpack("<I", event[12:16])[0])


def send_delete_window(display, window):
    connection = XConnection(display)
    try:
        connection.send_delete_window(window)
    finally:
        connection.close()
