"""A JSON request body whose schema is `allOf` of one reference beside texts only (a description, an example) admits
exactly the referenced schema's payloads: the method takes its fields as for a plain `$ref` body, where it used to be
left out with its whole sub-client. An `allOf` of a reference with properties beside it stays as it was. Each call
goes to a real HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib

import pytest

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "all_of_reference_body.yaml"

# (call, its reply, what it gives back, the request line the server receives, the JSON body it receives).
CASES = [
    ("client.customers.create(name='Ada', vip=True)", respond(201, {"name": "Ada", "vip": True}),
     {"Customer": {"name": "Ada", "vip": True}}, "POST /customers", {"name": "Ada", "vip": True}),
    ("client.customers.replace(7, name='Bo')", respond(204), None, "PUT /customers/7", {"name": "Bo"}),
    ("client.notes.create(name='Cy', note='n')", respond(204), None, "POST /notes", {"name": "Cy", "note": "n"}),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("ledger"))


def test_the_methods_are_written_and_documented(sdk: pathlib.Path) -> None:
    reference = (sdk / "reference.md").read_text()
    for call in ("client.customers.create(", "client.customers.replace(", "client.notes.create("):
        assert call in reference, call
    assert "client.customers.create(" in (sdk / "README.md").read_text()
    signature = (sdk / "src" / "ledger" / "customers" / "client.py").read_text()
    assert "def replace(\n        self,\n        number: int,\n        *,\n        name: str,\n" in signature


@driven_sdk.EVERY_PYDANTIC
def test_the_body_is_sent_as_the_referenced_schema(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls, replies = [call for call, _, _, _, _ in CASES], [reply for _, reply, _, _, _ in CASES]
    results, received = driven_sdk.sync_and_async(sdk, python, "LedgerApi", calls, replies)
    assert results == [result for _, _, result, _, _ in CASES + CASES]
    for request, (call, _, _, line, body) in zip(received, CASES + CASES):
        assert f"{request.method} {request.path}" == line, call
        assert request.headers.get("content-type") == "application/json", call
        assert json.loads(request.body) == body, call
