"""The SDK generated from runtime_wire/openapi.yaml, sync and async, against a real HTTP server on 127.0.0.1: what the
runtime sends and reads on every httpx the SDK admits (from its declared floor on) and with its `aiohttp` extra.

scripts/test.sh runs this file again under the httpx floor and the newest httpx (scripts/runtime_matrix.sh).
"""

import asyncio
import io
import json
import pathlib
import socket
import time
import typing
import urllib.parse

import pytest

from runtime.local_server import LocalServer, Request, respond

from . import generated_sdk, sync_or_async

FIXTURE = pathlib.Path(__file__).parent / "runtime_wire" / "openapi.yaml"


@pytest.fixture(scope="module", autouse=True)
def wire_sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[pathlib.Path]:
    output = tmp_path_factory.mktemp("wire")
    generated_sdk.generate_or_fail(FIXTURE, output)
    values = tmp_path_factory.mktemp("values")
    generated_sdk.generate_or_fail(FIXTURE.parent / "values.yaml", values)
    servers = tmp_path_factory.mktemp("servers")
    generated_sdk.generate_or_fail(FIXTURE.parent / "servers.yaml", servers)
    headers = tmp_path_factory.mktemp("client_headers")
    generated_sdk.generate_or_fail(FIXTURE.parent / "client_headers.yaml", headers)
    for _ in generated_sdk.importable(headers):
        for _ in generated_sdk.importable(servers):
            for _ in generated_sdk.importable(values):
                yield from generated_sdk.importable(output)


def call(is_async: bool, server: LocalServer, use: typing.Callable[[typing.Any], typing.Any]) -> typing.Any:
    from wire import AsyncWireApi, WireApi

    return sync_or_async.call(is_async, (WireApi, AsyncWireApi), use, base_url=server.base_url)


def test_upload_of_bytes_file_object_and_iterators(server: LocalServer, is_async: bool) -> None:
    async def chunks() -> typing.AsyncIterator[bytes]:
        yield b"pay"
        yield b"load"

    contents: typing.List[typing.Callable[[], typing.Any]] = [
        lambda: b"payload",
        lambda: io.BytesIO(b"payload"),
        lambda: iter([b"pay", b"load"]),
        lambda: (chunk for chunk in [b"pay", b"load"]),
    ]
    if is_async:
        contents.append(chunks)
    for make in contents:
        server.queue(respond(204))
        call(is_async, server, lambda client: client.put_raw(request=make()))
        assert server.requests[-1].method == "PUT" and server.requests[-1].body == b"payload"


def test_file_object_upload_is_sent_again_on_retry(server: LocalServer, is_async: bool) -> None:
    server.queue(respond(503, "busy"), respond(204))
    call(is_async, server, lambda client: client.put_raw(request=io.BytesIO(b"payload")))
    assert [request.body for request in server.requests] == [b"payload", b"payload"]


TEXTS = ["a\u2028b", "c\u0085d", "e\u2029f", "g\x0bh\x0ci\x1cj", "plain"]


@pytest.mark.parametrize("line_end", ["\n", "\r\n"])
def test_json_lines_split_on_line_breaks_only(server: LocalServer, is_async: bool, line_end: str) -> None:
    body = "".join(json.dumps({"text": text}, ensure_ascii=False) + line_end for text in TEXTS)
    server.queue(respond(200, body.encode("utf-8"), content_type="application/x-ndjson"))
    assert [item.text for item in call(is_async, server, lambda client: client.stream_lines())] == TEXTS
    # The same body in pieces that cut lines, line ends and multi-byte characters in two.
    encoded = body.encode("utf-8")
    server.queue(chunked([encoded[index : index + 3] for index in range(0, len(encoded), 3)]))
    assert [item.text for item in call(is_async, server, lambda client: client.stream_lines())] == TEXTS


def chunked(pieces: typing.List[bytes]) -> typing.Callable[[socket.socket, Request], None]:
    def reply(sock: socket.socket, request: Request) -> None:
        sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\nTransfer-Encoding: chunked\r\n\r\n")
        for piece in pieces:
            sock.sendall(f"{len(piece):x}\r\n".encode("latin-1") + piece + b"\r\n")
            time.sleep(0.001)
        sock.sendall(b"0\r\n\r\n")

    return reply


def test_multipart_json_part_is_sent(server: LocalServer, is_async: bool) -> None:
    server.queue(respond(204))
    call(is_async, server, lambda client: client.upload(file=b"data", meta={"name": "n\u00e9"}))
    body = server.requests[-1].body
    assert b'name="file"' in body and b"\r\n\r\ndata\r\n" in body
    part = body.split(b'name="meta"', 1)[1]
    assert b"Content-Type: application/json" in part.split(b"\r\n\r\n", 1)[0]
    assert json.loads(part.split(b"\r\n\r\n", 1)[1].split(b"\r\n--", 1)[0]) == {"name": "n\u00e9"}


