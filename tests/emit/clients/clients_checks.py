"""Drives generated client.py modules (root and one sub-client), placed in the runtime's fixture SDK with their
generated raw clients, against a local HTTP server: every method form, sync and async.

Run by tests/emit/clients/clients_test.cc as: python clients_checks.py SDK_ROOT RUNTIME_TESTS_DIR
"""

import asyncio
import json
import sys

sys.path[:0] = [sys.argv[1], sys.argv[2]]

import httpx  # noqa: E402
from local_server import LocalServer, event_stream, respond  # noqa: E402

from acme.client import AcmeApi, AsyncAcmeApi  # noqa: E402

PET = {"id": 1, "name": "Rex"}
EVENTS = ['data: {"type": "message", "text": "hi"}\n\n', "data: [DONE]\n\n"]


def queue_all(server: LocalServer) -> None:
    server.queue(
        respond(200, PET),
        respond(200, PET),
        respond(200, {"data": [PET, PET]}),
        respond(200, {"data": [PET]}),
        respond(200, {"data": []}),
        respond(200, '{"id": 1, "name": "a"}\n{"id": 2, "name": "b"}\n', content_type="application/x-ndjson"),
        respond(200, b"0123456789"),
        respond(200, b"", headers={"X-Count": "3"}),
        respond(200, PET),
        event_stream(EVENTS, complete=True),
    )


def check_requests(server: LocalServer) -> None:
    requests = server.requests
    assert [(r.method, r.path) for r in requests] == [
        ("GET", "/pets/a%20b"),
        ("GET", "/pets/x"),
        ("GET", "/pets?page=1"),
        ("GET", "/pets?page=2"),
        ("GET", "/pets?page=3"),
        ("GET", "/pets/lines"),
        ("GET", "/download"),
        ("HEAD", "/pets"),
        ("POST", "/store/pets"),
        ("POST", "/events"),
    ], [(r.method, r.path) for r in requests]
    assert all(r.headers["authorization"] == "Bearer t" for r in requests)
    assert json.loads(requests[8].body) == {"name": "Rex"}
    assert json.loads(requests[9].body) == {"topic": "t"}
    server.requests.clear()


def check_sync(server: LocalServer) -> None:
    queue_all(server)
    with httpx.Client(timeout=5) as http:
        client = AcmeApi(base_url=server.base_url, token="t", httpx_client=http)
        assert client.get_pet("a b").name == "Rex"
        assert client.with_raw_response.get_pet("x").data.id == 1
        assert [pet.id for pet in client.list_pets()] == [1, 1, 1]
        assert [pet.name for pet in client.stream_pets()] == ["a", "b"]
        assert b"".join(client.download()) == b"0123456789"
        assert client.head_pets()["x-count"] == "3"
        assert client.store is client.store
        assert client.store.create_pet(name="Rex").name == "Rex"
        assert [event.text for event in client.store.stream_events(topic="t")] == ["hi"]
    check_requests(server)


def check_async(server: LocalServer) -> None:
    queue_all(server)

    async def go() -> None:
        async with httpx.AsyncClient(timeout=5) as http:
            client = AsyncAcmeApi(base_url=server.base_url, token="t", httpx_client=http)
            assert (await client.get_pet("a b")).name == "Rex"
            assert (await client.with_raw_response.get_pet("x")).data.id == 1
            assert [pet.id async for pet in await client.list_pets()] == [1, 1, 1]
            assert [pet.name async for pet in client.stream_pets()] == ["a", "b"]
            assert b"".join([chunk async for chunk in client.download()]) == b"0123456789"
            assert (await client.head_pets())["x-count"] == "3"
            assert client.store is client.store
            assert (await client.store.create_pet(name="Rex")).name == "Rex"
            assert [event.text async for event in client.store.stream_events(topic="t")] == ["hi"]

    asyncio.run(go())
    check_requests(server)


def main() -> None:
    for check in (check_sync, check_async):
        server = LocalServer().start()
        try:
            check(server)
        finally:
            server.stop()
    print("ok")


if __name__ == "__main__":
    main()
