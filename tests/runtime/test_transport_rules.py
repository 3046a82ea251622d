"""Redirects, retries and the call's timeout against misbehaving servers on 127.0.0.1, through the synchronous
client, the asynchronous one and, where it is installed, the aiohttp extra's."""

import asyncio
import importlib.util
import io
import socket
import threading
import time
import typing

import httpx
import pytest

from .conftest import run
from .local_server import LocalServer, Request, drop_connection, event_stream, respond

PET = {"id": 1, "name": "Rex"}
DRIVERS = ["sync", "async"] + (["aiohttp"] if importlib.util.find_spec("httpx_aiohttp") else [])


@pytest.fixture
def other() -> typing.Iterator[LocalServer]:
    """A second server: another port, so another origin."""
    local = LocalServer().start()
    yield local
    local.stop()


def _call(
    driver: str,
    base_url: str,
    use: typing.Callable[[typing.Any], typing.Any],
    **wrapper_options: typing.Any,
) -> typing.Any:
    """`use` applied to the HttpClient of a client wrapper with a token and a key header, whose httpx client
    follows redirects as the SDK's default one does; returns what it returns or the httpx error it raises."""
    from acme.core.client_wrapper import AsyncClientWrapper, SyncClientWrapper

    settings: typing.Dict[str, typing.Any] = {
        "base_url": base_url,
        "token": "tok-1",
        "headers": {"X-Api-Key": "key-2"},
        **wrapper_options,
    }
    if driver == "sync":
        with httpx.Client(timeout=5, follow_redirects=True) as http:
            try:
                return use(SyncClientWrapper(httpx_client=http, **settings).httpx_client)
            except httpx.HTTPError as e:
                return e

    async def go() -> typing.Any:
        if driver == "aiohttp":
            import httpx_aiohttp

            http: httpx.AsyncClient = httpx_aiohttp.HttpxAiohttpClient(timeout=5, follow_redirects=True)
        else:
            http = httpx.AsyncClient(timeout=5, follow_redirects=True)
        async with http:
            try:
                return await use(AsyncClientWrapper(httpx_client=http, **settings).httpx_client)
            except httpx.HTTPError as e:
                return e

    return run(go())


def _stream_events(client: typing.Any, **kwargs: typing.Any) -> typing.Any:
    """The data of every event of a streamed GET, sync or async."""
    from acme.core.http_sse import EventSource

    if not hasattr(client, "async_base_headers"):
        with client.stream("events", method="GET", **kwargs) as response:
            return [event.data for event in EventSource(response).iter_sse()]

    async def go() -> typing.List[str]:
        async with client.stream("events", method="GET", **kwargs) as response:
            return [event.data async for event in EventSource(response).aiter_sse()]

    return go()


def _trickle(head: str, body: bytes, every: float) -> typing.Callable[..., None]:
    """Sends the head, then the body one byte every `every` seconds."""

    def reply(sock: socket.socket, request: Request) -> None:
        try:
            sock.sendall(head.encode("latin-1"))
            for byte in body:
                time.sleep(every)
                sock.sendall(bytes([byte]))
        except OSError:
            pass  # the client gave up

    return reply


@pytest.mark.parametrize("driver", DRIVERS)
def test_redirect_to_another_origin_goes_without_credentials(
    driver: str, server: LocalServer, other: LocalServer
) -> None:
    # Within the origin every header goes along; to another one none the SDK set, nor the credential in the query.
    server.queue(respond(302, headers={"Location": "/pets/2"}), respond(200, PET))
    server.queue(respond(302, headers={"Location": other.base_url + "/landing?api_key=q-3&page=2"}))
    other.queue(respond(200, PET))
    options = {"additional_headers": {"X-Call": "c-4"}, "additional_query_parameters": {"api_key": "q-3"}}
    for _ in range(2):
        response = _call(driver, server.base_url, lambda client: client.request("pets/1", method="GET",
                                                                                 request_options=options))  # fmt: skip
        assert response.status_code == 200 and response.json() == PET

    followed = server.requests[1]
    assert followed.path == "/pets/2"
    assert (followed.headers["authorization"], followed.headers["x-api-key"]) == ("Bearer tok-1", "key-2")
    [elsewhere] = other.requests
    assert elsewhere.path == "/landing?page=2"
    assert not {"authorization", "x-api-key", "x-call"} & set(elsewhere.headers)


