"""An array schema that also carries an empty `properties` (as documents converted from Swagger write a JSON Patch
document) is an array: a JSON body of it is taken as `request` and sent as the list given, and an answer of it is
read as a list. Each call goes to a real HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib
import subprocess
import sys

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "array_beside_empty_properties.yaml"
PYTHONS = [pathlib.Path(sys.executable), generated_sdk.ROOT / ".venv-pydantic1" / "bin" / "python"]
PATCH = [{"op": "replace", "path": "/memo", "value": "paid"}, {"op": "remove", "path": "/tag"}]

DRIVER = """
import asyncio, json, sys
import httpx
from ledger import LedgerApi, AsyncLedgerApi
from ledger.types import Operation

base_url = sys.argv[1]
patch = json.loads(sys.argv[2])


def show(answer):
    print(json.dumps([[item.op, item.path, item.value] for item in answer]))


with httpx.Client(timeout=5) as http:
    client = LedgerApi(base_url=base_url, httpx_client=http)
    show(client.entries.patch("e1", request=patch))
    show(client.entries.patch("e1", request=[Operation(**item) for item in patch]))
    client.entries.add(request=["a", "b"])


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncLedgerApi(base_url=base_url, httpx_client=http)
        show(await client.entries.patch("e1", request=patch))
        await client.entries.add(request=["a", "b"])


asyncio.run(go())
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    output = tmp_path_factory.mktemp("ledger")
    result = generated_sdk.generate(FIXTURE, output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr, result.stderr
    return output


def test_the_patch_method_takes_the_array(sdk: pathlib.Path) -> None:
    client = (sdk / "src" / "ledger" / "entries" / "client.py").read_text()
    assert "request: PatchDocument," in client
    assert "request: typing.Sequence[str]," in client
    assert "client.entries.patch(" in (sdk / "reference.md").read_text()


@pytest.mark.parametrize("python", PYTHONS, ids=["pydantic2", "pydantic1"])
def test_the_array_is_sent_and_read_back(sdk: pathlib.Path, python: pathlib.Path) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    server = LocalServer().start()
    try:
        server.queue(respond(200, PATCH), respond(200, PATCH), respond(204), respond(200, PATCH), respond(204))
        done = subprocess.run(
            [str(python), "-c", DRIVER, server.base_url, json.dumps(PATCH)],
            env={"PYTHONPATH": str(sdk / "src"), "PATH": ""},
            capture_output=True, text=True, timeout=60,
        )  # fmt: skip
        assert done.returncode == 0, done.stderr
        received = server.requests
    finally:
        server.stop()
    read = [[item["op"], item["path"], item.get("value")] for item in PATCH]
    assert done.stdout.splitlines() == [json.dumps(read)] * 3
    expected = [("PATCH /entries/e1", PATCH), ("PATCH /entries/e1", PATCH), ("POST /entries", ["a", "b"])]
    expected += [expected[0], expected[2]]
    assert len(received) == len(expected)
    for request, (line, body) in zip(received, expected):
        assert f"{request.method} {request.path}" == line
        assert request.headers.get("content-type") == "application/json", line
        assert json.loads(request.body) == body, line
