"""Runs usage snippets against an installed SDK and a local HTTP server that answers every request.

Usage: snippet_runner.py SNIPPETS.json RESULTS.json. Each snippet runs as a fresh `__main__` module; its result is
the error it ended with (or null) and the requests the server received, as [method, path] pairs. Every httpx client
the snippet makes, sync or async, sends its requests to the server whatever the URL's host, so that a snippet runs
with the base URL or environment its client is given. Every response is 200 with a JSON body of `{}`.
"""

import contextlib
import http.server
import io
import json
import re
import sys
import threading
import typing

import httpx

requests: typing.List[typing.List[str]] = []


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def _answer(self) -> None:
        # The body is read whole, also a chunked one (an upload of unknown length), so the connection can be reused.
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            while True:
                size = int(self.rfile.readline().split(b";")[0], 16)
                self.rfile.read(size + 2)
                if size == 0:
                    break
        else:
            self.rfile.read(int(self.headers.get("Content-Length") or 0))
        # The path as sent, so that a value holding a slash stays one segment.
        requests.append([self.command, self.path.partition("?")[0]])
        body = b"{}"
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = do_HEAD = do_OPTIONS = _answer

    def log_message(self, format: str, *args: typing.Any) -> None:
        pass


_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Handler)
_server.daemon_threads = True
threading.Thread(target=_server.serve_forever, daemon=True).start()
_PORT = _server.server_address[1]


# A header name HTTP allows: a token.
_TOKEN = re.compile(r"[-!#$%&'*+.^_`|~0-9A-Za-z]+")


def _to_local(request: httpx.Request) -> None:
    request.url = request.url.copy_with(scheme="http", host="127.0.0.1", port=_PORT)
    # A document may name a header with characters no HTTP header name may hold (the hostile-text one does): such
    # a header cannot be sent, so it is left out, and the snippets of its client are still run.
    for name in [name for name in request.headers if not _TOKEN.fullmatch(name)]:
        del request.headers[name]


class _LocalTransport(httpx.HTTPTransport):
    def handle_request(self, request: httpx.Request) -> httpx.Response:
        _to_local(request)
        return super().handle_request(request)


class _AsyncLocalTransport(httpx.AsyncHTTPTransport):
    async def handle_async_request(self, request: httpx.Request) -> httpx.Response:
        _to_local(request)
        return await super().handle_async_request(request)


def _answering_locally(original: typing.Any, transport: typing.Callable[[], typing.Any]) -> typing.Any:
    def __init__(self: typing.Any, *args: typing.Any, **kwargs: typing.Any) -> None:
        # Proxies, mounts and the environment's proxy settings would route requests past the transport.
        kwargs.pop("proxy", None)
        kwargs.pop("mounts", None)
        kwargs["transport"] = transport()
        kwargs["trust_env"] = False
        original(self, *args, **kwargs)

    return __init__


httpx.Client.__init__ = _answering_locally(httpx.Client.__init__, _LocalTransport)  # type: ignore[method-assign]
httpx.AsyncClient.__init__ = _answering_locally(  # type: ignore[method-assign]
    httpx.AsyncClient.__init__, _AsyncLocalTransport
)


def run(text: str) -> typing.Dict[str, typing.Any]:
    requests.clear()
    error = None
    try:
        code = compile(text, "<snippet>", "exec")
        with contextlib.redirect_stdout(io.StringIO()):
            exec(code, {"__name__": "__main__"})
    except BaseException as caught:  # noqa: BLE001 - a snippet's failure, whatever it is, is its result
        error = f"{type(caught).__name__}: {caught}"
    return {"error": error, "requests": list(requests)}


def main() -> None:
    snippets = json.loads(open(sys.argv[1]).read())
    results = [run(text) for text in snippets]
    with open(sys.argv[2], "w") as out:
        json.dump(results, out)


if __name__ == "__main__":
    main()