@pytest.mark.parametrize("driver", DRIVERS)
def test_a_post_whose_redirect_finds_no_server_is_not_sent_again(driver: str, server: LocalServer) -> None:
    # The server answered the POST, so it may have processed it: a refused connection on the way to the place it
    # redirects to is no sign that it was not.
    with socket.socket() as unused:
        unused.bind(("127.0.0.1", 0))
        refusing = f"http://127.0.0.1:{unused.getsockname()[1]}"
    server.queue(respond(302, headers={"Location": refusing + "/landing"}))
    error = _call(driver, server.base_url, lambda client: client.request("orders", method="POST", json={"n": 1}))
    assert isinstance(error, httpx.ConnectError)
    assert len(server.requests) == 1


# The aiohttp extra fails the redirected upload of a file object (httpx.ConnectTimeout over StreamConsumed).
@pytest.mark.parametrize("driver", ["sync", "async"])
def test_a_redirect_within_the_origin_goes_on_as_it_was(driver: str, server: LocalServer) -> None:
    # An upload answered with a 307 to another path of the origin goes there with its whole body, read again from
    # the file (multipart too), and with the Cookie header httpx drops on every redirect.
    data = bytes(range(256)) * 1000
    uploads = {
        "file content": {"content": lambda: io.BytesIO(data)},
        "multipart file": {"files": lambda: {"file": ("a.bin", io.BytesIO(data))}},
    }
    for body in uploads.values():
        server.queue(respond(307, headers={"Location": "/uploads/2?part=2"}), respond(200, PET))

        def upload(client: typing.Any, body: typing.Dict[str, typing.Any] = body) -> typing.Any:
            arguments = {name: make() for name, make in body.items()}
            return client.request("uploads", method="PUT", headers={"Cookie": "session=s-3"}, **arguments)

        response = _call(driver, server.base_url, upload)
        assert response.status_code == 200
    first, followed, multipart_first, multipart_followed = server.requests
    assert (first.body, followed.body, followed.path) == (data, data, "/uploads/2?part=2")
    assert followed.headers["cookie"] == "session=s-3"
    for sent in (multipart_first, multipart_followed):
        boundary = sent.headers["content-type"].partition("boundary=")[2].encode()
        assert data in sent.body and sent.body.endswith(b"--" + boundary + b"--\r\n")

    # A body from an iterator cannot be sent twice: the redirect that would send it again is the call's answer.
    server.queue(respond(307, headers={"Location": "/uploads/2"}))
    response = _call(driver, server.base_url, lambda client: client.request("uploads", method="PUT",
                                                                             content=iter([data])))  # fmt: skip
    assert response.status_code == 307 and len(server.requests) == 5


@pytest.mark.parametrize("driver", DRIVERS)
def test_body_is_not_sent_to_another_origin(driver: str, server: LocalServer, other: LocalServer) -> None:
    # A 307 would send the body along: its answer is the call's answer. A 303 asks for a GET, which goes; the
    # POST it answered is not sent again, whatever the GET gets.
    server.queue(respond(307, headers={"Location": other.base_url + "/orders"}))
    server.queue(respond(303, headers={"Location": other.base_url + "/orders/1"}))
    other.queue(respond(503, "{}", headers={"Retry-After": "0"}), respond(200, PET))
    answers = [
        _call(driver, server.base_url, lambda client: client.request("orders", method="POST", json={"card": "4111"}))
        for _ in range(2)
    ]
    assert [answer.status_code for answer in answers] == [307, 503]
    assert [request.method for request in server.requests] == ["POST", "POST"]
    [elsewhere] = other.requests
    assert (elsewhere.method, elsewhere.path, elsewhere.body) == ("GET", "/orders/1", b"")
    assert "authorization" not in elsewhere.headers and "x-api-key" not in elsewhere.headers


