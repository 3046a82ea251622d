"""A component schema whose discriminator has neither oneOf nor anyOf and maps a value to a schema that does not
exist (a bundler's leftover, `#/action_assign`). No union can be built from it; read anyway, it left the discriminant
out of the component's model, out of the models of the schemas its mapping does name, and out of every model that
extends it, so the required `type` could not be sent (refused under `extra="forbid"`, dropped under "ignore") nor
read back. It is not read, with a warning: the SDK is the one of the document without it, and sends and reads the
discriminant. The body reaches the component only through its second anyOf member, where no refusal looks."""

import json
import pathlib

import pytest
import yaml

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

ACTION = {
    "type": "object", "required": ["type"],
    "properties": {"type": {"type": "string", "enum": ["assign", "unassign"]}},
}  # fmt: skip


def document(mapping):
    action = dict(ACTION)
    if mapping is not None:
        action["discriminator"] = {"propertyName": "type", "mapping": mapping}
    note = {"type": "object", "properties": {"note": {"type": "string"}}}
    return {
        "openapi": "3.0.3", "info": {"title": "Ips", "version": "1"},
        "paths": {"/actions": {"post": {
            "operationId": "act",
            "requestBody": {"content": {"application/json": {"schema": {
                "anyOf": [note, {"$ref": "#/components/schemas/Assign"}]}}}},
            "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": {
                "anyOf": [note, {"$ref": "#/components/schemas/Unassign"}]}}}}},
        }}},
        "components": {"schemas": {
            "Action": action,
            "Assign": {"allOf": [{"$ref": "#/components/schemas/Action"},
                                 {"type": "object", "required": ["type", "droplet_id"],
                                  "properties": {"droplet_id": {"type": "integer"}}}]},
            "Unassign": {"type": "object", "required": ["type"],
                         "properties": {"type": {"type": "string", "enum": ["unassign"]},
                                        "reason": {"type": "string"}}},
        }},
    }  # fmt: skip


def tree(root: pathlib.Path) -> dict:
    return {str(p.relative_to(root)): p.read_bytes() for p in sorted(root.rglob("*")) if p.is_file()}


DRIVER = """
import sys
import httpx
from ips import Assign, IpsApi

with httpx.Client(timeout=5) as http:
    client = IpsApi(base_url=sys.argv[1], httpx_client=http)
    answer = client.act(request=Assign(type="assign", droplet_id=7))
    print(type(answer).__name__, answer.type)
"""


@pytest.mark.parametrize(
    "mapping",
    [
        pytest.param({"assign": "#/action_assign", "unassign": "#/action_unassign"}, id="every-value-nowhere"),
        pytest.param({"unassign": "#/components/schemas/Unassign", "assign": "#/components/schemas/Gone"},
                     id="one-value-nowhere"),
    ],
)  # fmt: skip
def test_the_discriminant_stays_an_ordinary_field_that_is_sent_and_read(tmp_path, mapping):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(document(mapping), sort_keys=False))
    done = generated_sdk.generate(spec, tmp_path / "out", "--extra-fields", "forbid")
    assert done.returncode == 0, done.stderr
    nowhere = next(value for value in mapping.values() if "Unassign" not in value)
    assert [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")] == [
        'tolvane: warning: components/schemas/Action: the discriminator "type" has neither oneOf nor anyOf and maps '
        f'a value to a schema that does not exist ("{nowhere}" names nothing), so it is not read: the schema is the '
        'object it declares, with "type" an ordinary property; map every value to a schema that exists']

    plain = tmp_path / "plain.yaml"
    plain.write_text(yaml.safe_dump(document(None), sort_keys=False))
    generated_sdk.generate_or_fail(plain, tmp_path / "plain", "--extra-fields", "forbid")
    assert tree(tmp_path / "out") == tree(tmp_path / "plain")

    answer = {"type": "unassign", "reason": "moved"}
    stdout, received = driven_sdk.drive(tmp_path / "out", DRIVER, [respond(200, answer)])
    assert json.loads(received[0].body) == {"type": "assign", "droplet_id": 7}
    assert stdout.split() == ["Unassign", "unassign"]
