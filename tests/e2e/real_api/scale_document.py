"""An OpenAPI 3.1 document of the size and shapes of a large vendor API: hundreds of operations grouped in
sub-clients two levels deep, models referring to each other, discriminated unions, members that are
`{type: "null"}`, nullable type lists, enums, maps, lists, inline request bodies and query parameters. The same
arguments always give the same document.
"""

import typing

from .documents import Document, json_body, ref

ACTIONS = ("list", "create", "get", "update", "delete")


def _resource_schemas(name: str, index: int) -> Document:
    """A resource model, its status enum, its event union (discriminated, with an inline and a null member) and a
    settings model that the resource holds by reference or not at all."""
    status, event, settings = f"{name}Status", f"{name}Event", f"{name}Settings"
    created, deleted = f"{name}Created", f"{name}Deleted"
    previous = f"Resource{index - 1}" if index > 0 else None
    properties: Document = {
        "id": {"type": "string"},
        "status": ref(status),
        "labels": {"type": "object", "additionalProperties": {"type": "string"}},
        "tags": {"type": "array", "items": {"type": "string"}},
        "created_at": {"type": "string", "format": "date-time"},
        "amount": {"type": ["number", "null"]},
        "settings": {"anyOf": [ref(settings), {"type": "null"}]},
        "last_event": {"oneOf": [ref(event), {"type": "null"}]},
        "kind-of": {"type": "string", "description": "A name with a dash, written with an alias."},
    }
    if previous is not None:
        properties["parent"] = {"anyOf": [ref(previous), {"type": "null"}]}
    return {
        name: {
            "type": "object",
            "required": ["id", "status"],
            "properties": properties,
            "description": f"Resource {index}.",
        },
        status: {"type": "string", "enum": ["active", "paused", "closed"]},
        settings: {"type": "object", "properties": {"limit": {"type": "integer"}, "notify": {"type": "boolean"}}},
        created: {
            "type": "object",
            "required": ["type", "resource"],
            "properties": {"type": {"type": "string", "enum": ["created"]}, "resource": ref(name)},
        },
        deleted: {
            "type": "object",
            "required": ["type", "id"],
            "properties": {"type": {"type": "string", "enum": ["deleted"]}, "id": {"type": "string"}},
        },
        event: {
            "oneOf": [ref(created), ref(deleted)],
            "discriminator": {
                "propertyName": "type",
                "mapping": {"created": "#/components/schemas/" + created, "deleted": "#/components/schemas/" + deleted},
            },
        },
    }


def _operations(name: str, index: int, group: typing.List[str]) -> Document:
    """The five operations on one resource, in the sub-client `group`."""
    collection, item = f"/{'/'.join(group)}/r{index}", f"/{'/'.join(group)}/r{index}/{{id}}"
    id_parameter = [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}]
    page = {
        "type": "object",
        "required": ["data"],
        "properties": {"data": {"type": "array", "items": ref(name)}, "next": {"type": ["string", "null"]}},
    }
    inline_body = {
        "type": "object",
        "required": ["status"],
        "properties": {
            "status": ref(f"{name}Status"),
            "labels": {"type": "object", "additionalProperties": {"type": "string"}},
        },
    }

    def operation(action: str, **fields: typing.Any) -> Document:
        return {
            "operationId": f"{action}R{index}",
            "x-tolvane-sdk-method-name": f"{action}_r{index}",
            "x-tolvane-sdk-group-name": group,
            "summary": f"{action.capitalize()} resource {index}.",
            **fields,
        }

    def answer(schema: Document) -> Document:
        return {"200": {"description": "ok", **json_body(schema)}}

    query = [
        {"name": "limit", "in": "query", "schema": {"type": "integer", "minimum": 1}},
        {"name": "status", "in": "query", "schema": ref(f"{name}Status")},
        {"name": "starting-after", "in": "query", "schema": {"type": "string"}},
    ]
    return {
        collection: {
            "get": operation("list", parameters=query, responses=answer(page)),
            "post": operation(
                "create", requestBody={"required": True, **json_body(inline_body)}, responses=answer(ref(name))
            ),
        },
        item: {
            "parameters": id_parameter,
            "get": operation("get", responses=answer(ref(name))),
            "patch": operation(
                "update", requestBody=json_body(ref(f"{name}Settings")), responses=answer(ref(f"{name}Event"))
            ),
            "delete": operation("delete", responses={"204": {"description": "deleted"}}),
        },
    }


def _operations_of_several_methods() -> Document:
    """Operations that give no method, or two: one marked ignored, one whose body's media types each name a method,
    one that streams on a condition."""
    ok = {"200": {"description": "ok"}}
    upload = {
        "application/json": {"schema": {"type": "object"}, "x-tolvane-sdk-method-name": "upload"},
        "multipart/form-data": {"schema": {"type": "object"}, "x-tolvane-sdk-method-name": "upload_file"},
    }
    completion = {"type": "object", "properties": {"text": {"type": "string"}}}
    streaming = {"stream-condition": "$request.stream", "response": completion, "response-stream": completion}
    stream_body = {"type": "object", "properties": {"stream": {"type": "boolean"}, "prompt": {"type": "string"}}}
    return {
        "/health": {
            "get": {"operationId": "health", "responses": ok},
            "delete": {"operationId": "forget", "x-tolvane-ignore": True, "responses": ok},
        },
        "/uploads": {"post": {"operationId": "upload", "requestBody": {"content": upload}, "responses": ok}},
        "/completions": {
            "post": {
                "operationId": "complete",
                "x-tolvane-streaming": streaming,
                "requestBody": json_body(stream_body),
                "responses": {"200": {"description": "ok", **json_body(completion)}},
            }
        },
    }


def build(resources: int = 60, groups: int = 8) -> Document:
    """`resources` resources of five operations each, spread over `groups` sub-clients, every other one with a
    sub-client of its own."""
    schemas: Document = {}
    paths: Document = {}
    for index in range(resources):
        name = f"Resource{index}"
        top = f"area{index % groups}"
        group = [top] if index % 2 == 0 else [top, f"part{index % 3}"]
        schemas.update(_resource_schemas(name, index))
        paths.update(_operations(name, index, group))
    paths.update(_operations_of_several_methods())
    return {
        "openapi": "3.1.0",
        "info": {"title": "Scale", "version": "1"},
        "servers": [{"url": "https://api.scale.example"}],
        "paths": paths,
        "components": {"schemas": schemas},
    }
