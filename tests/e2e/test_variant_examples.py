"""A usage example that builds a variant of a discriminated union whose base class holds required fields gives the
variant those fields too, so that every snippet (README.md, reference.md, the docstrings, sync and async) runs
against a local server. Built from the variant's own fields alone, the variant raised a validation error for the
inherited field it lacked. A field the variant declares again is passed once, and the discriminant not at all."""

import pathlib
import typing

import pytest
import yaml

from . import generated_sdk
from .test_usage_snippets import _snippets, run_snippets


def _ref(name: str) -> dict:
    return {"$ref": f"#/components/schemas/{name}"}


def _document(body: dict, schemas: dict) -> dict:
    """One operation whose JSON body requires the given properties."""
    return {
        "openapi": "3.0.3", "info": {"title": "Ips", "version": "1"},
        "paths": {"/problems": {"post": {
            "operationId": "report",
            "requestBody": {"required": True, "content": {"application/json": {"schema": {
                "type": "object", "required": list(body), "properties": body}}}},
            "responses": {"200": {"description": "ok"}},
        }}},
        "components": {"schemas": schemas},
    }  # fmt: skip


def _problem(mapping: typing.Dict[str, str]) -> dict:
    """Problem requires a title and a level (an enum, so its value needs an import) beside its discriminant;
    ProblemA extends it with a required detail of its own."""
    return {
        "Level": {"type": "string", "enum": ["low", "high"]},
        "Problem": {"type": "object", "required": ["type", "title", "level"], "properties": {
            "type": {"type": "string"}, "title": {"type": "string"}, "level": _ref("Level"),
            "status": {"type": "integer"}},
            "discriminator": {"propertyName": "type", "mapping": mapping}},
        "ProblemA": {"allOf": [_ref("Problem"), {"type": "object", "required": ["detail"], "properties": {
            "detail": {"type": "string"}}}]},
    }  # fmt: skip


MAPPED = {"a": "#/components/schemas/ProblemA"}

# The union's schema declares the discriminant, an owner and a name beside a oneOf of inline members; the cat
# declares the name again.
PET = {
    "type": "object", "required": ["kind", "owner", "name"],
    "properties": {"kind": {"type": "string"}, "owner": {"type": "string"}, "name": {"type": "string"},
                   "age": {"type": "integer"}},
    "oneOf": [
        {"type": "object", "required": ["kind", "name", "lives"], "properties": {
            "kind": {"type": "string", "enum": ["cat"]}, "name": {"type": "string"}, "lives": {"type": "integer"}}},
        {"type": "object", "required": ["kind"], "properties": {
            "kind": {"type": "string", "enum": ["dog"]}, "barks": {"type": "boolean"}}},
    ],
    "discriminator": {"propertyName": "kind"},
}  # fmt: skip

# Report's base requires a Problem: the inherited field's value is itself a variant with inherited fields.
REPORT = {
    "Report": {"type": "object", "required": ["kind", "problem"], "properties": {
        "kind": {"type": "string"}, "problem": _ref("Problem")},
        "discriminator": {"propertyName": "kind", "mapping": {"r": "#/components/schemas/ReportR"}}},
    "ReportR": {"allOf": [_ref("Report"), {"type": "object", "properties": {"note": {"type": "string"}}}]},
}  # fmt: skip

CASES = {
    # (document, the call every synchronous snippet makes of the variant, as the docstrings lay it out)
    "mapped variant": (
        _document({"problem": _ref("Problem")}, _problem(MAPPED)),
        'Problem_A(\n        title="title",\n        level=Level.LOW,\n        detail="detail",\n    )',
    ),
    "variant of the schema itself": (
        _document({"problem": _ref("Problem")}, _problem({"self": "#/components/schemas/Problem", **MAPPED})),
        'Problem_Self(\n        title="title",\n        level=Level.LOW,\n    )',
    ),
    "variants in a list": (
        _document({"problems": {"type": "array", "items": _ref("Problem")}}, _problem(MAPPED)),
        'Problem_A(\n            title="title",\n            level=Level.LOW,\n            detail="detail",\n',
    ),
    "variant inside a variant": (
        _document({"report": _ref("Report")}, {**_problem(MAPPED), **REPORT}),
        'Report_R(\n        problem=Problem_A(\n            title="title",\n',
    ),
    "inline members beside base properties": (
        _document({"pet": _ref("Pet")}, {"Pet": PET}),
        'Pet_Cat(\n        owner="owner",\n        name="name",\n        lives=1,\n    )',
    ),
}


@pytest.mark.parametrize("document, call", CASES.values(), ids=CASES.keys())
def test_every_snippet_that_builds_the_variant_runs(document: dict, call: str, tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(document, sort_keys=False))
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)

    snippets = _snippets(output)
    (tmp_path / "run").mkdir()
    _, unexpected = run_snippets(snippets, output / "src", tmp_path / "run")
    assert unexpected == [], "\n".join(unexpected)
    docstring = next(snippet for snippet in snippets if snippet.where == "client.py: IpsApi.report")
    assert call in docstring.text