def test_credentials_stay_with_the_origin() -> None:
    from acme.core.http_client import _keeps_credentials

    cases = [
        ("https://api.test/v1", "https://api.test:443/v2", True),
        ("https://api.test/v1", "https://API.test/x", True),
        ("http://api.test/v1", "https://api.test/v1", True),  # upgraded to https on the same host, as httpx keeps it
        ("https://api.test/v1", "http://api.test/v1", False),  # never from https to http
        ("https://api.test/v1", "https://api.test:8443/v1", False),
        ("http://api.test:8080/v1", "https://api.test/v1", False),
        ("https://api.test/v1", "https://cdn.api.test/v1", False),
    ]
    for first, target, kept in cases:
        assert _keeps_credentials(httpx.URL(first), httpx.URL(target)) is kept, (first, target)


RETRY_CASES = [
    # method, the first answer, what the call adds, how many requests reach the server
    ("POST", "drop", {}, 1),
    ("POST", 409, {}, 1),
    ("POST", 500, {}, 1),
    ("POST", 503, {}, 1),
    ("POST", 503, {"Retry-After": "0"}, 2),
    ("POST", 429, {"Retry-After": "0"}, 2),
    ("POST", "drop", {"idempotent": True}, 2),
    ("POST", "drop", {"Idempotency-Key": "k-1"}, 2),
    ("PUT", "drop", {}, 2),
    ("DELETE", 500, {}, 2),
    ("GET", 409, {}, 2),
]


@pytest.mark.parametrize("driver", DRIVERS)
def test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe(
    driver: str, server: LocalServer
) -> None:
    for method, first, extra, expected in RETRY_CASES:
        server.requests.clear()
        retry_after = {key: value for key, value in extra.items() if key == "Retry-After"}
        server.queue(drop_connection() if first == "drop" else respond(first, "{}", headers=retry_after))
        server.queue(respond(200, PET))
        key = (
            {"additional_headers": {"Idempotency-Key": extra["Idempotency-Key"]}} if "Idempotency-Key" in extra else {}
        )
        _call(driver, server.base_url, lambda client: client.request("orders", method=method, json={"n": 1},
                                     request_options=key, idempotent=bool(extra.get("idempotent"))))  # fmt: skip
        assert len(server.requests) == expected, (method, first, extra)
        with server._lock:
            server._replies.clear()

    # A request that never reached the server (the connection was refused) is sent again, whatever its method.
    from acme.core.logging import Logger

    class Recorder:
        def __init__(self) -> None:
            self.messages: typing.List[str] = []

        def debug(self, message: str, **kwargs: typing.Any) -> None:
            self.messages.append(message)

        info = warn = error = debug

    with socket.socket() as closed:
        closed.bind(("127.0.0.1", 0))
        base_url = f"http://127.0.0.1:{closed.getsockname()[1]}"  # bound, not listening: connections are refused
        recorder = Recorder()
        error = _call(driver, base_url, lambda client: client.request("orders", method="POST", json={"n": 1}),
                      max_retries=2, logging=Logger(level="debug", logger=recorder, silent=False))  # fmt: skip
    assert isinstance(error, httpx.TransportError)
    assert recorder.messages.count("Retrying HTTP request") == 2


@pytest.mark.parametrize("driver", DRIVERS)
def test_the_timeout_bounds_the_whole_call(driver: str, server: LocalServer) -> None:
    # A body sent a byte every 0.1 s (10 s in all) against a timeout of 0.6 s.
    head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n"
    server.queue(_trickle(head, b" " * 100, every=0.1))
    started = time.monotonic()
    error = _call(driver, server.base_url, lambda client: client.request("pets/1", method="GET",
                                                                         request_options={"timeout": 0.6}))  # fmt: skip
    assert isinstance(error, httpx.ReadTimeout)
    assert time.monotonic() - started < 5

    # The head late, the body later, each within the timeout: what is left of the call after the head bounds the
    # wait for the body.
    server.queue(_delayed_body(head, head_delay=1.0, body_delay=1.0))
    error = _call(driver, server.base_url, lambda client: client.request("pets/1", method="GET",
                                                                         request_options={"timeout": 1.2}))  # fmt: skip
    assert isinstance(error, httpx.ReadTimeout)

    # A wait the server asks for that the call has no time for: its answer is the call's answer.
    server.queue(respond(429, "{}", headers={"Retry-After": "3"}), respond(200, PET))
    response = _call(driver, server.base_url, lambda client: client.request("pets/1", method="GET",
                                                                            request_options={"timeout": 1}))  # fmt: skip
    assert response.status_code == 429


