"""An httpx transport that puts each request on a real socket: it is written to a server on 127.0.0.1 as the client
sends it (request line, headers and body bytes, streamed or not), read back there as a server reads it, and answered
by a handler that sees that request under the URL the client meant (its scheme and host; the path and query as
they came over the wire). What a check judges is then what a server receives, not what the client meant to send.
"""

import asyncio
import socketserver
import threading
import typing

import httpx

Handler = typing.Callable[[httpx.Request], httpx.Response]


Headers = typing.List[typing.Tuple[bytes, bytes]]


def _read_request(rfile: typing.BinaryIO) -> typing.Optional[typing.Tuple[str, bytes, Headers, bytes]]:
    line = rfile.readline(1 << 20)
    if not line.strip():
        return None
    method, target, _ = line.split(b" ", 2)
    headers: Headers = []
    while True:
        header = rfile.readline(1 << 20)
        if header in (b"\r\n", b"\n", b""):
            break
        name, _, value = header.partition(b":")
        headers.append((name.strip(), value.strip()))
    fields = {name.lower(): value for name, value in headers}
    body = b""
    if b"content-length" in fields:
        body = rfile.read(int(fields[b"content-length"]))
    elif fields.get(b"transfer-encoding", b"").lower() == b"chunked":
        while True:
            size = int(rfile.readline().split(b";")[0].strip(), 16)
            body += rfile.read(size)
            rfile.readline()
            if size == 0:
                break
    return method.decode("ascii"), target, headers, body


class LocalWire(httpx.BaseTransport):
    def __init__(self, handler: Handler) -> None:
        self.handler = handler
        self._meant: typing.Optional[httpx.URL] = None
        wire = self

        class Connection(socketserver.StreamRequestHandler):
            timeout = 30

            def handle(self) -> None:
                while True:
                    try:
                        read = _read_request(self.rfile)
                    except (OSError, ValueError):
                        return
                    if read is None:
                        return
                    method, target, headers, body = read
                    assert wire._meant is not None
                    url = wire._meant.copy_with(raw_path=target)
                    try:
                        response = wire.handler(httpx.Request(method, url, headers=headers, content=body))
                        status, content, reply_headers = response.status_code, response.read(), response.headers
                    except Exception as error:  # noqa: BLE001 - a handler's failure goes back as the answer
                        status, content, reply_headers = 599, repr(error).encode(), httpx.Headers()
                    head = [f"HTTP/1.1 {status} Status".encode(), b"Content-Length: %d" % len(content)]
                    head += [name + b": " + value for name, value in reply_headers.raw
                             if name.lower() != b"content-length"]  # fmt: skip
                    # A HEAD answer has a length and no body, as every server sends it.
                    body = b"" if method == "HEAD" else content
                    self.connection.sendall(b"\r\n".join(head) + b"\r\n\r\n" + body)

        class Server(socketserver.ThreadingTCPServer):
            daemon_threads = True
            allow_reuse_address = True

        self._server = Server(("127.0.0.1", 0), Connection)
        self._base = httpx.URL(f"http://127.0.0.1:{self._server.server_address[1]}")
        threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
        self._transport = httpx.HTTPTransport()

    def handle_request(self, request: httpx.Request) -> httpx.Response:
        self._meant = request.url
        # Sent as the client wrote it: the headers (Host among them) and the body stream as they are.
        forwarded = httpx.Request(
            request.method, self._base.copy_with(raw_path=request.url.raw_path), headers=request.headers.raw,
            stream=request.stream, extensions=request.extensions,
        )  # fmt: skip
        response = self._transport.handle_request(forwarded)
        try:
            content = response.read()
        finally:
            response.close()
        return httpx.Response(response.status_code, headers=response.headers.raw, content=content, request=request)

    def close(self) -> None:
        self._transport.close()
        self._server.shutdown()
        self._server.server_close()



class AsyncLocalWire(httpx.AsyncBaseTransport):
    """The same server for an async client: the body the async client encodes, read whole, goes over the socket."""

    def __init__(self, wire: LocalWire) -> None:
        self.wire = wire

    async def handle_async_request(self, request: httpx.Request) -> httpx.Response:
        body = await request.aread()
        # Sent with its length: the framing of a streamed body is the async transport's, not the client's.
        headers = [(name, value) for name, value in request.headers.raw
                   if name.lower() not in (b"content-length", b"transfer-encoding")]  # fmt: skip
        plain = httpx.Request(request.method, request.url, headers=headers, content=body, extensions=request.extensions)
        response = await asyncio.to_thread(self.wire.handle_request, plain)
        return httpx.Response(response.status_code, headers=response.headers.raw, content=response.content, request=request)
