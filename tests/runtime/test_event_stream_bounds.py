"""Event streams stay bounded: reading is linear in the stream's length, one line and one event have a size limit,
and reconnecting a cut stream is bounded in attempts and wait and never re-sends a POST unasked."""

import re
import time
import typing

import httpx
import pytest

from .conftest import run
from .local_server import LocalServer, drop_connection, event_stream


def _events(chunks: typing.Iterable[bytes]) -> typing.List[typing.Any]:
    from acme.core.http_sse._decoders import LineSplitter, SSEDecoder

    splitter, decoder = LineSplitter(), SSEDecoder()
    lines = [line for chunk in chunks for line in splitter.feed(chunk)] + splitter.finish()
    return [event for event in map(decoder.decode, lines) if event is not None]


def test_reading_takes_time_in_proportion_to_the_stream() -> None:
    # Cutting each line off the front of a buffer, or searching a growing line again for each chunk, takes tens of
    # seconds here; reading linearly takes well under one.
    started = time.process_time()
    assert len(_events([b"data: {}\n\n" * 200_000])) == 200_000
    line = [b'data: "'] + [b"x" * 4096] * (12 * 256) + [b'"\n\n']
    assert [len(event.data) for event in _events(line)] == [12 * 1024 * 1024 + 2]
    assert time.process_time() - started < 8


@pytest.mark.parametrize(
    "chunks, bound",
    [
        ([b"data: " + b"x" * 2000 + b"\n\n"], "MAX_LINE_CHARACTERS (1000 characters)"),  # in one chunk
        ([b"data: "] + [b"x" * 100] * 20, "MAX_LINE_CHARACTERS (1000 characters)"),  # never ended
        ([b": " + b"x" * 1500 + b"\r\n"], "MAX_LINE_CHARACTERS (1000 characters)"),
        ([b"data: " + b"x" * 900 + b"\n"] * 5 + [b"\n"], "MAX_EVENT_CHARACTERS (4000 characters)"),
    ],
)
def test_a_line_or_event_over_its_bound_raises(
    monkeypatch: pytest.MonkeyPatch, chunks: typing.List[bytes], bound: str
) -> None:
    import acme.core.http_sse._decoders as decoders
    from acme.core.http_sse import SSEError

    monkeypatch.setattr(decoders, "MAX_LINE_CHARACTERS", 1000)
    monkeypatch.setattr(decoders, "MAX_EVENT_CHARACTERS", 4000)
    with pytest.raises(SSEError, match="longer than " + re.escape(bound)):
        _events(chunks)
    # Right at the bounds nothing is refused.
    assert len(_events([b"data: " + b"x" * 994 + b"\n"] * 4 + [b"\n"])[0].data) == 4 * 994 + 3


def test_a_json_line_over_its_bound_raises_api_error(monkeypatch: pytest.MonkeyPatch) -> None:
    import acme.core.json_lines as json_lines
    from acme.core.api_error import ApiError

    monkeypatch.setattr(json_lines, "MAX_LINE_CHARACTERS", 1000)

    def lines(body: bytes) -> typing.List[str]:
        response = httpx.Response(200, content=body, headers={"content-type": "application/x-ndjson"})
        return list(json_lines.iter_json_lines(response))

    assert lines(b"x" * 1000 + b"\r\n" + b"y" * 1000) == ["x" * 1000, "y" * 1000]
    for body in [b"x" * 1001 + b"\n", b"{}\n" + b"x" * 1001]:
        with pytest.raises(ApiError) as raised:
            lines(body)
        assert raised.value.body == "A JSON-lines line is longer than MAX_LINE_CHARACTERS (1000 characters)"


def test_an_event_shows_a_bounded_part_of_itself() -> None:
    from acme.core.http_sse import ServerSentEvent

    shown = repr(ServerSentEvent(event="e" * 5000, data="d" * 10_000_000, id="1"))
    assert len(shown) < 1000 and "(10000000 characters)" in shown and "(5000 characters)" in shown
    assert repr(ServerSentEvent(data="{}")) == "ServerSentEvent(event='message', data='{}', id='', retry=None)"


def test_a_retry_field_of_any_length_is_cut_to_the_longest_wait() -> None:
    from acme.core.http_sse._decoders import MAX_RETRY_MILLISECONDS

    retries = [e.retry for e in _events([b"retry: " + b"9" * 5000 + b"\ndata: a\n\nretry: 000250\ndata: b\n\n"])]
    assert retries == [MAX_RETRY_MILLISECONDS, 250]


def _open(is_async: bool, method: str, url: str, use: typing.Callable[[typing.Any], None]) -> None:
    """`use` applied to each event of the stream opened with connect_sse, or with aconnect_sse when `is_async`."""
    from acme.core.http_sse import aconnect_sse, connect_sse

    if not is_async:
        with httpx.Client(timeout=5) as client, connect_sse(client, method, url) as source:
            for event in source.iter_sse():
                use(event)
        return

    async def go() -> None:
        async with httpx.AsyncClient(timeout=5) as client, aconnect_sse(client, method, url) as source:
            async for event in source.aiter_sse():
                use(event)

    run(go())


@pytest.mark.parametrize("is_async", [False, True], ids=["sync", "async"])
def test_reconnection_is_bounded_and_waits_whatever_retry_says(
    server: LocalServer, monkeypatch: pytest.MonkeyPatch, is_async: bool
) -> None:
    import acme.core.http_sse._api as sse_api
    from acme.core.http_sse import SSEError

    monkeypatch.setattr(sse_api, "MIN_RECONNECTION_DELAY_SECONDS", 0.01)
    # "retry: 0", then every reconnection cut before it brings an event.
    server.queue(event_stream(["id: 1\nretry: 0\ndata: a\n\n"], complete=False), *[drop_connection()] * 10)
    received: typing.List[str] = []
    started = time.monotonic()
    with pytest.raises(SSEError, match="cut off"):
        _open(is_async, "GET", server.base_url + "/events", lambda event: received.append(event.data))
    assert received == ["a"]
    assert len(server.requests) == 1 + sse_api.DEFAULT_MAX_RECONNECTION_ATTEMPTS
    assert all(request.headers["last-event-id"] == "1" for request in server.requests[1:])
    assert time.monotonic() - started >= 0.01 * (1 + 2 + 4 + 8 + 16)  # each wait doubles from the least one


@pytest.mark.parametrize("is_async", [False, True], ids=["sync", "async"])
def test_a_cut_post_stream_is_not_sent_again(server: LocalServer, is_async: bool) -> None:
    from acme.core.http_sse import SSEError

    server.queue(event_stream(["id: 1\ndata: a\n\n"], complete=False), event_stream(["data: b\n\n"], complete=True))
    with pytest.raises(SSEError, match="cut off"):
        _open(is_async, "POST", server.base_url + "/chat", lambda event: None)
    assert [request.method for request in server.requests] == ["POST"]