def _delayed_body(head: str, head_delay: float, body_delay: float) -> typing.Callable[..., None]:
    def reply(sock: socket.socket, request: Request) -> None:
        time.sleep(head_delay)
        try:
            sock.sendall(head.encode("latin-1"))
            time.sleep(body_delay)
            sock.sendall(b"{}" + b" " * 98)
        except OSError:
            pass

    return reply


@pytest.mark.parametrize("driver", DRIVERS)
def test_the_timeout_bounds_the_wait_for_each_event_of_a_stream(driver: str, server: LocalServer) -> None:
    # Four events 0.3 s apart go through a timeout of 0.5 s: it bounds each wait, not the stream.
    head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n"
    server.queue(_paced_events(head, [f"data: {n}\n\n" for n in range(4)], every=0.3))
    events = _call(driver, server.base_url, lambda client: _stream_events(client, request_options={"timeout": 0.5}))
    assert events == ["0", "1", "2", "3"]

    # One event whose bytes keep coming, a byte every 0.05 s (10 s in all), never ends.
    server.queue(_trickle(head, b"data: " + b"x" * 200, every=0.05))
    started = time.monotonic()
    error = _call(driver, server.base_url, lambda client: _stream_events(client, request_options={"timeout": 0.5}))
    assert isinstance(error, httpx.ReadTimeout) or isinstance(error.__cause__, httpx.ReadTimeout)  # the reader's error
    assert time.monotonic() - started < 5


def _paced_events(head: str, events: typing.List[str], every: float) -> typing.Callable[..., None]:
    def reply(sock: socket.socket, request: Request) -> None:
        try:
            sock.sendall(head.encode("latin-1"))
            for event in events:
                time.sleep(every)
                sock.sendall(event.encode("utf-8"))
            sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    return reply


@pytest.mark.parametrize("driver", DRIVERS)
def test_a_stream_resumes_under_the_redirect_rules_and_the_timeout(
    driver: str, server: LocalServer, other: LocalServer
) -> None:
    cut = event_stream(["id: 1\ndata: a\n\n"], complete=False, pause_before_cut=0.1)
    # The request that resumes a cut stream is redirected to another origin: it goes there without the SDK's
    # credentials, with Last-Event-ID, and the stream goes on there.
    server.queue(cut, respond(307, headers={"Location": other.base_url + "/events"}))
    other.queue(event_stream(["id: 2\ndata: b\n\n"], complete=True))
    events = _call(driver, server.base_url, lambda client: _stream_events(client, request_options={"timeout": 5}))
    assert events == ["a", "b"]
    [resumed] = other.requests
    assert resumed.headers["last-event-id"] == "1"
    assert not {"authorization", "x-api-key"} & set(resumed.headers)

    # Resuming counts towards the wait for the next event, which the timeout (0.5 s) bounds: a wait the stream
    # asks for that is longer, an answer that comes late and an event that never ends all end the stream in time.
    head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n"
    past_the_timeout = {
        "retry wait": [event_stream(["retry: 8000\nid: 1\ndata: a\n\n"], complete=False, pause_before_cut=0.1)],
        "late answer": [cut, _delayed_body(head, head_delay=8, body_delay=0)],
        "endless event": [cut, _trickle(head, b"data: " + b"x" * 200, every=0.05)],
    }
    for case, replies in past_the_timeout.items():
        server.queue(*replies)
        started = time.monotonic()
        error = _call(driver, server.base_url, lambda client: _stream_events(client, request_options={"timeout": 0.5}))
        assert isinstance(error, httpx.ReadTimeout), (case, error)
        assert time.monotonic() - started < 4, case
        with server._lock:
            server._replies.clear()


