#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1, with the isolation headers
its threads need (the page's own service worker adds them where a host does
not send them).

    serve.py FOLDER [--port N] [--timeout SECONDS] [--connections N]

Prints the address on the first line, then serves until stopped. Only
regular files inside FOLDER are sent: no folder listings, no links that lead
out of it, no path with a ".." in it however it is encoded. A connection that
has not sent its whole request within the time-out is closed, and no more
than the given number of connections are open at once (the others wait to
be accepted)."""

import argparse
import functools
import http.server
import os
import socket
import sys
import threading
import urllib.parse

ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json", ".gz": "application/octet-stream"})
    timeout = 10  # seconds a send or receive may wait; see also Server.request_seconds

    def setup(self):
        super().setup()
        # The whole request must arrive in time, not just each piece of it.
        self.deadline = threading.Timer(self.server.request_seconds, self.give_up)
        self.deadline.daemon = True
        self.deadline.start()

    def give_up(self):
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def parse_request(self):
        self.deadline.cancel()
        return super().parse_request()

    def finish(self):
        self.deadline.cancel()
        super().finish()

    def send_head(self):
        path = self.site_file()
        if path is None:
            self.send_error(404, "File not found")
            return None
        # From here on the standard handler sends the file, now known to be ours.
        self.path = "/" + os.path.relpath(path, self.directory).replace(os.sep, "/") + self.query()
        return super().send_head()

    def query(self):
        query = urllib.parse.urlsplit(self.path).query
        return "?" + query if query else ""

    def site_file(self):
        """The regular file inside the site the request names (a folder's
        index.html), or None."""
        try:
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="strict")
        except (UnicodeDecodeError, ValueError):
            return None
        parts = path.replace("\\", "/").split("/")
        if ".." in parts or "\0" in path:
            return None
        site = os.path.realpath(self.directory)
        wanted = os.path.realpath(os.path.join(site, *[part for part in parts if part not in ("", ".")]))
        if os.path.isdir(wanted):
            wanted = os.path.join(wanted, "index.html")
        if os.path.commonpath([site, wanted]) != site or not os.path.isfile(wanted):
            return None
        return wanted

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None

    def end_headers(self):
        for name, value in ISOLATION.items():
            self.send_header(name, value)
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    request_seconds = 10

    def __init__(self, address, handler, connections):
        super().__init__(address, handler)
        self.slots = threading.BoundedSemaphore(connections)

    def process_request(self, request, client_address):
        # Waits for a free slot before taking the next connection; the ones
        # not yet taken wait in the listening queue, holding nothing here.
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except Exception:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0, help="0 (the default) picks a free one")
    parser.add_argument("--timeout", type=float, default=10, help="seconds a connection has to send its request")
    parser.add_argument("--connections", type=int, default=32, help="connections served at once")
    args = parser.parse_args()
    Handler.timeout = args.timeout
    Server.request_seconds = args.timeout
    try:
        server = Server(("127.0.0.1", args.port),
                        functools.partial(Handler, directory=os.path.realpath(args.folder)), args.connections)
    except OSError as error:
        print("serve.py: cannot serve on port %d (%s); another port can be given with --port"
              % (args.port, error.strerror), file=sys.stderr)
        return 1
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
