"""The payload check draws only what a document allows: a request value that no finite value satisfies skips its
operation instead of failing it, a format stands beside a type list, and a discriminant value that the variant's own
tag format or type rules out selects no payload. A schema that includes itself through allOf alone defines no value,
and a body schema that no value satisfies leaves nothing right to send: neither is judged. A cycle too deep to
inline whole is cut before its payloads are forced to hold every property or null. What a document writes in OpenAPI
3.0's own form is read as such: a boolean exclusive bound, and a number of an integer format, which the SDK types as
an integer. A schema referred to where an operation declares it is followed there, and a method named `_` is an
operation like any other, as is one whose success carries no body, or whose payload holds an instant of a fixed
length. A list of required names beside an allOf, with or without a type, or as a part of it, holds for the
properties its parts declare, except a readOnly one in a request and a writeOnly one in a response. A required
property that an object does not declare may be sent beside the declared ones, an enum value that
its type rules out is not allowed, and a client named like a raw one is still the root client. A base whose
discriminator maps values to the schemas that extend it is drawn as one of those schemas with a value naming it, and
one whose mapping names a schema that does not exist as the object it declares. Form bodies are
called and judged field by field: what the defaults of form bodies say passes, an array joined into one field, a
boolean in Python's spelling, a field or file part not given, other bytes in a file, or a cut multipart body fail.
A URL-encoded property in the deepObject style is read from the call and judged by its bracketed fields. A query
pair a path writes that its operation declares as a parameter too is the document's fault: the pair may stay where the
caller's value sends nothing, and only there. A body taken property by property is given as many properties as its
bounds on their count allow."""

import ast
import datetime
import json
import pathlib
import types
import typing

import httpx
import jsonschema
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st
from hypothesis_jsonschema import from_schema

from . import generated_sdk, payload_check, sdk_soundness
from .json_schemas import JsonSchemas


def _document(operation: dict, schemas: dict) -> dict:
    return {
        "openapi": "3.1.0",
        "info": {"title": "Chk", "version": "1"},
        "paths": {"/x": operation},
        "components": {"schemas": schemas},
    }


def _ok(schema: dict) -> dict:
    return {"200": {"description": "ok", "content": {"application/json": {"schema": schema}}}}


def _ref(name: str) -> dict:
    return {"$ref": f"#/components/schemas/{name}"}


# Problem is a base: each value of its mapping names a schema that extends it, two of them the same one. Shape's
# mapping names a schema that does not exist, so the SDK reads it as the object it declares.
PROBLEMS = {
    "Problem": {"type": "object", "required": ["type", "title"], "properties": {
        "type": {"type": "string"}, "title": {"type": "string"}, "status": {"type": "integer"}},
        "discriminator": {"propertyName": "type", "mapping": {
            "about:blank": "#/components/schemas/GenericProblem",
            "https://x.test/generic": "#/components/schemas/GenericProblem",
            "https://x.test/forbidden": "#/components/schemas/ForbiddenProblem",
            "https://x.test/not-found": "#/components/schemas/NotFoundProblem"}}},
    "GenericProblem": {"allOf": [_ref("Problem")]},
    "ForbiddenProblem": {"allOf": [_ref("Problem"), {"type": "object", "properties": {
        "reason": {"type": "string", "enum": ["banned", "unenrolled"]}}}]},
    "NotFoundProblem": {"allOf": [_ref("Problem"), {"type": "object", "required": ["resource_id"], "properties": {
        "resource_id": {"type": "string"}, "resource_type": {"type": "string", "enum": ["user", "post"]}}}]},
    "Shape": {"type": "object", "required": ["kind"],
              "properties": {"kind": {"type": "string"}, "size": {"type": "number"}},
              "discriminator": {"propertyName": "kind", "mapping": {
                  "circle": "#/components/schemas/Circle", "square": "#/components/schemas/Square"}}},
    "Circle": {"allOf": [_ref("Shape"), {"type": "object", "properties": {"radius": {"type": "number"}}}]},
}  # fmt: skip

