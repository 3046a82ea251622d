"""A HEAD operation that declares a request body (IllumiDesk's copy check). The method sends HEAD requests without
the body, as it does for GET, and a warning says the body is left out; a caller can still send it with
`request_options`, and a real HTTP server on 127.0.0.1 receives it. Only --vorn-strict refuses the document, as the
reference does."""

import json
import pathlib
import typing

import httpx
import pytest
import yaml

from runtime.local_server import LocalServer, respond

from . import generated_sdk

PATH = "/v1/{namespace}/projects/project-copy-check/"
DOCUMENT = {
    "openapi": "3.0.3", "info": {"title": "Projects", "version": "1"},
    "servers": [{"url": "https://api.example.com"}],
    "paths": {PATH: {"head": {
        "operationId": "project_copy_check",
        "parameters": [{"name": "namespace", "in": "path", "required": True, "schema": {"type": "string"}}],
        "requestBody": {"required": True, "content": {"application/json": {"schema": {
            "type": "object", "required": ["project"], "properties": {"project": {"type": "string"}}}}}},
        "responses": {"200": {"description": "may copy"}, "404": {"description": "no such project"}},
    }}},
}  # fmt: skip


@pytest.fixture(scope="module")
def spec(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    written = tmp_path_factory.mktemp("headbody") / "api.yaml"
    written.write_text(yaml.safe_dump(DOCUMENT, sort_keys=False))
    return written


@pytest.fixture(scope="module")
def sdk(spec: pathlib.Path) -> typing.Iterator[pathlib.Path]:
    output = spec.parent / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    assert [line for line in result.stderr.splitlines() if "warning" in line] == [
        f"tolvane: warning: paths/{PATH}/head: request body left out: the SDK sends no body with HEAD requests"
    ]
    imported = generated_sdk.importable(output)
    next(imported)
    yield output
    next(imported, None)


def test_the_method_sends_head_without_the_body_unless_the_caller_adds_it(sdk: pathlib.Path) -> None:
    from projects import ProjectsApi

    server = LocalServer().start()
    try:
        server.queue(respond(200), respond(200))
        with httpx.Client(timeout=5) as http:
            client = ProjectsApi(base_url=server.base_url, httpx_client=http)
            client.project_copy_check(namespace="team")
            client.project_copy_check(
                namespace="team", request_options={"additional_body_parameters": {"project": "p-1"}}
            )
        plain, added = server.requests
    finally:
        server.stop()
    for request in (plain, added):
        assert (request.method, request.path) == ("HEAD", "/v1/team/projects/project-copy-check/")
    assert plain.body == b""
    assert json.loads(added.body) == {"project": "p-1"}


def test_vorn_strict_refuses_it_and_writes_nothing(spec: pathlib.Path) -> None:
    output = spec.parent / "strict"
    result = generated_sdk.generate(spec, output, "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: head-request-body: HEAD {PATH}; remove the request body, or make "
        "the operation another method (vorn-strict refusal)\n"
    )
    assert not output.exists()
