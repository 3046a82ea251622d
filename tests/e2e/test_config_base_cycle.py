"""A model that extends a component named Config, which the model's own pydantic 1 class body shadows (so the base is
imported under another name), and that refers back to Config through its fields: its forward references are resolved
with the class the import gives, and the SDK imports and reads such a body, as a success and as an error's."""

import json

import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk


def _ref(name):
    return {"$ref": f"#/components/schemas/{name}"}


EXTENDED = {"allOf": [_ref("Config"), {"type": "object", "properties": {"other": _ref("Config")}}]}

SPEC = {
    "openapi": "3.1.0", "info": {"title": "settings", "version": "1"},
    "paths": {"/settings": {"get": {
        "operationId": "get_settings",
        "responses": {
            "200": {"description": "ok", "content": {"application/json": {"schema": _ref("Layered")}}},
            "401": {"description": "denied", "content": {"application/json": {"schema": EXTENDED}}},
        },
    }}},
    "components": {"schemas": {
        "Config": {"type": "object", "properties": {"next": _ref("Config"), "name": {"type": "string"}}},
        "Layered": EXTENDED,
    }},
}  # fmt: skip

DRIVER = """
import asyncio, json, sys
import httpx
from settings import AsyncSettingsApi, SettingsApi
from settings.errors import UnauthorizedError


def shown(call):
    try:
        value = call()
        value = asyncio.run(value) if asyncio.iscoroutine(value) else value
        return [type(value).__name__, value.dict(by_alias=True, exclude_unset=True)]
    except UnauthorizedError as e:
        return [type(e).__name__, e.status_code, e.body.dict(by_alias=True, exclude_unset=True)]


with httpx.Client(timeout=5) as http:
    client = SettingsApi(base_url=sys.argv[1], httpx_client=http)
    for _ in range(2):
        print(json.dumps(shown(client.get_settings)))


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncSettingsApi(base_url=sys.argv[1], httpx_client=http)
        for _ in range(2):
            try:
                value = await client.get_settings()
                print(json.dumps([type(value).__name__, value.dict(by_alias=True, exclude_unset=True)]))
            except UnauthorizedError as e:
                print(json.dumps([type(e).__name__, e.status_code, e.body.dict(by_alias=True, exclude_unset=True)]))


asyncio.run(go())
"""

BODY = {"name": "a", "next": {"name": "b"}, "other": {"next": {"name": "c"}}}
REPLIES = [respond(200, BODY), respond(401, BODY)]
EXPECTED = [["Layered", BODY], ["UnauthorizedError", 401, BODY]]


@driven_sdk.EVERY_PYDANTIC
def test_a_model_extending_config_with_fields_back_to_it_imports_and_reads(tmp_path, python):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)

    stdout, _ = driven_sdk.drive(output, DRIVER, [*REPLIES, *REPLIES], python=python)
    assert [json.loads(line) for line in stdout.splitlines()] == [*EXPECTED, *EXPECTED]
