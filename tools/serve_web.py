"""Serves the web edition's folder on 127.0.0.1 and prints its address on one line.

usage: python3 tools/serve_web.py FOLDER [PORT]    (PORT 0 or none: any free port)
"""

import functools
import http.server
import sys


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    handler.func.extensions_map[".wasm"] = "application/wasm"
    handler.func.log_message = lambda *args: None
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Web edition: http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops it)",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
