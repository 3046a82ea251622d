"""A oneOf with a discriminator whose members do not all require its property: a payload without the property,
which such a member's schema allows, parses as that member with its tag as the default, and a payload with the tag
still parses as the member the tag names, under pydantic 2 and 1. A union that a server-sent event stream yields
keeps pydantic's discriminator, which the runtime fills from the event's name."""


import pytest
import yaml

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

def _condition(tag, field, required):
    return {"type": "object", "required": required, "properties": {
        "condition_type": {"type": "string", "enum": [tag]},
        "field": {"type": "string", "enum": [field]},
        "op": {"type": "string"},
    }}  # fmt: skip


SPEC = {
    "openapi": "3.0.3", "info": {"title": "segments", "version": "1"},
    "paths": {
        "/conditions": {"get": {
            "operationId": "list_conditions",
            "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": {
                "type": "array", "items": {"$ref": "#/components/schemas/Condition"}}}}}},
        }},
        "/events": {"get": {
            "operationId": "stream_events",
            "responses": {"200": {"description": "ok", "content": {"text/event-stream": {"schema": {
                "$ref": "#/components/schemas/Event"}}}}},
        }},
    },
    "components": {"schemas": {
        "Condition": {
            "discriminator": {"propertyName": "condition_type"},
            "oneOf": [_condition("Aim", "aim", ["field", "op"]),
                      _condition("Date", "timestamp_opt", ["condition_type", "field"])],
        },
        "Event": {
            "discriminator": {"propertyName": "event"},
            "oneOf": [{"type": "object", "properties": {"event": {"type": "string", "enum": ["started"]}}},
                      {"type": "object", "properties": {"event": {"type": "string", "enum": ["stopped"]},
                                                         "code": {"type": "integer"}}}],
        },
    }},
}  # fmt: skip

CONDITIONS = [
    {"field": "aim", "op": "open"},
    {"condition_type": "Date", "field": "timestamp_opt"},
    {"condition_type": "Aim", "field": "aim", "op": "clicked"},
]

DRIVER = """
import sys
import httpx
from segments import SegmentsApi

with httpx.Client(timeout=5) as http:
    client = SegmentsApi(base_url=sys.argv[1], httpx_client=http)
    for condition in client.list_conditions():
        print(type(condition).__name__, condition.condition_type, condition.field, condition.op)
    for event in client.stream_events():
        print(type(event).__name__, event.event)
"""

EVENTS = 'event: stopped\ndata: {"code": 3}\n\nevent: started\ndata: {}\n\n'


@pytest.fixture(scope="module")
def sdk(tmp_path_factory):
    root = tmp_path_factory.mktemp("segments")
    spec = root / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    generated_sdk.generate_or_fail(spec, root / "out")
    return root / "out"


@driven_sdk.EVERY_PYDANTIC
def test_a_payload_without_the_discriminant_parses_as_its_member(sdk, python):
    replies = [respond(200, CONDITIONS), respond(200, EVENTS, content_type="text/event-stream")]
    stdout, _ = driven_sdk.drive(sdk, DRIVER, replies, python=python)
    assert stdout.splitlines() == [
        "Condition_Aim Aim aim open",
        "Condition_Date Date timestamp_opt None",
        "Condition_Aim Aim aim clicked",
        "Event_Stopped stopped",
        "Event_Started started",
    ]


def test_only_the_union_whose_member_may_omit_it_loses_the_discriminator(sdk):
    types = sdk / "src" / "segments" / "types"
    assert "Condition = typing.Union[Condition_Aim, Condition_Date]" in (types / "condition.py").read_text()
    assert "typing_extensions" not in (types / "condition.py").read_text()
    assert 'pydantic.Field(discriminator="event")' in (types / "event.py").read_text()
