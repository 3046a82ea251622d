"""A small HTTP server on 127.0.0.1 for the runtime tests: each test queues the replies it wants.

A reply is a function of the request that writes raw bytes to the socket, so tests can send partial bodies, stall,
or drop the connection. The server stops when its test ends, and at the latest after MAX_LIFETIME_SECONDS.
"""

import json
import socket
import socketserver
import threading
import time
import typing

MAX_LIFETIME_SECONDS = 120.0


class Request(typing.NamedTuple):
    method: str
    path: str
    headers: typing.Dict[str, str]
    body: bytes
    repeated: typing.Tuple[str, ...] = ()  # header names (lower case) that came more than once; `headers` has the last


Reply = typing.Callable[[socket.socket, Request], None]


def _read_request(rfile: typing.BinaryIO) -> typing.Optional[Request]:
    line = rfile.readline(65536)
    if not line:
        return None
    method, path, _ = line.decode("latin-1").split(" ", 2)
    headers: typing.Dict[str, str] = {}
    repeated: typing.List[str] = []
    while True:
        header = rfile.readline(65536).decode("latin-1")
        if header in ("\r\n", "\n", ""):
            break
        name, _, value = header.partition(":")
        if name.strip().lower() in headers:
            repeated.append(name.strip().lower())
        headers[name.strip().lower()] = value.strip()
    body = b""
    if "content-length" in headers:
        body = rfile.read(int(headers["content-length"]))
    elif headers.get("transfer-encoding", "").lower() == "chunked":
        while True:
            size = int(rfile.readline().strip(), 16)
            chunk = rfile.read(size)
            rfile.readline()
            if size == 0:
                break
            body += chunk
    return Request(method, path, headers, body, tuple(repeated))


def respond(
    status: int = 200,
    body: typing.Union[bytes, str, typing.Any] = b"",
    headers: typing.Optional[typing.Dict[str, str]] = None,
    content_type: typing.Optional[str] = None,
    delay: float = 0.0,
) -> Reply:
    """A complete response; a body that is not bytes or text is sent as JSON."""
    if not isinstance(body, (bytes, str)):
        body = json.dumps(body)
        content_type = content_type or "application/json"
    data = body.encode("utf-8") if isinstance(body, str) else body

    def reply(sock: socket.socket, request: Request) -> None:
        if delay:
            time.sleep(delay)
        head = [f"HTTP/1.1 {status} Status", f"Content-Length: {len(data)}"]
        if content_type:
            head.append(f"Content-Type: {content_type}")
        head += [f"{name}: {value}" for name, value in (headers or {}).items()]
        sock.sendall(("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + data)

    return reply


def drop_connection() -> Reply:
    """Closes the connection without answering."""

    def reply(sock: socket.socket, request: Request) -> None:
        sock.shutdown(socket.SHUT_RDWR)

    return reply


def event_stream(
    chunks: typing.Sequence[str],
    complete: bool,
    status: int = 200,
    content_type: str = "text/event-stream",
    pause_before_cut: float = 0.0,
) -> Reply:
    """A chunked event stream; when `complete` is false the connection drops before the stream ends (after
    `pause_before_cut` seconds, so that a client that reports the drop at once has read the chunks first)."""

    def reply(sock: socket.socket, request: Request) -> None:
        head = f"HTTP/1.1 {status} OK\r\nContent-Type: {content_type}\r\nTransfer-Encoding: chunked\r\n\r\n"
        sock.sendall(head.encode("latin-1"))
        for chunk in chunks:
            data = chunk.encode("utf-8")
            sock.sendall(f"{len(data):x}\r\n".encode("latin-1") + data + b"\r\n")
        if complete:
            sock.sendall(b"0\r\n\r\n")
        else:
            time.sleep(pause_before_cut)
            sock.shutdown(socket.SHUT_RDWR)

    return reply


class LocalServer:
    def __init__(self) -> None:
        self.requests: typing.List[Request] = []
        self._replies: typing.List[Reply] = []
        self._lock = threading.Lock()
        server = self

        class Handler(socketserver.StreamRequestHandler):
            timeout = 10

            def handle(self) -> None:
                while True:
                    request = _read_request(self.rfile)
                    if request is None:
                        return
                    with server._lock:
                        server.requests.append(request)
                        reply = server._replies.pop(0) if server._replies else respond(500, "no reply queued")
                    reply(self.connection, request)
                    if reply.__qualname__.startswith(("drop_connection", "event_stream")):
                        return

        class Server(socketserver.ThreadingTCPServer):
            daemon_threads = True
            allow_reuse_address = True

        self._server = Server(("127.0.0.1", 0), Handler)
        self.base_url = f"http://127.0.0.1:{self._server.server_address[1]}"
        self._thread = threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True)
        self._deadline = threading.Timer(MAX_LIFETIME_SECONDS, self.stop)
        self._deadline.daemon = True

    def start(self) -> "LocalServer":
        self._thread.start()
        self._deadline.start()
        return self

    def queue(self, *replies: Reply) -> None:
        with self._lock:
            self._replies.extend(replies)

    def stop(self) -> None:
        self._deadline.cancel()
        self._server.shutdown()
        self._server.server_close()
