"""A JSON request body as a real HTTP server on 127.0.0.1 receives it when the argument is None: a body the document
requires whose schema admits null goes as the JSON null with its content type; an optional body left out, or given
None, still sends nothing. Sync and async, under every pydantic installed (each run in its own interpreter)."""

import json
import pathlib
import typing

import pytest

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

FIXTURES = pathlib.Path(__file__).parent / "request_wire"

# (document, method, arguments as Python source, the body the server receives, its content type); None for no body.
CASES = [
    ("31", "put_flag", "request=None", b"null", "application/json"),
    ("31", "put_flag", "request=True", b"true", "application/json"),
    ("31", "put_count", "request=None", b"null", "application/json"),
    ("31", "put_count", "", b"null", "application/json"),
    ("31", "put_count", "request=0", b"0", "application/json"),
    ("31", "put_names", "request=None", b"null", "application/json"),
    ("31", "put_names", "request=['a']", b'["a"]', "application/json"),
    ("31", "put_pet", "request=None", b"null", "application/json"),
    ("31", "put_pet", "request=Pet(name='n')", b'{"name":"n"}', "application/json"),
    ("31", "put_patch", "request=None", b"null", "application/merge-patch+json"),
    ("31", "put_maybe", "request=None", None, None),
    ("31", "put_maybe", "", None, None),
    ("31", "put_maybe", "request=2", b"2", "application/json"),
    ("31", "put_plain", "request=3", b"3", "application/json"),
    ("30", "put_count", "request=None", b"null", "application/json"),
    ("30", "put_tag", "request=None", b"null", "application/json"),
    ("30", "put_tag", "request='a'", b'"a"', "application/json"),
    ("30", "put_maybe", "", None, None),
]


@pytest.fixture(scope="module")
def sdks(tmp_path_factory: pytest.TempPathFactory) -> typing.Dict[str, pathlib.Path]:
    return {version: generated_sdk.generate_quietly(FIXTURES / f"null_body_{version}.yaml",
                                                    tmp_path_factory.mktemp("nulls" + version))
            for version in ("31", "30")}  # fmt: skip


@driven_sdk.EVERY_PYDANTIC
@pytest.mark.parametrize("version", ["31", "30"])
def test_a_required_body_admitting_null_sends_null_and_an_optional_one_nothing(
    sdks: typing.Dict[str, pathlib.Path], python: pathlib.Path, version: str
) -> None:
    cases = [case[1:] for case in CASES if case[0] == version]
    calls = [f"client.{method}({arguments})" for method, arguments, _, _ in cases]
    client = "NullsApi" if version == "31" else "Nulls30Api"
    _, received = driven_sdk.sync_and_async(sdks[version], python, client, calls, [respond(204)] * len(cases))
    # The sync calls in order, then the async ones.
    for request, (method, arguments, body, content_type) in zip(received, cases + cases):
        case = f"{method}({arguments})"
        if body is None:
            assert request.body == b"" and "content-type" not in request.headers, case
            continue
        assert json.loads(request.body) == json.loads(body), case
        assert request.headers.get("content-type") == content_type, case
