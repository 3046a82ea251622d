"""The clients against a real HTTP server on 127.0.0.1: dropped connections, rate limits, slow servers, streams."""

import json
import typing

import httpx
import pytest

from .conftest import run
from .local_server import LocalServer, drop_connection, event_stream, respond

PET = {"id": 1, "name": "Rex"}


_open_clients: typing.List[httpx.Client] = []


@pytest.fixture(autouse=True)
def _close_clients() -> typing.Iterator[None]:
    yield
    while _open_clients:
        _open_clients.pop().close()


def _sync(server: LocalServer, **kwargs: typing.Any) -> typing.Any:
    from acme.client import AcmeApi

    http = httpx.Client(timeout=5)
    _open_clients.append(http)
    return AcmeApi(base_url=server.base_url, token="t", httpx_client=http, **kwargs)


def run_async(
    server: LocalServer, use: typing.Callable[[typing.Any], typing.Awaitable[typing.Any]], **kwargs: typing.Any
) -> typing.Any:
    """`use` applied to an asynchronous client whose connections close before the event loop does."""
    from acme.client import AsyncAcmeApi

    async def go() -> typing.Any:
        async with httpx.AsyncClient(timeout=5) as http:
            return await use(AsyncAcmeApi(base_url=server.base_url, token="t", httpx_client=http, **kwargs))

    return run(go())


def test_dropped_connection_is_retried(server: LocalServer) -> None:
    server.queue(drop_connection(), respond(200, PET), drop_connection(), respond(200, PET))
    assert _sync(server).get_pet("1").name == "Rex"
    assert run_async(server, lambda client: client.get_pet("1")).name == "Rex"
    assert len(server.requests) == 4


def test_dropped_connection_after_the_last_retry_raises(server: LocalServer) -> None:
    server.queue(*[drop_connection()] * 3)
    with pytest.raises(httpx.RemoteProtocolError):
        _sync(server, max_retries=2).get_pet("1")
    assert len(server.requests) == 3


def test_rate_limit_with_retry_after_zero_and_server_error_then_success(server: LocalServer) -> None:
    server.queue(
        respond(429, {"error": "slow down"}, headers={"Retry-After": "0"}), respond(503, "busy"), respond(200, PET)
    )
    assert _sync(server).get_pet("1").id == 1
    server.queue(respond(503, "busy"), respond(200, PET))
    assert run_async(server, lambda client: client.get_pet("1")).id == 1
    assert [request.path for request in server.requests] == ["/pets/1"] * 5
    assert server.requests[0].headers["authorization"] == "Bearer t"


def test_pipes_between_items_go_as_written_and_those_inside_an_item_encoded(server: LocalServer) -> None:
    # httpx before 0.23 percent-encodes every "|" of a query, which made ["a|b"] and ["a", "b"] one request.
    from acme.core.parameter_styles import encode_styled_fields

    server.queue(*[respond(204)] * 4)
    for pipes in (["a|b"], ["a", "b"]):
        params = encode_styled_fields("pipes", pipes, style="pipeDelimited", explode=False)
        _sync(server)._client_wrapper.httpx_client.request("pets", method="GET", params=params)
        run_async(server, lambda api: api._client_wrapper.httpx_client.request("pets", method="GET", params=params))
    assert [request.path for request in server.requests] == ["/pets?pipes=a%7Cb"] * 2 + ["/pets?pipes=a|b"] * 2


def test_slow_server_times_out(server: LocalServer) -> None:
    server.queue(respond(200, PET, delay=1.0))
    with pytest.raises(httpx.ReadTimeout):
        _sync(server, timeout=0.2).get_pet("1")
    server.queue(respond(200, PET, delay=1.0))
    with pytest.raises(httpx.ReadTimeout):
        run_async(server, lambda client: client.get_pet("1", request_options={"timeout": 0.2}))
    assert len(server.requests) == 2  # a read timeout is not retried


def test_pagination_across_pages(server: LocalServer) -> None:
    pages = [
        {"data": [{"id": 1, "name": "a"}, {"id": 2, "name": "b"}]},
        {"data": [{"id": 3, "name": "c"}]},
        {"data": []},
    ]
    server.queue(*[respond(200, page) for page in pages])
    pager = _sync(server).list_pets()
    assert [pet.id for pet in pager] == [1, 2, 3]
    assert [request.path for request in server.requests] == ["/pets?page=1", "/pets?page=2", "/pets?page=3"]

    server.queue(*[respond(200, page) for page in pages])

    async def pages_async(client: typing.Any) -> typing.List[typing.List[int]]:
        pager = await client.list_pets()
        return [[pet.id async for pet in page] async for page in pager.iter_pages()]

    assert run_async(server, pages_async) == [[1, 2], [3], []]


