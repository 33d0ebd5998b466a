#!/usr/bin/env python3
"""Serves the browser build (build/web) on this computer: serve.py DIR [PORT]. Every address of the
machine listens, so a phone on the same network can open the game; the right types are sent for
WebAssembly and the manifest, and nothing is cached by the browser between builds."""
import http.server
import socket
import sys
from functools import partial

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def local_address():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("10.255.255.255", 1))  # no packet is sent; this only picks the route
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(("", port), partial(Handler, directory=root))
    print(f"Quarantine Line is served at http://localhost:{port}/", flush=True)
    lan = local_address()
    if lan and not lan.startswith("127."):
        print(f"On a phone on the same network: http://{lan}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
