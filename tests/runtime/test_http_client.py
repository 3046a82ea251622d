"""Request building, retries, timeouts and logging of the HTTP clients, through httpx.MockTransport."""

import datetime as dt
import email.utils
import io
import json
import time
import typing

import httpx
import pytest

from .conftest import run


def _clients(
    handler: typing.Callable[[httpx.Request], httpx.Response], **kwargs: typing.Any
) -> typing.Tuple[typing.Any, typing.Any]:
    from acme.core.client_wrapper import AsyncClientWrapper, SyncClientWrapper

    sync = SyncClientWrapper(
        base_url="https://api.test/v1", httpx_client=httpx.Client(transport=httpx.MockTransport(handler)), **kwargs
    )

    async def async_handler(request: httpx.Request) -> httpx.Response:
        await request.aread()
        return handler(request)

    asynchronous = AsyncClientWrapper(
        base_url="https://api.test/v1",
        httpx_client=httpx.AsyncClient(transport=httpx.MockTransport(async_handler)),
        **kwargs,
    )
    return sync, asynchronous


def _both(
    handler: typing.Callable[[httpx.Request], httpx.Response],
    call: typing.Callable[[typing.Any], typing.Any],
    **kwargs: typing.Any,
) -> typing.List[typing.Any]:
    """The result of `call` on the synchronous and the asynchronous raw client."""
    from acme.raw_client import AsyncRawAcmeApi, RawAcmeApi

    sync, asynchronous = _clients(handler, **kwargs)
    results = [call(RawAcmeApi(client_wrapper=sync))]

    async def go() -> typing.Any:
        value = call(AsyncRawAcmeApi(client_wrapper=asynchronous))
        return await value

    results.append(run(go()))
    return results


def test_json_body_omits_unset_fields_and_sends_headers() -> None:
    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(201, json={"id": 1, "name": "Rex", "createdAt": "2024-01-02T03:04:05Z"})

    results = _both(
        handler,
        lambda raw: raw.create_pet(
            name="Rex",
            created_at=dt.datetime(2024, 1, 2, 3, 4, 5, tzinfo=dt.timezone.utc),
            request_options={"additional_headers": {"X-Extra": "1"}, "additional_body_parameters": {"extra": True}},
        ),
        token="secret-token",
    )
    for request, response in zip(seen, results):
        assert str(request.url) == "https://api.test/v1/pets"
        assert json.loads(request.content) == {"name": "Rex", "createdAt": "2024-01-02T03:04:05Z", "extra": True}
        assert request.headers["content-type"] == "application/json"
        assert request.headers["authorization"] == "Bearer secret-token"
        assert request.headers["x-extra"] == "1"
        assert request.headers["x-tolvane-sdk-name"] == "acme-sdk"
        assert "idempotency-key" not in request.headers
        assert response.status_code == 201
        assert response.data.created_at == dt.datetime(2024, 1, 2, 3, 4, 5, tzinfo=dt.timezone.utc)


def test_path_parameters_are_one_encoded_segment() -> None:
    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(200, json={"id": 1, "name": "x"})

    for pet_id, raw_path in [
        ("a/b?c", b"/v1/pets/a%2Fb%3Fc"),
        ("..", b"/v1/pets/%2E%2E"),
        ("é x", b"/v1/pets/%C3%A9%20x"),
    ]:
        seen.clear()
        _both(handler, lambda raw: raw.get_pet(pet_id))
        assert [request.url.raw_path for request in seen] == [raw_path, raw_path]


def test_nested_query_parameters_and_none_values() -> None:
    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(200, json={"data": []})

    _both(
        handler,
        lambda raw: raw.list_pets(
            page=2,
            filter={"kind": ["cat", "dog"], "owner": {"name": "Ann", "age": None}, "adopted": True},
            request_options={"additional_query_parameters": {"trace": "x"}},
        ),
    )
    for request in seen:
        assert request.url.params.multi_items() == [
            ("page", "2"),
            ("filter[kind]", "cat"),
            ("filter[kind]", "dog"),
            ("filter[owner][name]", "Ann"),
            ("filter[adopted]", "true"),
            ("trace", "x"),
        ]


