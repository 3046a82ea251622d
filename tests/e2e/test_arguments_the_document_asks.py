"""Arguments that the document asks of a call, as a real HTTP server on 127.0.0.1 receives the request: a JSON body
property that is required and admits null defaults to None and is always sent (as null when the call leaves it out,
never left out of the body); a required writeOnly property is a required argument, while an answer, which never holds
it, still parses; an optional header with a default is an argument that defaults to it, so a call may send another
value or none. Sync and async, under every pydantic installed and on the httpx floor (each run in its own
interpreter)."""

import json
import pathlib
import typing

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "arguments_the_document_asks.yaml"
HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"
RUNTIMES = pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR],
                                   ids=["pydantic2", "pydantic1", "httpx-floor"])  # fmt: skip

# (call, the JSON body the server receives)
BODIES = [
    ("client.add_member(name='a')", {"name": "a", "manager": None, "team": None}),
    ("client.add_member(name='a', manager=None, team=None)", {"name": "a", "manager": None, "team": None}),
    ("client.add_member(name='a', manager='m', team={'id': 1}, nickname='n')",
     {"name": "a", "manager": "m", "team": {"id": 1}, "nickname": "n"}),
]  # fmt: skip

# (call, the Accept-Language header received or None, the X-Region header received)
HEADERS = [
    ("client.get_product('p')", "en", "eu"),
    ("client.get_product('p', accept_language='de')", "de", "eu"),
    ("client.get_product('p', accept_language=None)", None, "eu"),
]


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("asks"))


@RUNTIMES
def test_required_nullable_properties_are_sent_and_header_defaults_are_arguments(
    sdk: pathlib.Path, python: pathlib.Path
) -> None:
    calls = [call for call, _ in BODIES] + [call for call, _, _ in HEADERS]
    _, received = driven_sdk.sync_and_async(sdk, python, "AsksApi", calls, [respond(204)] * len(calls))
    expected = [("POST", body, None, None) for _, body in BODIES] + [
        ("GET", None, language, region) for _, language, region in HEADERS
    ]
    for request, call, (method, body, language, region) in zip(received, calls + calls, expected + expected):
        assert request.method == method, call
        if body is not None:
            assert json.loads(request.body) == body, call
            continue
        assert request.headers.get("accept-language") == language, call
        assert request.headers.get("x-region") == region, call


@RUNTIMES
def test_the_signatures_default_required_nullable_properties_to_none_and_headers_to_their_default(
    sdk: pathlib.Path, python: pathlib.Path
) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    shown = driven_sdk.probe(
        python,
        """
        import inspect, json, sys
        sys.path.insert(0, sys.argv[1])
        from asks import AsksApi, AsyncAsksApi
        from asks.raw_client import AsyncRawAsksApi, RawAsksApi

        out = {}
        for cls in (AsksApi, AsyncAsksApi, RawAsksApi, AsyncRawAsksApi):
            for method, names in (("add_member", ("name", "manager", "team", "nickname")),
                                  ("get_product", ("accept_language",))):
                parameters = inspect.signature(getattr(cls, method)).parameters
                out[f"{cls.__name__}.{method}"] = {
                    name: None if parameters[name].default is inspect.Parameter.empty else repr(parameters[name].default)
                    for name in names
                }
        print(json.dumps(out))
        """,
        str(sdk / "src"),
    )
    for method, defaults in shown.items():
        if method.endswith("add_member"):
            assert defaults["name"] is None, method
            assert defaults["manager"] == defaults["team"] == "None", method
            assert defaults["nickname"] not in (None, "None"), method
        else:
            assert defaults == {"accept_language": "'en'"}, method


def test_vorn_strict_keeps_the_default_and_the_constant_header(tmp_path) -> None:
    generated_sdk.generate_or_fail(FIXTURE, tmp_path / "out", "--vorn-strict")
    raw = (tmp_path / "out" / "src" / "asks" / "raw_client.py").read_text()
    assert raw.count("manager: typing.Optional[str] = OMIT,") == 2
    assert raw.count('"Accept-Language": "en",') == 2 and "accept_language" not in raw


@RUNTIMES
def test_a_required_write_only_property_is_a_required_argument_an_answer_goes_without(
    sdk: pathlib.Path, python: pathlib.Path
) -> None:
    script = """
import inspect, json, sys
from asks import AsksApi

client = AsksApi(base_url=sys.argv[1])
account = client.add_account(name="a", password="p")
parameters = inspect.signature(AsksApi.add_account).parameters
print(json.dumps([account.id, account.password, parameters["password"].default is inspect.Parameter.empty]))
"""
    driven = driven_sdk.drive(sdk, script, [respond(200, {"id": "i", "name": "a"})], python=python)
    assert json.loads(driven.received[0].body) == {"name": "a", "password": "p"}
    assert json.loads(driven.stdout) == ["i", None, True]
