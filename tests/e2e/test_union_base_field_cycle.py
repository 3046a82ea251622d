"""A discriminated union whose shared properties lead back to the union (a `parent` naming it again, through an anyOf
alias or directly): the union's module and the alias's import each other late, so the SDK imports whichever module
comes first, binds no name twice, and reads a nested payload over HTTP under both pydantic versions, with or without
--vorn-strict (the reference's top-level imports make an SDK that does not import)."""

import json

import pytest
import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk
from .bound_twice import names_bound_twice


def _ref(name):
    return {"$ref": f"#/components/schemas/{name}"}


def _spec(parent, tag="@odata.type", mark="#"):
    variant = lambda value: {"allOf": [_ref("Parent"), {  # noqa: E731
        "type": "object", "required": [tag],
        "properties": {tag: {"type": "string", "default": mark + value}, "size": {"type": "integer"}},
    }]}  # fmt: skip
    return {
        "openapi": "3.0.1", "info": {"title": "cyc", "version": "1"},
        "paths": {"/a": {"get": {"operationId": "get_a", "responses": {"200": {
            "description": "ok", "content": {"application/json": {"schema": _ref("Parent")}}}}}}},
        "components": {"schemas": {
            "Parent": {
                "type": "object", "required": [tag],
                "discriminator": {"propertyName": tag,
                                  "mapping": {mark + "label": "#/components/schemas/Label",
                                              mark + "folder": "#/components/schemas/Folder"}},
                "properties": {tag: {"type": "string"}, "name": {"type": "string"}, "parent": parent},
            },
            "Label": variant("label"),
            "Folder": variant("folder"),
        }},
    }  # fmt: skip


THROUGH_ALIAS = {"anyOf": [_ref("Parent"), {"type": "object", "nullable": True}]}
SHAPES = {
    "through-alias": (THROUGH_ALIAS, ["cyc.types.parent", "cyc.types.parent_parent"]),
    "direct": (_ref("Parent"), ["cyc.types.parent"]),
}

BODY = {"@odata.type": "#label", "name": "a", "size": 1,
        "parent": {"@odata.type": "#folder", "name": "b", "parent": {"@odata.type": "#label", "name": "c"}}}

IMPORT_FIRST = """
import importlib, json, sys
importlib.import_module(sys.argv[1])
from cyc.types import Parent
import pydantic
if hasattr(pydantic, "TypeAdapter"):
    value = pydantic.TypeAdapter(Parent).validate_python(json.loads(sys.argv[2]))
else:
    value = pydantic.parse_obj_as(Parent, json.loads(sys.argv[2]))
chain = []
while value is not None and not isinstance(value, dict):
    chain.append(type(value).__name__)
    value = value.parent
print(json.dumps(chain))
"""

DRIVER = """
import json, sys
import httpx
from cyc import CycApi
with httpx.Client(timeout=5) as http:
    value = CycApi(base_url=sys.argv[1], httpx_client=http).get_a()
print(json.dumps([type(value).__name__, type(value.parent).__name__, value.dict(by_alias=True, exclude_unset=True)]))
"""


@pytest.mark.parametrize("shape", sorted(SHAPES))
@driven_sdk.EVERY_PYDANTIC
def test_a_union_whose_shared_field_leads_back_imports_and_reads_nested_payloads(tmp_path, python, shape):
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    parent, modules = SHAPES[shape]
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(_spec(parent), sort_keys=False))
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)
    assert names_bound_twice(output / "src") == []

    for module in modules:
        chain = driven_sdk.probe(python, f"import sys; sys.path.insert(0, {str(output / 'src')!r})\n" + IMPORT_FIRST,
                                 module, json.dumps(BODY))
        assert chain == ["Parent_Label", "Parent_Folder", "Parent_Label"], module

    stdout, _ = driven_sdk.drive(output, DRIVER, [respond(200, BODY)], python=python)
    assert json.loads(stdout) == ["Parent_Label", "Parent_Folder", BODY]


def test_vorn_strict_writes_the_same_importable_modules(tmp_path):
    spec = tmp_path / "api.yaml"
    # A discriminant the reference accepts, so that --vorn-strict writes the SDK.
    spec.write_text(yaml.safe_dump(_spec(THROUGH_ALIAS, tag="kind", mark=""), sort_keys=False))
    generated_sdk.generate_or_fail(spec, tmp_path / "strict", "--vorn-strict")
    generated_sdk.generate_or_fail(spec, tmp_path / "ours")
    for module in ("parent.py", "parent_parent.py"):
        strict = (tmp_path / "strict/src/cyc/types" / module).read_text()
        assert strict == (tmp_path / "ours/src/cyc/types" / module).read_text()
    parent = (tmp_path / "strict/src/cyc/types/parent.py").read_text()
    assert "\nfrom .parent_parent import ParentParent\n" in parent.split("\nParent = ")[1]
