"""An array's items written inline with a discriminator that has neither oneOf nor anyOf and maps a value to a schema
that does not exist. No union can be built from it; read anyway, it left the discriminant out of the items' model,
so the required `kind` could not be sent (refused under `extra="forbid"`, dropped under "ignore") nor read back. It
is not read, with a warning naming where the items are written: the SDK is the one of the document without it. The
holder is reached through the body's second oneOf member, where no refusal looks; reached where one does (the first
member, or the body's own schema), Vorn refuses the document, and tolvane does so only under --vorn-strict."""

import json
import pathlib

import pytest
import yaml

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

ITEM = {
    "type": "object", "required": ["kind"],
    "properties": {"kind": {"type": "string"}, "size": {"type": "integer"}},
}  # fmt: skip


def item(mapping):
    written = dict(ITEM)
    if mapping is not None:
        written["discriminator"] = {"propertyName": "kind", "mapping": mapping}
    return written


# Where the items are written: the holder's schemas, the warning's place, the item class, and the depth of lists
# around the items in the holder's `items`.
SHAPES = {
    "property-items": (
        lambda items: {"Holder": {"type": "object", "properties": {"items": {"type": "array", "items": items}}}},
        "components/schemas/Holder/properties/items/items", "HolderItemsItem", 1,
    ),
    "component-array-items": (
        lambda items: {"Holder": {"type": "object", "properties": {"items": {"$ref": "#/components/schemas/Batch"}}},
                       "Batch": {"type": "array", "items": items}},
        "components/schemas/Batch/items", "BatchItem", 1,
    ),
    "nested-array-items": (
        lambda items: {"Holder": {"type": "object", "properties": {"items": {
            "type": "array", "items": {"type": "array", "items": items}}}}},
        "components/schemas/Holder/properties/items/items/items", "HolderItemsItemItem", 2,
    ),
}  # fmt: skip


def document(shape, mapping, holder_first=False):
    holder = SHAPES[shape][0](item(mapping))
    members = [{"$ref": "#/components/schemas/Note"}, {"$ref": "#/components/schemas/Holder"}]
    top = {"$ref": "#/components/schemas/Top"}
    return {
        "openapi": "3.0.3", "info": {"title": "Ips", "version": "1"},
        "paths": {"/batches": {"post": {
            "operationId": "act",
            "requestBody": {"content": {"application/json": {"schema": top}}},
            "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": top}}}},
        }}},
        "components": {"schemas": {
            "Note": {"type": "object", "properties": {"note": {"type": "string"}}},
            **holder,
            "Top": {"oneOf": members[::-1] if holder_first else members},
        }},
    }  # fmt: skip


def body_document(mapping):
    return {
        "openapi": "3.0.3", "info": {"title": "Ips", "version": "1"},
        "paths": {"/batches": {"post": {
            "operationId": "act",
            "requestBody": {"content": {"application/json": {"schema": item(mapping)}}},
            "responses": {"204": {"description": "done"}},
        }}},
    }  # fmt: skip


def tree(root: pathlib.Path) -> dict:
    return {str(p.relative_to(root)): p.read_bytes() for p in sorted(root.rglob("*")) if p.is_file()}


DRIVER = """
import sys
import httpx
import ips
from ips import Holder, IpsApi

Item = getattr(ips, sys.argv[2])
depth = int(sys.argv[3])
items = Item(kind="a", size=1)
for _ in range(depth):
    items = [items]
with httpx.Client(timeout=5) as http:
    client = IpsApi(base_url=sys.argv[1], httpx_client=http)
    answer = client.act(request=Holder(items=items))
first = answer.items
for _ in range(depth):
    first = first[0]
print(type(answer).__name__, type(first).__name__, first.kind, first.size)
"""


@pytest.mark.parametrize("shape", list(SHAPES))
@pytest.mark.parametrize(
    "mapping",
    [
        pytest.param({"a": "#/components/schemas/Nowhere"}, id="every-value-nowhere"),
        pytest.param({"b": "#/components/schemas/Note", "a": "#/kinds/a"}, id="one-value-nowhere"),
    ],
)  # fmt: skip
def test_the_items_keep_their_discriminant_sent_and_read(tmp_path, shape, mapping):
    _, place, item_class, depth = SHAPES[shape]
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(document(shape, mapping), sort_keys=False))
    done = generated_sdk.generate(spec, tmp_path / "out", "--extra-fields", "forbid")
    assert done.returncode == 0, done.stderr
    nowhere = next(value for value in mapping.values() if "Note" not in value)
    assert [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")] == [
        f'tolvane: warning: {place}: the discriminator "kind" has neither oneOf nor anyOf and maps a value to a '
        f'schema that does not exist ("{nowhere}" names nothing), so it is not read: the schema is the object it '
        'declares, with "kind" an ordinary property; map every value to a schema that exists']

    plain = tmp_path / "plain.yaml"
    plain.write_text(yaml.safe_dump(document(shape, None), sort_keys=False))
    generated_sdk.generate_or_fail(plain, tmp_path / "plain", "--extra-fields", "forbid")
    assert tree(tmp_path / "out") == tree(tmp_path / "plain")

    items = {"kind": "a", "size": 1}
    for _ in range(depth):
        items = [items]
    reply = respond(200, {"items": items})
    stdout, received = driven_sdk.drive(tmp_path / "out", DRIVER, [reply], item_class, str(depth))
    assert json.loads(received[0].body) == {"items": items}
    assert stdout.split() == ["Holder", item_class, "a", "1"]


NOWHERE = {"a": "#/components/schemas/Nowhere"}


def warned(place):
    return [f'tolvane: warning: {place}: the discriminator "kind" has neither oneOf nor anyOf and maps a value to a '
            'schema that does not exist ("#/components/schemas/Nowhere" names nothing), so it is not read: the schema '
            'is the object it declares, with "kind" an ordinary property; map every value to a schema that exists']


@pytest.mark.parametrize(
    "written, plain, place, refused_at",
    [
        pytest.param(document("property-items", NOWHERE, holder_first=True),
                     document("property-items", None, holder_first=True),
                     "components/schemas/Holder/properties/items/items",
                     "POST /batches request components/schemas/Holder/properties/items/items", id="first-member"),
        pytest.param(body_document(NOWHERE), body_document(None),
                     "paths//batches/post/requestBody/content/application/json/schema", "POST /batches request schema",
                     id="request-body"),
    ],
)  # fmt: skip
def test_reached_where_vorn_refuses_it_is_refused_only_under_vorn_strict(tmp_path, written, plain, place, refused_at):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(written, sort_keys=False))
    done = generated_sdk.generate(spec, tmp_path / "out", "--extra-fields", "forbid")
    assert done.returncode == 0, done.stderr
    assert [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")] == warned(place)
    (tmp_path / "plain.yaml").write_text(yaml.safe_dump(plain, sort_keys=False))
    generated_sdk.generate_or_fail(tmp_path / "plain.yaml", tmp_path / "plain", "--extra-fields", "forbid")
    assert tree(tmp_path / "out") == tree(tmp_path / "plain")

    strict = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1
    assert strict.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: missing-discriminant-property: {refused_at} discriminator kind; "
        'map every discriminant value to a schema that exists ("#/components/schemas/Nowhere" names nothing), such '
        "as a component schema `#/components/schemas/<name>` (vorn-strict refusal)\n")
