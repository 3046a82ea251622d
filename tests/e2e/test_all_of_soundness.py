"""allOf shapes that gave SDKs which did not import or did not parse their own payloads: members that agree on a
string, an enum or a union; bases named twice, beside their own ancestor, of no model, or reaching back to the
model; a base whose property is an allOf of itself. Each fixture document's SDK is sound, and each of its operations
parses the payload that `<fixture>.payloads.json` gives for it and gives it back by wire name."""

import importlib
import json
import pathlib
import typing

import httpx
import pytest

from . import generated_sdk, sdk_soundness

FIXTURES = pathlib.Path(__file__).parent / "all_of"
DOCUMENTS = sorted(FIXTURES.glob("*.yaml"))


@pytest.fixture(scope="module", params=DOCUMENTS, ids=lambda path: path.stem)
def document(request: pytest.FixtureRequest, tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[typing.Any]:
    spec: pathlib.Path = request.param
    output = tmp_path_factory.mktemp(spec.stem)
    generated_sdk.generate_or_fail(spec, output)
    assert sdk_soundness.findings(output, spec) == []
    for _ in generated_sdk.importable(output):
        yield spec, importlib.import_module(generated_sdk.package_of(output))


def test_every_payload_parses_and_comes_back(document: typing.Tuple[pathlib.Path, typing.Any]) -> None:
    spec, package = document
    payloads = json.loads(spec.with_suffix(".payloads.json").read_text())
    client_class = next(getattr(package, name) for name in package.__all__ if name == spec.stem.title() + "Api")
    encoder = importlib.import_module(package.__name__ + ".core.jsonable_encoder")
    for method, payload in payloads.items():
        transport = httpx.MockTransport(lambda request, body=payload: httpx.Response(200, json=body))
        client = client_class(base_url="http://test", httpx_client=httpx.Client(transport=transport))
        result = getattr(client, method)()
        assert encoder.jsonable_encoder(result) == payload, method
