#!/usr/bin/env python3
"""Writes a large OpenAPI JSON document for the end-to-end benchmark: about 1,500 component schemas and
200 operations (about 3 MB), shaped like a big vendor API: resources with many typed, described properties,
references between them, enums, lists and maps, grouped under tags, with path and query parameters, request
bodies and responses by reference. The same arguments always give the same bytes.

Options add the shapes of large real documents: --nullable-31 (OpenAPI 3.1, nullable values as `oneOf` with
a `{type: "null"}` member and as type lists), --discriminated (discriminated `oneOf` unions nested in their
members), --form-bodies (form and multipart request bodies), --inline-types (inline request and response
objects, several levels deep, each its own module: a many-file layout).

--scale KIND N writes instead a document for the scaling benchmark, of one shape whose size is N:
  operations  N operations, each with an inline response object
  schemas     N component objects, each referring to earlier ones, one operation per ten
  chain       a chain of N `$ref` aliases (refused beyond 100: its modules would import one another too deep)
  allof-chain a chain of N objects, each extending the next by `allOf` and adding a property (refused beyond
              100 the same way, after its models are built)
  nesting     N operations, each with an inline response object 20 deep (--depth D for another depth)
  properties  one object of N properties, half of them required, as a component, a request body and a response
  oneof-chain a chain of N `oneOf` aliases, each of an integer and the next, ending in a string enum of texts
              an integer takes (refused beyond 100 the same way)
  ring        N objects on one reference cycle, each referring to the next (refused beyond 1,500: each module
              would import and name all N types)
  enum        one string enum of N values, a query parameter's type (refused beyond 100,000 values)

An OUTPUT ending in .yaml or .yml is written as block YAML (the same document).

Usage: gen_bench_document.py OUTPUT [--schemas N] [--operations N] [--nullable-31] [--discriminated]
                             [--form-bodies] [--inline-types]
       gen_bench_document.py OUTPUT --scale KIND N [--depth D]
"""

import argparse
import json
import random

WORDS = (
    "account address amount balance batch billing card channel charge client code comment config contact "
    "country credit currency customer device discount domain event export feature file group identity "
    "invoice item label ledger limit line log member message meter note order owner payment period plan "
    "policy price product profile project quota rate receipt record region report request resource role "
    "rule schedule scope secret session setting source status subscription summary tax team template "
    "tenant ticket token transfer usage user vendor webhook window workspace"
).split()

SCALARS = (
    {"type": "string"},
    {"type": "string", "format": "date-time"},
    {"type": "string", "format": "date"},
    {"type": "string", "format": "uuid"},
    {"type": "string", "maxLength": 255},
    {"type": "integer", "format": "int64"},
    {"type": "integer", "minimum": 0},
    {"type": "number", "format": "double"},
    {"type": "boolean"},
)


def camel(words):
    return "".join(w.capitalize() for w in words)


def sentence(rng, n):
    text = " ".join(rng.choice(WORDS) for _ in range(n))
    return text[0].upper() + text[1:] + "."


