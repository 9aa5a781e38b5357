#!/usr/bin/env python3
"""A static server without the isolation headers: plain_serve.py FOLDER.
Prints the address on the first line, then serves until stopped."""

import functools
import http.server
import sys


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1]))
print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
server.serve_forever()
