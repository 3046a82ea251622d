"""A method that takes a union on a reference cycle (a search condition that holds conditions) has annotations that
resolve at import: typing.get_type_hints() of the method, asked before any call, gives the union of the real
classes, imported either way round; the call then sends its body. Under every pydantic installed, and with
--vorn-strict too (the alias module is bound again in both modes)."""

import pathlib

import pytest

from . import driven_sdk, generated_sdk

DOCUMENT = """
openapi: 3.1.0
info: {title: Books, version: '1'}
paths:
  /books/list:
    post:
      operationId: listBooks
      requestBody:
        content:
          application/json:
            schema:
              type: object
              properties:
                condition: {$ref: '#/components/schemas/Condition'}
      responses:
        '204': {description: ok}
components:
  schemas:
    Condition:
      oneOf:
        - $ref: '#/components/schemas/AnyOf'
        - $ref: '#/components/schemas/Title'
    AnyOf:
      type: object
      required: [anyOf]
      properties:
        anyOf: {type: array, items: {$ref: '#/components/schemas/Condition'}}
    Title:
      type: object
      required: [title]
      properties:
        title: {type: string}
"""

PROBE = """
import importlib, json, sys, typing
import httpx
sys.path.insert(0, sys.argv[1])
first = importlib.import_module("books.types." + sys.argv[2])  # the cycle entered from either end
import books
from books.types.condition import Condition

sent = []
client = books.BooksApi(base_url="http://t", httpx_client=httpx.Client(
    transport=httpx.MockTransport(lambda request: sent.append(request.read().decode()) or httpx.Response(204))))
hints = typing.get_type_hints(client.list_books)
members = [member for member in typing.get_args(hints["condition"]) if member is not type(None)]
client.list_books(condition=books.AnyOf(any_of=[books.Title(title="x"), books.AnyOf(any_of=[])]))
print(json.dumps([[member.__name__ for member in members], [m.__name__ for m in typing.get_args(Condition)], sent]))
"""


@pytest.fixture(scope="module", params=[(), ("--vorn-strict",)], ids=["default", "vorn-strict"])
def sdk(tmp_path_factory: pytest.TempPathFactory, request: pytest.FixtureRequest) -> pathlib.Path:
    root = tmp_path_factory.mktemp("books")
    (root / "openapi.yaml").write_text(DOCUMENT)
    result = generated_sdk.generate(root / "openapi.yaml", root / "out", *request.param)
    assert result.returncode == 0, result.stderr
    return root / "out"


@driven_sdk.EVERY_PYDANTIC
@pytest.mark.parametrize("first", ["condition", "any_of"])
def test_the_hints_resolve_before_any_call(sdk: pathlib.Path, python: pathlib.Path, first: str) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    members, alias_members, sent = driven_sdk.probe(python, PROBE, str(sdk / "src"), first)
    assert members == alias_members == ["AnyOf", "Title"]
    assert sent == ['{"condition":{"anyOf":[{"title":"x"},{"anyOf":[]}]}}']
