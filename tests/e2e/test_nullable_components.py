"""A component that admits null, of every shape the lowering gives its own way, takes a null wherever the document
puts it: as a response, a required property, an array item, a map value, a member of an inline union and a member
of a component union. One document per OpenAPI version (3.0 says `nullable`, 3.1 a type list or a null member);
each payload is first checked against the document's own schemas, then served to the SDK under every pydantic
installed and dumped back.
"""

import json
import pathlib
import typing

import pytest

from . import driven_sdk, generated_sdk
from .json_schemas import JsonSchemas

Schema = typing.Dict[str, typing.Any]


def _ref(name: str) -> Schema:
    return {"$ref": "#/components/schemas/" + name}


OBJECT = {"type": "object", "properties": {"a": {"type": "string"}}, "required": ["a"]}
PRIMITIVES = [{"type": "string"}, {"type": "integer"}]

# The shapes, before null is admitted.
SHAPES: typing.Dict[str, Schema] = {
    "Obj": OBJECT,
    "AllOfObj": {"allOf": [_ref("Base"), {"type": "object", "properties": {"b": {"type": "integer"}}}]},
    "ArrStr": {"type": "array", "items": {"type": "string"}},
    "ArrObj": {"type": "array", "items": OBJECT},
    "ArrEnum": {"type": "array", "items": {"type": "string", "enum": ["x", "y"]}},
    "ArrUnion": {"type": "array", "items": {"oneOf": PRIMITIVES}},
    "ArrArr": {"type": "array", "items": {"type": "array", "items": OBJECT}},
    "Enum": {"type": "string", "enum": ["x", "y"]},
    "IntEnum": {"type": "integer", "enum": [1, 2]},
    "Lit": {"type": "string", "enum": ["only"]},
    "Const": {"const": "c"},
    "Str": {"type": "string"},
    "UnionPrim": {"oneOf": PRIMITIVES},
    "UnionRefs": {"oneOf": [_ref("Base"), _ref("Other")]},
    "MapPlain": {"type": "object", "additionalProperties": {"type": "string"}},
    "MapModel": {"type": "object", "additionalProperties": OBJECT},
    "MapArrUnion": {"type": "object", "additionalProperties": {"type": "array", "items": {"oneOf": PRIMITIVES}}},
    "MapUnion": {"type": "object", "additionalProperties": {"oneOf": PRIMITIVES}},
}


def _admitting_null(schema: Schema, version: str) -> Schema:
    if version == "3.0":
        return {**schema, "nullable": True}
    if "type" not in schema or "const" in schema or "allOf" in schema:
        if "oneOf" in schema:
            return {"oneOf": schema["oneOf"] + [{"type": "null"}]}
        return {"anyOf": [schema, {"type": "null"}]}
    admitted = {**schema, "type": [schema["type"], "null"]}
    if "enum" in schema:
        admitted["enum"] = schema["enum"] + [None]
    return admitted


def _document(version: str) -> Schema:
    schemas: Schema = {
        "Base": {"type": "object", "properties": {"a": {"type": "string"}}, "required": ["a"]},
        "Other": {"type": "object", "properties": {"o": {"type": "integer"}}, "required": ["o"]},
        # Components that admit null through one that does: a chain of references, an allOf beside required
        # names (which bind objects only) or a description, an allOf of a scalar.
        "Chain": _ref("ChainLink"),
        "ChainLink": _ref("Obj"),
        "AllOfRequired": {"allOf": [_ref("Obj"), {"required": ["a"]}]},
        "AllOfDescribed": {"allOf": [_ref("AllOfRequired"), {"description": "more"}]},
        "AllOfScalar": {"allOf": [_ref("Str"), {"description": "more"}]},
    }
    shapes = [name for name in SHAPES if version == "3.1" or name != "Const"]
    shapes += ["Chain", "AllOfRequired", "AllOfDescribed", "AllOfScalar"]
    schemas.update({name: _admitting_null(SHAPES[name], version) for name in shapes if name in SHAPES})
    for name in shapes:
        schemas[f"H{name}"] = {
            "type": "object",
            "properties": {
                "p": _ref(name),
                "a": {"type": "array", "items": _ref(name)},
                "m": {"type": "object", "additionalProperties": _ref(name)},
                "u": {"anyOf": [_ref(name), {"type": "boolean"}]},
            },
            "required": ["p", "u"],
        }
        schemas[f"U{name}"] = {"anyOf": [_ref(name), {"type": "boolean"}]}
    paths = {
        f"/{prefix.lower()}{name.lower()}": {
            "get": {
                "operationId": f"get{prefix}{name}",
                "responses": {
                    "200": {"description": "ok", "content": {"application/json": {"schema": _ref(prefix + name)}}}
                },
            }
        }
        for name in shapes
        for prefix in ("", "H", "U")
    }  # fmt: skip
    return {"openapi": f"{version}.0", "info": {"title": "Snd", "version": "1"}, "paths": paths,
            "components": {"schemas": schemas}}  # fmt: skip


def _table(document: Schema) -> typing.List[typing.Tuple[str, str, typing.Any]]:
    """(place, component of the response, payload): a null in each place, beside the required nulls."""
    table = []
    for name in (path["get"]["operationId"][3:] for path in document["paths"].values()):
        if name.startswith("H"):
            table += [
                ("required property", name, {"p": None, "u": True}),
                ("inline union member", name, {"p": None, "u": None}),
                ("array item", name, {"p": None, "u": True, "a": [None]}),
                ("map value", name, {"p": None, "u": True, "m": {"k": None}}),
            ]
        else:
            table.append(("component union member" if name.startswith("U") else "response", name, None))
    return table


# Serves each payload to the operation that returns its component and prints what came back, by wire name.
PROBE = """
import json
import re
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi
from snd.core.jsonable_encoder import jsonable_encoder

served = []
client = SndApi(
    base_url="https://api.example",
    httpx_client=httpx.Client(transport=httpx.MockTransport(lambda request: httpx.Response(
        200, content=json.dumps(served[0]).encode(), headers={"content-type": "application/json"}))),
)
results = []
for component, payload in json.loads(sys.argv[2]):
    served[:] = [payload]
    try:
        results.append(jsonable_encoder(getattr(client, "get_" + re.sub(r"(?<!^)(?=[A-Z])", "_", component).lower())()))
    except Exception as error:
        results.append(f"{type(error).__name__}: {str(error)[:300]}")
print(json.dumps(results))
"""


@pytest.mark.parametrize("version", ["3.0", "3.1"])
def test_a_component_admitting_null_takes_it_in_every_place(version: str, tmp_path: pathlib.Path) -> None:
    document = _document(version)
    table = _table(document)
    schemas = JsonSchemas(document, "response")
    import jsonschema

    for place, component, payload in table:
        jsonschema.validate(payload, schemas.validator(_ref(component)))  # the document allows it
    (tmp_path / "api.json").write_text(json.dumps(document), encoding="utf-8")
    generated_sdk.generate_or_fail(tmp_path / "api.json", tmp_path / "out")
    served = json.dumps([[component, payload] for _, component, payload in table])
    for python in driven_sdk.INSTALLED_PYTHONS:
        results = driven_sdk.probe(python, PROBE, str(tmp_path / "out" / "src"), served)
        failed = [
            f"{place} of {component}: {result}"
            for (place, component, payload), result in zip(table, results) if result != payload
        ]  # fmt: skip
        assert failed == [], f"{python}:\n" + "\n".join(failed)
