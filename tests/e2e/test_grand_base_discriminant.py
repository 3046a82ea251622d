"""A response union whose member narrows the discriminant in its own allOf part while a base of its base requires it
as a plain string (ComponentNode -> FrameTraits -> IsLayerTrait): the member's variant holds the fields of every base
it reaches, however deep, and reads each member's payload from a real HTTP server on 127.0.0.1, sync and async.
--vorn-strict refuses the document as the reference does, naming the member and a fix; the fix as the message words
it generates an SDK that reads the same payloads."""

import pathlib
import typing

import pytest
import yaml

from runtime.local_server import LocalServer, respond

from . import generated_sdk, sync_or_async

DOCUMENT = pathlib.Path(__file__).parent / "response_unions" / "grand_base_discriminant.yaml"

PAYLOADS = [
    ({"type": "COMPONENT", "id": "1:2", "clipsContent": True, "visible": False}, "Node_Component"),
    ({"type": "TEXT", "id": "1:3", "characters": "hi"}, "Node_Text"),
]


def test_refused_under_vorn_strict_naming_the_member_and_a_fix(tmp_path: pathlib.Path) -> None:
    refused = generated_sdk.generate(DOCUMENT, tmp_path / "out", "--vorn-strict")
    assert refused.returncode != 0
    assert "GET /file response member #/components/schemas/ComponentNode discriminant type" in refused.stderr
    assert "let the member refer to the schema that requires the discriminant directly" in refused.stderr
    assert not (tmp_path / "out").exists()


def _as_is(schemas: typing.Dict[str, typing.Any]) -> None:
    pass


def _three_levels(schemas: typing.Dict[str, typing.Any]) -> None:
    # FrameTraits -> VisibleTraits -> IsLayerTrait: the discriminant and `id` three levels below the member.
    schemas["VisibleTraits"] = {
        "allOf": [
            {"$ref": "#/components/schemas/IsLayerTrait"},
            {"type": "object", "properties": {"visible": {"type": "boolean"}}},
        ]
    }
    schemas["FrameTraits"]["allOf"][0] = {"$ref": "#/components/schemas/VisibleTraits"}


def _fixed(schemas: typing.Dict[str, typing.Any]) -> None:
    # The fix as the refusal words it: IsLayerTrait directly, FrameTraits' own properties in an allOf part.
    schemas["ComponentNode"]["allOf"][1] = {"$ref": "#/components/schemas/IsLayerTrait"}
    schemas["ComponentNode"]["allOf"].append(schemas["FrameTraits"]["allOf"][1])


@pytest.fixture(scope="module", params=[_as_is, _three_levels, _fixed], ids=["two-levels", "three-levels", "fixed"])
def sdk(request: pytest.FixtureRequest, tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[str]:
    work = tmp_path_factory.mktemp("grand_base")
    spec = yaml.safe_load(DOCUMENT.read_text())
    request.param(spec["components"]["schemas"])
    document = work / "openapi.yaml"
    document.write_text(yaml.safe_dump(spec, sort_keys=False))
    result = generated_sdk.generate(document, work / "sdk")
    assert result.returncode == 0, result.stderr
    for _ in generated_sdk.importable(work / "sdk"):
        yield request.param.__name__


@pytest.mark.parametrize(("payload", "model"), PAYLOADS)
def test_each_member_payload_is_read_as_its_variant(
    sdk: str, server: LocalServer, is_async: bool, payload: typing.Dict[str, typing.Any], model: str
) -> None:
    from nodes import AsyncNodesApi, NodesApi

    server.queue(respond(200, payload))
    got = sync_or_async.call(is_async, (NodesApi, AsyncNodesApi), lambda c: c.get_file(), base_url=server.base_url)
    assert type(got).__name__ == model
    assert got.model_dump(by_alias=True, exclude_unset=True) == payload
    # What the member inherits through its bases is typed on the variant, not left to the extra keys.
    assert {"id"} <= set(type(got).model_fields)
    if model == "Node_Component":
        assert {"clips_content"} <= set(type(got).model_fields)
        if sdk == "_three_levels":
            assert {"visible"} <= set(type(got).model_fields)


def test_a_member_without_what_a_deep_base_requires_is_not_read(sdk: str, server: LocalServer) -> None:
    from nodes import NodesApi
    from nodes.core.api_error import ApiError

    server.queue(respond(200, {"type": "COMPONENT", "clipsContent": True}))
    with pytest.raises(ApiError) as raised:
        sync_or_async.call(False, (NodesApi, NodesApi), lambda c: c.get_file(), base_url=server.base_url)
    assert type(raised.value).__name__ == "ParsingError"
