"""A JSON request body of a referenced object that declares no properties and closes out every other admits only
`{}`: its method takes no body argument and sends `{}`. A body schema without `type` whose only constraint is
`items` admits any value: its method takes the value as `request` (typed as the component's alias, else
`typing.Any`) and sends it as given. Both used to be left out with their whole sub-client. Each call goes to a
real HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib
import subprocess
import sys

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "closed_and_untyped_bodies.yaml"
PYTHONS = [pathlib.Path(sys.executable), generated_sdk.ROOT / ".venv-pydantic1" / "bin" / "python"]

# (call, the request line the server receives, the JSON body it receives).
CASES = [
    ("client.visits.no_show('v1')", "PUT /visits/v1/noshow", {}),
    ("client.visits.batch(request=[{'at': 'noon'}, {'at': 'dusk'}])", "POST /visits/batch",
     [{"at": "noon"}, {"at": "dusk"}]),
    ("client.visits.tag(request=['a', 'b'])", "POST /visits/tags", ["a", "b"]),
    ("client.visits.list()", "GET /visits", None),
]  # fmt: skip

DRIVER = """
import asyncio, sys
import httpx
from clinic import ClinicApi, AsyncClinicApi

base_url = sys.argv[1]
with httpx.Client(timeout=5) as http:
    client = ClinicApi(base_url=base_url, httpx_client=http)
{calls}


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncClinicApi(base_url=base_url, httpx_client=http)
{async_calls}


asyncio.run(go())
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    output = tmp_path_factory.mktemp("clinic")
    result = generated_sdk.generate(FIXTURE, output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr, result.stderr
    return output


def test_the_methods_are_written_with_their_arguments(sdk: pathlib.Path) -> None:
    client = (sdk / "src" / "clinic" / "visits" / "client.py").read_text()
    assert "def no_show(self, id: str, *, request_options: typing.Optional[RequestOptions] = None)" in client
    assert "request: Visits," in client
    assert "request: typing.Any," in client
    assert (sdk / "src" / "clinic" / "types" / "visits.py").read_text().count("Visits = typing.Any") == 1
    for call in ("client.visits.no_show(", "client.visits.batch(", "client.visits.tag("):
        assert call in (sdk / "reference.md").read_text(), call


@pytest.mark.parametrize("python", PYTHONS, ids=["pydantic2", "pydantic1"])
def test_the_bodies_are_sent_as_the_schema_admits(sdk: pathlib.Path, python: pathlib.Path) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    calls = "\n".join(f"    {call}" for call, _, _ in CASES)
    async_calls = "\n".join(f"        await {call}" for call, _, _ in CASES)
    server = LocalServer().start()
    try:
        server.queue(*[respond(204) for _ in CASES + CASES])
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
    for request, (call, line, body) in zip(received, CASES + CASES):
        assert f"{request.method} {request.path}" == line, call
        if body is None:
            assert not request.body, call
            continue
        assert request.headers.get("content-type") == "application/json", call
        assert json.loads(request.body) == body, call
