"""The document's own credentials, whatever they are called, stay out of the SDK's log, out of an error's text and
away from another origin; a header API key beside the client's own scheme is sent with its prefix; and the warning
about an operation's credentials says what the client really does."""

import asyncio
import pathlib
import typing

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk

_KEYS = """\
openapi: 3.0.3
info: {title: Keys, version: '1'}
servers: [{url: 'http://localhost'}]
security: [{bearer: []}, {pass: []}]
components:
  securitySchemes:
    bearer: {type: http, scheme: bearer}
    pass: {type: apiKey, in: header, name: X-Passphrase, x-tolvane-header: {name: passphrase, prefix: Ident}}
    appId: {type: apiKey, in: query, name: appid}
    sessionQuery: {type: apiKey, in: query, name: sessionid}
    named: {type: apiKey, in: header, name: X-Api-Key}
    sessionHeader: {type: apiKey, in: header, name: X-Session}
    basicAuth: {type: http, scheme: basic}
paths:
  /pets:
    get:
      operationId: listPets
      responses: {'200': {description: ok, content: {application/json: {schema: {type: object}}}}}
  /admin: {get: {operationId: admin, security: [{basicAuth: []}], responses: {'204': {description: ok}}}}
"""


# The client's keys: the passphrase (sent as "Ident PASS-1") and the two header keys the runtime knows by their words.
_CREDENTIALS: typing.Dict[str, typing.Any] = {"passphrase": "PASS-1", "api_key": "KEY-4", "session": "SESSION-5"}


@pytest.fixture(scope="module")
def keys_sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[typing.Tuple[pathlib.Path, str]]:
    root = tmp_path_factory.mktemp("keys")
    (root / "api.yaml").write_text(_KEYS)
    result = generated_sdk.generate(root / "api.yaml", root / "out")
    assert result.returncode == 0, result.stderr
    for _ in generated_sdk.importable(root / "out"):
        yield root / "out", result.stderr


# The wrapper declares the keys whose names the runtime would not recognise (by a header's or the query's words: a
# session id is a credential's name in a header, not in the query), and only those.
def test_the_wrapper_declares_the_keys_the_runtime_misses(keys_sdk) -> None:
    output, _ = keys_sdk
    declared = [line for line in (output / "src/keys/core/client_wrapper.py").read_text().splitlines()
                if line.startswith("declare_credential(")]  # fmt: skip
    assert declared == ['declare_credential("X-Passphrase")', 'declare_credential("appid")',
                        'declare_credential("sessionid")']  # fmt: skip


class _Recorder:
    def __init__(self) -> None:
        self.lines: typing.List[str] = []
        self.levels: typing.List[typing.Tuple[str, str]] = []

    def _record(self, level: str, message: str, kwargs: typing.Dict[str, typing.Any]) -> None:
        self.lines.append(f"{message} {kwargs}")
        self.levels.append((level, message))

    def debug(self, message: str, **kwargs: typing.Any) -> None:
        self._record("debug", message, kwargs)

    def info(self, message: str, **kwargs: typing.Any) -> None:
        self._record("info", message, kwargs)

    def warn(self, message: str, **kwargs: typing.Any) -> None:
        self._record("warn", message, kwargs)

    def error(self, message: str, **kwargs: typing.Any) -> None:
        self._record("error", message, kwargs)


