"""Streams read as their media type says, with nothing dropped unseen: a success offered only as a JSON-lines media
type (`application/x-ndjson`, `application/json-seq`) is a stream of items without any streaming extension; a line
that does not parse, as JSON or as the item type, raises the error a whole body would give after the items before
it; and an event union whose discriminant has another Python name reads events that have no `event:` line by the
discriminant in their data; a cut POST stream is not sent again unasked. Sync and async, under pydantic 2 and 1."""

import json

import pytest
import yaml

from runtime.local_server import event_stream, respond

from . import driven_sdk, generated_sdk

EVENT = {"$ref": "#/components/schemas/Event"}


def _get(operation_id, content, **extensions):
    return {"get": {"operationId": operation_id, **extensions,
                    "responses": {"200": {"description": "ok", "content": content}}}}  # fmt: skip


SPEC = {
    "openapi": "3.0.3", "info": {"title": "Streams", "version": "1"},
    "paths": {
        "/events": _get("stream_events", {"application/x-ndjson": {"schema": EVENT}}),
        "/records": _get("stream_records", {"application/json-seq; charset=utf-8": {"schema": EVENT}}),
        "/lines": _get("stream_lines", {"application/json": {"schema": EVENT}},
                       **{"x-tolvane-streaming": {"format": "json"}}),
        "/changes": _get("changes", {"text/event-stream": {"schema": {
            "oneOf": [{"$ref": "#/components/schemas/Started"}, {"$ref": "#/components/schemas/Stopped"}],
            "discriminator": {"propertyName": "eventType", "mapping": {
                "started": "#/components/schemas/Started", "stopped": "#/components/schemas/Stopped"}}}}}),
        "/chat": {"post": {"operationId": "chat", "responses": {"200": {
            "description": "ok", "content": {"text/event-stream": {"schema": EVENT}}}}}},
        "/ticks": _get("ticks", {"text/event-stream": {"schema": EVENT}}),
    },
    "components": {"schemas": {
        "Event": {"type": "object", "required": ["type"],
                  "properties": {"type": {"type": "string"}, "id": {"type": "string"}}},
        "Started": {"type": "object", "required": ["eventType"],
                    "properties": {"eventType": {"type": "string"}, "at": {"type": "string"}}},
        "Stopped": {"type": "object", "required": ["eventType"],
                    "properties": {"eventType": {"type": "string"}, "code": {"type": "integer"}}},
    }},
}  # fmt: skip

# Each call's items, as [class name, wire form], and the error that ended it, as [class name, status, body].
DRIVER = """
import asyncio, json, sys
import httpx
from streams import AsyncStreamsApi, StreamsApi

CALLS = sys.argv[2].split(",")


def item(value):
    return [type(value).__name__, value.dict()]


def failure(error):
    body = getattr(error, "body", None)
    return [type(error).__name__, getattr(error, "status_code", None), getattr(body, "data", body)]


with httpx.Client(timeout=5) as http:
    client = StreamsApi(base_url=sys.argv[1], httpx_client=http)
    for name in CALLS:
        got = []
        try:
            for value in getattr(client, name)():
                got.append(item(value))
        except Exception as error:
            got.append(failure(error))
        print(json.dumps(got))


async def main():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncStreamsApi(base_url=sys.argv[1], httpx_client=http)
        for name in CALLS:
            got = []
            try:
                async for value in getattr(client, name)():
                    got.append(item(value))
            except Exception as error:
                got.append(failure(error))
            print(json.dumps(got))


asyncio.run(main())
"""

