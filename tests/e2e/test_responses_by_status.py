"""Every status an operation declares reaches the caller as declared: a second 2xx status with a body of its own type
is read as that type (the method returns the union of the success types), also where that type is an inline object
or an array of them that the SDK defines for the status; an error status whose body is text, or that declares no
content, raises that status's error class with the text; a second 2xx status whose body may be null answers None;
and an error body that may be null raises its class with None."""

import json

import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk


def _json(schema):
    return {"application/json": {"schema": schema}}


def _ref(name):
    return {"$ref": f"#/components/schemas/{name}"}


SPEC = {
    "openapi": "3.1.0", "info": {"title": "jobs", "version": "1"},
    "paths": {
        "/jobs": {"post": {
            "operationId": "create_job",
            "responses": {
                "200": {"description": "done at once", "content": _json(_ref("Result"))},
                "202": {"description": "accepted", "content": _json(_ref("Job"))},
                "401": {"description": "denied", "content": _json(_ref("Problem"))},
                "404": {"description": "none", "content": {"text/plain": {"schema": {"type": "string"}}}},
            },
        }},
        "/jobs/{id}": {"get": {
            "operationId": "get_job",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {
                "200": {"description": "the job", "content": _json(_ref("Job"))},
                "201": {"description": "the same job", "content": _json(_ref("Job"))},
                "403": {"description": "refused", "content": {"text/html": {}}},
            },
        }},
        "/jobs/{id}/runs": {"post": {
            "operationId": "run_job",
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {
                "200": {"description": "ran at once", "content": _json(_ref("Result"))},
                "201": {"description": "a run started", "content": _json({
                    "type": "object", "required": ["runId"],
                    "properties": {"runId": {"type": "string"}, "state": {"type": "string", "enum": ["queued", "running"]}},
                })},
                "202": {"description": "the steps queued", "content": _json({
                    "type": "array", "items": {"type": "object", "properties": {"step": {"type": "integer"}}},
                })},
                "409": {"description": "busy"},
            },
        }},
        "/jobs/latest": {"get": {
            "operationId": "latest_job",
            "responses": {
                "200": {"description": "the job", "content": _json(_ref("Job"))},
                "201": {"description": "maybe none", "content": _json({"anyOf": [_ref("Job"), {"type": "null"}]})},
                "202": {"description": "a result or none", "content": _json({"anyOf": [_ref("Result"), {"type": "null"}]})},
            },
        }},
    },
    "components": {"schemas": {
        "Result": {"type": "object", "required": ["value"], "properties": {"value": {"type": "integer"}}},
        "Job": {"type": "object", "required": ["jobId"], "properties": {"jobId": {"type": "string"}}},
        "Problem": {"anyOf": [{"type": "string"}, _ref("Detail"), {"type": "null"}]},
        "Detail": {"type": "object", "properties": {"code": {"type": "integer"}}},
    }},
}  # fmt: skip

# Each call through the synchronous client, then the asynchronous one; a call prints what it returned (its class and
# fields) or the class, status and body of what it raised.
DRIVER = """
import asyncio, json, sys
import httpx
import pydantic
from jobs import AsyncJobsApi, JobsApi
from jobs.core.api_error import ApiError

CALLS = [
    lambda c: c.create_job(),
    lambda c: c.create_job(),
    lambda c: c.with_raw_response.create_job(),
    lambda c: c.create_job(),
    lambda c: c.create_job(),
    lambda c: c.create_job(),
    lambda c: c.get_job("j-1"),
    lambda c: c.get_job("j-1"),
    lambda c: c.get_job("j-1"),
    lambda c: c.run_job("j-1"),
    lambda c: c.run_job("j-1"),
    lambda c: c.with_raw_response.run_job("j-1"),
    lambda c: c.run_job("j-1"),
    lambda c: c.run_job("j-1"),
    lambda c: c.run_job("j-1"),
    lambda c: c.latest_job(),
    lambda c: c.latest_job(),
    lambda c: c.with_raw_response.latest_job(),
    lambda c: c.latest_job(),
]


def shown(value):
    if type(value).__name__ in ("HttpResponse", "AsyncHttpResponse"):
        return ["raw", value.status_code, shown(value.data)]
    if isinstance(value, pydantic.BaseModel):
        return [type(value).__name__, value.dict(by_alias=True, exclude_unset=True)]
    if isinstance(value, list):
        return [shown(item) for item in value]
    return value


def failed(e):
    return [type(e).__name__, e.status_code, shown(e.body)]


with httpx.Client(timeout=5) as http:
    client = JobsApi(base_url=sys.argv[1], httpx_client=http)
    for call in CALLS:
        try:
            print(json.dumps(shown(call(client))))
        except ApiError as e:
            print(json.dumps(failed(e)))


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncJobsApi(base_url=sys.argv[1], httpx_client=http)
        for call in CALLS:
            try:
                print(json.dumps(shown(await call(client))))
            except ApiError as e:
                print(json.dumps(failed(e)))


asyncio.run(go())
"""

