"""Drives a generated raw_client.py, placed in the runtime's fixture SDK, against a local HTTP server.

Run by tests/emit/clients/raw_client_test.cc as: python raw_client_checks.py SDK_ROOT RUNTIME_TESTS_DIR
"""

import asyncio
import datetime as dt
import json
import sys
import typing
import urllib.parse

sys.path[:0] = [sys.argv[1], sys.argv[2]]

import httpx  # noqa: E402
from local_server import LocalServer, event_stream, respond  # noqa: E402

from acme.core.api_error import ApiError  # noqa: E402
from acme.core.client_wrapper import AsyncClientWrapper, SyncClientWrapper  # noqa: E402
from acme.core.parse_error import ParsingError  # noqa: E402
from acme.errors.not_found_error import NotFoundError  # noqa: E402
from acme.raw_client import AsyncRawAcmeApi, RawAcmeApi  # noqa: E402

PET = {"id": 1, "name": "Rex"}


def both(server: LocalServer, use: typing.Callable[[typing.Any], typing.Any]) -> typing.List[typing.Any]:
    """`use` applied to the sync raw client, then to the async one (awaiting what it returns)."""
    with httpx.Client(timeout=5) as http:
        sync = use(RawAcmeApi(client_wrapper=SyncClientWrapper(base_url=server.base_url, token="t", httpx_client=http)))

    async def go() -> typing.Any:
        async with httpx.AsyncClient(timeout=5) as http:
            raw = AsyncRawAcmeApi(
                client_wrapper=AsyncClientWrapper(base_url=server.base_url, token="t", httpx_client=http)
            )
            return await use(raw)

    return [sync, asyncio.run(go())]


def raises(kind: typing.Type[BaseException], call: typing.Callable[[], typing.Any]) -> BaseException:
    try:
        result = call()
        if asyncio.iscoroutine(result):
            asyncio.run(result)
    except kind as error:
        return error
    raise AssertionError(f"expected {kind.__name__}")


def check_get_pet(server: LocalServer) -> None:
    server.queue(respond(200, PET), respond(200, PET))
    after = dt.datetime(2024, 1, 2, 3, 4, 5, tzinfo=dt.timezone.utc)
    results = both(
        server,
        lambda raw: raw.get_pet("a/b c", fields=["x", "y"], since=dt.date(2024, 1, 1), after=after, x_trace="t1"),
    )
    assert all(result.data.name == "Rex" for result in results)
    for request in server.requests:
        assert request.method == "GET"
        path, _, query = request.path.partition("?")
        assert path == "/pets/a%2Fb%20c", path
        params = urllib.parse.parse_qs(query)
        assert params["fields"] == ["x,y"] and params["since"] == ["2024-01-01"], params
        assert params["after"][0].startswith("2024-01-02T03:04:05"), params
        assert request.headers["x-trace"] == "t1" and request.headers["x-const"] == 'v"1\\'
        assert request.headers["authorization"] == "Bearer t"
        assert "x-tolvane-language" in request.headers


def check_errors(server: LocalServer) -> None:
    # A declared error status raises its class with the parsed body.
    server.queue(respond(404, {"message": "gone"}))
    error = raises(NotFoundError, lambda: both_sync(server, lambda raw: raw.get_pet("1", after=dt.datetime(2024, 1, 1))))
    assert error.body == {"message": "gone"} and error.status_code == 404
    # An error status with an empty body raises, even where an empty success body is no data.
    server.queue(respond(404, b""))
    error = raises(ApiError, lambda: both_sync(server, lambda raw: raw.create_pet(name="x")))
    assert error.status_code == 404
    server.queue(respond(500, b""))
    raises(ApiError, lambda: both_sync(server, lambda raw: raw.create_pet(name="x", request_options={"max_retries": 0})))
    server.queue(respond(204, b""))
    assert both_sync(server, lambda raw: raw.create_pet(name="x")).data is None
    server.queue(respond(200, "not json", content_type="application/json"))
    raises(ApiError, lambda: both_sync(server, lambda raw: raw.update_pet("1", request={"id": 1, "name": "n"})))


def both_sync(server: LocalServer, use: typing.Callable[[typing.Any], typing.Any]) -> typing.Any:
    with httpx.Client(timeout=5) as http:
        return use(RawAcmeApi(client_wrapper=SyncClientWrapper(base_url=server.base_url, httpx_client=http)))


def check_bodies(server: LocalServer) -> None:
    server.queue(respond(200, PET), respond(200, PET))
    both(server, lambda raw: raw.create_pet(name="Rex", idempotency_key="k1"))
    for request in server.requests:
        assert json.loads(request.body) == {"name": "Rex"}, request.body
        assert request.headers["idempotency-key"] == "k1"
        assert request.headers["content-type"] == "application/json"
    server.requests.clear()

    server.queue(respond(200, PET), respond(200, PET))
    both(server, lambda raw: raw.update_pet("7", request={"id": 7, "name": "n"}))
    assert all(json.loads(r.body) == {"id": 7, "name": "n"} and r.method == "PUT" for r in server.requests)
    server.requests.clear()

    server.queue(respond(200, b""), respond(200, b""))
    both(server, lambda raw: raw.put_blob("b", request=b"\x00\x01raw"))
    assert all(r.body == b"\x00\x01raw" and r.path == "/blobs/b" for r in server.requests)
    server.requests.clear()

    # A multipart body whose encoded parts are not files, and whose optional parts are left out.
    server.queue(respond(200, b""), respond(200, b""))
    both(
        server,
        lambda raw: raw.upload_photo("1", file=("a.txt", b"file-bytes"), note="hello", metadata={"k": 1}, tags=["a"]),
    )
    for request in server.requests:
        body = request.body
        assert request.headers["content-type"].startswith("multipart/form-data"), request.headers
        assert b"file-bytes" in body and b"hello" in body and b"text/plain" in body, body
        assert b'{"k": 1}' in body and b'name="tags"' in body
        assert b'name="thumbnail"' not in body and b'name="extra"' not in body and b'name="caption"' not in body
    server.requests.clear()


