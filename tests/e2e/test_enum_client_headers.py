"""A header that most operations declare with an inline string enum (or const): the root client takes it once when one
value suits every operation, and each method takes it when the operations allow different values (one action name
per operation, as the JSON protocol of a large cloud provider's descriptions has it). Only `--vorn-strict` refuses
such a document, as Vorn does, and the fix it names generates."""

import json
import pathlib
import subprocess
import sys
import textwrap

from . import generated_sdk, sdk_soundness

# Builds the sync and async clients with the constructor arguments given, calls each method with its arguments
# against a mock transport, and prints the header of each request seen and the constructor's parameter names.
PROBE = """
import asyncio
import inspect
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from acme import AcmeApi, AsyncAcmeApi

header, constructor, calls = json.loads(sys.argv[2])
seen = []


def respond(request):
    seen.append(request.headers.get(header))
    return httpx.Response(200, json={"name": "n"})


client = AcmeApi(base_url="http://t", httpx_client=httpx.Client(transport=httpx.MockTransport(respond)), **constructor)
for method, arguments in calls:
    getattr(client, method)(**arguments)


async def call_async():
    client = AsyncAcmeApi(
        base_url="http://t", httpx_client=httpx.AsyncClient(transport=httpx.MockTransport(respond)), **constructor
    )
    for method, arguments in calls:
        await getattr(client, method)(**arguments)


asyncio.run(call_async())
print(json.dumps({"seen": seen, "constructor": sorted(inspect.signature(AcmeApi).parameters)}))
"""


def document(schemas: dict) -> str:
    """Three operations, each declaring the header X-Amz-Target with the schema given for it."""
    paths = {}
    for operation, schema in schemas.items():
        paths[f"/#X-Amz-Target=Svc.{operation}"] = {"post": {
            "operationId": operation,
            "parameters": [{"name": "X-Amz-Target", "in": "header", "required": True, "schema": schema}],
            "responses": {"200": {"description": "ok", "content": {"application/json": {
                "schema": {"type": "object", "properties": {"name": {"type": "string"}}}}}}}}}  # fmt: skip
    return json.dumps({"openapi": "3.0.0", "info": {"title": "Acme", "version": "1"}, "paths": paths})


OWN_VALUES = {name: {"type": "string", "enum": [f"Svc.{name}"]} for name in ("ListThings", "GetThing", "PutThing")}


def generated(tmp_path: pathlib.Path, text: str, *options: str) -> pathlib.Path:
    spec = tmp_path / "api.json"
    spec.write_text(text, encoding="utf-8")
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output, *options)
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    assert sdk_soundness.findings(output, spec) == []
    return output


def probe(output: pathlib.Path, constructor: dict, calls: list) -> dict:
    done = subprocess.run([sys.executable, "-c", PROBE, str(output / "src"),
                           json.dumps(["X-Amz-Target", constructor, calls])],
                          capture_output=True, text=True, timeout=120)  # fmt: skip
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def test_operations_that_allow_other_values_each_send_their_own(tmp_path: pathlib.Path) -> None:
    output = generated(tmp_path, document(OWN_VALUES))
    calls = [["list_things", {"amz_target": "Svc.ListThings"}], ["get_thing", {"amz_target": "Svc.GetThing"}]]
    done = probe(output, {}, calls)
    assert "amz_target" not in done["constructor"]
    assert done["seen"] == ["Svc.ListThings", "Svc.GetThing"] * 2


def test_a_value_every_operation_allows_is_given_once_to_the_client(tmp_path: pathlib.Path) -> None:
    shared = {"type": "string", "enum": ["true", "false"]}
    schemas = {"ListThings": shared, "GetThing": {"type": "string", "const": "true"}, "PutThing": shared}
    output = generated(tmp_path, document(schemas))
    done = probe(output, {"amz_target": "true"}, [["list_things", {}], ["get_thing", {}]])
    assert "amz_target" in done["constructor"]
    assert done["seen"] == ["true"] * 4


def test_vorn_strict_refuses_as_vorn_and_its_fix_generates(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.json"
    spec.write_text(document(OWN_VALUES), encoding="utf-8")
    result = generated_sdk.generate(spec, tmp_path / "refused", "--vorn-strict")
    assert result.returncode == 1 and not (tmp_path / "refused").exists()
    assert result.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: generator-missing-type: paths//#X-Amz-Target=Svc.ListThings/post/"
        "parameters/0/X-Amz-Target/schema; move the schema into components/schemas and refer to it with $ref "
        "(vorn-strict refusal)\n")
    fixed = json.loads(document(OWN_VALUES))
    fixed["components"] = {"schemas": {}}
    for key, item in fixed["paths"].items():
        parameter = item["post"]["parameters"][0]
        name = item["post"]["operationId"] + "Target"
        fixed["components"]["schemas"][name] = parameter["schema"]
        parameter["schema"] = {"$ref": f"#/components/schemas/{name}"}
    (tmp_path / "fixed").mkdir()
    generated(tmp_path / "fixed", json.dumps(fixed), "--vorn-strict")