PATH_VALUES = {"..": "%2E%2E", ".": "%2E", "a/b": "a%2Fb", "x?y#z": "x%3Fy%23z", "%2E%2E": "%252E%252E"}


def test_path_value_stays_in_its_segment(server: LocalServer, is_async: bool) -> None:
    for value, segment in PATH_VALUES.items():
        server.queue(respond(204))
        call(is_async, server, lambda client: client.get_content(value))
        assert server.requests[-1].path == f"/files/{segment}/content", value


def test_path_value_stays_in_its_segment_with_the_aiohttp_extra(server: LocalServer) -> None:
    pytest.importorskip("httpx_aiohttp")
    from wire import AsyncWireApi, DefaultAioHttpClient

    async def go() -> None:
        # The default asynchronous client, which is the aiohttp one when the extra is installed, and an explicit one.
        for make in (lambda: None, DefaultAioHttpClient):
            http = make()
            client = AsyncWireApi(base_url=server.base_url, httpx_client=http)
            for value, segment in PATH_VALUES.items():
                server.queue(respond(204))
                await client.get_content(value)
                assert server.requests[-1].path == f"/files/{segment}/content", value
            await client._client_wrapper.httpx_client.httpx_client.aclose()

    asyncio.run(go())


def test_string_enum_header_takes_a_member_or_a_plain_str(server: LocalServer, is_async: bool) -> None:
    from values import AsyncValuesApi, ValuesApi
    from values.types import ListItemsRequestXMode

    client_class = AsyncValuesApi if is_async else ValuesApi
    for mode in (ListItemsRequestXMode.SLOW, "fast"):
        server.queue(respond(204))
        result = client_class(base_url=server.base_url).list_items(mode=mode, kind=mode)  # type: ignore[arg-type]
        if is_async:
            asyncio.run(result)
        sent = server.requests[-1]
        assert sent.headers["x-mode"] == str(mode) and sent.path == f"/items?kind={mode}"


def test_explicit_base_url_or_environment_wins_over_server_variables(server: LocalServer, is_async: bool) -> None:
    from servers import AsyncServersApi, ServersApi, ServersApiEnvironment

    port = server.base_url.rsplit(":", 1)[1]
    client_class = AsyncServersApi if is_async else ServersApi
    cases: typing.List[typing.Tuple[typing.Dict[str, typing.Any], str]] = [
        ({"base_url": server.base_url, "region": "us"}, "/things"),
        ({"base_url": server.base_url, "port": "9", "region": "us"}, "/things"),
        ({"port": port, "region": "us"}, "/us/things"),  # no explicit choice: the variables fill the default server
        ({"environment": ServersApiEnvironment.DEFAULT, "port": port}, "/eu/things"),
    ]
    for options, path in cases:
        server.queue(respond(204))
        result = client_class(max_retries=0, **options).list_things()
        if is_async:
            asyncio.run(result)
        assert server.requests[-1].path == path, options


def test_parameter_values_go_as_the_style_writes_them(server: LocalServer, is_async: bool) -> None:
    import datetime as dt

    from values import AsyncValuesApi, ValuesApi

    stamp = dt.datetime(2024, 1, 2, 3, 4, 5, tzinfo=dt.timezone.utc)
    client_class = AsyncValuesApi if is_async else ValuesApi
    server.queue(respond(204))
    result = client_class(base_url=server.base_url).list_items(
        mode="fast", flags=[True, False], when=[stamp, stamp], since=stamp, on=False,
        flag=True, stamp=stamp, ids=[1, 2],
    )  # fmt: skip
    if is_async:
        asyncio.run(result)
    sent = server.requests[-1]
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(sent.path).query)
    assert query["flags"] == ["true,false"] and query["on"] == ["false"]
    assert [dt.datetime.fromisoformat(text.replace("Z", "+00:00")) for text in query["when"][0].split(",")] == [stamp] * 2
    assert dt.datetime.fromisoformat(query["since"][0].replace("Z", "+00:00")) == stamp
    assert sent.headers["x-flag"] == "true" and sent.headers["x-ids"] == "1,2"
    assert dt.datetime.fromisoformat(sent.headers["x-stamp"]) == stamp and "T" in sent.headers["x-stamp"]


def test_client_header_values_go_as_the_style_writes_them(server: LocalServer, is_async: bool) -> None:
    from shared_headers import AsyncSharedHeadersApi, SharedHeadersApi

    client_class = AsyncSharedHeadersApi if is_async else SharedHeadersApi
    server.queue(respond(204))
    result = client_class(base_url=server.base_url, flag=False, ids=[1, 2], flags=[True, False]).ping()
    if is_async:
        asyncio.run(result)
    headers = server.requests[-1].headers
    assert (headers["x-flag"], headers["x-ids"], headers["x-flags"]) == ("false", "1,2", "true,false")
