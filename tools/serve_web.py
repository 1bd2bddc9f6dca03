"""Serves the web edition's folder on 127.0.0.1 and prints its address on one line, with the
headers the README's hosting section asks of a host.

usage: python3 tools/serve_web.py FOLDER [PORT]    (PORT 0 or none: any free port)
       python3 tools/serve_web.py --headers FOLDER  (prints the headers for that build)
"""

import functools
import http.server
import pathlib
import re
import sys

# The policy a page can only be given as a header: no other site may show it in a frame.
HEADER_ONLY_POLICY = "frame-ancestors 'none'"
FIXED_HEADERS = {
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "no-referrer",
}
_META_POLICY = re.compile(
    rb'<meta http-equiv="Content-Security-Policy" content="([^"]*)">')


def page_policy(folder):
    """The policy of the build in `folder` (its page's <meta>, which holds the hashes of this
    build's inline scripts) with what only a header can say."""
    found = _META_POLICY.search((pathlib.Path(folder) / "index.html").read_bytes())
    if found is None:
        raise ValueError(f"{folder}/index.html holds no Content-Security-Policy")
    return f"{found.group(1).decode('ascii')}; {HEADER_ONLY_POLICY}"


def headers(folder):
    return {"Content-Security-Policy": page_policy(folder), **FIXED_HEADERS}


class PolicyHandler(http.server.SimpleHTTPRequestHandler):
    """Sends the folder's files with the media types a browser checks under nosniff and the
    headers of the build that is in the folder now (a new build brings a new policy)."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        try:
            sent = headers(self.directory)
        except (OSError, ValueError):
            # No page in the folder right now (a build being put in place): nothing may run.
            sent = {"Content-Security-Policy": f"default-src 'none'; {HEADER_ONLY_POLICY}",
                    **FIXED_HEADERS}
        for name, value in sent.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def main():
    if sys.argv[1:2] == ["--headers"]:
        for name, value in headers(sys.argv[2]).items():
            print(f"{name}: {value}")
        return
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    page_policy(folder)  # a folder without the page's policy is refused before serving
    handler = functools.partial(PolicyHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Web edition: http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops it)",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
