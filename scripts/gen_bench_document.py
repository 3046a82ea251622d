#!/usr/bin/env python3
"""Writes a large OpenAPI 3.0 JSON document for the end-to-end benchmark: about 1,500 component schemas and
200 operations (about 3 MB), shaped like a big vendor API: resources with many typed, described properties,
references between them, enums, lists and maps, grouped under tags, with path and query parameters, request
bodies and responses by reference. The same arguments always give the same bytes.

Usage: gen_bench_document.py OUTPUT [--schemas N] [--operations N]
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


def build_schema(rng, index, names, enum_names):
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
        if "$ref" not in value:
            value["description"] = sentence(rng, rng.randint(6, 16))
        properties[prop] = value
        if rng.random() < 0.3:
            required.append(prop)
    schema = {"type": "object", "description": sentence(rng, rng.randint(8, 20)), "properties": properties}
    if required:
        schema["required"] = required
    return schema


def build(schema_count, operation_count):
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
    for i, name in enumerate(model_names):
        schemas[name] = build_schema(rng, i, model_names, enum_names)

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
        body = {"required": True, "content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/" + model}}}}
        one = {"200": {"description": "OK", "content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/" + model}}}}}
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
        "openapi": "3.0.3",
        "info": {"title": "Bench API", "version": "1.0.0", "description": "A large generated API."},
        "servers": [{"url": "https://api.bench.example/v1"}],
        "paths": paths,
        "components": {"schemas": schemas},
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--schemas", type=int, default=1500)
    parser.add_argument("--operations", type=int, default=200)
    args = parser.parse_args()
    document = build(args.schemas, args.operations)
    with open(args.output, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
