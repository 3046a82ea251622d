"""The SDK generated from fixtures/shop.yaml, driven sync and async against a real HTTP server on 127.0.0.1.

Each test checks what went over the wire (method, path, query, headers, body) and what the client gave back
(typed models, typed errors, pages, streams).
"""

import datetime
import json
import pathlib
import typing
import urllib.parse

import pytest

from runtime.local_server import LocalServer, Request, event_stream, respond

from . import generated_sdk, sync_or_async

FIXTURE = pathlib.Path(__file__).parent / "golden" / "shop" / "openapi.yaml"
ITEM = {"id": "i1", "name": "Lamp", "price": 12.5, "created_at": "2024-03-01T10:00:00Z"}


@pytest.fixture(scope="module", autouse=True)
def shop_sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[pathlib.Path]:
    output = tmp_path_factory.mktemp("shop")
    generated_sdk.generate_or_fail(FIXTURE, output)
    yield from generated_sdk.importable(output)


# One way of calling the generated client: `call(lambda client: client.items.get_item("i1"))` gives the result of the
# synchronous client, or of the asynchronous one awaited; `call(use, **options)` builds the client with those options.
Calls = typing.Callable[..., typing.Any]


@pytest.fixture
def call(is_async: bool, server: LocalServer) -> Calls:
    from shop import AsyncShopApi, ShopApi

    def calls(use: typing.Callable[[typing.Any], typing.Any], **options: typing.Any) -> typing.Any:
        clients = (ShopApi, AsyncShopApi)
        return sync_or_async.call(is_async, clients, use, base_url=server.base_url, token="secret", **options)

    return calls


def _query(request: Request) -> typing.Dict[str, typing.List[str]]:
    return urllib.parse.parse_qs(urllib.parse.urlsplit(request.path).query)


def _path(request: Request) -> str:
    return urllib.parse.urlsplit(request.path).path


def test_every_request_carries_the_credentials_and_the_identity_headers(call: Calls, server: LocalServer) -> None:
    server.queue(respond(200, ITEM))
    call(lambda client: client.items.get_item("i1"))
    headers = server.requests[0].headers
    assert headers["authorization"] == "Bearer secret"
    assert headers["x-tolvane-sdk-name"] == "shop"
    assert headers["x-tolvane-language"] == "Python"


def test_a_json_response_is_a_typed_model(call: Calls, server: LocalServer) -> None:
    from shop.types import Item

    server.queue(respond(200, ITEM))
    item = call(lambda client: client.items.get_item("a/b c"))
    assert isinstance(item, Item)
    assert item.created_at == datetime.datetime(2024, 3, 1, 10, 0, tzinfo=datetime.timezone.utc)
    request = server.requests[0]
    assert (request.method, _path(request)) == ("GET", "/items/a%2Fb%20c")


def test_a_flattened_json_body_leaves_out_omitted_properties(call: Calls, server: LocalServer) -> None:
    server.queue(respond(201, ITEM))
    item = call(lambda client: client.items.create_item(name="Lamp", price=12.5))
    assert item.id == "i1"
    request = server.requests[0]
    assert (request.method, _path(request)) == ("POST", "/items")
    assert request.headers["content-type"].startswith("application/json")
    assert json.loads(request.body) == {"name": "Lamp", "price": 12.5}


def test_error_statuses_raise_their_error_classes_with_typed_bodies(call: Calls, server: LocalServer) -> None:
    from shop.errors import BadRequestError, NotFoundError
    from shop.types import Problem

    server.queue(respond(404, {"message": "gone"}))
    with pytest.raises(NotFoundError) as not_found:
        call(lambda client: client.items.get_item("nope"))
    assert not_found.value.status_code == 404
    assert not_found.value.body == Problem(message="gone")

    server.queue(respond(400, {"message": "no price"}))
    with pytest.raises(BadRequestError) as bad_request:
        call(lambda client: client.items.create_item(name="Lamp", price=-1))
    assert bad_request.value.body.message == "no price"


def test_an_error_status_with_an_empty_body_is_never_success(call: Calls, server: LocalServer) -> None:
    from shop.core.api_error import ApiError

    server.queue(respond(404, b""))
    with pytest.raises(ApiError) as raised:
        call(lambda client: client.items.delete_item("i1"))
    assert raised.value.status_code == 404


