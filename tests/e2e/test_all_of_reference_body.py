"""A JSON request body whose schema is `allOf` of one reference beside texts only (a description, an example) admits
exactly the referenced schema's payloads: the method takes its fields as for a plain `$ref` body, where it used to be
left out with its whole sub-client. An `allOf` of a reference with properties beside it stays as it was. Each call
goes to a real HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib
import subprocess
import sys

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "all_of_reference_body.yaml"
PYTHONS = [pathlib.Path(sys.executable), generated_sdk.ROOT / ".venv-pydantic1" / "bin" / "python"]

# (call, its reply, the request line the server receives, the JSON body it receives).
CASES = [
    ("client.customers.create(name='Ada', vip=True)", respond(201, {"name": "Ada", "vip": True}),
     "POST /customers", {"name": "Ada", "vip": True}),
    ("client.customers.replace(7, name='Bo')", respond(204), "PUT /customers/7", {"name": "Bo"}),
    ("client.notes.create(name='Cy', note='n')", respond(204), "POST /notes", {"name": "Cy", "note": "n"}),
]  # fmt: skip

DRIVER = """
import asyncio, sys
import httpx
from ledger import LedgerApi, AsyncLedgerApi

base_url = sys.argv[1]
with httpx.Client(timeout=5) as http:
    client = LedgerApi(base_url=base_url, httpx_client=http)
    added = client.customers.create(name="Ada", vip=True)
    assert (added.name, added.vip) == ("Ada", True), added
{calls}


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncLedgerApi(base_url=base_url, httpx_client=http)
        added = await client.customers.create(name="Ada", vip=True)
        assert added.name == "Ada", added
{async_calls}


asyncio.run(go())
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    output = tmp_path_factory.mktemp("ledger")
    result = generated_sdk.generate(FIXTURE, output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr, result.stderr
    return output


def test_the_methods_are_written_and_documented(sdk: pathlib.Path) -> None:
    reference = (sdk / "reference.md").read_text()
    for call in ("client.customers.create(", "client.customers.replace(", "client.notes.create("):
        assert call in reference, call
    assert "client.customers.create(" in (sdk / "README.md").read_text()
    signature = (sdk / "src" / "ledger" / "customers" / "client.py").read_text()
    assert "def replace(\n        self,\n        number: int,\n        *,\n        name: str,\n" in signature


@pytest.mark.parametrize("python", PYTHONS, ids=["pydantic2", "pydantic1"])
def test_the_body_is_sent_as_the_referenced_schema(sdk: pathlib.Path, python: pathlib.Path) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    calls = "\n".join(f"    {call}" for call, _, _, _ in CASES[1:])
    async_calls = "\n".join(f"        await {call}" for call, _, _, _ in CASES[1:])
    server = LocalServer().start()
    try:
        server.queue(*[reply for _, reply, _, _ in CASES + CASES])
        done = subprocess.run(
            [str(python), "-c", DRIVER.format(calls=calls, async_calls=async_calls), server.base_url],
            env={"PYTHONPATH": str(sdk / "src"), "PATH": ""},
            capture_output=True, text=True, timeout=60,
        )  # fmt: skip
        assert done.returncode == 0, done.stderr
        received = server.requests
    finally:
        server.stop()
    assert len(received) == 2 * len(CASES)
    for request, (call, _, line, body) in zip(received, CASES + CASES):
        assert f"{request.method} {request.path}" == line, call
        assert request.headers.get("content-type") == "application/json", call
        assert json.loads(request.body) == body, call
