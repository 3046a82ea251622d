"""A property that is an allOf of a description and one inline anyOf (`points: {allOf: [{description}, {anyOf:
[string, object]}]}`) holds either payload of the anyOf: the SDK parses an encoded string and an object alike."""

import yaml

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

SPEC = {
    "openapi": "3.0.0", "info": {"title": "route", "version": "1"},
    "paths": {"/path": {"get": {
        "operationId": "get_path",
        "responses": {"200": {"description": "ok", "content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/Path"}}}}},
    }}},
    "components": {"schemas": {
        "EncodedLineString": {"type": "string"},
        "LineString": {"type": "object", "properties": {
            "type": {"type": "string"},
            "coordinates": {"type": "array", "items": {"type": "array", "items": {"type": "number"}}}}},
        "Path": {"type": "object", "properties": {
            "distance": {"type": "number"},
            "points": {"allOf": [
                {"description": "The geometry of the route."},
                {"anyOf": [{"$ref": "#/components/schemas/EncodedLineString"},
                           {"$ref": "#/components/schemas/LineString"}]},
            ]},
        }},
    }},
}  # fmt: skip

DRIVER = """
import sys
import httpx
from route import RouteApi, LineString

with httpx.Client(timeout=5) as http:
    client = RouteApi(base_url=sys.argv[1], httpx_client=http)
    for _ in range(2):
        points = client.get_path().points
        print(type(points).__name__, points.coordinates if isinstance(points, LineString) else points)
"""


def test_both_payloads_of_the_annotated_any_of_parse(tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)

    replies = [respond(200, {"distance": 1.5, "points": "_p~iF~ps|U"}),
               respond(200, {"points": {"type": "LineString", "coordinates": [[1.0, 2.0]]}})]  # fmt: skip
    stdout, _ = driven_sdk.drive(output, DRIVER, replies)
    assert stdout.splitlines() == ["str _p~iF~ps|U", "LineString [[1.0, 2.0]]"]
