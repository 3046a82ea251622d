"""A delimited style in an application/x-www-form-urlencoded body, as a real HTTP server on 127.0.0.1 receives it:
the delimiters between the items of a `form` (explode false) or `pipeDelimited` array go as written and those inside
an item percent-encoded, as in a query, so ["a,b"] and ["a", "b"] are two bodies; an array without a style repeats
its field. Sync and async, under every pydantic installed and the httpx floor."""

import pathlib

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

DOCUMENT = """
openapi: 3.0.3
info: {title: Formy, version: '1'}
paths:
  /things:
    post:
      operationId: makeThing
      requestBody:
        required: true
        content:
          application/x-www-form-urlencoded:
            schema:
              type: object
              properties:
                tags: {type: array, items: {type: string}}
                pipes: {type: array, items: {type: string}}
                plain: {type: array, items: {type: string}}
                flag: {type: boolean}
            encoding:
              tags: {style: form, explode: false}
              pipes: {style: pipeDelimited, explode: false}
      responses:
        '204': {description: ok}
"""

CALLS = [
    "client.make_thing(tags=['a,b', 'c'], pipes=['x|y'], plain=['p q', 'r&s'], flag=True)",
    "client.make_thing(tags=['a', 'b', 'c'], pipes=['x', 'y'], plain=['p q', 'r&s'], flag=False)",
    "client.make_thing(plain=['a,b'])",
]

HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    root = tmp_path_factory.mktemp("formy")
    (root / "openapi.yaml").write_text(DOCUMENT)
    return generated_sdk.generate_quietly(root / "openapi.yaml", root / "out")


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_a_delimiter_inside_a_form_item_is_told_apart(sdk: pathlib.Path, python: pathlib.Path) -> None:
    _, received = driven_sdk.sync_and_async(sdk, python, "FormyApi", CALLS, [respond(204)] * len(CALLS))
    for passing in (received[: len(CALLS)], received[len(CALLS) :]):
        inside, between, unstyled = passing
        assert inside.body == b"tags=a%2Cb,c&pipes=x%7Cy&plain=p+q&plain=r%26s&flag=true"
        assert between.body == b"tags=a,b,c&pipes=x|y&plain=p+q&plain=r%26s&flag=false"
        assert unstyled.body == b"plain=a%2Cb"
        for request in passing:
            assert request.headers["content-type"] == "application/x-www-form-urlencoded"