NDJSON = "application/x-ndjson"
# The U+2028 inside a string is no line end.
LINES = '{"type": "start", "id": "a\u2028b"}\n\n{"type": "finish"}\r\n'
CASES = [
    ("stream_events", respond(200, LINES, content_type=NDJSON),
     [["Event", {"type": "start", "id": "a\u2028b"}], ["Event", {"type": "finish"}]]),
    ("stream_records", respond(200, '\x1e{"type": "one"}\n\x1e{"type": "two"}\n',
                               content_type="application/json-seq"),
     [["Event", {"type": "one"}], ["Event", {"type": "two"}]]),
    ("stream_events", respond(200, '{"type": "one"}\nnot json\n{"type": "three"}\n', content_type=NDJSON),
     [["Event", {"type": "one"}], ["ApiError", 200, "not json"]]),
    ("stream_lines", respond(200, '{"type": "one"}\n{"id": "no type"}\n{"type": "three"}\n', content_type=NDJSON),
     [["Event", {"type": "one"}], ["ParsingError", 200, {"id": "no type"}]]),
    ("changes", respond(200, 'data: {"eventType": "started", "at": "x"}\n\ndata: {"eventType": "stopped", "code": 3}\n\n',
                        content_type="text/event-stream"),
     [["ChangesResponse_Started", {"eventType": "started", "at": "x"}],
      ["ChangesResponse_Stopped", {"eventType": "stopped", "code": 3}]]),
    # JSON that Python cannot hold (an integer of 5,000 digits) is no JSON to the reader.
    ("stream_events", respond(200, '{"type": "one"}\n{"type": ' + "1" * 5000 + "}\n", content_type=NDJSON),
     [["Event", {"type": "one"}], ["ApiError", 200, '{"type": ' + "1" * 5000 + "}"]]),
    # An event that is not JSON, or that its type refuses, ends the stream with the event as the error's body.
    ("ticks", respond(200, 'data: {"type": "a"}\n\ndata: not json\n\ndata: {"type": "c"}\n\n',
                      content_type="text/event-stream"),
     [["Event", {"type": "a"}], ["ApiError", 200, "not json"]]),
    ("ticks", respond(200, 'data: {"type": "a"}\n\ndata: {"id": "no type"}\n\n', content_type="text/event-stream"),
     [["Event", {"type": "a"}], ["ParsingError", 200, '{"id": "no type"}']]),
    ("ticks", respond(200, "data: " + "[" * 100_000 + "\n\n", content_type="text/event-stream"),
     [["ApiError", 200, "[" * 100_000]]),
    # A POST cut off after an event with an id is not sent again unasked.
    ("chat", event_stream(['id: 1\ndata: {"type": "a"}\n\n'], complete=False),
     [["Event", {"type": "a"}], ["SSEError", None, None]]),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory):
    root = tmp_path_factory.mktemp("json_lines")
    spec = root / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False, allow_unicode=True))
    generated_sdk.generate_or_fail(spec, root / "out")
    return root / "out"


@driven_sdk.EVERY_PYDANTIC
def test_streams_are_read_by_media_type_and_lose_no_line(sdk, python):
    calls = ",".join(name for name, _, _ in CASES)
    replies = [reply for _, reply, _ in CASES]
    stdout, received = driven_sdk.drive(sdk, DRIVER, [*replies, *replies], calls, python=python)
    expected = [outcome for _, _, outcome in CASES]
    assert [json.loads(line) for line in stdout.splitlines()] == [*expected, *expected]
    paths = {"stream_events": "/events", "stream_records": "/records", "stream_lines": "/lines"}
    assert [request.path for request in received] == [paths.get(name, f"/{name}") for name, _, _ in CASES * 2]


def _raw_methods(sdk):
    raw = (sdk / "src" / "streams" / "raw_client.py").read_text()
    return {block.split("(")[0]: block for block in raw.split("\n    def ")[1:]}


def test_vorn_strict_reads_the_media_types_as_the_reference_does(sdk, tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False, allow_unicode=True))
    generated_sdk.generate_or_fail(spec, tmp_path / "out", "--vorn-strict")
    strict, sound = _raw_methods(tmp_path / "out"), _raw_methods(sdk)
    assert "iter_lines" not in strict["stream_events"] and "_response.json()" in strict["stream_events"]
    assert "iter_lines" in sound["stream_events"]
    skipped = "except Exception:\n                                    pass"
    assert skipped in strict["stream_lines"] and skipped not in sound["stream_lines"]
    assert "Skipping SSE event" in strict["ticks"] and "Skipping SSE event" not in sound["ticks"]