def test_multipart_files_with_content_types_and_forced_multipart() -> None:
    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(204)

    _both(handler, lambda raw: raw.upload_photo("7", file=io.BytesIO(b"PNGDATA"), caption="hi", metadata={"a": 1}))
    for request in seen:
        assert request.headers["content-type"].startswith("multipart/form-data; boundary=")
        body = request.content
        assert b'name="caption"\r\n\r\nhi' in body
        assert b'name="file"; filename="upload"\r\nContent-Type: image/png\r\n\r\nPNGDATA' in body
        assert b'name="metadata"\r\nContent-Type: application/json\r\n\r\n{"a": 1}' in body

    seen.clear()
    _both(handler, lambda raw: raw.upload_photo("7", file=("photo.jpg", b"JPG", "image/jpeg")))
    for request in seen:
        assert b'filename="photo.jpg"\r\nContent-Type: image/jpeg\r\n\r\nJPG' in request.content
        assert b"caption" not in request.content and b"metadata" not in request.content


def test_force_multipart_without_files_and_form_values() -> None:
    from acme.core.http_client import HttpClient

    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(200)

    client = HttpClient(
        httpx_client=httpx.Client(transport=httpx.MockTransport(handler)),
        base_headers=lambda: {},
        base_timeout=lambda: None,
        base_url=lambda: "https://api.test",
    )
    client.request("form", method="POST", data={"flag": True, "n": 3, "gone": None}, files={}, force_multipart=True)
    client.request("form", method="POST", data={"flag": False, "n": 3})
    client.request("raw", method="POST", content=b"\x00\x01", headers={"content-type": "application/octet-stream"})
    assert seen[0].headers["content-type"].startswith("multipart/form-data")
    assert b'name="flag"\r\n\r\ntrue' in seen[0].content and b"gone" not in seen[0].content
    assert seen[1].headers["content-type"] == "application/x-www-form-urlencoded"
    assert seen[1].content == b"flag=false&n=3"
    assert seen[2].content == b"\x00\x01"


def _status_sequence(
    *responses: httpx.Response,
) -> typing.Tuple[typing.Callable[[httpx.Request], httpx.Response], typing.List[httpx.Request]]:
    seen: typing.List[httpx.Request] = []
    queue = list(responses)

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return queue.pop(0) if queue else httpx.Response(599)

    return handler, seen


@pytest.mark.parametrize("status", [408, 409, 429, 500, 502, 503, 504])
def test_retryable_statuses_are_retried(status: int) -> None:
    from acme.raw_client import RawAcmeApi

    handler, seen = _status_sequence(httpx.Response(status), httpx.Response(200, json={"id": 1, "name": "a"}))
    sync, _ = _clients(handler)
    assert RawAcmeApi(client_wrapper=sync).get_pet("1").data.id == 1
    assert len(seen) == 2


def test_client_errors_are_not_retried() -> None:
    from acme.core.api_error import ApiError
    from acme.raw_client import RawAcmeApi

    handler, seen = _status_sequence(httpx.Response(400, json={"error": "bad"}))
    sync, _ = _clients(handler)
    with pytest.raises(ApiError) as raised:
        RawAcmeApi(client_wrapper=sync).get_pet("1")
    assert raised.value.status_code == 400 and raised.value.body == {"error": "bad"}
    assert len(seen) == 1


def test_max_retries_from_client_and_from_request_options() -> None:
    from acme.core.api_error import ApiError
    from acme.raw_client import RawAcmeApi

    for client_retries, options, expected_attempts in [
        (2, None, 3),
        (0, None, 1),
        (5, {"max_retries": 1}, 2),
        (0, {"max_retries": 3}, 4),
    ]:
        handler, seen = _status_sequence(*[httpx.Response(503, json={})] * 10)
        sync, _ = _clients(handler, max_retries=client_retries)
        with pytest.raises(ApiError) as raised:
            RawAcmeApi(client_wrapper=sync).get_pet("1", request_options=options)
        assert raised.value.status_code == 503
        assert len(seen) == expected_attempts


def test_retries_disabled_endpoint_is_tried_once() -> None:
    from acme.core.api_error import ApiError
    from acme.types.pet import Pet

    handler, seen = _status_sequence(*[httpx.Response(503, json={})] * 3)
    with pytest.raises(ApiError):
        _both(handler, lambda raw: raw.update_pet("1", request=Pet(id=1, name="a")))
    assert len(seen) == 1


def test_async_retries_then_success() -> None:
    from acme.raw_client import AsyncRawAcmeApi

    handler, seen = _status_sequence(
        httpx.Response(503),
        httpx.Response(429, headers={"Retry-After": "0"}),
        httpx.Response(200, json={"id": 2, "name": "b"}),
    )
    _, asynchronous = _clients(handler)
    response = run(AsyncRawAcmeApi(client_wrapper=asynchronous).get_pet("2"))
    assert response.data.id == 2 and len(seen) == 3