# Sync and async: the debug log of a call with the passphrase (sent with its prefix) and the query key given per
# call hides both; the error of an answer that sets a cookie and sends a large page hides the cookie and cuts the
# page in its text, and keeps both on the error.
def test_log_and_error_text_hide_the_documents_keys(keys_sdk) -> None:
    from keys import AsyncKeysApi, KeysApi
    from keys.core.api_error import ApiError

    server = LocalServer().start()
    page = "<html>" + "x" * 100_000
    server.queue(*[respond(200, {}), respond(500, page, headers={"Set-Cookie": "sid=COOKIE-3"}, content_type="text/html")] * 2)
    recorder = _Recorder()
    options: typing.Any = {"additional_query_parameters": {"appid": "APPID-2"}, "max_retries": 0}
    logging: typing.Any = {"level": "debug", "silent": False, "logger": recorder}
    errors: typing.List[ApiError] = []
    try:
        client = KeysApi(base_url=server.base_url, **_CREDENTIALS, logging=logging)
        client.list_pets(request_options=options)
        with pytest.raises(ApiError) as raised:
            client.list_pets(request_options=options)
        errors.append(raised.value)

        async def run_async() -> None:
            async_client = AsyncKeysApi(base_url=server.base_url, **_CREDENTIALS, logging=logging)
            await async_client.list_pets(request_options=options)
            with pytest.raises(ApiError) as raised:
                await async_client.list_pets(request_options=options)
            errors.append(raised.value)

        asyncio.run(run_async())
    finally:
        server.stop()
    assert [request.headers.get("x-passphrase") for request in server.requests] == ["Ident PASS-1"] * 4
    assert all("appid=APPID-2" in request.path for request in server.requests)
    assert recorder.levels == [("debug", "Making HTTP request"), ("debug", "HTTP request succeeded"),
                               ("debug", "Making HTTP request"), ("error", "HTTP request failed with error status")] * 2
    assert all("[REDACTED]" in line for line in recorder.lines), recorder.lines
    for secret in ("PASS-1", "APPID-2", "COOKIE-3", "KEY-4", "SESSION-5"):
        assert not any(secret in line for line in recorder.lines)
    for error in errors:
        text = str(error)
        assert "COOKIE-3" not in text and len(text) < 3000
        assert error.body == page and error.headers is not None and error.headers["set-cookie"] == "sid=COOKIE-3"


# A redirect whose Location echoes the query takes the query key to the same origin, never to another.
def test_the_query_key_stays_within_the_origin(keys_sdk) -> None:
    from keys import AsyncKeysApi, KeysApi

    def redirect_to(target: LocalServer) -> typing.Any:
        def reply(sock: typing.Any, request: typing.Any) -> None:
            location = target.base_url + "/landing?" + request.path.partition("?")[2]
            respond(302, headers={"Location": location})(sock, request)

        return reply

    options: typing.Any = {"additional_query_parameters": {"appid": "APPID-2", "page": "2"}}
    calls = [lambda base_url: KeysApi(base_url=base_url, **_CREDENTIALS).list_pets(request_options=options),
             lambda base_url: asyncio.run(AsyncKeysApi(base_url=base_url, **_CREDENTIALS).list_pets(request_options=options))]  # fmt: skip
    other = LocalServer().start()
    home = LocalServer().start()
    landed: typing.List[str] = []
    try:
        for call in calls:
            for target in (home, other):
                home.queue(redirect_to(target))
                target.queue(respond(200, {}))
                call(home.base_url)
                landed.append(target.requests[-1].path)
    finally:
        home.stop()
        other.stop()
    assert landed == ["/landing?appid=APPID-2&page=2", "/landing?page=2"] * 2


# The client takes and sends basic credentials for the operation that asks for them: no warning says otherwise.
# Under --vorn-strict the client takes one scheme only, and the warning says so.
def test_the_basic_warning_says_what_the_client_does(keys_sdk, tmp_path) -> None:
    _, stderr = keys_sdk
    assert "basicAuth" not in stderr
    (tmp_path / "api.yaml").write_text(_KEYS)
    strict = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out", "--vorn-strict")
    assert strict.returncode == 0, strict.stderr
    assert ("asks for HTTP basic credentials (security scheme `basicAuth`), which the client does not take: it "
            "sends its bearer token instead") in strict.stderr  # fmt: skip


# The levels the README names for a retry and a request that failed, and nothing at all unless asked.
def test_retries_and_failures_are_logged_at_their_levels(keys_sdk) -> None:
    from keys import KeysApi

    server = LocalServer().start()
    server.queue(respond(429, headers={"Retry-After": "0"}), respond(200, {}), respond(200, {}))
    recorder = _Recorder()
    try:
        KeysApi(base_url=server.base_url, **_CREDENTIALS,
             logging={"level": "warn", "silent": False, "logger": recorder}).list_pets()  # fmt: skip
        quiet = _Recorder()
        KeysApi(base_url=server.base_url, **_CREDENTIALS, logging={"level": "debug", "logger": quiet}).list_pets()
        with pytest.raises(Exception):
            KeysApi(base_url=server.base_url.rsplit(":", 1)[0] + ":9", **_CREDENTIALS,
                 logging={"level": "error", "silent": False, "logger": recorder}).list_pets(request_options={"max_retries": 0})  # fmt: skip
    finally:
        server.stop()
    assert recorder.levels == [("warn", "Retrying HTTP request"), ("error", "HTTP request failed")]
    assert quiet.lines == []
