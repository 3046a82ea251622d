"""A JSON request body as a real HTTP server on 127.0.0.1 receives it when the argument is None: a body the document
requires whose schema admits null goes as the JSON null with its content type; an optional body left out, or given
None, still sends nothing. Sync and async, under every pydantic installed (each run in its own interpreter)."""

import json
import pathlib
import subprocess
import sys
import typing

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk

FIXTURES = pathlib.Path(__file__).parent / "request_wire"
PYTHONS = [pathlib.Path(sys.executable), generated_sdk.ROOT / ".venv-pydantic1" / "bin" / "python"]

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

DRIVER = """
import asyncio, sys
import httpx
from {package} import {client}, Async{client}
from {package}.types import *  # noqa: F403

base_url = sys.argv[1]


def calls(client):
{calls}


with httpx.Client(timeout=5) as http:
    for call in calls({client}(base_url=base_url, httpx_client=http)):
        call()


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        for call in calls(Async{client}(base_url=base_url, httpx_client=http)):
            await call()


asyncio.run(go())
"""


@pytest.fixture(scope="module")
def sdks(tmp_path_factory: pytest.TempPathFactory) -> typing.Dict[str, pathlib.Path]:
    found = {}
    for version in ("31", "30"):
        output = tmp_path_factory.mktemp("nulls" + version)
        result = generated_sdk.generate(FIXTURES / f"null_body_{version}.yaml", output)
        assert result.returncode == 0, result.stderr
        assert "warning" not in result.stderr, result.stderr
        found[version] = output
    return found


@pytest.mark.parametrize("python", PYTHONS, ids=["pydantic2", "pydantic1"])
@pytest.mark.parametrize("version", ["31", "30"])
def test_a_required_body_admitting_null_sends_null_and_an_optional_one_nothing(
    sdks: typing.Dict[str, pathlib.Path], python: pathlib.Path, version: str
) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    cases = [case[1:] for case in CASES if case[0] == version]
    lines = "\n".join(f"    yield lambda: client.{method}({arguments})" for method, arguments, _, _ in cases)
    package, client = ("nulls", "NullsApi") if version == "31" else ("nulls30", "Nulls30Api")
    server = LocalServer().start()
    try:
        server.queue(*[respond(204)] * (2 * len(cases)))
        done = subprocess.run(
            [str(python), "-c", DRIVER.format(package=package, client=client, calls=lines), server.base_url],
            env={"PYTHONPATH": str(sdks[version] / "src"), "PATH": ""},
            capture_output=True, text=True, timeout=60,
        )  # fmt: skip
        assert done.returncode == 0, done.stderr
        received = server.requests
    finally:
        server.stop()
    assert len(received) == 2 * len(cases)
    # The sync calls in order, then the async ones.
    for request, (method, arguments, body, content_type) in zip(received, cases + cases):
        case = f"{method}({arguments})"
        if body is None:
            assert request.body == b"" and "content-type" not in request.headers, case
            continue
        assert json.loads(request.body) == json.loads(body), case
        assert request.headers.get("content-type") == content_type, case
