"""A success response that lists JSON beside an event stream or JSON lines of one schema is read by the answer's
Content-Type: the method streams the events or the lines, and a JSON answer comes as the stream's one item (Ollama's
generate, whose `stream` defaults to true). Answers the SDK cannot read (a file beside JSON, an event stream whose
schema describes whole events) are named at generation. Sync and async, under pydantic 2 and 1; --vorn-strict keeps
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
            "responses": {"200": {"description": "bytes", "content": {
                "application/json": {"schema": {}}, "application/octet-stream": {}}}}}},
        "/live": {"get": {
            "operationId": "live",
            "responses": {"200": {"description": "ok", "content": {"text/event-stream": {"itemSchema": {
                "type": "object", "required": ["data"],
                "properties": {"data": {"type": "string", "contentMediaType": "application/json"},
                               "event": {"type": "string"}, "id": {"type": "string"}}}}}}}}},
    },
    "components": {"schemas": {"Chunk": {"type": "object", "required": ["response", "done"], "properties": {
        "response": {"type": "string"}, "done": {"type": "boolean"}}}}},
}  # fmt: skip

# Each call's items, as [class name, wire form] (a plain value as [type name, value]), or the error that ended it.
DRIVER = """
import asyncio, json, sys
import httpx
from media import AsyncMediaApi, MediaApi

CALLS = sys.argv[2].split(",")


def shown(value):
    return [type(value).__name__, value.dict() if hasattr(value, "dict") else value]


def call(client, name):
    return client.generate(prompt="hi") if name == "generate" else client.observe_stream("1")


with httpx.Client(timeout=5) as http:
    client = MediaApi(base_url=sys.argv[1], httpx_client=http)
    for name in CALLS:
        try:
            print(json.dumps([shown(value) for value in call(client, name)]))
        except Exception as error:
            print(json.dumps([[type(error).__name__, getattr(error, "status_code", None)]]))


async def main():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncMediaApi(base_url=sys.argv[1], httpx_client=http)
        for name in CALLS:
            try:
                print(json.dumps([shown(value) async for value in call(client, name)]))
            except Exception as error:
                print(json.dumps([[type(error).__name__, getattr(error, "status_code", None)]]))


asyncio.run(main())
"""

CASES = [
    ("generate", respond(200, '{"response": "a", "done": false}\n{"response": "b", "done": true}\n',
                         content_type="application/x-ndjson"),
     [["Chunk", {"response": "a", "done": False}], ["Chunk", {"response": "b", "done": True}]]),
    ("generate", respond(200, '{"response": "ab", "done": true}', content_type="application/json; charset=utf-8"),
     [["Chunk", {"response": "ab", "done": True}]]),
    ("generate", respond(200, '{"response": 1}', content_type="application/json"), [["ParsingError", 200]]),
    ("generate", respond(200, "not json", content_type="application/json"), [["ApiError", 200]]),
    ("observeStream", respond(200, 'data: {"type": "delta"}\n\n', content_type="text/event-stream"),
     [["dict", {"type": "delta"}]]),
    ("observeStream", respond(200, '{"status": "done"}', content_type="application/json"),
     [["dict", {"status": "done"}]]),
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
    calls = ",".join("generate" if name == "generate" else "observe" for name, _, _ in CASES)
    replies = [reply for _, reply, _ in CASES]
    stdout, received = driven_sdk.drive(sdk, DRIVER, [*replies, *replies], calls, python=python)
    expected = [outcome for _, _, outcome in CASES]
    assert [json.loads(line) for line in stdout.splitlines()] == [*expected, *expected]
    assert len(received) == 2 * len(CASES)


def test_answers_the_sdk_cannot_read_are_named(generated):
    _, stderr = generated
    warnings = [line for line in stderr.splitlines() if line.startswith("tolvane: warning:")]
    assert warnings == [
        "tolvane: warning: paths//files/{id}/content/get: the success response lists application/octet-stream beside "
        "JSON, and the method reads every answer as JSON: an answer of that type raises ApiError",
        "tolvane: warning: paths//live/get: the event stream's schema (an `itemSchema`) describes whole events, with "
        "their data as `contentMediaType` text, which the SDK does not read: each event's data is read as that schema "
        "and does not fit it",
    ]


def test_vorn_strict_reads_json_only(generated, tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    done = generated_sdk.generate(spec, tmp_path / "out", "--vorn-strict")
    assert done.returncode == 0, done.stderr
    assert "paths//generate/post: the success response lists application/x-ndjson beside JSON" in done.stderr
    strict, sound = _raw_methods(tmp_path / "out"), _raw_methods(generated[0])
    assert "iter_lines" not in strict["generate"] and "EventSource" not in strict["observe_stream"]
    assert "iter_lines" in sound["generate"] and "EventSource(_response)" in sound["observe_stream"]


def _raw_methods(sdk):
    raw = (sdk / "src" / "media" / "raw_client.py").read_text()
    return {block.split("(")[0]: block for block in raw.split("\n    def ")[1:]}
