#!/usr/bin/env python3
"""Serves the browser build: serve.py FOLDER PORT [--host ADDRESS] [--quiet]

Listens on 127.0.0.1 unless --host names another address (0.0.0.0: every network of this
machine). Port 0 picks a free one. Prints the address to open and, when a phone on the network
can reach it, a QR code of that address. WebAssembly needs its own MIME type to compile while
it downloads. A file with an up-to-date FILE.gz beside it (scripts/web makes them) goes out
compressed to a browser that takes gzip, with its uncompressed size for the loading bar."""
import argparse
import functools
import http.server
import ipaddress
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        packed = path + ".gz"
        if ("gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path)
                or not os.path.isfile(packed) or os.path.getmtime(packed) < os.path.getmtime(path)):
            return super().send_head()
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(size))
        self.send_header("X-Uncompressed-Length", str(os.path.getsize(path)))
        self.send_header("Last-Modified", self.date_time_string(os.path.getmtime(path)))
        self.end_headers()
        return f

    def end_headers(self):
        # A rebuilt game is picked up by a reload; the page's offline copy keeps its own.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def server_class(host):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET

    class Server(http.server.ThreadingHTTPServer):
        address_family = family

    return Server


def address_for_others(host):
    """The address another machine opens: the one given, or, for a wildcard, the address of the
    network this machine reaches others through."""
    if not ipaddress.ip_address(host).is_unspecified:
        return host
    probe = socket.socket(socket.AF_INET6 if ":" in host else socket.AF_INET, socket.SOCK_DGRAM)
    try:
        # Connecting a datagram socket sends nothing; it only picks the outgoing interface.
        probe.connect(("2001:db8::1", 9) if ":" in host else ("192.0.2.1", 9))
        return probe.getsockname()[0]
    except OSError:
        return socket.gethostname()
    finally:
        probe.close()


def url_of(host, port):
    return f"http://[{host}]:{port}/" if ":" in host else f"http://{host}:{port}/"


def qr_lines(text):
    """A QR code of `text` in half-height block characters, two rows of modules per line, light
    modules drawn (terminals are mostly dark) and a quiet zone around it. Empty when the QR
    library is missing."""
    try:
        import qrcode
    except ImportError:
        return []
    code = qrcode.QRCode(border=2, error_correction=qrcode.constants.ERROR_CORRECT_M)
    code.add_data(text)
    code.make(fit=True)
    rows = code.get_matrix()
    if len(rows) % 2:
        rows.append([False] * len(rows[0]))
    glyph = {(False, False): "█", (False, True): "▀", (True, False): "▄", (True, True): " "}
    return ["".join(glyph[(top, bottom)] for top, bottom in zip(rows[i], rows[i + 1]))
            for i in range(0, len(rows), 2)]


def main():
    parser = argparse.ArgumentParser(prog="serve.py", description="Serves the browser build.")
    parser.add_argument("folder")
    parser.add_argument("port", type=int)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--quiet", action="store_true")
    options = parser.parse_args()
    try:
        listen = ipaddress.ip_address(options.host)
    except ValueError:
        sys.exit(f"web: --host takes an IP address of this machine (or 0.0.0.0), not '{options.host}'")
    Handler.quiet = options.quiet
    handler = functools.partial(Handler, directory=options.folder)
    try:
        server = server_class(options.host)((options.host, options.port), handler)
    except OSError as error:
        sys.exit(f"web: cannot listen on {options.host} port {options.port}: {error.strerror}")
    with server:
        port = server.server_address[1]
        url = url_of(address_for_others(options.host), port)
        lines = [f"web: serving {options.folder} on {url}"]
        if not listen.is_loopback:
            code = qr_lines(url)
            lines.append(f"web: on a phone on the same network, open {url}" +
                         (" or scan this code:" if code else
                          " (no QR code: python3-qrcode is missing; scripts/setup installs it)"))
            lines += code
            lines.append("web: over plain http the phone plays online only; offline play and"
                         " installing need https (see the README)")
        # In one write, so a reader never sees the address without the rest.
        print("\n".join(lines), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
