"""A base schema whose discriminator, with neither oneOf nor anyOf, maps a value to the base itself (`self` to
`#/components/schemas/Problem`). That value's variant is the base's own object with the tag fixed: a payload
`{"type": "self", ...}` is read into it and such a body can be built and sent. Made as a wrapper holding the union
in a required `value`, it fitted no payload and could never be given a finite value."""

import json

import yaml

from runtime.local_server import respond

from . import generated_sdk, driven_sdk


def _ref(name: str) -> dict:
    return {"$ref": f"#/components/schemas/{name}"}


DOCUMENT = {
    "openapi": "3.0.3", "info": {"title": "Ips", "version": "1"},
    "paths": {"/problems": {"post": {
        "operationId": "report",
        "requestBody": {"required": True, "content": {"application/json": {"schema": {
            "type": "object", "required": ["problem"], "properties": {"problem": _ref("Problem")}}}}},
        "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": _ref("Problem")}}}},
    }}},
    "components": {"schemas": {
        "Problem": {"type": "object", "required": ["type", "title"], "properties": {
            "type": {"type": "string"}, "title": {"type": "string"}, "status": {"type": "integer"}},
            "discriminator": {"propertyName": "type", "mapping": {
                "a": "#/components/schemas/ProblemA", "self": "#/components/schemas/Problem"}}},
        "ProblemA": {"allOf": [_ref("Problem"), {"type": "object", "properties": {"detail": {"type": "string"}}}]},
    }},
}  # fmt: skip

DRIVER = """
import json
import sys
import httpx
from ips import IpsApi
from ips.types import Problem_Self

with httpx.Client(timeout=5) as http:
    client = IpsApi(base_url=sys.argv[1], httpx_client=http)
    answer = client.report(problem=Problem_Self(title="sent", status=1))
    print(type(answer).__name__)
    print(json.dumps(answer.dict(by_alias=True, exclude_unset=True), sort_keys=True))
"""


def test_a_value_mapped_to_the_base_itself_reads_and_sends_the_base_object(tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(DOCUMENT, sort_keys=False))
    generated_sdk.generate_or_fail(spec, tmp_path / "out", "--extra-fields", "forbid")

    answer = {"type": "self", "title": "back", "status": 2}
    stdout, received = driven_sdk.drive(tmp_path / "out", DRIVER, [respond(200, answer)])
    assert json.loads(received[0].body) == {"problem": {"type": "self", "title": "sent", "status": 1}}
    assert stdout.splitlines() == ["Problem_Self", '{"status": 2, "title": "back", "type": "self"}']
