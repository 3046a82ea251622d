"""A request body that is `anyOf` two `allOf` schemas whose first member carries a discriminator mapping to
references that lead nowhere (a bundler's leftover, `#/ip_action_assign`). The discriminator of an inline allOf
member is never read: its properties are merged into the model, so the SDK is the same as without it and generates
with a warning (refused as Vorn refuses it only under `--vorn-strict`). The same body whose second allOf refers to
the first member by a pointer into the operation reads the schema the pointer names, as it reads a component schema:
its SDK sends the body, as the same body with that schema moved into the components does."""

import json
import pathlib

import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

BASE = {
    "discriminator": {"propertyName": "type",
                      "mapping": {"assign": "#/ip_action_assign", "unassign": "#/ip_action_unassign"}},
    "type": "object", "required": ["type"],
    "properties": {"type": {"type": "string", "enum": ["assign", "unassign"]}},
}  # fmt: skip
POINTER = "#/paths/~1ips~1%7Bip%7D~1actions/post/requestBody/content/application~1json/schema/anyOf/0/allOf/0"


def document(second_base, components=None):
    """The document, with `second_base` as the first allOf member of the body's second anyOf member."""
    schema = {"anyOf": [
        {"allOf": [BASE, {"type": "object", "required": ["type"]}]},
        {"allOf": [second_base, {"type": "object", "required": ["type", "droplet_id"],
                                 "properties": {"droplet_id": {"type": "integer"}}}]},
    ]}  # fmt: skip
    spec = {
        "openapi": "3.0.0", "info": {"title": "ips", "version": "1"},
        "paths": {"/ips/{ip}/actions": {"post": {
            "operationId": "ip_action",
            "parameters": [{"name": "ip", "in": "path", "required": True, "schema": {"type": "string"}}],
            "requestBody": {"content": {"application/json": {"schema": schema}}},
            "responses": {"204": {"description": "ok"}},
        }}},
    }  # fmt: skip
    if components:
        spec["components"] = {"schemas": components}
    return spec


def write(tmp_path, name, spec):
    path = tmp_path / name
    path.write_text(yaml.safe_dump(spec, sort_keys=False))
    return path


def tree(root: pathlib.Path) -> dict:
    return {str(p.relative_to(root)): p.read_bytes() for p in sorted(root.rglob("*")) if p.is_file()}


DRIVER = """
import sys
import httpx
from ips import IpsApi, IpActionRequestBodyOne

with httpx.Client(timeout=5) as http:
    client = IpsApi(base_url=sys.argv[1], httpx_client=http)
    client.ip_action("10.0.0.1", request=IpActionRequestBodyOne(type="assign", droplet_id=7))
"""


def sends_the_body(output: pathlib.Path) -> None:
    _, received = driven_sdk.drive(output, DRIVER, [respond(204)])
    assert [f"{r.method} {r.path}" for r in received] == ["POST /ips/10.0.0.1/actions"]
    assert json.loads(received[0].body) == {"type": "assign", "droplet_id": 7}


def test_an_unread_discriminator_changes_nothing_and_is_named_in_a_warning(tmp_path):
    inline = dict(BASE)
    spec = write(tmp_path, "api.yaml", document(inline))
    done = generated_sdk.generate(spec, tmp_path / "out")
    assert done.returncode == 0, done.stderr
    warnings = [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")]
    assert warnings == [
        'tolvane: warning: POST /ips/{ip}/actions request schema/anyOf/0/allOf/0: the discriminator "type" of this '
        'allOf member maps its values to schemas that do not exist ("#/ip_action_assign" names nothing), so it is '
        "not read and the member's properties are merged as they are (missing-discriminant-property, refused under "
        "--vorn-strict); map every value to a schema that exists"]
    plain = {key: value for key, value in BASE.items() if key != "discriminator"}
    without = write(tmp_path, "plain.yaml", document(plain))
    generated_sdk.generate_or_fail(without, tmp_path / "plain")
    assert tree(tmp_path / "out") == tree(tmp_path / "plain")
    sends_the_body(tmp_path / "out")

    strict = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1
    assert strict.stderr.endswith(
        "missing-discriminant-property: POST /ips/{ip}/actions request schema/anyOf/0/allOf/0 discriminator type; "
        'map every discriminant value to a schema that exists ("#/ip_action_assign" names nothing), such as a '
        "component schema `#/components/schemas/<name>` (vorn-strict refusal)\n")
    assert not (tmp_path / "strict").exists()


def test_a_base_named_by_a_pointer_into_an_operation_is_read_like_a_component_schema(tmp_path):
    plain = {key: value for key, value in BASE.items() if key != "discriminator"}
    spec = write(tmp_path, "api.yaml", document({"$ref": POINTER}))
    done = generated_sdk.generate(spec, tmp_path / "out")
    assert done.returncode == 0, done.stderr
    sends_the_body(tmp_path / "out")

    fixed = write(tmp_path, "fixed.yaml", document({"$ref": "#/components/schemas/IpAction"}, {"IpAction": plain}))
    done = generated_sdk.generate(fixed, tmp_path / "fixed")
    assert done.returncode == 0, done.stderr
    sends_the_body(tmp_path / "fixed")