DOCUMENTS = {
    "a required property that holds itself": _document(
        {"put": {"operationId": "putX", "requestBody": {"required": True, "content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/Node"}}}}, "responses": _ok({"type": "object"})}},
        {"Node": {"type": "object", "properties": {"next": {"$ref": "#/components/schemas/Node"}}, "required": ["next"]}},
    ),
    "a format beside a type list": _document(
        {"get": {"operationId": "getX", "responses": _ok({"type": ["string", "null"], "format": "date-time"})}}, {},
    ),
    "a discriminant value the tag's format rules out": _document(
        {"get": {"operationId": "getX", "responses": _ok({
            "oneOf": [{"$ref": "#/components/schemas/Event"}], "discriminator": {"propertyName": "at"}})}},
        {"Event": {"type": "object", "properties": {"at": {"type": "string", "format": "date-time"}}, "required": ["at"]}},
    ),
    "a discriminant value a union tag's format rules out": _document(
        {"get": {"operationId": "getX", "responses": _ok({
            "oneOf": [{"$ref": "#/components/schemas/Day"}], "discriminator": {"propertyName": "at"}})}},
        {"Day": {"type": "object", "properties": {"at": {"anyOf": [{"type": "string", "format": "date"}, {"type": "null"}]}},
                 "required": ["at"]}},
    ),
    "a discriminant value a writeOnly tag's format rules out": _document(
        {"get": {"operationId": "getX", "responses": _ok({
            "oneOf": [{"$ref": "#/components/schemas/Event"}], "discriminator": {"propertyName": "at"}})}},
        {"Event": {"type": "object", "properties": {"at": {"type": "string", "format": "date-time", "writeOnly": True},
                                                    "n": {"type": "integer"}}, "required": ["at"]}},
    ),
    "a recursive union sent, whose quoted member typing resolves once per process": _document(
        {"post": {"operationId": "postX", "requestBody": {"required": True, "content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/Tree"}}}}, "responses": _ok({"$ref": "#/components/schemas/Tree"})}},
        {"Tree": {"oneOf": [{"type": "object", "properties": {"child": {"$ref": "#/components/schemas/Tree"}}},
                            {"type": "integer"}]}},
    ),
    "a discriminant on a writeOnly tag that holds no text": _document(
        {"get": {"operationId": "getX", "responses": _ok({
            "oneOf": [{"$ref": "#/components/schemas/Event"}], "discriminator": {"propertyName": "value"}})}},
        {"Event": {"type": "object", "properties": {"value": {"type": "number", "writeOnly": True}},
                   "required": ["value"]}},
    ),
    "schemas that include themselves through allOf alone": {**_document(
        {"get": {"operationId": "getX", "responses": _ok({"$ref": "#/components/schemas/Pet"})}},
        {"Pet": {"$ref": "#/components/schemas/Cls"},
         "Dt": {"allOf": [{"$ref": "#/components/schemas/Pet"}], "nullable": True},
         "Cls": {"allOf": [{"$ref": "#/components/schemas/Dt"}, {"required": ["name"]}]}},
    ), "openapi": "3.0.3"},
    "an optional body that no value satisfies": _document(
        {"post": {"operationId": "postX", "requestBody": {"content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/Both"}}}}, "responses": _ok({"type": "object"})}},
        {"Map": {"type": "object", "additionalProperties": {"type": "integer"}},
         "Both": {"allOf": [{"$ref": "#/components/schemas/Map"}, {"type": "boolean"}]}},
    ),
    "boolean exclusive bounds": {**_document(
        {"post": {"operationId": "postX", "requestBody": {"content": {"application/json": {"schema": {
            "type": "object", "properties": {
                "size": {"type": "number", "minimum": 0, "exclusiveMinimum": True, "maximum": 9, "exclusiveMaximum": True},
                "weight": {"type": "integer", "minimum": 1, "exclusiveMinimum": False}}}}}},
            "responses": _ok({"type": "integer", "minimum": 3, "maximum": 4, "exclusiveMaximum": True})}}, {},
    ), "openapi": "3.0.3"},
    "numbers of an integer format": {**_document(
        {"get": {"operationId": "getX", "responses": _ok({"$ref": "#/components/schemas/Sizes"})}},
        {"Sizes": {"type": "object", "properties": {
            "small": {"type": "number", "format": "int32"}, "large": {"type": "number", "format": "int64"},
            "plain": {"type": "number", "format": "uint64"}, "real": {"type": "number", "format": "double"},
            "maybe": {"type": "number", "format": "int64", "nullable": True}}}},
    ), "openapi": "3.0.3"},
    "a schema referred to where an operation declares it": {
        "openapi": "3.0.3", "info": {"title": "Chk", "version": "1"},
        "paths": {
            "/x": {"get": {"operationId": "getX", "responses": _ok({"type": "object", "properties": {
                "id": {"type": "integer"}}, "required": ["id"]})}},
            "/y": {"get": {"operationId": "getY", "responses": _ok(
                {"$ref": "#/paths/~1x/get/responses/200/content/application~1json/schema"})}},
        },
    },
    "a base whose discriminator maps values to the schemas extending it": {**_document(
        {"get": {"operationId": "getX", "responses": _ok({"type": "object", "properties": {
            "errors": {"type": "array", "items": _ref("Problem")}, "generic": _ref("GenericProblem"),
            "shape": _ref("Shape")}})}}, PROBLEMS,
    ), "openapi": "3.0.3"},
    # Items written inline with a mapping and no oneOf: the SDK reads them as the union of the schemas it names.
    "a base written inline whose discriminator maps values to schemas": {**_document(
        {"get": {"operationId": "getX", "responses": _ok(_ref("Holder"))}},
        {"Holder": {"type": "object", "properties": {"pets": {"type": "array", "items": {
            "type": "object", "required": ["kind"], "properties": {"kind": {"type": "string"}, "name": {"type": "string"}},
            "discriminator": {"propertyName": "kind", "mapping": {"cat": "#/components/schemas/Cat",
                                                                   "dog": "#/components/schemas/Dog"}}}}}},
         "Cat": {"type": "object", "required": ["lives"], "properties": {"kind": {"type": "string"}, "lives": {"type": "integer"}}},
         "Dog": {"type": "object", "properties": {"kind": {"type": "string"}, "bark": {"type": "boolean"}}}},
    ), "openapi": "3.0.3"},
    # Required members listed beside an allOf, in a schema with no type, as the one-member union of a property.
    "required members listed beside an allOf in a schema without a type": {**_document(
        {"get": {"operationId": "getX", "responses": _ok({"type": "object", "properties": {
            "native": {"oneOf": [_ref("Place")]}}})}},
        {"Place": {"required": ["code", "name", "population"], "allOf": [{"properties": {
            "code": {"type": "string", "maxLength": 20}, "name": {"type": "string"},
            "population": {"type": "integer", "format": "int32", "nullable": True}}, "type": "object"}]}},
    ), "openapi": "3.0.3"},
    # Variants written inline whose tag each declares but none lists as required: a payload still names its variant.
    "inline variants of a discriminated union whose tag is not listed as required": _document(
        {"get": {"operationId": "getX", "responses": _ok({"type": "object", "properties": {"conditions": {
            "type": "array", "items": {"discriminator": {"propertyName": "condition_type"}, "oneOf": [
                {"type": "object", "required": ["zip"], "properties": {
                    "condition_type": {"type": "string", "enum": ["Zip"]}, "zip": {"type": "integer"}}},
                {"type": "object", "required": ["network"], "properties": {
                    "condition_type": {"type": "string", "enum": ["Social"]}, "network": {"type": "string"}}},
            ]}}}})}}, {},
    ),
    "a client named like a raw one": {**_document(
        {"get": {"operationId": "getX", "responses": _ok({"type": "integer"})}}, {},
    ), "info": {"title": "Rawg", "version": "1"}},
}  # fmt: skip


