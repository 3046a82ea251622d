"""An operation marked idempotent as a real HTTP server on 127.0.0.1 sees it: a POST whose connection drops after it
was sent goes again when the operation is marked idempotent, and once when it is not. Sync and async."""

import asyncio
import pathlib
import typing

import pytest

from runtime.local_server import LocalServer, drop_connection, respond

from . import generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "transport_wire" / "orders.yaml"


@pytest.fixture(scope="module")
def orders(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[typing.Any]:
    output = generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("orders"))
    for _ in generated_sdk.importable(output):
        import orders

        yield orders


@pytest.fixture
def server() -> typing.Iterator[LocalServer]:
    local = LocalServer().start()
    yield local
    local.stop()


def test_a_dropped_post_is_sent_again_only_for_an_operation_marked_idempotent(
    orders: typing.Any, server: LocalServer
) -> None:
    sync = orders.OrdersApi(base_url=server.base_url)
    calls = [
        (lambda: sync.pay(amount=5), "/payments", 2),
        (lambda: asyncio.run(orders.AsyncOrdersApi(base_url=server.base_url).pay(amount=5)), "/payments", 2),
        (lambda: sync.create_order(item="piano"), "/orders", 1),
        (lambda: asyncio.run(orders.AsyncOrdersApi(base_url=server.base_url).create_order(item="piano")), "/orders", 1),
    ]
    for call, path, expected in calls:
        server.requests.clear()
        server.queue(drop_connection(), respond(204))
        try:
            call()
        except Exception as e:  # the unmarked POST: the dropped connection is the call's error
            assert expected == 1, e
        assert [request.path for request in server.requests] == [path] * expected
        with server._lock:
            server._replies.clear()