def _send_forever(first: bytes, then: bytes, every: float = 0.05, limit: float = 8.0) -> typing.Callable[..., None]:
    """Sends `first`, then `then` every `every` seconds until the client gives up (or `limit` seconds pass)."""

    def reply(sock: socket.socket, request: Request) -> None:
        end = time.monotonic() + limit
        try:
            sock.sendall(first)
            while time.monotonic() < end:
                time.sleep(every)
                sock.sendall(then)
        except OSError:
            pass

    return reply


def _head(content_type: str, *extra: str) -> bytes:
    lines = ["HTTP/1.1 200 OK", f"Content-Type: {content_type}", "Connection: close", *extra, "", ""]
    return "\r\n".join(lines).encode()


# A gzip member header that announces a comment: the comment ends only at a NUL, and inflating it yields nothing.
_GZIP_COMMENT_START = b"\x1f\x8b\x08\x10\x00\x00\x00\x00\x00\x03"


def _read_all(client: typing.Any, how: str, path: str = "pets/1") -> typing.Any:
    """Sends a GET and reads its answer as `how` says: whole, as events, as JSON lines or in chunks of 1 KiB."""
    from acme.core.http_sse import EventSource

    options = {"timeout": 0.5, "max_retries": 0}
    if not hasattr(client, "async_base_headers"):
        if how == "whole":
            return client.request(path, method="GET", request_options=options)
        with client.stream(path, method="GET", request_options=options) as response:
            if how == "events":
                return [event.data for event in EventSource(response).iter_sse()]
            if how == "lines":
                return list(response.iter_lines())
            return list(response.iter_bytes(chunk_size=1024))

    async def go() -> typing.Any:
        if how == "whole":
            return await client.request(path, method="GET", request_options=options)
        async with client.stream(path, method="GET", request_options=options) as response:
            if how == "events":
                return [event.data async for event in EventSource(response).aiter_sse()]
            if how == "lines":
                return [line async for line in response.aiter_lines()]
            return [chunk async for chunk in response.aiter_bytes(chunk_size=1024)]

    return go()