REPLIES = [
    respond(200, {"value": 3}),
    respond(202, {"jobId": "j-1"}),
    respond(202, {"jobId": "j-2"}),
    respond(404, "no such job", content_type="text/plain"),
    respond(401, b"null", content_type="application/json"),
    respond(401, {"code": 7}),
    respond(200, {"jobId": "j-1"}),
    respond(201, {"jobId": "j-1"}),
    respond(403, "<p>refused</p>", content_type="text/html"),
    respond(200, {"value": 1}),
    respond(201, {"runId": "r-1", "state": "queued"}),
    respond(202, [{"step": 1}, {"step": 2}]),
    respond(201, {"state": "running"}),
    respond(409),
    respond(409, "busy", content_type="text/plain"),
    respond(200, {"jobId": "j-3"}),
    respond(201, b"null", content_type="application/json"),
    respond(202, b"null", content_type="application/json"),
    respond(202, {"value": 4}),
]

EXPECTED = [
    ["Result", {"value": 3}],
    ["Job", {"jobId": "j-1"}],
    ["raw", 202, ["Job", {"jobId": "j-2"}]],
    ["NotFoundError", 404, "no such job"],
    ["UnauthorizedError", 401, None],
    ["UnauthorizedError", 401, ["Detail", {"code": 7}]],
    ["Job", {"jobId": "j-1"}],
    ["Job", {"jobId": "j-1"}],
    ["ForbiddenError", 403, "<p>refused</p>"],
    ["Result", {"value": 1}],
    ["RunJob201Response", {"runId": "r-1", "state": "queued"}],
    ["raw", 202, [["RunJob202ResponseItem", {"step": 1}], ["RunJob202ResponseItem", {"step": 2}]]],
    # A 201 answer without what the 201 body requires is no answer the document allows.
    ["ParsingError", 201, {"state": "running"}],
    ["ConflictError", 409, ""],
    ["ConflictError", 409, "busy"],
    # A second status whose body may be null answers None where the first's may not.
    ["Job", {"jobId": "j-3"}],
    None,
    ["raw", 202, None],
    ["Result", {"value": 4}],
]


@driven_sdk.EVERY_PYDANTIC
def test_each_status_is_read_as_it_is_declared(tmp_path, python):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)

    stdout, received = driven_sdk.drive(output, DRIVER, [*REPLIES, *REPLIES], python=python)
    results = [json.loads(line) for line in stdout.splitlines()]
    assert results == [*EXPECTED, *EXPECTED]
    assert len(received) == 2 * len(REPLIES)

    client = (output / "src" / "jobs" / "client.py").read_text()
    assert "def create_job(self, *, request_options: typing.Optional[RequestOptions] = None) -> typing.Union[Result, Job]:" in client  # fmt: skip
    # A second status with the success response's own type leaves the method as it was.
    assert "def get_job(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> Job:" in client  # fmt: skip
    assert "-> typing.Union[Result, RunJob201Response, typing.List[RunJob202ResponseItem]]:" in client
    assert ") -> typing.Union[Job, typing.Optional[Result]]:" in client
    unauthorized = (output / "src" / "jobs" / "errors" / "unauthorized_error.py").read_text()
    # The class takes the text of an answer that is no JSON beside the body that may be null.
    assert "body: typing.Union[Problem, typing.Optional[str]]" in unauthorized