def test_a_server_error_is_retried(call: Calls, server: LocalServer) -> None:
    server.queue(respond(503, "busy"), respond(204))
    assert call(lambda client: client.items.delete_item("i1")) is None
    assert [request.method for request in server.requests] == ["DELETE", "DELETE"]


def test_pages_follow_the_cursor_and_keep_the_request_parameters(call: Calls, server: LocalServer) -> None:
    second = dict(ITEM, id="i2")
    server.queue(respond(200, {"data": [ITEM], "next": "c2"}), respond(200, {"data": [second]}))
    items = call(lambda client: client.items.list_items(tag=["red", "big"], sort="newest", request_id="r-1"))
    assert [item.id for item in items] == ["i1", "i2"]
    first_request, second_request = server.requests
    assert _query(first_request) == {"tag": ["red", "big"], "sort": ["newest"]}
    assert _query(second_request) == {"tag": ["red", "big"], "sort": ["newest"], "cursor": ["c2"]}
    assert first_request.headers["x-request-id"] == second_request.headers["x-request-id"] == "r-1"


def test_a_multipart_body_carries_the_file_and_the_other_parts(call: Calls, server: LocalServer) -> None:
    server.queue(respond(200, ITEM))
    call(lambda client: client.items.upload_photo("i1", file=("lamp.png", b"\x89PNG-bytes", "image/png"), caption="Hi"))
    request = server.requests[0]
    assert (request.method, _path(request)) == ("PUT", "/items/i1/photo")
    assert request.headers["content-type"].startswith("multipart/form-data; boundary=")
    assert b'name="file"; filename="lamp.png"' in request.body and b"\x89PNG-bytes" in request.body
    assert b'name="caption"' in request.body and b"Hi" in request.body


def test_a_raw_body_is_sent_as_it_is(call: Calls, server: LocalServer) -> None:
    server.queue(respond(204))
    call(lambda client: client.items.replace_item_data("i1", request=b"\x00\x01raw"))
    request = server.requests[0]
    assert (request.method, _path(request), request.body) == ("PUT", "/items/i1/data", b"\x00\x01raw")


def test_a_form_body_is_url_encoded(call: Calls, server: LocalServer) -> None:
    server.queue(respond(200, {"id": "o1", "item_id": "i1", "quantity": 2}))
    order = call(lambda client: client.orders.create_order(item_id="i1", quantity=2))
    assert order.quantity == 2
    request = server.requests[0]
    assert request.headers["content-type"] == "application/x-www-form-urlencoded"
    assert urllib.parse.parse_qs(request.body.decode()) == {"item_id": ["i1"], "quantity": ["2"]}


def test_server_sent_events_arrive_as_typed_items(call: Calls, server: LocalServer) -> None:
    chunks = ['data: {"kind": "paid", "order_id": "o1"}\n\n', 'data: {"kind": "shipped"}\n\n']
    server.queue(event_stream(chunks, complete=True))
    events = call(lambda client: client.orders.stream_order_events("o1"))
    assert [(event.kind, event.order_id) for event in events] == [("paid", "o1"), ("shipped", None)]
    assert _path(server.requests[0]) == "/orders/o1/events"


def test_json_lines_arrive_as_typed_items(call: Calls, server: LocalServer) -> None:
    lines = '{"id": "o1", "item_id": "i1", "quantity": 1}\n\n{"id": "o2", "item_id": "i2", "quantity": 3}\n'
    server.queue(respond(200, lines, content_type="application/json"))
    orders = call(lambda client: client.orders.export_orders())
    assert [(order.id, order.quantity) for order in orders] == [("o1", 1), ("o2", 3)]


def test_the_environment_gives_the_default_base_url() -> None:
    from shop import ShopApi
    from shop.environment import ShopApiEnvironment

    client = ShopApi(token="t", environment=ShopApiEnvironment.STAGING)
    assert client._client_wrapper.get_base_url() == "https://staging.shop.example/v2"
    assert ShopApi(token="t")._client_wrapper.get_base_url() == "https://api.shop.example/v2"