_HELD = {
    # The head a byte at a time, or interim answers without end: no read waits long, the head never comes.
    "trickled head": (_send_forever(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Pad: ", b"a"), "whole"),
    "endless 100 Continue": (_send_forever(b"", b"HTTP/1.1 100 Continue\r\n\r\n"), "whole"),
    # Bytes keep coming that decode to nothing: httpx hands the reader no chunk to check the time on.
    "gzip comment, whole body": (
        _send_forever(_head("application/json", "Content-Encoding: gzip") + _GZIP_COMMENT_START, b"a"), "whole"),
    "gzip comment, event stream": (
        _send_forever(_head("text/event-stream", "Content-Encoding: gzip") + _GZIP_COMMENT_START, b"a"), "events"),
    "gzip comment, JSON lines": (
        _send_forever(_head("application/x-ndjson", "Content-Encoding: gzip") + _GZIP_COMMENT_START, b"a"), "lines"),
    # A download read in chunks of 1 KiB, its bytes trickled: httpx holds them until a chunk is full.
    "chunked download": (_send_forever(_head("application/octet-stream"), b"a"), "chunks"),
    # Keep-alive comments and blank lines are no events: they cannot hold a stream past its timeout.
    "keep-alive comments alone": (_send_forever(_head("text/event-stream"), b":\n\n"), "events"),
    "events without data alone": (_send_forever(_head("text/event-stream"), b"id: 1\n\n"), "events"),
    "blank JSON lines alone": (_send_forever(_head("application/x-ndjson"), b"\n"), "lines"),
    # One event, then silence: the wait for the next one ends as the timeout says, not as a cut stream.
    "silence after an event": (_send_forever(_head("text/event-stream") + b"data: 1\n\n", b""), "events"),
}  # fmt: skip


@pytest.mark.parametrize("driver", DRIVERS)
@pytest.mark.parametrize("case", list(_HELD))
def test_no_server_holds_a_call_past_its_timeout(driver: str, case: str, server: LocalServer) -> None:
    reply, how = _HELD[case]
    server.queue(reply)
    started = time.monotonic()
    error = _call(driver, server.base_url, lambda client: _read_all(client, how))
    assert type(error) is httpx.ReadTimeout, error
    assert time.monotonic() - started < 3


@pytest.mark.parametrize("driver", DRIVERS)
def test_the_timeout_holds_on_a_kept_alive_connection(driver: str, server: LocalServer) -> None:
    # The second request goes on the connection the first one kept alive, whose head then comes a byte at a time.
    server.queue(respond(200, PET), _send_forever(b"HTTP/1.1 200 OK\r\nX-Pad: ", b"a"))

    def two_calls(client: typing.Any) -> typing.Any:
        if not hasattr(client, "async_base_headers"):
            assert client.request("pets/1", method="GET").json() == PET
            return _read_all(client, "whole")

        async def go() -> typing.Any:
            assert (await client.request("pets/1", method="GET")).json() == PET
            return await _read_all(client, "whole")

        return go()

    started = time.monotonic()
    error = _call(driver, server.base_url, two_calls)
    assert type(error) is httpx.ReadTimeout, error
    assert time.monotonic() - started < 3
    assert len(server.requests) == 2


def test_the_timeout_holds_for_threads_sharing_kept_alive_connections(server: LocalServer) -> None:
    # Three threads share one client; each second call goes on a connection the first calls kept alive, all at
    # once, and every head comes a byte at a time: no call can tell which connection is its own until its head has
    # come, and each still ends at its timeout.
    from acme.core.client_wrapper import SyncClientWrapper

    threads = 3
    server.queue(*[respond(200, PET, delay=0.3)] * threads)
    server.queue(*[_send_forever(b"HTTP/1.1 200 OK\r\nX-Pad: ", b"a")] * threads)
    barrier = threading.Barrier(threads)
    outcomes: typing.List[typing.Any] = []

    def two_calls(client: typing.Any) -> None:
        first = client.request("pets/1", method="GET").json()
        barrier.wait()
        started = time.monotonic()
        try:
            client.request("pets/1", method="GET", request_options={"timeout": 1})
        except httpx.HTTPError as e:
            outcomes.append((first, type(e), time.monotonic() - started))

    with httpx.Client(timeout=5) as http:
        client = SyncClientWrapper(base_url=server.base_url, token="tok-1", httpx_client=http).httpx_client
        workers = [threading.Thread(target=two_calls, args=(client,)) for _ in range(threads)]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join(10)
        # The sends the calls stopped waiting for end too, once the last call past its time ends the connections.
        until = time.monotonic() + 2
        while any(thread.name == "sdk-send" for thread in threading.enumerate()) and time.monotonic() < until:
            time.sleep(0.05)
        assert not [thread for thread in threading.enumerate() if thread.name == "sdk-send"]
    assert len(outcomes) == threads, outcomes
    for first, error, took in outcomes:
        assert first == PET and error is httpx.ReadTimeout and took < 2


@pytest.mark.parametrize("driver", DRIVERS)
def test_a_failed_connection_raises_the_same_error_on_every_transport(driver: str, server: LocalServer) -> None:
    # A PUT read by the server, whose connection then drops: sent once with max_retries=0 (aiohttp sends such a
    # request again on its own), and reported as httpx reports a connection lost after the request.
    server.queue(drop_connection())
    put_once = {"max_retries": 0}
    error = _call(driver, server.base_url, lambda client: client.request("pets/1", method="PUT", json=PET,
                                                                          request_options=put_once))  # fmt: skip
    assert type(error) is httpx.RemoteProtocolError, error
    assert len(server.requests) == 1

    # No connection at all: the request was never sent.
    refused = socket.socket()
    refused.bind(("127.0.0.1", 0))
    try:
        url = f"http://127.0.0.1:{refused.getsockname()[1]}"
        error = _call(driver, url, lambda client: client.request("pets/1", method="POST", json=PET,
                                                                 request_options={"max_retries": 0}))  # fmt: skip
    finally:
        refused.close()
    assert type(error) is httpx.ConnectError, error


@pytest.mark.parametrize("driver", [driver for driver in DRIVERS if driver != "sync"])
@pytest.mark.parametrize("leave", ["break", "cancel"])
def test_a_stream_left_before_its_end_closes_its_connection(driver: str, leave: str, server: LocalServer) -> None:
    # An endless event stream: the reader stops after the first event, or its task is cancelled while it waits.
    ended = threading.Event()

    def endless(sock: socket.socket, request: Request) -> None:
        _send_forever(_head("text/event-stream"), b"data: 1\n\n", every=0.05, limit=5)(sock, request)
        ended.set()

    server.queue(endless)

    def read_one(client: typing.Any) -> typing.Any:
        from acme.core.http_sse import EventSource

        async def first() -> None:
            async with client.stream("events", method="GET") as response:
                async for _ in EventSource(response).aiter_sse():
                    if leave == "break":
                        break

        async def go() -> bool:
            if leave == "break":
                await first()
            else:
                with pytest.raises(asyncio.TimeoutError):
                    await asyncio.wait_for(first(), 0.3)
            # The server's writes fail once the connection is closed, while the client is still open.
            for _ in range(40):
                if ended.is_set():
                    return True
                await asyncio.sleep(0.05)
            return False

        return go()

    assert _call(driver, server.base_url, read_one) is True


@pytest.mark.skipif("aiohttp" not in DRIVERS, reason="the aiohttp extra is not installed")
def test_an_answer_aiohttp_cannot_read_raises_an_httpx_error(server: LocalServer) -> None:
    # A 204 that carries a body: httpx's transport drops the body; aiohttp refuses the answer, and the SDK reports
    # that as httpx reports a server that broke the protocol, without the URL (which may carry a query API key).
    server.queue(lambda sock, request: sock.sendall(b"HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n"
                                                    b"Connection: close\r\n\r\nhello"))  # fmt: skip
    error = _call("aiohttp", server.base_url, lambda client: client.request("pets/1?appid=s3cret", method="DELETE",
                                                                            request_options={"max_retries": 0}))  # fmt: skip
    assert type(error) is httpx.RemoteProtocolError, error
    assert "s3cret" not in str(error)


@pytest.mark.parametrize("driver", [driver for driver in DRIVERS if driver != "sync"])
def test_async_calls_run_under_trio(driver: str, server: LocalServer) -> None:
    # httpx runs on trio through anyio: so do the SDK's waits, its timeout, its retries and its streams. aiohttp
    # runs on asyncio only: under trio the aiohttp extra's client sends through httpx's own transport, keeping the
    # cookies the server sets.
    trio = pytest.importorskip("trio")
    from acme.core.client_wrapper import AsyncClientWrapper
    from acme.core.http_sse import EventSource

    server.queue(respond(503, "{}", headers={"Retry-After": "0"}), respond(200, PET, headers={"Set-Cookie": "s=1"}))
    server.queue(event_stream(['data: {"n": 1}\n\n', 'data: {"n": 2}\n\n'], complete=True))
    server.queue(_send_forever(b"HTTP/1.1 200 OK\r\nX-Pad: ", b"a"))

    async def calls() -> typing.List[typing.Any]:
        if driver == "aiohttp":
            import httpx_aiohttp

            http: httpx.AsyncClient = httpx_aiohttp.HttpxAiohttpClient()
        else:
            http = httpx.AsyncClient()
        async with http:
            wrapper = AsyncClientWrapper(base_url=server.base_url, token="tok-1", httpx_client=http, timeout=5)
            client = wrapper.httpx_client
            answered = await client.request("pets/1", method="GET")
            async with client.stream("events", method="GET") as response:
                events = [event.data async for event in EventSource(response).aiter_sse()]
            try:
                await client.request("pets/1", method="GET", request_options={"timeout": 0.5})
            except httpx.ReadTimeout as e:
                return [answered.json(), events, http.cookies.get("s"), e]
            return [answered.json(), events, http.cookies.get("s"), None]

    answer, events, cookie, timed_out = trio.run(calls)
    assert answer == PET and events == ['{"n": 1}', '{"n": 2}'] and cookie == "1"
    assert isinstance(timed_out, httpx.ReadTimeout)
