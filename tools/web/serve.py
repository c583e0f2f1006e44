#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a good host would.

Every reply carries the opener and embedder policies that make the page
cross-origin isolated from its first load (elsewhere the page's service
worker adds them), nosniff, and a strong validator (a hash of the content).
Files whose names carry their content's hash may be kept for a year; the
page, its settings and its service worker are checked each time. A file with
a gzip copy beside it (made by tools/web/layout.py) is sent compressed to a
browser that accepts it. `--plain` serves without the isolation headers, as
an ordinary static host does.
"""

import argparse
import email.utils
import functools
import hashlib
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".bin": "application/octet-stream",
}


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, directory, isolate, **kwargs):
        self.directory = os.path.realpath(directory)
        self.isolate = isolate
        super().__init__(*args, **kwargs)

    def do_HEAD(self):
        self.reply(send_body=False)

    def do_GET(self):
        self.reply(send_body=True)

    def local_path(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.directory, path.lstrip("/")))
        if not full.startswith(self.directory + os.sep) or not os.path.isfile(full):
            return None
        return full

    def reply(self, send_body):
        full = self.local_path()
        if full is None:
            self.send_error(404)
            return
        name = os.path.basename(full)
        encoded = full + ".gz"
        use_gzip = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(encoded)
        with open(encoded if use_gzip else full, "rb") as f:
            body = f.read()
        etag = '"' + hashlib.sha256(body).hexdigest()[:32] + ('-gz"' if use_gzip else '"')
        self.send_response(304 if etag in self.headers.get("If-None-Match", "") else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(full), usegmt=True))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name)
                         else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if self.isolate:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
            self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        if use_gzip:
            self.send_header("Content-Encoding", "gzip")
        if etag in self.headers.get("If-None-Match", ""):
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


class PageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that closes a kept-alive connection is no fault of the server's.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--plain", action="store_true", help="no isolation headers")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(PageHandler, directory=args.directory, isolate=not args.plain)
    server = PageServer(("127.0.0.1", args.port), handler)
    server.verbose = args.verbose
    # The first line says where it listens, for whoever started it.
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
