"""An error status that the document declares as JSON raises its declared class whatever the server answers with: an
HTML page (a framework's 404, a gateway's 502), a text line, an empty body or a page sent as JSON reach the caller
as that class with the body's text, and JSON that fits is still typed. The plain, raw and streamed methods alike,
sync and async; --vorn-strict keeps the reference's reading, in which such an answer raises the base ApiError."""

import json
import os
import pathlib
import subprocess
import sys

import pytest
import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

ERRORS = {
    "404": {"description": "no such item", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Missing"}}}},
    "500": {"description": "broken", "content": {"application/problem+json": {"schema": {"type": "string"}}}},
}
SPEC = {
    "openapi": "3.1.0", "info": {"title": "Shelf", "version": "1"},
    "paths": {
        "/items/{id}": {"get": {
            "operationId": "getItem",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {"200": {"description": "the item", "content": {"application/json": {
                "schema": {"$ref": "#/components/schemas/Item"}}}}, **ERRORS}}},
        "/items/{id}/file": {"get": {
            "operationId": "getItemFile",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {"200": {"description": "its bytes", "content": {"application/octet-stream": {
                "schema": {"type": "string", "format": "binary"}}}}, **ERRORS}}},
    },
    "components": {"schemas": {
        "Item": {"type": "object", "required": ["id"], "properties": {"id": {"type": "string"}}},
        "Missing": {"type": "object", "required": ["reason"], "properties": {"reason": {"type": "string"}}},
    }},
}  # fmt: skip

# Each call prints what it returned, or the class, status and body of what it raised (a model as its class and
# fields).
DRIVER = """
import asyncio, json, sys
import httpx
from shelf import AsyncShelfApi, ShelfApi
from shelf.core.api_error import ApiError

CALLS = sys.argv[2].split(",")


def shown(value):
    if hasattr(value, "dict"):
        return [type(value).__name__, value.dict()]
    if isinstance(value, bytes):
        return value.decode()
    return value


def failed(e):
    return [type(e).__name__, e.status_code, shown(e.body)]


def call(client, name):
    once = {"max_retries": 0}  # a 5xx answer is retried otherwise
    if name == "raw":
        return client.with_raw_response.get_item("1", request_options=once)
    if name == "file":
        return client.get_item_file("1", request_options=once)
    return client.get_item("1", request_options=once)


with httpx.Client(timeout=5) as http:
    client = ShelfApi(base_url=sys.argv[1], httpx_client=http)
    for name in CALLS:
        try:
            result = call(client, name)
            result = "".join(shown(chunk) for chunk in result) if name == "file" else shown(getattr(result, "data", result))
            print(json.dumps(result))
        except ApiError as e:
            print(json.dumps(failed(e)))


async def main():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncShelfApi(base_url=sys.argv[1], httpx_client=http)
        for name in CALLS:
            try:
                result = call(client, name)
                if name == "file":
                    result = "".join([shown(chunk) async for chunk in result])
                else:
                    result = await result
                    result = shown(getattr(result, "data", result))
                print(json.dumps(result))
            except ApiError as e:
                print(json.dumps(failed(e)))


asyncio.run(main())
"""

PAGE = "<html><body><h1>404 Not Found</h1></body></html>"
CASES = [
    ("item", respond(200, {"id": "1"}), ["Item", {"id": "1"}]),
    ("item", respond(404, PAGE, content_type="text/html; charset=utf-8"), ["NotFoundError", 404, PAGE]),
    ("raw", respond(404, PAGE, content_type="text/html"), ["NotFoundError", 404, PAGE]),
    ("item", respond(404, "no such item", content_type="text/plain"), ["NotFoundError", 404, "no such item"]),
    ("item", respond(404), ["NotFoundError", 404, ""]),
    # A proxy's page sent as JSON, and a body without a Content-Type, are no JSON either.
    ("item", respond(404, PAGE, content_type="application/json"), ["NotFoundError", 404, PAGE]),
    ("raw", respond(404, "gone"), ["NotFoundError", 404, "gone"]),
    ("item", respond(404, {"reason": "sold"}), ["NotFoundError", 404, ["Missing", {"reason": "sold"}]]),
    ("raw", respond(404, {"reason": "sold"}, content_type="application/problem+json"),
     ["NotFoundError", 404, ["Missing", {"reason": "sold"}]]),
    # JSON that does not fit the declared body is a broken contract, as for a success.
    ("item", respond(404, {"code": 1}), ["ParsingError", 404, {"code": 1}]),
    ("item", respond(500, "<h1>Internal Server Error</h1>", content_type="text/html"),
     ["InternalServerError", 500, "<h1>Internal Server Error</h1>"]),
    ("item", respond(500, '"down"', content_type="application/problem+json"), ["InternalServerError", 500, "down"]),
    ("item", respond(502, "<h1>Bad Gateway</h1>", content_type="text/html"), ["ApiError", 502, "<h1>Bad Gateway</h1>"]),
    ("file", respond(200, b"abc", content_type="application/octet-stream"), "abc"),
    ("file", respond(404, PAGE, content_type="text/html"), ["NotFoundError", 404, PAGE]),
    ("file", respond(404), ["NotFoundError", 404, ""]),
    ("file", respond(404, {"reason": "sold"}), ["NotFoundError", 404, ["Missing", {"reason": "sold"}]]),
]  # fmt: skip

# Under --vorn-strict every error body is parsed as JSON: what is no JSON raises the base ApiError.
STRICT_CASES = [
    ("item", respond(404, PAGE, content_type="text/html"), ["ApiError", 404, PAGE]),
    ("file", respond(404), ["ApiError", 404, ""]),
    ("item", respond(404, {"reason": "sold"}), ["NotFoundError", 404, ["Missing", {"reason": "sold"}]]),
]  # fmt: skip


@pytest.fixture(scope="module")
def spec(tmp_path_factory):
    path = tmp_path_factory.mktemp("error_answers") / "api.yaml"
    path.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    return path


def _driven(sdk, cases, python):
    calls = ",".join(name for name, _, _ in cases)
    replies = [reply for _, reply, _ in cases]
    stdout, received = driven_sdk.drive(sdk, DRIVER, [*replies, *replies], calls, python=python)
    assert len(received) == 2 * len(cases)
    return [json.loads(line) for line in stdout.splitlines()]


@driven_sdk.EVERY_PYDANTIC
def test_an_error_answer_of_any_media_type_raises_its_declared_class(spec, tmp_path, python):
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    expected = [outcome for _, _, outcome in CASES]
    assert _driven(tmp_path / "out", CASES, python) == [*expected, *expected]
    # The class takes the text beside its declared body; one whose body is text already is written as before.
    errors = tmp_path / "out" / "src" / "shelf" / "errors"
    assert "body: typing.Union[Missing, str]," in (errors / "not_found_error.py").read_text()
    assert "def __init__(self, body: str," in (errors / "internal_server_error.py").read_text()


def test_vorn_strict_reads_every_error_body_as_json(spec, tmp_path):
    generated_sdk.generate_or_fail(spec, tmp_path / "out", "--vorn-strict")
    expected = [outcome for _, _, outcome in STRICT_CASES]
    assert _driven(tmp_path / "out", STRICT_CASES, driven_sdk.PYTHONS[0]) == [*expected, *expected]
    assert "body: Missing," in (tmp_path / "out" / "src" / "shelf" / "errors" / "not_found_error.py").read_text()


def test_compare_explains_the_text_of_error_answers(spec, tmp_path):
    # The reference reads every error body as JSON, as --vorn-strict does for an error declared as JSON alone.
    (tmp_path / "spec.yml").write_text(spec.read_text())
    command = ('tolvane --no-config generate --spec "$TOLVANE_REFERENCE_SPEC" --output "$TOLVANE_REFERENCE_OUTPUT"'
               " --vorn-strict >/dev/null")  # fmt: skip
    (tmp_path / "tolvane.yml").write_text(f"spec: spec.yml\nreference: {{command: '{command}'}}\n")
    binary = generated_sdk.tolvane_binary().resolve()
    path = os.pathsep.join([str(binary.parent), str(pathlib.Path(sys.executable).parent), os.environ.get("PATH", "")])
    done = subprocess.run([str(binary), "compare", "--json", "-"], cwd=tmp_path, capture_output=True, text=True,
                          timeout=120, env={**os.environ, "PATH": path})  # fmt: skip
    assert done.returncode == 0, done.stderr
    departures = json.loads(done.stdout)["results"][0]["comparison"]["departures"]
    assert {(departure["id"], departure["file"]) for departure in departures} == {
        ("responses-read-by-status", "src/shelf/raw_client.py"),
        ("responses-read-by-status", "src/shelf/errors/not_found_error.py"),
    }
