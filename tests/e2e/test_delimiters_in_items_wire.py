"""A delimiter inside an item of a delimited value, as a real HTTP server on 127.0.0.1 receives it: the commas of a
simple path array or a form (explode false) query array and the pipes of a pipeDelimited query go between items as written and percent-encoded inside an
item, so ["a,b"] and ["a", "b"] are two requests (also on an httpx that percent-encodes every `|` of a query by
itself). A `Content-Type` given in the request options in another case than the
method's replaces it rather than going out beside it. Sync and async, under every pydantic installed and the httpx
floor."""

import pathlib

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

DOCUMENT = """
openapi: 3.0.3
info: {title: Commas, version: '1'}
paths:
  /search/{ids}:
    post:
      operationId: search
      parameters:
        - {name: ids, in: path, required: true, schema: {type: array, items: {type: string}}}
        - {name: pipes, in: query, style: pipeDelimited, explode: false, schema: {type: array, items: {type: string}}}
        - name: filter
          in: query
          style: form
          explode: false
          schema: {type: object, additionalProperties: {type: string}}
        - {name: tags, in: query, style: form, explode: false, schema: {type: array, items: {type: string}}}
      requestBody: {content: {application/octet-stream: {schema: {type: string, format: binary}}}}
      responses:
        '204': {description: ok}
"""

CALLS = [
    "client.search(['a,b', 'c'], pipes=['x|y', 'z'], filter={'k': 'v,w'}, tags=['t,u', 'v'], request=b'1')",
    "client.search(['a', 'b', 'c'], pipes=['x', 'y', 'z'], filter={'k': 'v', 'w': ''}, tags=['t', 'u', 'v'], request=b'2')",
    "client.search(['a'], request=b'3', request_options={'additional_headers': {'Content-Type': 'image/png'}})",
]

HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    root = tmp_path_factory.mktemp("commas")
    (root / "openapi.yaml").write_text(DOCUMENT)
    return generated_sdk.generate_quietly(root / "openapi.yaml", root / "out")


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_a_delimiter_inside_an_item_is_told_apart(sdk: pathlib.Path, python: pathlib.Path) -> None:
    _, received = driven_sdk.sync_and_async(sdk, python, "CommasApi", CALLS, [respond(204)] * len(CALLS))
    for passing in (received[: len(CALLS)], received[len(CALLS) :]):
        inside, between, typed = passing
        assert inside.path == "/search/a%2Cb,c?pipes=x%7Cy|z&filter=k,v%2Cw&tags=t%2Cu,v"
        assert between.path == "/search/a,b,c?pipes=x|y|z&filter=k,v,w,&tags=t,u,v"
        assert typed.headers["content-type"] == "image/png" and "content-type" not in typed.repeated