def test_retry_delays(monkeypatch: pytest.MonkeyPatch) -> None:
    import acme.core.http_client as http_client

    monkeypatch.setattr(http_client, "INITIAL_RETRY_DELAY_SECONDS", 0.5)
    monkeypatch.setattr(http_client, "MAX_RETRY_DELAY_SECONDS", 10.0)
    in_30_seconds = email.utils.format_datetime(
        dt.datetime.now(dt.timezone.utc) + dt.timedelta(seconds=30), usegmt=True
    )
    cases = [
        ({"Retry-After": "0"}, 0, 0.0, 0.0),
        ({"Retry-After": "3"}, 0, 3.0, 3.0),
        ({"Retry-After": "1.5"}, 4, 1.5, 1.5),
        ({"retry-after-ms": "250"}, 0, 0.25, 0.25),
        ({"Retry-After": in_30_seconds}, 0, 28.0, 30.0),
        ({"X-RateLimit-Reset": str(int(time.time()) + 20)}, 0, 18.0, 20.0),
        ({"X-RateLimit-Reset": "7"}, 0, 7.0, 7.0),
        ({"Retry-After": "3600"}, 0, 0.4, 0.5),  # longer than is reasonable: backoff instead
        ({"Retry-After": "soon"}, 1, 0.8, 1.0),
        ({}, 0, 0.4, 0.5),
        ({}, 2, 1.6, 2.0),
        ({}, 10, 8.0, 10.0),
    ]
    for headers, retries, low, high in cases:
        delay = http_client.retry_delay_seconds(httpx.Response(429, headers=headers), retries)
        assert low <= delay <= high, (headers, retries, delay)
    delays = {http_client.retry_delay_seconds(None, 3) for _ in range(20)}
    assert len(delays) > 1 and all(3.2 <= d <= 4.0 for d in delays)


def test_file_bodies_are_sent_whole_on_every_retry() -> None:
    from acme.raw_client import RawAcmeApi

    bodies: typing.List[bytes] = []

    def handler(request: httpx.Request) -> httpx.Response:
        bodies.append(request.read())
        return httpx.Response(503, headers={"Retry-After": "0"}) if len(bodies) == 1 else httpx.Response(204)

    sync, _ = _clients(handler)
    RawAcmeApi(client_wrapper=sync).upload_photo("1", file=io.BytesIO(b"FILEBYTES"))
    assert len(bodies) == 2
    assert b"FILEBYTES" in bodies[1]

    bodies.clear()

    def chunks() -> typing.Iterator[bytes]:
        yield b"once"

    from acme.core.http_client import HttpClient

    client = HttpClient(
        httpx_client=sync.httpx_client.httpx_client,
        base_headers=dict,
        base_timeout=lambda: None,
        base_url=lambda: "https://api.test",
    )
    response = client.request("raw", method="POST", content=chunks())
    assert response.status_code == 503 and len(bodies) == 1  # a generator cannot be sent twice


def test_timeouts_from_client_and_request_options() -> None:
    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(200, json={"id": 1, "name": "a"})

    from acme.raw_client import RawAcmeApi

    sync, _ = _clients(handler, timeout=12.0)
    raw = RawAcmeApi(client_wrapper=sync)
    raw.get_pet("1")
    raw.get_pet("1", request_options={"timeout_in_seconds": 3})
    raw.get_pet("1", request_options={"timeout": 1.5, "timeout_in_seconds": 3})
    assert [request.extensions["timeout"]["read"] for request in seen] == [12.0, 3, 1.5]

    seen.clear()
    custom = httpx.Client(transport=httpx.MockTransport(handler), timeout=7.0)
    from acme.core.client_wrapper import SyncClientWrapper

    RawAcmeApi(client_wrapper=SyncClientWrapper(base_url="https://api.test", httpx_client=custom)).get_pet("1")
    assert seen[0].extensions["timeout"]["read"] == 7.0  # no timeout set: the httpx client's own one holds


