"""A web site on 127.0.0.1 for the checks that drive real browsers: every
GET is answered by a function of its path, and the paths asked for are kept
in the order they came."""

import http.server
import threading


class LocalSite:
    def __init__(self, answer):
        """answer(path) gives (status, [(field, value), ...], body bytes);
        the Content-Length is added."""
        asked = self.asked = []  # appended to from the server's threads

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                asked.append(self.path)
                status, fields, body = answer(self.path)
                self.send_response(status)
                for name, value in fields:
                    self.send_header(name, value)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                try:
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # a reader that wanted the header fields only

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.address = f"http://127.0.0.1:{self.httpd.server_port}"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def paths(self):
        """The paths asked for so far, as a set."""
        return set(self.asked)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
