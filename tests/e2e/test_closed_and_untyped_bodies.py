"""A JSON request body of a referenced object that declares no properties and closes out every other admits only
`{}`: its method takes no body argument and sends `{}`. A body schema without `type` whose only constraint is
`items` admits any value: its method takes the value as `request` (typed as the component's alias, else
`typing.Any`) and sends it as given. Both used to be left out with their whole sub-client. Each call goes to a
real HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib

import pytest

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "closed_and_untyped_bodies.yaml"

# (call, the request line the server receives, the JSON body it receives).
CASES = [
    ("client.visits.no_show('v1')", "PUT /visits/v1/noshow", {}),
    ("client.visits.batch(request=[{'at': 'noon'}, {'at': 'dusk'}])", "POST /visits/batch",
     [{"at": "noon"}, {"at": "dusk"}]),
    ("client.visits.tag(request=['a', 'b'])", "POST /visits/tags", ["a", "b"]),
    ("client.visits.list()", "GET /visits", None),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("clinic"))


def test_the_methods_are_written_with_their_arguments(sdk: pathlib.Path) -> None:
    client = (sdk / "src" / "clinic" / "visits" / "client.py").read_text()
    assert "def no_show(self, id: str, *, request_options: typing.Optional[RequestOptions] = None)" in client
    assert "request: Visits," in client
    assert "request: typing.Any," in client
    assert (sdk / "src" / "clinic" / "types" / "visits.py").read_text().count("Visits = typing.Any") == 1
    for call in ("client.visits.no_show(", "client.visits.batch(", "client.visits.tag("):
        assert call in (sdk / "reference.md").read_text(), call


@driven_sdk.EVERY_PYDANTIC
def test_the_bodies_are_sent_as_the_schema_admits(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [call for call, _, _ in CASES]
    _, received = driven_sdk.sync_and_async(sdk, python, "ClinicApi", calls, [respond(204)] * len(CASES))
    for request, (call, line, body) in zip(received, CASES + CASES):
        assert f"{request.method} {request.path}" == line, call
        if body is None:
            assert not request.body, call
            continue
        assert request.headers.get("content-type") == "application/json", call
        assert json.loads(request.body) == body, call
