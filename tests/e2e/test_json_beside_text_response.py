"""A success response that offers a vendor JSON media type (`application/vnd.rev.transcript+json`, a `$ref`) beside
`text/plain` is typed by the JSON schema, so the SDK parses the JSON into that model rather than handing back the
body's text; a response that offers only text still returns the text, and one that may also come back empty (a 204
beside the 200) returns None for the empty body."""

import yaml

from runtime.local_server import respond

from . import generated_sdk, driven_sdk


def _ok(content):
    return {"description": "ok", "content": content}


TRANSCRIPT = {"$ref": "#/components/schemas/Transcript"}
ACCEPT = {"name": "Accept", "in": "header", "required": False,
          "schema": {"type": "string", "enum": ["application/vnd.rev.transcript+json", "text/plain"]}}  # fmt: skip

SPEC = {
    "openapi": "3.0.0", "info": {"title": "transcripts", "version": "1"},
    "paths": {
        "/jobs/{id}/transcript": {"get": {
            "operationId": "get_transcript",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}, ACCEPT],
            "responses": {"200": _ok({"application/vnd.rev.transcript+json": {"schema": TRANSCRIPT},
                                      "text/plain": {"schema": {"type": "string"}}})},
        }},
        "/jobs/{id}/draft": {"get": {
            "operationId": "get_draft",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {"200": _ok({"application/vnd.rev.transcript+json": {"schema": TRANSCRIPT},
                                      "text/plain": {"schema": {"type": "string"}}}),
                          "204": {"description": "not ready"}},
        }},
        "/jobs/{id}/caption": {"get": {
            "operationId": "get_caption",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {"200": _ok({"text/plain": {"schema": {"type": "string"}}})},
        }},
    },
    "components": {"schemas": {
        "Monologue": {"type": "object", "properties": {"speaker": {"type": "integer"}, "text": {"type": "string"}}},
        "Transcript": {"type": "object", "properties": {
            "monologues": {"type": "array", "items": {"$ref": "#/components/schemas/Monologue"}}}},
    }},
}  # fmt: skip

DRIVER = """
import sys
import httpx
from transcripts import TranscriptsApi

with httpx.Client(timeout=5) as http:
    client = TranscriptsApi(base_url=sys.argv[1], httpx_client=http)
    transcript = client.get_transcript("j1")
    print(type(transcript).__name__, [(m.speaker, m.text) for m in transcript.monologues])
    print(type(client.get_draft("j1")).__name__)
    print(repr(client.get_draft("j1")))
    print(repr(client.get_caption("j1")))
"""

TRANSCRIPT_BODY = {"monologues": [{"speaker": 1, "text": "Hello World."}]}


def test_vendor_json_beside_text_is_parsed_into_the_declared_model(tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)

    vendor_json = "application/vnd.rev.transcript+json"
    replies = [
        respond(200, TRANSCRIPT_BODY, content_type=vendor_json),
        respond(200, TRANSCRIPT_BODY, content_type=vendor_json),
        respond(204),
        respond(200, "Speaker 1: Hello World.", content_type="text/plain"),
    ]
    stdout, _ = driven_sdk.drive(output, DRIVER, replies)
    assert stdout.splitlines() == [
        "Transcript [(1, 'Hello World.')]",
        "Transcript",
        "None",
        "'Speaker 1: Hello World.'",
    ]
