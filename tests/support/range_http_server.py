#!/usr/bin/python3
"""A loopback HTTP server for download tests: serves the files of a folder with byte ranges.

Usage: range_http_server.py FOLDER
Prints the port it listens on (127.0.0.1, chosen by the system) as the first line of stdout.

Every request is appended to FOLDER/requests.log as "<path> <Range header or ->". The file
FOLDER/behaviour.json, read on each request when present, makes the server misbehave:
  "ignore_range": true      answer 200 with the whole file even when a range was asked for
  "range_shift": N          a 206 whose Content-Range starts N bytes after the byte asked for
  "empty": ["name", ...]    answer 200 with an empty body for these paths
"""
import http.server
import json
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1])


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def behaviour(self):
        try:
            with open(os.path.join(ROOT, "behaviour.json")) as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        name = self.path.lstrip("/")
        rng = self.headers.get("Range")
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write(f"{name} {rng or '-'}\n")
        b = self.behaviour()
        path = os.path.join(ROOT, name)
        if "/" in name or not os.path.isfile(path):
            self.send_body(404, b"")
            return
        if name in b.get("empty", []):
            self.send_body(200, b"")
            return
        with open(path, "rb") as f:
            data = f.read()
        m = re.fullmatch(r"bytes=(\d+)-", rng or "")
        if m and not b.get("ignore_range"):
            start = int(m.group(1)) + int(b.get("range_shift", 0))
            if start >= len(data):
                self.send_body(416, b"", [("Content-Range", f"bytes */{len(data)}")])
                return
            self.send_body(206, data[start:],
                           [("Content-Range", f"bytes {start}-{len(data) - 1}/{len(data)}")])
            return
        self.send_body(200, data)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
