"""Pagination contracts that the reference gives no pager, driven sync and async against a real HTTP server on
127.0.0.1: items written in place (an object, {}, an array) are typed as the response model parses them, a dotted
`results` path is looked up step by step (a page without the object on the way has no items), and numbered pages
start from the page parameter's declared default. Under --vorn-strict such a contract is refused, as documented."""

import json
import os
import pathlib
import subprocess

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

DOCUMENT = """
openapi: 3.0.3
info: {title: Pages, version: '1'}
paths:
  /pets:
    get:
      operationId: listPets
      x-tolvane-pagination: {cursor: $request.cursor, next_cursor: $response.next, results: $response.data}
      parameters:
        - {name: cursor, in: query, schema: {type: string}}
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  next: {type: string}
                  data:
                    type: array
                    items: {type: object, required: [id], properties: {id: {type: integer}, name: {type: string}}}
  /owners:
    get:
      operationId: listOwners
      x-tolvane-pagination: {cursor: $request.cursor, next_cursor: $response.meta.next, results: $response.page.items}
      parameters:
        - {name: cursor, in: query, schema: {type: string}}
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  page: {type: object, properties: {items: {type: array, items: {type: string}}}}
                  meta: {type: object, properties: {next: {type: string}}}
  /notes:
    get:
      operationId: listNotes
      x-tolvane-pagination: {offset: $request.page, results: $response.data}
      parameters:
        - {name: page, in: query, schema: {type: integer, default: 0}}
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  data: {type: array, items: {}}
  /grid:
    get:
      operationId: listGrid
      x-tolvane-pagination: {offset: $request.page, results: $response.data}
      parameters:
        - {name: page, in: query, schema: {type: integer}}
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  data: {type: array, items: {type: array, items: {type: integer}}}
"""

SCRIPT = """
import asyncio, json, sys
import httpx
from pages import AsyncPagesApi, PagesApi

CALLS = ["list_pets", "list_owners", "list_notes", "list_grid"]


def shown(item):
    return {"id": item.id, "name": item.name} if hasattr(item, "id") else item


with httpx.Client(timeout=5) as http:
    client = PagesApi(base_url=sys.argv[1], httpx_client=http)
    for name in CALLS:
        pager = getattr(client, name)()
        print(json.dumps([type(pager).__name__, [[type(item).__name__, shown(item)] for item in pager]]))


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncPagesApi(base_url=sys.argv[1], httpx_client=http)
        for name in CALLS:
            pager = await getattr(client, name)()
            print(json.dumps([type(pager).__name__, [[type(item).__name__, shown(item)] async for item in pager]]))


asyncio.run(go())
"""

REPLIES = [
    respond(200, {"data": [{"id": 1, "name": "a"}, {"id": 2}], "next": "c2"}),
    respond(200, {"data": [{"id": 3}]}),
    respond(200, {"page": {"items": ["x", "y"]}, "meta": {"next": "n2"}}),
    respond(200, {"meta": {"next": ""}}),
    respond(200, {"data": [1, "two", {"three": 3}]}),
    respond(200, {"data": []}),
    respond(200, {"data": [[1, 2], [3]]}),
    respond(200, {"data": []}),
]


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    root = tmp_path_factory.mktemp("pages")
    (root / "openapi.yaml").write_text(DOCUMENT)
    return generated_sdk.generate_quietly(root / "openapi.yaml", root / "out")


def test_the_pagers_read_every_page(sdk: pathlib.Path) -> None:
    driven = driven_sdk.drive(sdk, SCRIPT, REPLIES + REPLIES)
    lines = [json.loads(line) for line in driven.stdout.splitlines()]
    expected = [
        ["SyncPager", [["ListPetsResponseDataItem", {"id": 1, "name": "a"}], ["ListPetsResponseDataItem", {"id": 2, "name": None}],
                       ["ListPetsResponseDataItem", {"id": 3, "name": None}]]],
        ["SyncPager", [["str", "x"], ["str", "y"]]],
        ["SyncPager", [["int", 1], ["str", "two"], ["dict", {"three": 3}]]],
        ["SyncPager", [["list", [1, 2]], ["list", [3]]]],
    ]  # fmt: skip
    assert lines[:4] == expected
    assert lines[4:] == [["AsyncPager", items] for _, items in expected]
    for passing in (driven.received[:8], driven.received[8:]):
        assert [request.path for request in passing] == [
            "/pets", "/pets?cursor=c2", "/owners", "/owners?cursor=n2", "/notes?page=0", "/notes?page=1",
            "/grid?page=1", "/grid?page=2",
        ]  # fmt: skip


def test_the_sdk_types_its_pagers(sdk: pathlib.Path) -> None:
    client = (sdk / "src" / "pages" / "client.py").read_text()
    for annotation in ("SyncPager[ListPetsResponseDataItem, ListPetsResponse]", "SyncPager[str, ListOwnersResponse]",
                       "SyncPager[typing.Any, ListNotesResponse]", "SyncPager[typing.List[int], ListGridResponse]"):
        assert annotation in client
    raw = (sdk / "src" / "pages" / "raw_client.py").read_text()
    assert raw.count("_items = _parsed_response.page.items if _parsed_response.page is not None else None") == 2
    assert raw.count("page = page if page is not None else 0") == 2
    assert raw.count("page = page if page is not None else 1") == 2


@pytest.mark.parametrize("contract, message", [
    ("{cursor: $request.cursor, next_cursor: $response.next, results: $response.data}",
     "the operation GET /pets's x-tolvane-pagination `results: $response.data` names an array whose items' schema "
     "gives no type the pager can name"),
    ("{cursor: $request.cursor, next_cursor: $response.next, results: $response.page.data}",
     "the operation GET /pets's x-tolvane-pagination `results: $response.page.data` names no property of the success "
     "response's schema"),
])  # fmt: skip
def test_vorn_strict_refuses_what_the_reference_gives_no_pager(tmp_path: pathlib.Path, contract, message) -> None:
    document = DOCUMENT.split("  /owners:")[0].replace(
        "{cursor: $request.cursor, next_cursor: $response.next, results: $response.data}", contract)
    document = document.replace("                  next: {type: string}\n",
                                "                  next: {type: string}\n                  page: {type: object, properties: {data: {type: array, items: {type: string}}}}\n")  # fmt: skip
    (tmp_path / "openapi.yaml").write_text(document)
    env = dict(os.environ, PATH=os.pathsep.join([str(generated_sdk.ROOT / ".venv" / "bin"), os.environ["PATH"]]))
    done = subprocess.run(
        [str(generated_sdk.tolvane_binary()), "--no-config", "generate", "--spec", "openapi.yaml", "--output", "out",
         "--vorn-strict"],
        cwd=tmp_path, env=env, capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    assert done.returncode == 1, done.stderr
    assert message in done.stderr
    assert not (tmp_path / "out").exists()
