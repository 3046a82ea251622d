"""An array schema that also carries an empty `properties` (as documents converted from Swagger write a JSON Patch
document) is an array: a JSON body of it is taken as `request` and sent as the list given, and an answer of it is
read as a list. Each call goes to a real HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib

import pytest

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "array_beside_empty_properties.yaml"
PATCH = [{"op": "replace", "path": "/memo", "value": "paid"}, {"op": "remove", "path": "/tag"}]

# Each operation of the patch as the SDK reads it back.
READ = [{"Operation": {"op": "replace", "path": "/memo", "value": "paid"}},
        {"Operation": {"op": "remove", "path": "/tag", "value": None}}]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("ledger"))


def test_the_patch_method_takes_the_array(sdk: pathlib.Path) -> None:
    client = (sdk / "src" / "ledger" / "entries" / "client.py").read_text()
    assert "request: PatchDocument," in client
    assert "request: typing.Sequence[str]," in client
    assert "client.entries.patch(" in (sdk / "reference.md").read_text()


@driven_sdk.EVERY_PYDANTIC
def test_the_array_is_sent_and_read_back(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [f"client.entries.patch('e1', request={PATCH!r})",
             f"client.entries.patch('e1', request=[Operation(**item) for item in {PATCH!r}])",
             "client.entries.add(request=['a', 'b'])"]  # fmt: skip
    replies = [respond(200, PATCH), respond(200, PATCH), respond(204)]
    results, received = driven_sdk.sync_and_async(sdk, python, "LedgerApi", calls, replies)
    assert results == [READ, READ, None] * 2
    expected = [("PATCH /entries/e1", PATCH), ("PATCH /entries/e1", PATCH), ("POST /entries", ["a", "b"])] * 2
    for request, (line, body) in zip(received, expected):
        assert f"{request.method} {request.path}" == line
        assert request.headers.get("content-type") == "application/json", line
        assert json.loads(request.body) == body, line
