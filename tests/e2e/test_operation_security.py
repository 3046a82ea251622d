"""Each operation sends the credentials its own security asks for. The client takes the credentials of every
scheme some operation needs, and where a requirement offers alternatives, a client given any one of them works; a
call none of whose alternatives the client holds goes out without them, never with another scheme's token."""

import asyncio
import base64
import os
import pathlib
import subprocess
import sys
import typing

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk

_AN_OPERATION_ASKS_FOR_ANOTHER_SCHEME = """\
openapi: 3.0.3
info: {title: Admin Api, version: '1'}
servers: [{url: 'http://localhost'}]
security: [{bearerAuth: []}]
components:
  securitySchemes:
    bearerAuth: {type: http, scheme: bearer}
    basicAuth: {type: http, scheme: basic}
    reportKey: {type: apiKey, in: header, name: X-Report-Key}
paths:
  /me: {get: {operationId: getMe, responses: {'204': {description: ok}}}}
  /admin: {get: {operationId: adminOnly, security: [{basicAuth: []}], responses: {'204': {description: ok}}}}
  /reports: {get: {operationId: getReports, security: [{reportKey: []}], responses: {'204': {description: ok}}}}
"""

_EITHER_SCHEME = """\
openapi: 3.0.3
info: {title: Either Api, version: '1'}
servers: [{url: 'http://localhost'}]
security: [{bearerAuth: []}, {apiKeyHeader: []}]
components:
  securitySchemes:
    bearerAuth: {type: http, scheme: bearer}
    apiKeyHeader: {type: apiKey, in: header, name: X-Api-Key}
paths:
  /me: {get: {operationId: getMe, responses: {'204': {description: ok}}}}
  /keyed: {get: {operationId: keyedOnly, security: [{apiKeyHeader: []}], responses: {'204': {description: ok}}}}
"""

_BASIC = "Basic " + base64.b64encode(b"ann:secret").decode()


def _generated(tmp_path: pathlib.Path, document: str, *options: str) -> pathlib.Path:
    tmp_path.mkdir(parents=True, exist_ok=True)
    (tmp_path / "api.yaml").write_text(document)
    generated_sdk.generate_or_fail(tmp_path / "api.yaml", tmp_path / "out", *options)
    return tmp_path / "out"


Sent = typing.Tuple[typing.Optional[str], ...]


def _calls(output: pathlib.Path, class_name: str, operations: typing.Sequence[str],
           **credentials: typing.Any) -> typing.List[typing.Tuple[str, Sent]]:
    """Each operation called by a synchronous client, then by an asynchronous one, built with `credentials`: the
    credential headers each call sent (Authorization, X-Api-Key, X-Report-Key)."""
    server = LocalServer().start()
    server.queue(*[respond(204)] * (2 * len(operations)))
    try:
        for _ in generated_sdk.importable(output):
            package = __import__(generated_sdk.package_of(output))
            client = getattr(package, class_name)(base_url=server.base_url, **credentials)
            for operation in operations:
                getattr(client, operation)()

            async def run_async() -> None:
                async_client = getattr(package, "Async" + class_name)(base_url=server.base_url, **credentials)
                for operation in operations:
                    await getattr(async_client, operation)()

            asyncio.run(run_async())
    finally:
        server.stop()
    names = [operation for operation in operations] * 2
    return [(name, tuple(request.headers.get(h) for h in ("authorization", "x-api-key", "x-report-key")))
            for name, request in zip(names, server.requests, strict=True)]  # fmt: skip


def _twice(outcomes: typing.List[typing.Tuple[str, Sent]]) -> typing.List[typing.Tuple[str, Sent]]:
    return outcomes + outcomes


# A client given every credential sends each operation its own: the bearer token by default, the basic credentials
# to the operation that asks for them (not the token), the report key to every call as the client's header.
# Without the basic credentials (or given them as callables) the client still works for the others, and the basic
# operation goes out without the token, which it does not accept.
@pytest.mark.parametrize(
    ("credentials", "admin"),
    [
        ({"username": "ann", "password": "secret"}, (_BASIC, None, "rk")),
        ({"username": lambda: "ann", "password": lambda: "secret"}, (_BASIC, None, "rk")),
        ({}, (None, None, "rk")),
        ({"username": "ann"}, (None, None, "rk")),
    ],
    ids=["basic-given", "basic-callables", "basic-missing", "password-missing"],
)  # fmt: skip
def test_an_operation_sends_the_scheme_its_own_security_names(tmp_path, credentials, admin) -> None:
    output = _generated(tmp_path, _AN_OPERATION_ASKS_FOR_ANOTHER_SCHEME)
    outcomes = _calls(output, "AdminApiApi", ["get_me", "admin_only", "get_reports"],
                      token="t", report_key="rk", **credentials)  # fmt: skip
    assert outcomes == _twice([
        ("get_me", ("Bearer t", None, "rk")),
        ("admin_only", admin),
        ("get_reports", ("Bearer t", None, "rk")),
    ])  # fmt: skip