@pytest.mark.parametrize("name", DOCUMENTS)
def test_only_what_the_document_allows_is_drawn(name: str, tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "openapi.json"
    spec.write_text(json.dumps(DOCUMENTS[name]))
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    assert payload_check.check_generated(tmp_path / "out", DOCUMENTS[name]) == []


def test_a_cycle_too_deep_to_inline_whole_is_cut_before_it_is_forced() -> None:
    def ref(name: str) -> dict:
        return {"$ref": f"#/components/schemas/{name}"}

    document = _document({}, {
        "List": {"type": "array", "items": {"allOf": [ref("Node")]}},
        "Node": {"type": "object", "required": ["kind"], "properties": {
            "kind": {"type": "string"},
            "value": {"oneOf": [ref("List"), ref("Node"), {"type": "object", "properties": {
                "name": ref("List"), "value": ref("List"), "kind": ref("Node")}}]}}},
    })  # fmt: skip
    schemas = JsonSchemas(document, "response")
    for forced in ({"every_property": True}, {"null": True}, {"null": False}):
        assert isinstance(schemas.drawable(ref("List"), **forced), (dict, bool))


def test_an_object_over_a_base_that_only_extends_another_takes_its_own_and_the_inherited_properties() -> None:
    document = _document({}, {
        "Channel": {"allOf": [_ref("Proxy")], "type": "object", "properties": {"properties": {"type": "string"}}},
        "Proxy": {"allOf": [_ref("Resource")], "type": "object"},
        "Resource": {"type": "object", "properties": {"id": {"type": "string"}}},
    })  # fmt: skip
    validator = JsonSchemas(document, "request").validator(_ref("Channel"))
    jsonschema.validate({"properties": "p", "id": "i"}, validator)
    with pytest.raises(jsonschema.ValidationError):
        jsonschema.validate({"other": 1}, validator)


def test_a_request_may_leave_out_a_required_property_that_is_read_only_through_its_reference() -> None:
    document = _document({}, {
        "New": {"type": "object", "required": ["class", "name"],
                "properties": {"class": _ref("Class"), "name": {"type": "string"}}},
        "Class": {"type": "string", "readOnly": True},
    })  # fmt: skip
    validator = JsonSchemas(document, "request").validator(_ref("New"))
    jsonschema.validate({"name": "n"}, validator)
    with pytest.raises(jsonschema.ValidationError):
        jsonschema.validate({"class": "c"}, validator)


# `id` is readOnly, `secret` writeOnly: a request need not send the first, a response leaves out the second, and
# `name` is required both ways, wherever the list of required names stands beside the allOf that declares them.
REQUIRED_BESIDE_PARTS = {
    "Base": {"type": "object", "properties": {
        "id": {"type": "string", "readOnly": True}, "secret": {"type": "string", "writeOnly": True},
        "name": {"type": "string"}}},
    "Untyped": {"allOf": [_ref("Base")], "required": ["id", "secret", "name"]},
    "Typed": {"type": "object", "allOf": [_ref("Base")], "required": ["id", "secret", "name"]},
    "Sibling": {"allOf": [_ref("Base"), {"required": ["id", "secret", "name"]}]},
}  # fmt: skip


@pytest.mark.parametrize("name", ["Untyped", "Typed", "Sibling"])
@pytest.mark.parametrize("direction, payload, valid", [
    ("response", {"id": "i", "name": "n"}, True),
    ("response", {"id": "i"}, False),
    ("response", {"name": "n"}, False),
    ("request", {"secret": "s", "name": "n"}, True),
    ("request", {"id": "i", "secret": "s", "name": "n"}, True),
    ("request", {"secret": "s"}, False),
    ("request", {"name": "n"}, False),
])  # fmt: skip
def test_required_names_beside_an_all_of_hold_in_the_direction_they_are_sent(
    name: str, direction: str, payload: dict, valid: bool
) -> None:
    document = {**_document({}, REQUIRED_BESIDE_PARTS), "openapi": "3.0.3"}
    validator = JsonSchemas(document, direction).validator(_ref(name))
    assert jsonschema.Draft202012Validator(validator).is_valid(payload) == valid


def test_a_base_is_drawn_as_a_schema_its_mapping_names_with_a_value_naming_it() -> None:
    schemas = JsonSchemas({**_document({}, PROBLEMS), "openapi": "3.0.3"}, "response")
    mapping = PROBLEMS["Problem"]["discriminator"]["mapping"]
    seen = set()

    @settings(max_examples=150, derandomize=True, database=None, deadline=None)
    @given(from_schema(schemas.drawable(_ref("Problem")), allow_x00=False))
    def run(problem: dict) -> None:
        seen.add(problem["type"])
        extends = mapping[problem["type"]].rsplit("/", 1)[-1]
        allowed = {"type", "title", "status", *(("reason",) if extends == "ForbiddenProblem" else ())}
        if extends == "NotFoundProblem":
            assert "resource_id" in problem
            allowed |= {"resource_id", "resource_type"}
        assert {"type", "title"} <= set(problem) <= allowed

    run()
    assert seen == set(mapping)
    # A schema the mapping names, wherever it is referred to, takes the base's own object and a value naming it.
    generic = schemas.drawable(_ref("GenericProblem"))
    assert generic["properties"]["type"] == {"enum": ["about:blank", "https://x.test/generic"]}
    assert generic["required"] == ["type", "title"]


# Each document with the operations that the check must skip, as their responses allow no payload.
CALLED = {
    "a method named _": (_document({"get": {"operationId": "", "responses": _ok({"type": "integer"})}}, {}), []),
    "a required property the object does not declare": (_document(
        {"get": {"operationId": "getX", "responses": _ok({"$ref": "#/components/schemas/Account"})}},
        {"Account": {"type": "object", "properties": {"name": {"type": "string"}},
                     "required": ["name", "nif (italy only)"]}},
    ), []),
    "an operation at the root path, which the raw client names no path for": ({**_document({}, {}), "paths": {
        "/": {"get": {"operationId": "getRoot", "parameters": [{"name": "fields", "in": "query", "schema": {
            "type": "array", "items": {"type": "string"}}, "style": "form", "explode": False}],
            "responses": _ok({"type": "object", "properties": {"links": {"type": "array", "items": {
                "type": "string"}}}})}}}}, []),
    "an operation whose success carries no body": (_document({"delete": {
        "operationId": "deleteX", "parameters": [{"name": "force", "in": "query", "schema": {"type": "boolean"}}],
        "responses": {"204": {"description": "gone"}}}}, {}), []),
    "an instant of a fixed length": (_document({"get": {"operationId": "getX", "responses": _ok({
        "type": "array", "minItems": 1, "items": {"type": "string", "format": "date-time", "minLength": 24,
                                                  "maxLength": 24}})}}, {}), []),
    "a required property deep down whose enum its type rules out": ({**_document({}, {
        "Pool": {"type": "object", "required": ["specs"], "properties": {"specs": {"$ref": "#/components/schemas/Specs"}}},
        "Specs": {"type": "object", "required": ["disk"], "properties": {
            "disk": {"$ref": "#/components/schemas/Disk"}, "size": {"type": "string"}}},
        "Disk": {"type": "integer", "format": "int32", "enum": ["0 (StandardHDD)", "1 (StandardSSD)"]}}), "paths": {
        "/pool": {"get": {"operationId": "getPool", "responses": _ok({"$ref": "#/components/schemas/Pool"})}},
        "/size": {"get": {"operationId": "getSize", "responses": _ok({"type": "integer"})}}}}, ["get_pool"]),
    "a pattern in a syntax Python's re does not read": (_document({"get": {"operationId": "getX", "responses": _ok({
        "type": "object", "properties": {"name": {"type": "string", "pattern": "^[\\p{L}\\p{N}_.:/=+\\-@]*$"},
                                         "tag": {"type": "string", "pattern": "[\\p{Print}&&[^|:/]]+"}}})}}, {}), []),
    "form bodies, URL-encoded and multipart": ({**_document({}, {
        "Upload": {"type": "object", "required": ["file"], "properties": {
            "file": {"type": "string", "format": "binary"}, "more": {"type": "array", "items": {"type": "string", "format": "binary"}},
            "tags": {"type": "array", "items": {"type": "string"}}, "at": {"type": ["string", "null"], "format": "date-time"}}}}),
        "paths": {
            "/form": {"post": {"operationId": "postForm", "requestBody": {"required": True, "content": {
                "application/x-www-form-urlencoded": {"schema": {"type": "object", "required": ["a b"], "properties": {
                    "a b": {"type": "boolean"}, "n": {"type": "array", "items": {"type": "number"}},
                    "e": {"type": "string", "enum": ["x", "y z"]}}}}}}, "responses": _ok({"type": "integer"})}},
            "/upload": {"put": {"operationId": "putUpload", "requestBody": {"content": {"multipart/form-data": {
                "schema": {"$ref": "#/components/schemas/Upload"}}}}, "responses": {"204": {"description": "done"}}}}}}, []),
}  # fmt: skip


@pytest.mark.parametrize("name", CALLED)
def test_each_operation_is_counted_and_called(name: str, tmp_path: pathlib.Path) -> None:
    document, unanswerable = CALLED[name]
    spec = tmp_path / "openapi.json"
    spec.write_text(json.dumps(document))
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    assert sdk_soundness.findings(tmp_path / "out", spec) == []
    checks = []

    @settings(max_examples=1, derandomize=True, database=None, deadline=None)
    @given(st.data())
    def run(data: st.DataObject) -> None:
        check = payload_check.PayloadCheck(tmp_path / "out", document)
        assert check.findings(data.draw, 1) == []
        checks.append(check)

    run()
    assert checks[-1].calls > 0
    skipped = [line.split(":")[0].rsplit(".", 1)[-1] for line in checks[-1].skipped]
    assert skipped == unanswerable


def test_an_instant_is_compared_whatever_offset_wrote_it_even_at_the_edge_of_the_calendar() -> None:
    same = [("0001-01-01T00:30:00+01:00", "0001-01-01T00:00:00+00:30"), ("2020-01-01T02:00:00+02:00", "2020-01-01T00:00Z")]
    assert all(payload_check.normalized(one) == payload_check.normalized(other) for one, other in same)
    assert payload_check.normalized("2020-01-01T00:00:00Z") != payload_check.normalized("2020-01-01T00:00:01Z")


def _sent(content_type: str, body: bytes) -> "httpx.Request":
    return httpx.Request("POST", "http://x.test/f", headers={"content-type": content_type}, content=body)


FORM = {"type": "object", "properties": {"a": {"type": "boolean"}, "n": {"type": "array", "items": {"type": "integer"}},
                                         "f": {"type": "string", "format": "binary"}, "o": {"type": "object"}}}  # fmt: skip
PART = '--b\r\nContent-Disposition: form-data; name="{}"{}\r\n\r\n{}\r\n'
MULTIPART = "multipart/form-data; boundary=b"
JSON_TYPE = "\r\nContent-Type: application/json"  # after the disposition's parameters
# A form as sent, the values given (None: not given), and whether the check finds a fault.
FORM_CASES = {
    "fields exploded": ("application/x-www-form-urlencoded", b"a=true&n=1&n=2", {"a": True, "n": [1, 2]}, False),
    "an array joined by commas": ("application/x-www-form-urlencoded", b"a=true&n=1%2C2", {"a": True, "n": [1, 2]}, True),
    "a boolean as Python writes it": ("application/x-www-form-urlencoded", b"a=True", {"a": True}, True),
    "a null left out": ("application/x-www-form-urlencoded", b"", {"a": None}, False),
    "a field not given": ("application/x-www-form-urlencoded", b"a=true&n=", {"a": True}, True),
    "an empty form without a content type": ("", b"", {"a": None}, False),
    "a form sent as JSON": ("application/json", b'{"a": true}', {"a": True}, True),
    "a multipart array as JSON text": (MULTIPART, (PART.format("n", "", "[1, 2]") + "--b--\r\n").encode(), {"n": [1, 2]}, False),
    "a URL-encoded object as JSON text": ("application/x-www-form-urlencoded", b"o=%7B%22k%22%3A+%5B%5D%7D",
                                          {"o": {"k": []}}, False),
    "a URL-encoded object of other JSON": ("application/x-www-form-urlencoded", b"o=%7B%22k%22%3A+1%7D",
                                           {"o": {"k": []}}, True),
    "a multipart object as JSON text": (MULTIPART, (PART.format("o", JSON_TYPE, '{"k": []}') + "--b--\r\n").encode(), {"o": {"k": []}}, False),
    "a multipart object of other JSON": (MULTIPART, (PART.format("o", JSON_TYPE, '{"k": 1}') + "--b--\r\n").encode(), {"o": {"k": []}}, True),
    "a multipart object without its JSON type": (MULTIPART, (PART.format("o", "", '{"k": []}') + "--b--\r\n").encode(), {"o": {"k": []}}, True),
    "a field sent as a file": (MULTIPART, (PART.format("a", '; filename="upload"', "true") + "--b--\r\n").encode(), {"a": True}, True),
    "a file with a list for its type": (MULTIPART, (PART.format("f", '; filename="a"\r\nContent-Type: image/png, image/gif', "hi")
                                                    + "--b--\r\n").encode(), {"f": ("a", b"hi")}, True),
    "a file by its bytes and name": (MULTIPART, (PART.format("f", '; filename="a.txt"', "hi") + "--b--\r\n").encode(),
                                     {"f": ("a.txt", b"hi")}, False),
    "a file with other bytes": (MULTIPART, (PART.format("f", '; filename="a.txt"', "h") + "--b--\r\n").encode(),
                                {"f": ("a.txt", b"hi")}, True),
    "a multipart body cut short": (MULTIPART, PART.format("a", "", "true").encode(), {"a": True}, True),
}  # fmt: skip
# The same, with the properties o and n in the deepObject style.
DEEP_CASES = {
    "an object in brackets": (b"o%5Bk%5D%5B0%5D%5Bx%5D=1&o%5Bm%5D=true", {"o": {"k": [{"x": 1}], "m": True}}, False),
    "an object as JSON text": (b"o=%7B%22m%22%3A+true%7D", {"o": {"m": True}}, True),
    "a member left out": (b"o%5Bm%5D=true", {"o": {"m": True, "k": "v"}}, True),
    "a member not given": (b"o%5Bm%5D=true&o%5Bz%5D=1", {"o": {"m": True}}, True),
    "an array by index": (b"n%5B0%5D=1&n%5B1%5D=2", {"n": [1, 2]}, False),
    "an array as repeated fields": (b"n=1&n=2", {"n": [1, 2]}, True),
    "an empty object sends nothing": (b"a=true", {"a": True, "o": {}}, False),
}  # fmt: skip


@pytest.mark.parametrize("name", FORM_CASES)
def test_a_form_body_is_judged_field_by_field(name: str) -> None:
    content_type, body, given, faulty = FORM_CASES[name]
    media = "multipart/form-data" if content_type.startswith("multipart/") else "application/x-www-form-urlencoded"
    arguments = {
        wire: (payload_check.Slot("file" if wire == "f" else "form", wire, wire, FORM["properties"][wire], False), value)
        for wire, value in given.items()
    }  # fmt: skip
    fault = payload_check._form_fault(_sent(content_type, body), arguments, FORM, media)
    assert (fault is not None) == faulty, fault


@pytest.mark.parametrize(
    ("value", "texts", "multipart", "matches"),
    [
        ({"ä": {"b": 1}}, ['{"\\u00e4": {"b": 1}}'], True, True),  # an object part is sent as JSON
        ({"a": 1}, ['{"a": 2}'], True, False),
        ({"a": 1}, ["not json"], True, False),
        ([1, 2], ["1", "2"], False, True),
        # items that are lists, objects or null are their JSON texts, not Python's repr or an empty field
        ([[1, "a"], {"b": True}, None, [None]], ['[1, "a"]', '{"b": true}', "null", "[null]"], False, True),
        ([[True, None]], ["['true', None]"], False, False),
        ([None], [""], True, False),
        (None, [], True, True),
    ],
)  # fmt: skip
def test_a_form_field_sent_as_drawn(value: typing.Any, texts: typing.List[str], multipart: bool, matches: bool) -> None:
    assert payload_check._form_field_matches(value, texts, multipart) is matches


@pytest.mark.parametrize("name", DEEP_CASES)
def test_a_deep_object_form_field_is_judged_by_its_bracketed_fields(name: str) -> None:
    body, given, faulty = DEEP_CASES[name]
    arguments = {wire: (payload_check.Slot("form", wire, wire, FORM["properties"][wire], False), value)
                 for wire, value in given.items()}  # fmt: skip
    media = "application/x-www-form-urlencoded"
    fault = payload_check._form_fault(_sent(media, body), arguments, FORM, media, {"o", "n"})
    assert (fault is not None) == faulty, fault


def test_the_fields_of_a_deep_object_form_property_are_read_from_the_call() -> None:
    source = """
def charge(self, *, amount, shipping=OMIT, expand=OMIT):
    _response = self._client_wrapper.httpx_client.request(
        "v1/charges",
        method="POST",
        data={
            "amount": amount,
            **encode_deep_object(
                "shipping",
                convert_and_respect_annotation_metadata(object_=shipping, annotation=Shipping, direction="write"),
                omit=OMIT,
            ),
            **encode_deep_object("expand", expand, omit=OMIT),
        },
    )
"""
    function = ast.parse(source).body[0]
    assert isinstance(function, ast.FunctionDef)
    raw = payload_check.raw_request(function)
    assert raw is not None and not raw.other_body
    assert raw.form == {"amount": "amount", "shipping": "shipping", "expand": "expand"}


@pytest.mark.parametrize(
    "value, sendable",
    [(["a", 1], True), ([], True), ([[]], False), ([["a"]], False), ({"a": 1}, False), (" a", False)],
)
def test_only_values_a_parameter_style_serialises_are_drawn_for_parameters(value: typing.Any, sendable: bool) -> None:
    assert (payload_check._plain(value, ascii=False) is not payload_check._UNSENDABLE) == sendable


@pytest.mark.parametrize("type_, value, typed", [
    (typing.Optional[typing.Union[datetime.datetime, datetime.date]], "2000-01-01", datetime.date(2000, 1, 1)),
    (typing.Union[datetime.datetime, datetime.date], "2000-01-01T00:00:00Z",
     datetime.datetime(2000, 1, 1, tzinfo=datetime.timezone.utc)),
    # A date-time alone takes a date as a midnight date-time, as pydantic reads it.
    (datetime.datetime, "2000-01-01", datetime.datetime(2000, 1, 1)),
])
def test_a_drawn_date_for_a_date_time_or_date_argument_is_passed_as_a_date(
    type_: typing.Any, value: str, typed: typing.Any
) -> None:
    got = payload_check._typed(type_, value, "unused")
    assert got == typed and type(got) is type(typed)


def _check_in_examples(document: dict, tmp_path: pathlib.Path, examples: int = 2) -> payload_check.PayloadCheck:
    """The check of the SDK generated from `document` into `tmp_path / "out"`, each operation drawn for in
    `examples` examples of its own, as the corpus run draws."""
    spec = tmp_path / "openapi.json"
    spec.write_text(json.dumps(document))
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    check = payload_check.PayloadCheck(tmp_path / "out", document, 60)
    check.examples_per_operation = examples
    return check


def _many_operations(too_large: bool) -> dict:
    """Twelve operations whose payloads fit one example each but not all together, and perhaps one that never fits."""
    texts = {"type": "array", "minItems": 60, "items": {"type": "string", "minLength": 10, "maxLength": 10}}
    paths = {f"/x{index}": {"get": {"operationId": f"get{index}", "responses": _ok(texts)}} for index in range(12)}
    if too_large:
        paths["/huge"] = {"get": {"operationId": "getHuge", "responses": _ok({**texts, "minItems": 1000})}}
    return {**_document({}, {}), "paths": paths}


@pytest.mark.parametrize("too_large", [False, True])
def test_each_operation_is_drawn_for_in_examples_of_its_own(too_large: bool, tmp_path: pathlib.Path) -> None:
    document = _many_operations(too_large)
    check = _check_in_examples(document, tmp_path)
    assert check.findings(None, 1) == []
    # Every operation that fits is called in both its examples, however many come before it.
    assert check.calls == 12 * 2 * 3 and check.stopped_at is None
    # One that never fits is given up on and named, not drawn for again and again.
    assert check.limits == ([f"GET /huge (get_huge): the check's limit: hypothesis could not end "
                             f"{payload_check.GIVE_UP_AFTER} of its examples (out of room for the payloads)"]
                            if too_large else [])  # fmt: skip


def test_examples_whose_every_draw_is_rejected_are_the_check_s_limit_not_the_end_of_the_check() -> None:
    """A draw hypothesis rejects in every example (a filter its strategy never meets) leaves those examples unended,
    which the operation reports as the check's limit; before, hypothesis's Unsatisfiable ended the whole document's
    check as a failure of its own."""
    holder = types.SimpleNamespace(examples_per_operation=2, unended_because="")
    never = st.just(0).filter(lambda _: False)  # one choice, rejected: hypothesis tries it once, then stops
    assert payload_check.PayloadCheck._drawing(holder, None, "never", lambda draw: draw(never)) == 1
    assert holder.unended_because.startswith("giving up on a draw")


# Schemas hypothesis-jsonschema gives up on drawing from unless the check draws them its own way: each operation here
# must be called in both its examples.
DRAWN_THE_CHECK_S_WAY = {
    "an object that declares no property": {"type": "object", "properties": {"meta": {"type": "object", "properties": {}}}},
    "an optional property that allows no value": {"type": "object", "properties": {
        "name": {"type": "string"}, "loop": _ref("Loop")}},
    "a pattern matched in the middle of a text of bounded length": {"type": "array", "minItems": 1, "items": {
        "type": "string", "pattern": "[a-zA-Z]{3}", "minLength": 3, "maxLength": 3}},
    "a pattern shorter than the least length": {"type": "array", "minItems": 1, "items": {
        "type": "string", "pattern": "^arn:[a-z]+:[0-9]+", "minLength": 20, "maxLength": 64}},
}  # fmt: skip


def test_what_the_check_draws_its_own_way_is_called_in_every_example(tmp_path: pathlib.Path) -> None:
    paths = {f"/{index}": {"post": {
        "operationId": f"op{index}", "parameters": [{"name": "code", "in": "query", "required": True, "schema": {
            "type": "string", "pattern": "[A-Z]{3}", "minLength": 3, "maxLength": 3}}],
        "requestBody": {"required": True, "content": {"application/json": {"schema": schema}}},
        "responses": _ok(schema)}} for index, schema in enumerate(DRAWN_THE_CHECK_S_WAY.values())}  # fmt: skip
    document = {**_document({}, {"Loop": {"type": "object", "required": ["next"], "properties": {"next": _ref("Loop")}}}),
                "paths": paths}  # fmt: skip
    check = _check_in_examples(document, tmp_path)
    assert check.findings(None, 1) == []
    assert check.limits == []
    assert check.calls == len(paths) * 2 * 3


def test_a_content_length_parameter_is_given_what_http_allows_and_counted_as_the_document_s_fault(
        tmp_path: pathlib.Path) -> None:  # fmt: skip
    # Beside an operation without the header, so that it stays the operation's own argument.
    document = {**_document({}, {}), "paths": {
        "/x": {"delete": {"operationId": "cancel", "parameters": [
            {"name": "Content-Length", "in": "header", "required": True, "schema": {"type": "number"}}],
            "responses": {"204": {"description": "gone"}}}},
        "/y": {"delete": {"operationId": "drop", "responses": {"204": {"description": "gone"}}}}}}  # fmt: skip
    check = _check_in_examples(document, tmp_path)
    assert check.findings(None, 2) == []
    # Both calls of each operation, in one example each: nothing is left to draw.
    assert check.calls == 2 * 2
    assert list(check.framing_headers.values()) == [
        "/x: header 'Content-Length' is declared as {\"type\": \"number\"}, which allows values HTTP does not (only the "
        "length of the body sent, in digits)"]


def test_a_content_length_every_operation_declares_is_the_document_s_fault_and_leaves_the_bodies_uncalled(
        tmp_path: pathlib.Path) -> None:  # fmt: skip
    # Declared on every operation, the header becomes one argument of the client, sent with every request.
    length = {"name": "Content-Length", "in": "header", "required": True, "schema": {"type": "integer"}}
    body = {"type": "object", "properties": {"a": {"type": "string"}}}
    document = {**_document({}, {}), "paths": {
        "/x": {"delete": {"operationId": "cancel", "parameters": [length], "responses": {"204": {"description": "gone"}}},
               "post": {"operationId": "send", "parameters": [length],
                        "requestBody": {"required": True, "content": {"application/json": {"schema": body}}},
                        "responses": _ok(body)}}}}  # fmt: skip
    check = _check_in_examples(document, tmp_path)
    assert check.findings(None, 2) == []
    assert check.calls == 2
    assert list(check.framing_headers.values()) == [
        "header 'Content-Length' is declared on every operation, so the client takes it once and sends it with every "
        "request: no one value is the length of each body sent"]
    assert [why for name, why in check.uncalled() if name.endswith(".send")] == [
        "the document's fault: the client's one Content-Length is sent beside this body"]


def test_a_query_pair_written_into_a_path_and_declared_as_a_parameter_is_the_document_s_fault(
        tmp_path: pathlib.Path) -> None:  # fmt: skip
    view = {"name": "view", "in": "query", "required": True, "schema": {
        "type": "array", "items": {"type": "string", "enum": ["info", "full"]}}}
    document = {**_document({}, {}), "paths": {"/files/{name}?view=info": {"get": {
        "operationId": "getInfo", "parameters": [{"name": "name", "in": "path", "required": True,
                                                  "schema": {"type": "string"}}, view],
        "responses": _ok({"type": "object", "properties": {"size": {"type": "integer"}}})}}}}  # fmt: skip
    check = _check_in_examples(document, tmp_path)
    # The first example draws no item for `view`: the path's own pair is sent.
    assert check.findings(None, 1) == []
    assert check.calls == 2 * 3  # one drawn payload and two forced ones, in two examples each
    assert list(check.path_query_parameters.values()) == [
        "GET /files/{name}?view=info: the path writes the query pair 'view=info' and the operation declares the query "
        "parameter 'view' too: a value of it that sends nothing leaves the path's own pair"]


@pytest.mark.parametrize("drawn, query, fault", [
    ([], "view=info", None),  # the path's own pair kept
    ([], "", None),
    ([], "view=full", "query 'view' sent as ['full'], drawn []"),
    (None, "view=info&view=info", "query 'view' sent as ['info', 'info'], drawn None"),
    (["full"], "view=full", None),  # the caller's value replaces the pair
    (["full"], "view=info", "query 'view' sent as ['info'], drawn ['full']"),
])  # fmt: skip
def test_only_a_value_that_sends_nothing_leaves_the_pair_the_path_writes(
        drawn: typing.Any, query: str, fault: typing.Optional[str]) -> None:  # fmt: skip
    path = "/files/{name}?view=info"
    check = payload_check.PayloadCheck(pathlib.Path("unused"), {**_document({}, {}), "paths": {path: {"get": {}}}})
    arguments = {"name": (payload_check.Slot("path", "name", "name", {"type": "string"}, True), "a"),
                 "view": (payload_check.Slot("query", "view", "view", {"type": "array"}, True), drawn)}  # fmt: skip
    request = httpx.Request("GET", f"{payload_check.BASE_URL}/files/a" + (f"?{query}" if query else ""))
    assert check._request_fault(request, arguments, path, {}) == fault


def test_flattened_body_properties_are_drawn_as_many_as_the_body_allows(tmp_path: pathlib.Path) -> None:
    properties = {name: {"type": "string"} for name in ("a", "b", "c")}
    schemas = {
        "Patch": {"type": "object", "minProperties": 1, "maxProperties": 2, "additionalProperties": False,
                  "properties": properties},
        "Named": {"type": "object", "minProperties": 3, "properties": properties},
        "NamedAnd": {"allOf": [_ref("Named"), {"required": ["a"]}]},
    }  # fmt: skip
    document = _document({}, schemas)
    document["paths"] = {f"/{name}/{{id}}": {"patch": {
        "operationId": f"patch{name}", "parameters": [{"name": "id", "in": "path", "required": True, "schema": {
            "type": "string"}}],
        "requestBody": {"required": True, "content": {"application/json": {"schema": _ref(name)}}},
        "responses": _ok({"type": "integer"})}} for name in ("Patch", "NamedAnd")}  # fmt: skip
    check = _check_in_examples(document, tmp_path, 3)
    raw = (tmp_path / "out" / "src" / generated_sdk.package_of(tmp_path / "out") / "raw_client.py").read_text()
    assert '"a": a,' in raw  # flattened into keyword arguments, not taken as a model
    assert check.findings(None, 2) == []
    assert check.calls == 2 * 3 * 4 and check.uncalled() == []  # two drawn payloads and two forced ones


@pytest.mark.parametrize(
    ("content_type", "body", "faulty"),
    [
        ("image/png", b"\x89PNG", False),
        ("image/png; q=1", b"\x89PNG", False),
        ("application/octet-stream", b"\x89PNG", True),  # a type the document does not give
        ("image/png", b"\x89PN", True),  # other bytes
    ],
)  # fmt: skip
def test_a_raw_body_is_judged_byte_for_byte(content_type: str, body: bytes, faulty: bool) -> None:
    slot = payload_check.Slot("raw", "image/png", "request", {}, True)
    fault = payload_check._raw_body_fault(_sent(content_type, body), slot, b"\x89PNG")
    assert (fault is not None) == faulty, fault