def test_logs_redact_credentials() -> None:
    from acme.core.logging import Logger

    class Recorder:
        def __init__(self) -> None:
            self.lines: typing.List[typing.Tuple[str, str, typing.Dict[str, typing.Any]]] = []

        def debug(self, message: str, **kwargs: typing.Any) -> None:
            self.lines.append(("debug", message, kwargs))

        info = warn = error = debug

    recorder = Recorder()

    def handler(request: httpx.Request) -> httpx.Response:
        return httpx.Response(200, json={"id": 1, "name": "a"}, headers={"Set-Cookie": "session=abc"})

    from acme.raw_client import RawAcmeApi

    sync, _ = _clients(handler, token="tok-123", headers={"X-Api-Key": "key-456", "Cookie": "c=1", "X-Trace": "t"},
                       logging=Logger(level="debug", logger=recorder, silent=False))  # fmt: skip
    RawAcmeApi(client_wrapper=sync).get_pet("1", request_options={"additional_query_parameters": {"api_key": "q-789"}})
    text = repr(recorder.lines)
    for secret in ("tok-123", "key-456", "c=1", "q-789", "session=abc"):
        assert secret not in text
    request_line = next(kwargs for _, message, kwargs in recorder.lines if message == "Making HTTP request")
    assert request_line["headers"]["authorization"] == "[REDACTED]"
    assert request_line["headers"]["x-trace"] == "t"

    quiet = Recorder()
    sync, _ = _clients(handler, logging={"level": "debug", "logger": quiet})
    RawAcmeApi(client_wrapper=sync).get_pet("1")
    assert quiet.lines == []  # silent unless asked


def test_bad_responses_raise_documented_errors() -> None:
    from acme.core.api_error import ApiError
    from acme.core.parse_error import ParsingError
    from acme.errors.not_found_error import NotFoundError

    cases: typing.List[typing.Tuple[httpx.Response, type, typing.Any]] = [
        (
            httpx.Response(200, text="<html>oops</html>", headers={"content-type": "text/html"}),
            ApiError,
            "<html>oops</html>",
        ),
        (httpx.Response(200, text="{not json"), ApiError, "{not json"),
        (httpx.Response(500, text=""), ApiError, ""),
        (
            httpx.Response(200, json={"id": "not-a-number", "name": "a"}),
            ParsingError,
            {"id": "not-a-number", "name": "a"},
        ),
        (httpx.Response(200, json=[1, 2]), ParsingError, [1, 2]),
        (httpx.Response(404, json={"message": "gone"}), NotFoundError, {"message": "gone"}),
        (httpx.Response(418, json={"tea": True}), ApiError, {"tea": True}),
        # JSON that Python's json module cannot hold: nesting past the recursion limit, too many digits for int().
        (httpx.Response(200, text="[" * 100_000 + "]" * 100_000), ApiError, "[" * 100_000 + "]" * 100_000),
        (httpx.Response(200, text='{"n": ' + "1" * 5000 + "}"), ApiError, '{"n": ' + "1" * 5000 + "}"),
        (httpx.Response(404, text="[" * 100_000), ApiError, "[" * 100_000),
    ]
    for response, error_type, body in cases:
        handler, _ = _status_sequence(response, response)
        with pytest.raises(error_type) as raised:
            _both(handler, lambda raw: raw.get_pet("1"), max_retries=0)
        assert type(raised.value) is error_type
        assert raised.value.body == body
        assert raised.value.status_code == response.status_code
    handler, _ = _status_sequence(httpx.Response(200, json={"id": "x", "name": "a"}))
    with pytest.raises(ParsingError) as parsing:
        _both(handler, lambda raw: raw.get_pet("1"))
    assert parsing.value.cause is not None and "id" in str(parsing.value)


def test_empty_body_on_optional_response_is_none() -> None:
    handler, _ = _status_sequence(httpx.Response(204), httpx.Response(204))
    results = _both(handler, lambda raw: raw.create_pet(name="a"))
    assert [r.data for r in results] == [None, None]


def test_missing_base_url_is_a_clear_error() -> None:
    from acme.core.http_client import HttpClient

    client = HttpClient(httpx_client=httpx.Client(), base_headers=dict, base_timeout=lambda: None)
    with pytest.raises(ValueError, match="base_url is required"):
        client.request("x", method="GET")


def test_async_token_supplies_the_bearer_header() -> None:
    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(200, json={"id": 1, "name": "a"})

    async def fresh_token() -> str:
        return "async-token"

    from acme.core.client_wrapper import AsyncClientWrapper
    from acme.raw_client import AsyncRawAcmeApi

    async def go() -> None:
        async with httpx.AsyncClient(transport=httpx.MockTransport(handler)) as http:
            wrapper = AsyncClientWrapper(
                base_url="https://api.test", token="sync-token", async_token=fresh_token, httpx_client=http
            )
            await AsyncRawAcmeApi(client_wrapper=wrapper).get_pet("1")

    run(go())
    assert seen[0].headers["authorization"] == "Bearer async-token"