EVENTS = [
    'id: 1\ndata: {"type": "message", "text": "hel"}\n\n',
    ': keep-alive comment\nretry: 1\nid: 2\nevent: message\ndata: {"type": "message",\ndata:  "text": "lo"}\n\n',
]


def test_event_stream_cut_in_the_middle_reconnects_with_last_event_id(server: LocalServer) -> None:
    server.queue(
        event_stream(EVENTS + ['id: 3\ndata: {"type": "mess'], complete=False),
        event_stream(['id: 3\ndata: {"type": "message", "text": "!"}\n\n', "data: [DONE]\n\n"], complete=True),
    )
    # A POST is sent again to resume its stream only when the caller asks for it.
    texts = [event.text for event in _sync(server, stream_reconnection_enabled=True).stream_events(topic="t")]
    assert texts == ["hel", "lo", "!"]
    assert server.requests[1].headers["last-event-id"] == "2"
    assert server.requests[1].body == server.requests[0].body
    assert json.loads(server.requests[0].body) == {"topic": "t"}


def test_async_event_stream_reconnects(server: LocalServer) -> None:
    server.queue(event_stream(EVENTS, complete=False), event_stream(['data: {"type": "done"}\n\n'], complete=True))

    async def collect(client: typing.Any) -> typing.List[typing.Any]:
        return [event async for event in client.stream_events(topic="t")]

    events = run_async(server, collect, stream_reconnection_enabled=True)
    assert [type(event).__name__ for event in events] == ["EventMessage", "EventMessage", "EventDone"]
    assert server.requests[1].headers["last-event-id"] == "2"


def test_event_stream_cut_without_reconnection_raises(server: LocalServer) -> None:
    from acme.core.http_sse import SSEError

    cases: typing.List[typing.Tuple[typing.List[str], typing.Dict[str, typing.Any], typing.Dict[str, typing.Any]]] = [
        # no event id: the server could not resume
        (['data: {"type": "done"}\n\n'], {"stream_reconnection_enabled": True}, {}),
        (EVENTS, {"stream_reconnection_enabled": True}, {"stream_reconnection_enabled": False}),
        # a POST that may have changed something is not sent again unasked
        (EVENTS, {}, {}),
    ]
    for chunks, settings, options in cases:
        sent_before = len(server.requests)
        server.queue(event_stream(chunks, complete=False))
        received = []
        with pytest.raises(SSEError, match="cut off"):
            for event in _sync(server, **settings).stream_events(topic="t", request_options=options):  # type: ignore[arg-type]
                received.append(event)
        assert len(received) == len([c for c in chunks if c.endswith("\n\n")])
        assert len(server.requests) == sent_before + 1


def test_event_stream_reconnection_attempts_are_bounded(server: LocalServer) -> None:
    from acme.core.http_sse import SSEError

    server.queue(event_stream(EVENTS, complete=False), drop_connection(), drop_connection(), respond(200, "x"))
    client = _sync(server, max_stream_reconnection_attempts=2, stream_reconnection_enabled=True)
    with pytest.raises(SSEError):
        list(client.stream_events(topic="t"))
    assert len(server.requests) == 3


def test_event_stream_with_wrong_content_type_raises(server: LocalServer) -> None:
    from acme.core.http_sse import SSEError

    server.queue(event_stream(['data: {"type": "done"}\n\n'], complete=True, content_type="application/json"))
    with pytest.raises(SSEError, match="text/event-stream"):
        list(_sync(server).stream_events(topic="t"))


def test_event_stream_error_status_raises_api_error(server: LocalServer) -> None:
    from acme.core.api_error import ApiError

    server.queue(respond(400, {"error": "bad topic"}))
    with pytest.raises(ApiError) as raised:
        list(_sync(server).stream_events(topic="t"))
    assert raised.value.status_code == 400 and raised.value.body == {"error": "bad topic"}


def test_download_streams_bytes_in_chunks(server: LocalServer) -> None:
    from acme.raw_client import RawAcmeApi

    server.queue(respond(200, b"0123456789", content_type="application/octet-stream"))
    client = _sync(server)
    with RawAcmeApi(client_wrapper=client._client_wrapper).download(request_options={"chunk_size": 4}) as response:
        assert list(response.data) == [b"0123", b"4567", b"89"]


def test_event_stream_request_is_retried_before_it_starts(server: LocalServer) -> None:
    server.queue(
        respond(503, "busy", headers={"Retry-After": "0"}), event_stream(['data: {"type": "done"}\n\n'], complete=True)
    )
    events = list(_sync(server).stream_events(topic="t"))
    assert [type(event).__name__ for event in events] == ["EventDone"]
    assert len(server.requests) == 2