def schema_names(count):
    names = []
    seen = set()
    i = 0
    while len(names) < count:
        a = WORDS[i % len(WORDS)]
        b = WORDS[(i // len(WORDS)) % len(WORDS)]
        name = camel([a, b]) if a != b else camel([a]) + "Entry"
        name += str(i // (len(WORDS) * len(WORDS))) if i >= len(WORDS) * len(WORDS) else ""
        if name not in seen:
            seen.add(name)
            names.append(name)
        i += 1
    return names


def nullable(value, openapi_31):
    """The value, or null: a `{type: "null"}` union member for a reference, a type list for a scalar."""
    if not openapi_31:
        return value
    if "$ref" in value or "type" not in value or value["type"] in ("object", "array"):
        return {"oneOf": [value, {"type": "null"}]}
    return dict(value, type=[value["type"], "null"])


def build_schema(rng, index, names, enum_names, shapes):
    properties = {}
    required = []
    for p in range(rng.randint(7, 12)):
        prop = f"{rng.choice(WORDS)}_{rng.choice(WORDS)}_{p}"
        roll = rng.random()
        if roll < 0.55:
            value = dict(rng.choice(SCALARS))
        elif roll < 0.7 and index > 0:
            value = {"$ref": "#/components/schemas/" + names[rng.randrange(index)]}
        elif roll < 0.8:
            value = {"$ref": "#/components/schemas/" + rng.choice(enum_names)}
        elif roll < 0.9:
            item = dict(rng.choice(SCALARS)) if index == 0 or rng.random() < 0.5 else {
                "$ref": "#/components/schemas/" + names[rng.randrange(index)]}
            value = {"type": "array", "items": item}
        else:
            value = {"type": "object", "additionalProperties": dict(rng.choice(SCALARS))}
        if shapes.discriminated and index >= len(names) // 20 and rng.random() < 0.08:
            value = {"$ref": "#/components/schemas/" + rng.choice(shapes.union_names)}
        if "$ref" not in value:
            value["description"] = sentence(rng, rng.randint(6, 16))
        is_required = rng.random() < 0.3
        if shapes.nullable_31 and not is_required and rng.random() < 0.5:
            value = nullable(value, shapes.nullable_31)
        properties[prop] = value
        if is_required:
            required.append(prop)
    schema = {"type": "object", "description": sentence(rng, rng.randint(8, 20)), "properties": properties}
    if required:
        schema["required"] = required
    return schema


def discriminated_unions(rng, count, model_names, shapes):
    """Unions of three variants each, told apart by a `kind` property; a variant may hold the next union. Their
    owners are among the first models, which hold no union, so the unions make no reference cycle (whose every
    module imports every other member)."""
    owners = model_names[:max(1, len(model_names) // 20)]
    schemas = {}
    names = [f"Shape{i}Union" for i in range(count)]
    for i, name in enumerate(names):
        mapping = {}
        for j in range(3):
            variant = f"Shape{i}Variant{j}"
            value = f"shape_{i}_{j}"
            mapping[value] = "#/components/schemas/" + variant
            properties = {
                "kind": {"type": "string", "enum": [value]},
                "label": {"type": "string", "description": sentence(rng, 6)},
                "owner": nullable({"$ref": "#/components/schemas/" + rng.choice(owners)}, shapes.nullable_31),
            }
            if j == 0 and i + 1 < count:
                properties["inner"] = nullable({"$ref": "#/components/schemas/" + names[i + 1]}, shapes.nullable_31)
            schemas[variant] = {"type": "object", "properties": properties, "required": ["kind"]}
        schemas[name] = {"oneOf": [{"$ref": ref} for ref in mapping.values()],
                         "discriminator": {"propertyName": "kind", "mapping": mapping}}
    return names, schemas


def inline_object(rng, depth, shapes):
    """An inline object of a few scalars, with one inline object property per level below it."""
    properties = {}
    for p in range(4):
        value = dict(rng.choice(SCALARS))
        properties[f"{rng.choice(WORDS)}_{p}"] = nullable(value, shapes.nullable_31) if p % 2 else value
    if depth > 1:
        properties[f"{rng.choice(WORDS)}_detail"] = inline_object(rng, depth - 1, shapes)
        properties[f"{rng.choice(WORDS)}_entries"] = {"type": "array", "items": inline_object(rng, depth - 1, shapes)}
    return {"type": "object", "properties": properties}


def request_body(rng, model, shapes, resource):
    ref = {"$ref": "#/components/schemas/" + model}
    if shapes.form_bodies and resource % 3 == 1:
        return {"required": True, "content": {"application/x-www-form-urlencoded": {"schema": ref}}}
    if shapes.form_bodies and resource % 3 == 2:
        form = {"type": "object", "required": ["file"], "properties": {
            "file": {"type": "string", "format": "binary"},
            "purpose": {"type": "string", "enum": ["import", "export", "archive"]},
            "note": {"type": "string", "description": sentence(rng, 5)}}}
        return {"required": True, "content": {"multipart/form-data": {"schema": form}}}
    if shapes.inline_types and resource % 2 == 0:
        return {"required": True, "content": {"application/json": {"schema": inline_object(rng, 3, shapes)}}}
    return {"required": True, "content": {"application/json": {"schema": ref}}}


def build(schema_count, operation_count, shapes):
    rng = random.Random(20261212)
    enum_count = schema_count // 10
    model_count = schema_count - enum_count
    names = schema_names(schema_count)
    enum_names = [name + "Kind" for name in names[model_count:]]
    model_names = names[:model_count]

    schemas = {}
    for i, name in enumerate(enum_names):
        values = sorted({f"{rng.choice(WORDS)}_{rng.choice(WORDS)}" for _ in range(rng.randint(3, 8))})
        schemas[name] = {"type": "string", "enum": values, "description": sentence(rng, 8)}
    shapes.union_names = []
    union_schemas = {}
    if shapes.discriminated:
        shapes.union_names, union_schemas = discriminated_unions(rng, max(1, schema_count // 40), model_names, shapes)
    for i, name in enumerate(model_names):
        schemas[name] = build_schema(rng, i, model_names, enum_names, shapes)
    schemas.update(union_schemas)

    paths = {}
    tags = [WORDS[i] for i in range(0, len(WORDS), 2)][:40]
    operations = 0
    resource = 0
    while operations < operation_count:
        tag = tags[resource % len(tags)]
        model = model_names[(resource * 7) % model_count]
        collection = f"/{tag}s/r{resource}"
        item = collection + "/{id}"
        base = camel([tag, "r" + str(resource)])
        list_params = [
            {"name": "limit", "in": "query", "required": False, "schema": {"type": "integer", "minimum": 1},
             "description": "How many to return."},
            {"name": "starting_after", "in": "query", "required": False, "schema": {"type": "string"},
             "description": "The cursor of the last item of the previous page."},
        ]
        id_param = [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"},
                     "description": "The identifier."}]
        body = request_body(rng, model, shapes, resource)
        one = {"200": {"description": "OK", "content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/" + model}}}}}
        if shapes.inline_types and resource % 2 == 1:
            one = {"200": {"description": "OK", "content": {"application/json": {
                "schema": inline_object(rng, 3, shapes)}}}}
        many = {"200": {"description": "OK", "content": {"application/json": {
            "schema": {"type": "array", "items": {"$ref": "#/components/schemas/" + model}}}}}}
        paths[collection] = {
            "get": {"operationId": "list" + base, "tags": [tag], "summary": sentence(rng, 6),
                    "parameters": list_params, "responses": many},
            "post": {"operationId": "create" + base, "tags": [tag], "summary": sentence(rng, 6),
                     "requestBody": body, "responses": one},
        }
        paths[item] = {
            "get": {"operationId": "get" + base, "tags": [tag], "summary": sentence(rng, 6),
                    "parameters": id_param, "responses": one},
            "patch": {"operationId": "update" + base, "tags": [tag], "summary": sentence(rng, 6),
                      "parameters": id_param, "requestBody": body, "responses": one},
            "delete": {"operationId": "delete" + base, "tags": [tag], "summary": sentence(rng, 6),
                       "parameters": id_param, "responses": {"204": {"description": "Deleted"}}},
        }
        operations += 5
        resource += 1

    return {
        "openapi": "3.1.0" if shapes.nullable_31 else "3.0.3",
        "info": {"title": "Bench API", "version": "1.0.0", "description": "A large generated API."},
        "servers": [{"url": "https://api.bench.example/v1"}],
        "paths": paths,
        "components": {"schemas": schemas},
    }


def ok_response(schema):
    return {"200": {"description": "OK", "content": {"application/json": {"schema": schema}}}}


def build_scaled(kind, n, depth=20):
    """A document of one shape whose size is n, for measuring how cost grows with it."""
    paths = {}
    schemas = {}
    if kind == "operations":
        for i in range(n):
            schema = {"type": "object", "properties": {"id": {"type": "string"}, "count": {"type": "integer"}}}
            paths[f"/r{i}"] = {"get": {"operationId": f"getR{i}", "tags": [f"t{i % 50}"],
                                       "responses": ok_response(schema)}}
    elif kind == "schemas":
        # References lead to earlier schemas only: a reference cycle through all of them would make every
        # module import every other, output that grows as the square of n. The "previous" chain starts again
        # every 50 schemas, as modules that import one another more than 100 deep are refused.
        for i in range(n):
            properties = {"id": {"type": "string"}, "kind": {"type": "string", "enum": ["a", "b"]}}
            if i > 0:
                if i % 50:
                    properties["previous"] = {"$ref": f"#/components/schemas/Thing{i - 1}"}
                earlier = {"$ref": f"#/components/schemas/Thing{(i * 7 + 3) % i}"}
                properties["items"] = {"type": "array", "items": earlier}
            schemas[f"Thing{i}"] = {"type": "object", "properties": properties}
        for i in range(0, n, 10):
            paths[f"/s{i}"] = {"get": {"operationId": f"getS{i}",
                                       "responses": ok_response({"$ref": f"#/components/schemas/Thing{i}"})}}
    elif kind == "chain":
        schemas["S0"] = {"type": "object", "properties": {"a": {"type": "string"}}}
        for i in range(1, n):
            schemas[f"S{i}"] = {"$ref": f"#/components/schemas/S{i - 1}"}
        paths["/x"] = {"get": {"operationId": "getX",
                               "responses": ok_response({"$ref": f"#/components/schemas/S{n - 1}"})}}
    elif kind == "allof-chain":
        schemas[f"S{n}"] = {"type": "object", "properties": {"a": {"type": "string"}}}
        for i in range(n):
            schemas[f"S{i}"] = {"allOf": [{"$ref": f"#/components/schemas/S{i + 1}"}],
                                "properties": {f"p{i}": {"type": "string"}}}
        paths["/x"] = {"get": {"operationId": "getX", "responses": ok_response({"$ref": "#/components/schemas/S0"})}}
    elif kind == "nesting":
        for i in range(n):
            schema = {"type": "string"}
            for level in range(depth):
                schema = {"type": "object", "properties": {f"p{level}": schema, "v": {"type": "integer"}}}
            paths[f"/n{i}"] = {"get": {"operationId": f"getN{i}", "responses": ok_response(schema)}}
    elif kind == "properties":
        inline = {"type": "object", "required": [f"p{i}" for i in range(0, n, 2)],
                  "properties": {f"p{i}": {"type": "string"} for i in range(n)}}
        schemas["Big"] = inline
        paths["/x"] = {"post": {"operationId": "postX",
                                "requestBody": {"content": {"application/json": {"schema": inline}}},
                                "responses": ok_response(inline)}}
    elif kind == "oneof-chain":
        for i in range(n):
            schemas[f"S{i}"] = {"oneOf": [{"type": "integer"}, {"$ref": f"#/components/schemas/S{i + 1}"}]}
        schemas[f"S{n}"] = {"type": "string", "enum": ["1", "true"]}
    elif kind == "ring":
        for i in range(n):
            schemas[f"S{i}"] = {"type": "object", "properties": {
                "a": {"type": "string"}, "r": {"$ref": f"#/components/schemas/S{(i + 1) % n}"}}}
    elif kind == "enum":
        schemas["E"] = {"type": "string", "enum": [f"v{i}" for i in range(n)]}
        paths["/e"] = {"get": {"operationId": "getE", "responses": {"200": {"description": "OK"}},
                               "parameters": [{"name": "e", "in": "query",
                                               "schema": {"$ref": "#/components/schemas/E"}}]}}
    return {"openapi": "3.0.3", "info": {"title": "Scale", "version": "1"}, "paths": paths,
            "components": {"schemas": schemas}}


def yaml_lines(value, indent, lines):
    """Appends the block YAML lines of a non-empty object or array; keys and strings are written as JSON
    strings, which YAML reads as double-quoted scalars."""
    pad = "  " * indent
    entries = value.items() if isinstance(value, dict) else ((None, item) for item in value)
    for key, item in entries:
        lead = pad + (json.dumps(key) + ":" if key is not None else "-")
        if isinstance(item, (dict, list)) and item:
            if key is None:
                # An array item's first line goes beside its dash.
                nested = []
                yaml_lines(item, indent + 1, nested)
                lines.append(lead + " " + nested[0].lstrip())
                lines.extend(nested[1:])
            else:
                lines.append(lead)
                yaml_lines(item, indent + 1, lines)
        else:
            lines.append(lead + " " + json.dumps(item))


def block_yaml(document):
    lines = []
    yaml_lines(document, 0, lines)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--schemas", type=int, default=1500)
    parser.add_argument("--operations", type=int, default=200)
    parser.add_argument("--nullable-31", action="store_true")
    parser.add_argument("--discriminated", action="store_true")
    parser.add_argument("--form-bodies", action="store_true")
    parser.add_argument("--inline-types", action="store_true")
    parser.add_argument("--scale", nargs=2, metavar=("KIND", "N"))
    parser.add_argument("--depth", type=int, default=20, help="depth of the nesting shape's inline objects")
    args = parser.parse_args()
    if args.scale:
        kind, n = args.scale
        if kind not in ("operations", "schemas", "chain", "allof-chain", "nesting", "properties", "oneof-chain", "ring",
                        "enum"):
            parser.error(f"unknown scale kind {kind}")
        document = build_scaled(kind, int(n), args.depth)
    else:
        document = build(args.schemas, args.operations, args)
    with open(args.output, "w", encoding="utf-8") as out:
        if args.output.endswith((".yaml", ".yml")):
            out.write(block_yaml(document))
        else:
            json.dump(document, out, indent=2)
            out.write("\n")


if __name__ == "__main__":
    main()
