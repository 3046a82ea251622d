"""A JSON request body that is a polymorphic base (an object whose discriminator maps its values to schemas that
extend it, as TypeSpec writes one) is sent as the oneOf of the mapped schemas beside that discriminator: the SDK is
the one of the document written so, whose method sends each variant. `--vorn-strict` leaves the endpoint out, as the
reference does, with the reason and that fix."""

import json

import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

STOP = "#/components/schemas/StopExecutionRequest"
RESUME = "#/components/schemas/ResumeExecutionRequest"
MAPPING = {"cancelled": STOP, "running": RESUME}


def spec(body_schema):
    extends = {"allOf": [{"$ref": "#/components/schemas/UpdateExecutionRequest"}]}
    return {
        "openapi": "3.0.0", "info": {"title": "Exec", "version": "1"},
        "paths": {"/executions/{id}": {"put": {
            "operationId": "updateExecution",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "requestBody": {"required": True, "content": {"application/json": {"schema": body_schema}}},
            "responses": {"204": {"description": "ok"}}}}},
        "components": {"schemas": {
            "UpdateExecutionRequest": {
                "type": "object", "required": ["status"],
                "properties": {"status": {"type": "string", "enum": ["running", "cancelled"]}},
                "discriminator": {"propertyName": "status", "mapping": MAPPING}},
            "StopExecutionRequest": {
                "type": "object", "required": ["status"],
                "properties": {"status": {"type": "string", "enum": ["cancelled"]}, "reason": {"type": "string"}},
                **extends},
            "ResumeExecutionRequest": {
                "type": "object", "required": ["status", "input"],
                "properties": {"status": {"type": "string", "enum": ["running"]},
                               "input": {"type": "object", "additionalProperties": {}}},
                **extends},
        }},
    }  # fmt: skip


DRIVER = """
import sys
import httpx
from exec import ExecApi
from exec.types import UpdateExecutionRequestBody_Cancelled, UpdateExecutionRequestBody_Running

with httpx.Client(timeout=5) as http:
    client = ExecApi(base_url=sys.argv[1], httpx_client=http)
    client.update_execution("e1", request=UpdateExecutionRequestBody_Cancelled(reason="stop"))
    client.update_execution("e2", request=UpdateExecutionRequestBody_Running(input={"n": 1}))
"""


def test_a_polymorphic_base_body_is_sent_as_the_union_of_its_mapping(tmp_path):
    document = tmp_path / "api.yaml"
    document.write_text(yaml.safe_dump(spec({"$ref": "#/components/schemas/UpdateExecutionRequest"})))
    strict = generated_sdk.generate(document, tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 0, strict.stderr
    assert strict.stderr.splitlines()[:-1] == [
        "tolvane: warning: paths//executions/{id}/put: endpoint left out: its JSON request body schema "
        "`#/components/schemas/UpdateExecutionRequest` is an object whose discriminator `status` maps its values to "
        "other schemas (a polymorphic base), which the SDK cannot send as one type; write the body's schema as a "
        f"oneOf of them beside that discriminator, `oneOf: [{{$ref: '{STOP}'}}, {{$ref: '{RESUME}'}}]` with "
        "`discriminator: {propertyName: status, mapping: ...}`"]

    sdk = generated_sdk.generate_quietly(document, tmp_path / "as-written")
    fixed = spec({"oneOf": [{"$ref": STOP}, {"$ref": RESUME}],
                  "discriminator": {"propertyName": "status", "mapping": MAPPING}})  # fmt: skip
    document.write_text(yaml.safe_dump(fixed))
    as_fixed = generated_sdk.generate_quietly(document, tmp_path / "fixed")
    for module in ("client.py", "raw_client.py", "types/update_execution_request_body.py"):
        assert (sdk / "src" / "exec" / module).read_text() == (as_fixed / "src" / "exec" / module).read_text(), module
    _, received = driven_sdk.drive(sdk, DRIVER, [respond(204), respond(204)])
    assert [(request.method, request.path, json.loads(request.body)) for request in received] == [
        ("PUT", "/executions/e1", {"status": "cancelled", "reason": "stop"}),
        ("PUT", "/executions/e2", {"status": "running", "input": {"n": 1}}),
    ]
