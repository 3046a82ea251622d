"""A response union whose member narrows the discriminant in its own allOf part while a base of its base requires it
as a plain string (ComponentNode -> FrameTraits -> IsLayerTrait): the member's model would lose what it inherits
through the in-between base, so the document is refused naming the member and a fix, and the fix as the message
words it generates an SDK that reads each member's payload from a real HTTP server on 127.0.0.1, sync and async."""

import pathlib
import typing

import pytest
import yaml

from runtime.local_server import LocalServer, respond

from . import generated_sdk, sync_or_async

DOCUMENT = pathlib.Path(__file__).parent / "response_unions" / "grand_base_discriminant.yaml"

PAYLOADS = [
    ({"type": "COMPONENT", "id": "1:2", "clipsContent": True}, "Node_Component"),
    ({"type": "TEXT", "id": "1:3", "characters": "hi"}, "Node_Text"),
]


@pytest.mark.parametrize("options", [(), ("--vorn-strict",)])
def test_refused_naming_the_member_and_a_fix(tmp_path: pathlib.Path, options: typing.Tuple[str, ...]) -> None:
    refused = generated_sdk.generate(DOCUMENT, tmp_path / "out", *options)
    assert refused.returncode != 0
    assert "GET /file response member #/components/schemas/ComponentNode discriminant type" in refused.stderr
    assert "let the member refer to the schema that requires the discriminant directly" in refused.stderr
    assert not (tmp_path / "out").exists()


@pytest.fixture(scope="module")
def fixed_sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[None]:
    # The fix as the message words it: IsLayerTrait directly, FrameTraits' own properties in an allOf part.
    work = tmp_path_factory.mktemp("grand_base_fixed")
    spec = yaml.safe_load(DOCUMENT.read_text())
    schemas = spec["components"]["schemas"]
    schemas["ComponentNode"]["allOf"][1] = {"$ref": "#/components/schemas/IsLayerTrait"}
    schemas["ComponentNode"]["allOf"].append(schemas["FrameTraits"]["allOf"][1])
    fixed = work / "fixed.yaml"
    fixed.write_text(yaml.safe_dump(spec, sort_keys=False))
    result = generated_sdk.generate(fixed, work / "sdk")
    assert result.returncode == 0, result.stderr
    yield from generated_sdk.importable(work / "sdk")


@pytest.mark.parametrize(("payload", "model"), PAYLOADS)
def test_the_fix_reads_each_member_payload_as_its_model(
    fixed_sdk: None, server: LocalServer, is_async: bool, payload: typing.Dict[str, typing.Any], model: str
) -> None:
    from nodes import AsyncNodesApi, NodesApi

    server.queue(respond(200, payload))
    got = sync_or_async.call(is_async, (NodesApi, AsyncNodesApi), lambda c: c.get_file(), base_url=server.base_url)
    assert type(got).__name__ == model
    assert got.model_dump(by_alias=True, exclude_unset=True) == payload
    assert got.model_fields_set >= {"id"}
