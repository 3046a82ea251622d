"""A discriminator without a mapping over members one of which has a key no Python type can take (`True`, named apart
as `True2`): every member stays a member of the union, so each member's payload is read from a real HTTP server on
127.0.0.1, sync and async, rather than all but the renamed one failing to parse."""

import pathlib
import typing

import pytest
import yaml

from runtime.local_server import LocalServer, respond

from . import generated_sdk, sync_or_async

SPEC = {
    "openapi": "3.1.0",
    "info": {"title": "Drawn", "version": "1"},
    "paths": {"/p": {"get": {"operationId": "get_p", "responses": {"200": {"description": "ok", "content": {
        "application/json": {"schema": {
            "oneOf": [{"$ref": "#/components/schemas/classV"}, {"$ref": "#/components/schemas/True"},
                      {"$ref": "#/components/schemas/classVV"}],
            "discriminator": {"propertyName": "name"},
        }}}}}}}},
    "components": {"schemas": {
        "classV": {"type": "object", "required": ["name"], "properties": {"name": {"type": "string"}}},
        "True": {"type": "object", "required": ["name"],
                 "properties": {"name": {"type": "string"}, "child": {"type": "string", "format": "uuid"}}},
        "classVV": {"type": "object", "required": ["name"], "properties": {"name": {"type": "string", "enum": ["classVV"]}}},
    }},
}  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[None]:
    work = tmp_path_factory.mktemp("renamed_key")
    document = work / "openapi.yaml"
    document.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    result = generated_sdk.generate(document, work / "sdk")
    assert result.returncode == 0, result.stderr
    yield from generated_sdk.importable(work / "sdk")


@pytest.mark.parametrize("payload", [{"name": "classV"}, {"name": "True"}, {"name": "classVV"}, {"name": "other"}])
def test_each_member_payload_is_read(sdk: None, server: LocalServer, is_async: bool,
                                     payload: typing.Dict[str, str]) -> None:  # fmt: skip
    from drawn import AsyncDrawnApi, DrawnApi

    server.queue(respond(200, payload))
    got = sync_or_async.call(is_async, (DrawnApi, AsyncDrawnApi), lambda c: c.get_p(), base_url=server.base_url)
    assert got.model_dump(by_alias=True, exclude_unset=True) == payload