# Either the token or the key suffices for /me; /keyed needs the key, and a client without it sends what it has.
@pytest.mark.parametrize(
    ("credentials", "me", "keyed"),
    [
        ({"token": "tok"}, ("Bearer tok", None, None), ("Bearer tok", None, None)),
        ({"api_key": "key"}, (None, "key", None), (None, "key", None)),
        ({"token": "tok", "api_key": "key"}, ("Bearer tok", "key", None), ("Bearer tok", "key", None)),
        ({}, (None, None, None), (None, None, None)),
    ],
    ids=["token", "key", "both", "neither"],
)  # fmt: skip
def test_a_client_with_any_one_alternative_works(tmp_path, credentials, me, keyed) -> None:
    output = _generated(tmp_path, _EITHER_SCHEME)
    outcomes = _calls(output, "EitherApiApi", ["get_me", "keyed_only"], **credentials)
    assert outcomes == _twice([("get_me", me), ("keyed_only", keyed)])


# The client made with one alternative, and the basic credentials left out, type-check; so does the SDK itself.
def test_clients_made_with_one_alternative_type_check(tmp_path, shared_mypy_cache) -> None:
    _generated(tmp_path / "either", _EITHER_SCHEME)
    _generated(tmp_path / "admin", _AN_OPERATION_ASKS_FOR_ANOTHER_SCHEME)
    (tmp_path / "use.py").write_text(
        "from admin_api import AdminApiApi, AsyncAdminApiApi\n"
        "from either_api import AsyncEitherApiApi, EitherApiApi\n\n\n"
        "def use() -> None:\n"
        "    EitherApiApi(base_url='http://127.0.0.1:9', token='t').get_me()\n"
        "    EitherApiApi(base_url='http://127.0.0.1:9', api_key='k').keyed_only()\n"
        "    AdminApiApi(base_url='http://127.0.0.1:9', token='t', report_key='r').admin_only()\n"
        "    AdminApiApi(base_url='http://127.0.0.1:9', token='t', report_key='r', username='u', password=lambda: 'p')\n"
        "\n\n"
        "async def use_async() -> None:\n"
        "    await AsyncEitherApiApi(base_url='http://127.0.0.1:9', api_key='k').get_me()\n"
        "    await AsyncAdminApiApi(base_url='http://127.0.0.1:9', token='t', report_key='r').get_me()\n"
    )
    roots = [str(tmp_path / name / "out" / "src") for name in ("either", "admin")]
    result = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--follow-imports=silent", "--cache-dir",
         str(shared_mypy_cache / "strict"), "use.py",
         *(str(pathlib.Path(root) / package / module) for root, package in zip(roots, ("either_api", "admin_api"))
           for module in ("client.py", "raw_client.py", "core/client_wrapper.py"))],
        cwd=tmp_path, env={**os.environ, "MYPYPATH": os.pathsep.join(roots)},
        capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    # The rest of the runtime is not written for --strict; the clients and the wrapper that carry the credentials
    # and the program using them are.
    assert result.returncode == 0, result.stdout


# Under --vorn-strict the client is the reference's: one scheme, every credential required, sent with every call;
# without it the same documents give the client that takes either, and the operation that asks for basic credentials.
@pytest.mark.parametrize(
    ("document", "module", "strict", "default"),
    [
        (_EITHER_SCHEME, "core/client_wrapper.py",
         "        api_key: str,\n        token: typing.Union[str, typing.Callable[[], str]],\n",
         "        api_key: typing.Optional[str] = None,\n"
         "        token: typing.Optional[typing.Union[str, typing.Callable[[], str]]] = None,\n"),
        (_AN_OPERATION_ASKS_FOR_ANOTHER_SCHEME, "raw_client.py", "            method=\"GET\",\n            request_options",
         "**self._client_wrapper.security_headers((\"basicAuth\",)),"),
    ],
    ids=["either", "another-scheme"],
)  # fmt: skip
def test_vorn_strict_keeps_the_reference_client(tmp_path, document, module, strict, default) -> None:
    for options, expected, absent in ((("--vorn-strict",), strict, default), ((), default, None)):
        output = _generated(tmp_path / str(bool(options)), document, *options)
        text = next(output.rglob(module)).read_text()
        assert expected in text
        assert absent is None or absent not in text
