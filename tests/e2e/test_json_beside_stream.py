"""A success response that lists JSON beside an event stream or JSON lines of one schema is read by the answer's
Content-Type: the method streams the events or the lines, and a JSON answer comes as the stream's one item (Ollama's
generate, whose `stream` defaults to true). A file beside JSON is read the same way: its bytes in chunks, or the JSON
answer as the one item; so is an error status that lists XML or text beside JSON, raised as its declared class with
the text. Answers the SDK cannot read (an event stream whose schema describes whole events) are named at
generation. Sync and async, under pydantic 2 and 1; --vorn-strict keeps
the reference's methods, which read JSON only."""

import json

import pytest
import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

CHUNK = {"$ref": "#/components/schemas/Chunk"}
SPEC = {
    "openapi": "3.1.0", "info": {"title": "Media", "version": "1"},
    "paths": {
        "/generate": {"post": {
            "operationId": "generate",
            "requestBody": {"required": True, "content": {"application/json": {"schema": {
                "type": "object", "required": ["prompt"],
                "properties": {"prompt": {"type": "string"}, "stream": {"type": "boolean", "default": True}}}}}},
            "responses": {"200": {"description": "one chunk, or a chunk per line", "content": {
                "application/json": {"schema": CHUNK}, "application/x-ndjson": {"schema": CHUNK}}}}}},
        "/messages/{id}/stream": {"get": {
            "operationId": "observeStream",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {"200": {"description": "events", "content": {
                "application/json": {"schema": {}},
                "text/event-stream": {"examples": {"delta": {"value": 'data: {"type": "delta"}\n\n'}}}}}}}},
        "/files/{id}/content": {"get": {
            "operationId": "getFileContent",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {
                "200": {"description": "bytes", "content": {
                    "application/json": {"schema": {}}, "application/octet-stream": {}}},
                "404": {"description": "no such file", "content": {
                    "application/json": {"schema": {"$ref": "#/components/schemas/Problem"}},
                    "application/xml": {"schema": {"$ref": "#/components/schemas/Problem"}}}}}}},
        "/live": {"get": {
            "operationId": "live",
            "responses": {"200": {"description": "ok", "content": {"text/event-stream": {"itemSchema": {
                "type": "object", "required": ["data"],
                "properties": {"data": {"type": "string", "contentMediaType": "application/json", "contentSchema": CHUNK},
                               "event": {"type": "string"}, "id": {"type": "string"}}}}}}}}},
    },
    "components": {"schemas": {
        "Chunk": {"type": "object", "required": ["response", "done"], "properties": {
            "response": {"type": "string"}, "done": {"type": "boolean"}}},
        "Problem": {"type": "object", "required": ["title"], "properties": {"title": {"type": "string"}}}}},
}  # fmt: skip

# Each call's items, as [class name, wire form] (a plain value as [type name, value]), or the error that ended it.
DRIVER = """
import asyncio, json, sys
import httpx
from media import AsyncMediaApi, MediaApi

CALLS = sys.argv[2].split(",")


def shown(value):
    if isinstance(value, bytes):
        return ["bytes", value.hex()]
    return [type(value).__name__, value.dict() if hasattr(value, "dict") else value]


def joined(items):  # the chunks of a file as one
    if items and all(item[0] == "bytes" for item in items):
        return [["bytes", "".join(item[1] for item in items)]]
    return items


def failed(error):
    body = getattr(error, "body", None)
    return [[type(error).__name__, getattr(error, "status_code", None), body if isinstance(body, str) else None]]


def call(client, name):
    if name == "file":
        return client.get_file_content("1")
    if name == "live":
        return client.live()
    return client.generate(prompt="hi") if name == "generate" else client.observe_stream("1")


with httpx.Client(timeout=5) as http:
    client = MediaApi(base_url=sys.argv[1], httpx_client=http)
    for name in CALLS:
        try:
            print(json.dumps(joined([shown(value) for value in call(client, name)])))
        except Exception as error:
            print(json.dumps(failed(error)))


async def main():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncMediaApi(base_url=sys.argv[1], httpx_client=http)
        for name in CALLS:
            try:
                print(json.dumps(joined([shown(value) async for value in call(client, name)])))
            except Exception as error:
                print(json.dumps(failed(error)))


asyncio.run(main())
"""