def check_pagination(server: LocalServer) -> None:
    pages = [{"data": [PET, PET]}, {"data": [PET]}, {"data": []}]
    server.queue(*[respond(200, page) for page in pages])
    assert both_sync(server, lambda raw: len(list(raw.search_pets(query="dogs", x_trace="t")))) == 3
    # Every page repeats the request's body and parameters, with the next page number.
    assert [r.path for r in server.requests] == ["/pets/search?page=1", "/pets/search?page=2", "/pets/search?page=3"]
    assert all(json.loads(r.body) == {"query": "dogs"} and r.headers["x-trace"] == "t" for r in server.requests)
    server.requests.clear()

    server.queue(*[respond(200, page) for page in pages])

    async def go() -> typing.List[typing.List[int]]:
        async with httpx.AsyncClient(timeout=5) as http:
            raw = AsyncRawAcmeApi(client_wrapper=AsyncClientWrapper(base_url=server.base_url, httpx_client=http))
            pager = await raw.search_pets(query="cats")
            return [[pet.id async for pet in page] async for page in pager.iter_pages()]

    assert asyncio.run(go()) == [[1, 1], [1], []]
    assert all(json.loads(r.body) == {"query": "cats"} for r in server.requests)
    server.requests.clear()

    server.queue(respond(200, {"data": [PET], "next_cursor": "c2"}), respond(200, {"data": [PET]}))
    assert both_sync(server, lambda raw: len(list(raw.list_pets_cursor()))) == 2
    assert [r.path for r in server.requests] == ["/pets/cursor", "/pets/cursor?cursor=c2"]
    server.requests.clear()


def check_streams(server: LocalServer) -> None:
    events = ['data: {"type": "message", "text": "hi"}\n\n', "data: [DONE]\n\n"]
    server.queue(event_stream(events, complete=True))
    with httpx.Client(timeout=5) as http:
        raw = RawAcmeApi(client_wrapper=SyncClientWrapper(base_url=server.base_url, httpx_client=http))
        with raw.stream_events(topic="t") as response:
            assert [event.text for event in response.data] == ["hi"]
        # A malformed event of a typed stream ends it with ParsingError, the event as its body; a hostile event name
        # runs nothing.
        typed = [
            'event: message\ndata: {"type": "message", "text": "a"}\n\n',
            "event: x{__import__('os')._exit(7)}\"\ndata: {oops\n\n",
            "event: message\ndata: {oops\n\n",
        ]
        server.queue(event_stream(typed, complete=True))
        with raw.stream_typed_events() as response:
            read: typing.List[typing.Any] = []
            try:
                for event in response.data:
                    read.append(event.text)
            except ParsingError as error:
                read.append(error.body.data)
            assert read == ["a", "{oops"]
        server.queue(respond(200, '{"id": 1, "name": "a"}\n\n{"id": 2, "name": "b"}\n', content_type="application/x-ndjson"))
        with raw.stream_pets() as response:
            assert [pet.id for pet in response.data] == [1, 2]
        server.queue(respond(200, b"0123456789"))
        with raw.download(request_options={"chunk_size": 4}) as response:
            assert list(response.data) == [b"0123", b"4567", b"89"]
        server.queue(respond(404, {"message": "no"}))
        raises(NotFoundError, lambda: raw.download().__enter__())
    server.queue(respond(404, {"message": "no"}))
    raises(NotFoundError, lambda: _enter_stream(server))

    async def go() -> typing.List[str]:
        async with httpx.AsyncClient(timeout=5) as http:
            raw = AsyncRawAcmeApi(client_wrapper=AsyncClientWrapper(base_url=server.base_url, httpx_client=http))
            server.queue(event_stream(events, complete=True))
            async with raw.stream_events(topic="t") as response:
                return [event.text async for event in response.data]

    assert asyncio.run(go()) == ["hi"]


def _enter_stream(server: LocalServer) -> None:
    with httpx.Client(timeout=5) as http:
        raw = RawAcmeApi(client_wrapper=SyncClientWrapper(base_url=server.base_url, httpx_client=http))
        with raw.stream_events(topic="t"):
            pass


def check_paths_and_text(server: LocalServer) -> None:
    server.queue(respond(200, "plain text", content_type="text/plain"), respond(200, b""), respond(200, b""))
    with httpx.Client(timeout=5) as http:
        raw = RawAcmeApi(client_wrapper=SyncClientWrapper(base_url=server.base_url, httpx_client=http))
        assert raw.get_text().data == "plain text"
        assert raw.ping().data is None
        raw.odd_path("p")
    paths = [urllib.parse.unquote(r.path) for r in server.requests]
    assert paths == ["/text", "/", '/odd/p/{x}}"{'], paths


def main() -> None:
    for check in (check_get_pet, check_errors, check_bodies, check_pagination, check_streams, check_paths_and_text):
        server = LocalServer().start()
        try:
            check(server)
        finally:
            server.stop()
    print("ok")


if __name__ == "__main__":
    main()
