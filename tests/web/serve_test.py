#!/usr/bin/env python3
"""The page's server (web/serve.py) on a small site of its own, over loopback:
only regular files inside the site, no listings, no way out by links or by
"..", and idle or slow connections neither pile up nor hold it for ever."""

import sys

sys.dont_write_bytecode = True

import http.client
import os
import select
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, "..", "..", "web", "serve.py")
SECRET = b"outside the site"


class Served:
    """serve.py on folder, with a short time-out and few connections."""

    def __init__(self, folder, timeout=0.5, connections=8):
        self.process = subprocess.Popen([sys.executable, SERVE, folder, "--timeout", str(timeout),
                                         "--connections", str(connections)], stdout=subprocess.PIPE, text=True)
        address = self.process.stdout.readline().strip()
        self.port = int(address.rsplit(":", 1)[1].rstrip("/"))

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.putrequest("GET", path, skip_accept_encoding=True)
            connection.endheaders()
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def sockets(self):
        """How many sockets the server holds open."""
        fds = os.path.join("/proc", str(self.process.pid), "fd")
        return sum(1 for fd in os.listdir(fds) if os.readlink(os.path.join(fds, fd)).startswith("socket:"))

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="torvel-serve-")
        site = os.path.join(self.root, "site")
        outside = os.path.join(self.root, "outside")
        for folder in (site, outside, os.path.join(site, "sounds"), os.path.join(site, "help")):
            os.makedirs(folder)
        for path, text in (("site/index.html", b"the page"), ("site/page.js", b"the script"),
                           ("site/help/index.html", b"help page"), ("outside/secret.txt", SECRET),
                           ("secret.txt", SECRET)):
            with open(os.path.join(self.root, path), "wb") as out:
                out.write(text)
        os.symlink(outside, os.path.join(site, "linked"))
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(site, "secret.txt"))
        os.symlink(os.path.join(site, "page.js"), os.path.join(site, "alias.js"))  # a link that stays inside
        self.server = Served(site)

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    def test_only_regular_files_inside_the_site(self):
        cases = [
            ("/", 200, b"the page"),
            ("/page.js?v=1", 200, b"the script"),
            ("/alias.js", 200, b"the script"),
            ("/help/", 200, b"help page"),
            ("/sounds/", 404, None),        # a folder without a page: no listing
            ("/sounds", 404, None),
            ("/linked/", 404, None),        # a link to a folder outside
            ("/linked/secret.txt", 404, None),
            ("/secret.txt", 404, None),     # a link to a file outside
            ("/missing.js", 404, None),
        ]
        for path, status, body in cases:
            with self.subTest(path=path):
                got_status, got_body = self.server.get(path)
                self.assertEqual(got_status, status)
                self.assertNotIn(SECRET, got_body)
                if body is not None:
                    self.assertEqual(got_body, body)

    def test_dot_dot_refused_in_every_encoding(self):
        for path in ("/../outside/secret.txt", "/%2e%2e/outside/secret.txt", "/%2E%2E%2Foutside%2Fsecret.txt",
                     "/..%2foutside/secret.txt", "/.%2e/outside/secret.txt", "/..%5coutside%5csecret.txt",
                     "/help/..%2f..%2foutside/secret.txt", "/%252e%252e/outside/secret.txt",
                     "/%c0%ae%c0%ae/outside/secret.txt"):
            with self.subTest(path=path):
                status, body = self.server.get(path)
                self.assertEqual(status, 404)
                self.assertNotIn(SECRET, body)

    def test_idle_connections_are_bounded_and_closed(self):
        idle = []
        try:
            for _ in range(24):
                connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=10)
                connection.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")  # never finished
                idle.append(connection)
            time.sleep(0.2)
            # 8 served at once, the listening socket, and one accepted that waits for a slot.
            self.assertLessEqual(self.server.sockets(), 8 + 2)
            # Every one of them is closed in turn, 8 at a time, within its time-out.
            started = time.monotonic()
            for connection in idle:
                select.select([connection], [], [], 10)
                self.assertTrue(closed(connection))
            self.assertLess(time.monotonic() - started, 6)
            # And the page is served again.
            self.assertEqual(self.server.get("/")[0], 200)
        finally:
            for connection in idle:
                connection.close()

    def test_a_request_sent_a_byte_at_a_time_is_cut_off(self):
        """Each byte comes well within the time-out; the request as a whole does not."""
        connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=10)
        try:
            started = time.monotonic()
            for byte in b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"x" * 100:
                if closed(connection) or time.monotonic() - started > 5:
                    break
                connection.sendall(bytes([byte]))
                time.sleep(0.1)
            self.assertTrue(closed(connection))
            self.assertLess(time.monotonic() - started, 2)
        finally:
            connection.close()


def closed(connection):
    """Whether the server has closed its end (without waiting)."""
    readable, _, _ = select.select([connection], [], [], 0)
    if not readable:
        return False
    try:
        return connection.recv(1024) == b""
    except ConnectionResetError:
        return True


if __name__ == "__main__":
    unittest.main()
