#!/usr/bin/env python3
"""A static server without the isolation headers, as the simplest hosts are:

    plain_serve.py FOLDER [--record FILE]

Prints the address on the first line, then serves until stopped. --record
appends the path and size of every file it sends to FILE, one a line, so the
measurements can say what a first visit downloads."""

import argparse
import functools
import http.server
import os
import threading


class Quiet(http.server.SimpleHTTPRequestHandler):
    record = None
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def send_head(self):
        sent = super().send_head()
        if sent is not None and self.record:
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                path = os.path.join(path, "index.html")
            with self.lock, open(self.record, "a") as record:
                record.write("%s %d\n" % (os.path.relpath(path, self.directory), os.path.getsize(path)))
        return sent


parser = argparse.ArgumentParser()
parser.add_argument("folder")
parser.add_argument("--record")
args = parser.parse_args()
Quiet.record = args.record
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=args.folder))
print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
server.serve_forever()