CASES = [
    ("generate", respond(200, '{"response": "a", "done": false}\n{"response": "b", "done": true}\n',
                         content_type="application/x-ndjson"),
     [["Chunk", {"response": "a", "done": False}], ["Chunk", {"response": "b", "done": True}]]),
    ("generate", respond(200, '{"response": "ab", "done": true}', content_type="application/json; charset=utf-8"),
     [["Chunk", {"response": "ab", "done": True}]]),
    ("generate", respond(200, '{"response": 1}', content_type="application/json"), [["ParsingError", 200, None]]),
    ("generate", respond(200, "not json", content_type="application/json"), [["ApiError", 200, "not json"]]),
    ("observeStream", respond(200, 'data: {"type": "delta"}\n\n', content_type="text/event-stream"),
     [["dict", {"type": "delta"}]]),
    ("observeStream", respond(200, '{"status": "done"}', content_type="application/json"),
     [["dict", {"status": "done"}]]),
    ("file", respond(200, bytes(range(256)) * 300, content_type="application/octet-stream"),
     [["bytes", bytes(range(256)).hex() * 300]]),
    ("file", respond(200, b"", content_type="application/octet-stream"), []),
    ("file", respond(200, '{"name": "a.txt"}', content_type="application/json"), [["dict", {"name": "a.txt"}]]),
    ("file", respond(200, "{", content_type="application/problem+json"), [["ApiError", 200, "{"]]),
    ("file", respond(404, "<p><title>gone</title></p>", content_type="application/xml"),
     [["NotFoundError", 404, "<p><title>gone</title></p>"]]),
    ("file", respond(404, '{"title": "gone"}', content_type="application/json"), [["NotFoundError", 404, None]]),
    ("live", respond(200, 'event: tick\ndata: {"response": "a", "done": false}\nid: 1\n\ndata: {"response": "b", "done": true}\n\n',
                     content_type="text/event-stream"),
     [["Chunk", {"response": "a", "done": False}], ["Chunk", {"response": "b", "done": True}]]),
    ("live", respond(200, 'data: {"response": "a", "done": false}\n\ndata: {"response": 1}\n\n', content_type="text/event-stream"),
     [["ParsingError", 200, None]]),
]  # fmt: skip


@pytest.fixture(scope="module")
def generated(tmp_path_factory):
    root = tmp_path_factory.mktemp("json_beside_stream")
    spec = root / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    done = generated_sdk.generate(spec, root / "out")
    assert done.returncode == 0, done.stderr
    return root / "out", done.stderr


@driven_sdk.EVERY_PYDANTIC
def test_the_answer_is_read_by_its_content_type(generated, python):
    sdk, _ = generated
    calls = ",".join(name for name, _, _ in CASES)
    replies = [reply for _, reply, _ in CASES]
    stdout, received = driven_sdk.drive(sdk, DRIVER, [*replies, *replies], calls, python=python)
    expected = [outcome for _, _, outcome in CASES]
    assert [json.loads(line) for line in stdout.splitlines()] == [*expected, *expected]
    assert len(received) == 2 * len(CASES)


def test_every_answer_is_read(generated):
    _, stderr = generated
    assert [line for line in stderr.splitlines() if line.startswith("tolvane: warning:")] == []


def test_vorn_strict_keeps_the_reference_reading(generated, tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    done = generated_sdk.generate(spec, tmp_path / "out", "--vorn-strict")
    assert done.returncode == 0, done.stderr
    warnings = [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")]
    assert "paths//generate/post: the success response lists application/x-ndjson beside JSON" in done.stderr
    assert warnings[-2:] == [
        "tolvane: warning: paths//files/{id}/content/get: the success response lists application/octet-stream beside "
        "JSON, and the method reads every answer as JSON: an answer of that type raises ApiError",
        "tolvane: warning: paths//live/get: the event stream's schema (an `itemSchema`) describes whole events, with "
        "their data as `contentMediaType` text, which the SDK does not read: each event's data is read as that schema "
        "and does not fit it",
    ]
    strict, sound = _raw_methods(tmp_path / "out"), _raw_methods(generated[0])
    assert "iter_lines" not in strict["generate"] and "EventSource" not in strict["observe_stream"]
    assert "iter_lines" in sound["generate"] and "EventSource(_response)" in sound["observe_stream"]
    assert "iter_bytes" not in strict["get_file_content"] and "iter_bytes" in sound["get_file_content"]
    # An error of XML is the declared class with its text under --vorn-strict too (responses-read-by-status).
    assert "body=_response.text)" in strict["get_file_content"] and "body=_response.text)" in sound["get_file_content"]


def _raw_methods(sdk):
    raw = (sdk / "src" / "media" / "raw_client.py").read_text()
    return {block.split("(")[0]: block for block in raw.split("\n    def ")[1:]}
