#!/usr/bin/env python3
"""Local web sites for the tests of the sites' fetch and the frame checks:
runs a command while they answer, and exits with its exit code.

    sites.py [--cases framing_cases.json] -- command [args...]

The command finds them in its environment:
  PIROLAN_SITES_HTTP       http://127.0.0.1:<port>
  PIROLAN_SITES_HTTPS      https://localhost:<port>, its certificate signed by
                           a test CA made for this run
  PIROLAN_SITES_CA         that CA's certificate (PEM file)
  PIROLAN_SITES_CA_BASE64  the same certificate, DER in base64 (for Windows)
  PIROLAN_SITES_UNTRUSTED  https://localhost:<port>, a certificate of no known CA
  PIROLAN_SITES_CLOSED     http://127.0.0.1:<port>, where nothing listens
  PIROLAN_SITES_PROXY      http://127.0.0.1:<port>, a proxy that answers every
                           request for another host itself

Every site answers the same paths:
  /case/N          200 with the header fields of case N of the framing table
  /fields/N        those fields, each as "X-Sent: <name>=<value>" (percent-encoded)
  /count           the number of cases, as "X-Count: <n>"
  /redirect/K/P    K redirects (each 302 with X-Frame-Options: DENY), then /P
  /to-https/P      301 to /P on the HTTPS site; /to-http/P the other way
  /loop            302 to itself
  /status/S        status S with X-Frame-Options: DENY
  /challenge       403 marked as a robot's challenge
  /slow/MS         waits MS milliseconds, then answers 200
  /endless         200 and a body that never ends
  /cookie          sets a cookie and redirects to /echo
  /echo            200; every request field comes back as "X-Echo-<name>"
The proxy adds "X-Proxied: <the URL asked for>" to its answers.
"""

import argparse
import base64
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
from urllib.parse import quote

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "..", "firefox", "framing_cases.json")


def make_handler(cases, sites):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def answer(self, status, fields=(), body=b""):
            self.send_response(status)
            for name, value in fields:
                self.send_header(name, value)
            if self.path.startswith("http://"):
                self.send_header("X-Proxied", self.path)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            path = self.path
            if path.startswith("http://"):  # as a proxy: the path of the URL asked for
                path = "/" + path.split("/", 3)[3] if path.count("/") >= 3 else "/"
            parts = path.strip("/").split("/")
            kind, rest = parts[0], parts[1:]
            try:
                self.route(kind, rest)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def route(self, kind, rest):
            if kind == "case":
                self.answer(200, cases[int(rest[0])]["headers"], b"<p>case</p>")
            elif kind == "fields":
                self.answer(200, [("X-Sent", quote(n, safe="") + "=" + quote(v, safe=""))
                                  for n, v in cases[int(rest[0])]["headers"]])
            elif kind == "count":
                self.answer(200, [("X-Count", str(len(cases)))])
            elif kind == "redirect":
                left = int(rest[0])
                target = "/" + "/".join(rest[1:]) if left == 0 else \
                    f"/redirect/{left - 1}/" + "/".join(rest[1:])
                self.answer(302, [("Location", target), ("X-Frame-Options", "DENY")])
            elif kind in ("to-https", "to-http"):
                site = sites["https" if kind == "to-https" else "http"]
                self.answer(301, [("Location", site + "/" + "/".join(rest))])
            elif kind == "loop":
                self.answer(302, [("Location", "/loop")])
            elif kind == "status":
                self.answer(int(rest[0]), [("X-Frame-Options", "DENY")], b"<p>status</p>")
            elif kind == "challenge":
                self.answer(403, [("cf-mitigated", "challenge"), ("X-Frame-Options", "DENY")])
            elif kind == "slow":
                time.sleep(int(rest[0]) / 1000)
                self.answer(200, [("X-Frame-Options", "DENY")])
            elif kind == "endless":
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(1 << 40))
                self.end_headers()
                while True:
                    self.wfile.write(b"x" * 65536)
                    time.sleep(0.01)
            elif kind == "cookie":
                self.answer(302, [("Set-Cookie", "sitzung=geheim; Path=/"), ("Location", "/echo")])
            elif kind == "echo":
                self.answer(200, [(f"X-Echo-{n}", v) for n, v in self.headers.items()])
            else:
                self.answer(404)

        def log_message(self, *args):
            pass

    return Handler


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that stop or refuse a certificate midway are what some tests do


def serve(handler, context=None):
    httpd = Server(("127.0.0.1", 0), handler)
    if context is not None:
        httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def certificates(work):
    """A test CA and a certificate for localhost and 127.0.0.1 it signed; and a
    self-signed one of no known CA."""
    ext = os.path.join(work, "ext.cnf")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    p = lambda name: os.path.join(work, name)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
            "/CN=Pirolan Test CA", "-keyout", p("ca.key"), "-out", p("ca.pem"),
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost",
            "-keyout", p("site.key"), "-out", p("site.csr"))
    openssl("x509", "-req", "-in", p("site.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
            "-CAcreateserial", "-days", "2", "-extfile", ext, "-out", p("site.pem"))
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
            "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
            "-keyout", p("other.key"), "-out", p("other.pem"))
    contexts = []
    for name in ("site", "other"):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(p(f"{name}.pem"), p(f"{name}.key"))
        contexts.append(context)
    with open(p("ca.pem")) as f:
        der = ssl.PEM_cert_to_DER_cert(f.read())
    return p("ca.pem"), base64.b64encode(der).decode(), contexts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cases", default=CASES)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    with open(args.cases, encoding="utf-8") as f:
        cases = json.load(f)
    sites = {}
    handler = make_handler(cases, sites)
    with tempfile.TemporaryDirectory(prefix="pirolan-sites-") as work:
        ca_file, ca_base64, (trusted, untrusted) = certificates(work)
        plain = serve(handler)
        secure = serve(handler, trusted)
        other = serve(handler, untrusted)
        proxy = serve(handler)
        closed = socket.socket()  # bound, never listening: connections are refused
        closed.bind(("127.0.0.1", 0))
        sites["http"] = f"http://127.0.0.1:{plain.server_port}"
        sites["https"] = f"https://localhost:{secure.server_port}"
        env = dict(os.environ,
                   PIROLAN_SITES_HTTP=sites["http"], PIROLAN_SITES_HTTPS=sites["https"],
                   PIROLAN_SITES_CA=ca_file, PIROLAN_SITES_CA_BASE64=ca_base64,
                   PIROLAN_SITES_UNTRUSTED=f"https://localhost:{other.server_port}",
                   PIROLAN_SITES_CLOSED=f"http://127.0.0.1:{closed.getsockname()[1]}",
                   PIROLAN_SITES_PROXY=f"http://127.0.0.1:{proxy.server_port}")
        # The tests choose their proxy themselves.
        for name in ("http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"):
            env.pop(name, None)
        code = subprocess.run(command, env=env).returncode
        closed.close()
    return code


if __name__ == "__main__":
    sys.exit(main())
