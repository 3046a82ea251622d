"""Two operations that give one method of one client, or a method named like a sub-client of its client: the client
object would keep one of the two and an operation would be lost. The later method is named apart (`name_2`), in
the client, its async and raw twins, reference.md and the README, with one warning that names it and the extension
that chooses a name; only --vorn-strict refuses such a document, as the reference does."""

import asyncio
import pathlib

import httpx
import pytest

from . import generated_sdk, sdk_soundness
from .bound_twice import names_bound_twice

DOCUMENT = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /dealers:
    get:
      operationId: listDealers
      tags: [dealers]
      responses:
        "200": {description: ok, content: {application/json: {schema: {type: array, items: {type: string}}}}}
  /dealers/{id}:
    get:
      operationId: list_dealers
      tags: [dealers]
      parameters: [{name: id, in: path, required: true, schema: {type: string}}]
      responses:
        "200": {description: ok, content: {application/json: {schema: {type: object, properties: {id: {type: string}}}}}}
  /models/{id}:
    parameters: [{name: id, in: path, required: true, schema: {type: string}}]
    put: {operationId: updateModel, tags: [models], responses: {"204": {description: ok}}}
    patch: {operationId: updateModel, tags: [models], responses: {"204": {description: ok}}}
  /search:
    get: {operationId: search, responses: {"204": {description: ok}}}
  /search/all:
    get: {operationId: find, tags: [search], responses: {"204": {description: ok}}}
"""

WARNINGS = [
    "tolvane: warning: paths//dealers/{id}/get: its method is `dealers.list_dealers_2`, named apart from "
    "`dealers.list_dealers` since GET /dealers gives `dealers.list_dealers` too; choose its name with "
    "x-tolvane-sdk-method-name",
    "tolvane: warning: paths//models/{id}/patch: its method is `models.update_model_2`, named apart from "
    "`models.update_model` since PUT /models/{id} gives `models.update_model` too; choose its name with "
    "x-tolvane-sdk-method-name",
    "tolvane: warning: paths//search/get: its method is `search_2`, named apart from `search` since the sub-client "
    "`search` has that name; choose its name with x-tolvane-sdk-method-name",
]


@pytest.fixture(scope="module")
def acme(tmp_path_factory: pytest.TempPathFactory):
    directory = tmp_path_factory.mktemp("methods_named_apart")
    (directory / "api.yaml").write_text(DOCUMENT)
    result = generated_sdk.generate(directory / "api.yaml", directory / "out")
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == WARNINGS
    # It imports, binds no name twice and keeps a method for every operation.
    assert sdk_soundness.findings(directory / "out", directory / "api.yaml") == []
    yield directory / "out"


def test_the_renamed_methods_are_written_and_documented(acme: pathlib.Path) -> None:
    package = acme / "src" / "acme"
    for module in ("client.py", "raw_client.py"):
        text = (package / "dealers" / module).read_text()
        assert text.count("def list_dealers(") == 2 and text.count("def list_dealers_2(") == 2, module
        text = (package / "models" / module).read_text()
        assert text.count("def update_model(") == 2 and text.count("def update_model_2(") == 2, module
    root = (package / "client.py").read_text()
    assert root.count("def search_2(") == 2 and "def search(" in root
    reference = (acme / "reference.md").read_text()
    for call in ("client.dealers.list_dealers_2(", "client.models.update_model_2(", "client.search_2("):
        assert call in reference


def test_every_operation_is_reached_through_its_own_method(acme: pathlib.Path) -> None:
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append(f"{request.method} {request.url.path}")
        if request.url.path == "/dealers":
            return httpx.Response(200, json=["a"])
        if request.url.path.startswith("/dealers/"):
            return httpx.Response(200, json={"id": "7"})
        return httpx.Response(204)

    for _ in generated_sdk.importable(acme):
        from acme import AcmeApi, AsyncAcmeApi

        http = httpx.Client(transport=httpx.MockTransport(answer))
        client = AcmeApi(base_url="https://api.example", httpx_client=http)
        assert client.dealers.list_dealers() == ["a"]
        assert client.dealers.list_dealers_2("7").id == "7"
        assert client.dealers.with_raw_response.list_dealers_2("7").data.id == "7"
        client.models.update_model("m")
        client.models.update_model_2("m")
        client.search_2()
        client.search.find()

        async def calls() -> None:
            http = httpx.AsyncClient(transport=httpx.MockTransport(answer))
            client = AsyncAcmeApi(base_url="https://api.example", httpx_client=http)
            assert (await client.dealers.list_dealers_2("8")).id == "7"
            await client.models.update_model_2("n")
            await client.search_2()

        asyncio.run(calls())
    assert sent == [
        "GET /dealers", "GET /dealers/7", "GET /dealers/7", "PUT /models/m", "PATCH /models/m", "GET /search",
        "GET /search/all", "GET /dealers/8", "PATCH /models/n", "GET /search",
    ]


def test_vorn_strict_refuses_each_clash_and_the_named_fix_generates(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(DOCUMENT)
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert (result.returncode, result.stderr) == (
        1,
        f"tolvane: invalid OpenAPI document {spec}: generator-lint-failure: GET /search root method and sub-client "
        "search; name the method apart from the sub-client with another operationId (vorn-strict refusal)\n",
    )
    text = DOCUMENT.replace("operationId: search,", "operationId: searchAll,")
    spec.write_text(text)
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert (result.returncode, result.stderr) == (
        1,
        f"tolvane: invalid OpenAPI document {spec}: sdk-method-collision: GET /dealers and GET /dealers/{{id}} both "
        "give the method dealers.list_dealers; so do: PUT /models/{id} and PATCH /models/{id} both give the method "
        "models.update_model; give one of them another name with x-tolvane-sdk-method-name (vorn-strict: Vorn refuses "
        "this document)\n",
    )
    named = "operationId: list_dealers\n      x-tolvane-sdk-method-name: get_dealer\n"
    text = text.replace("operationId: list_dealers\n", named)
    text = text.replace("patch: {operationId: updateModel,", "patch: {operationId: patchModel,")
    spec.write_text(text)
    result = generated_sdk.generate(spec, tmp_path / "fixed", "--vorn-strict")
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr
    assert "def get_dealer(" in (tmp_path / "fixed" / "src" / "acme" / "dealers" / "client.py").read_text()


# A method named like what its client binds itself (`with_raw_response`), and methods beside a sub-client named
# apart from the SDK's own `errors` package: they are named apart from the names as finally written.
OWN_NAMES = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /errors:
    get:
      operationId: errors
      responses:
        "200": {description: ok, content: {application/json: {schema: {type: string}}}}
        "404": {description: missing, content: {application/json: {schema: {type: object, properties: {reason: {type: string}}}}}}
    post: {operationId: postErrors, x-tolvane-sdk-method-name: errors, responses: {"204": {description: ok}}}
  /errors/all:
    get: {operationId: listAll, tags: [errors], responses: {"204": {description: ok}}}
  /raw:
    get:
      operationId: withRawResponse
      responses: {"200": {description: ok, content: {application/json: {schema: {type: string}}}}}
  /reports/raw:
    get: {operationId: with_raw_response, tags: [reports], responses: {"204": {description: ok}}}
"""

OWN_NAME_WARNINGS = [
    "tolvane: warning: paths//errors/all/get: the sub-client `errors` is written as `errors_` (`client.errors_`), "
    "apart from the SDK's own `errors`",
    "tolvane: warning: paths//errors/post: its method is `errors_2`, named apart from `errors` since GET /errors "
    "gives `errors` too; choose its name with x-tolvane-sdk-method-name",
    "tolvane: warning: paths//raw/get: its method is `with_raw_response_2`, named apart from `with_raw_response` "
    "since its client binds `with_raw_response` itself; choose its name with x-tolvane-sdk-method-name",
    "tolvane: warning: paths//reports/raw/get: its method is `reports.with_raw_response_2`, named apart from "
    "`reports.with_raw_response` since its client binds `with_raw_response` itself; choose its name with "
    "x-tolvane-sdk-method-name",
]


def test_methods_are_named_apart_from_the_clients_own_and_final_names(tmp_path: pathlib.Path) -> None:
    (tmp_path / "api.yaml").write_text(OWN_NAMES)
    result = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == OWN_NAME_WARNINGS
    assert sdk_soundness.findings(tmp_path / "out", tmp_path / "api.yaml") == []
    assert names_bound_twice(tmp_path / "out") == []
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append(f"{request.method} {request.url.path}")
        return httpx.Response(200, json="s") if request.method == "GET" and "reports" not in str(request.url) \
            else httpx.Response(204)  # fmt: skip

    for _ in generated_sdk.importable(tmp_path / "out"):
        from acme import AcmeApi, AsyncAcmeApi

        http = httpx.Client(transport=httpx.MockTransport(answer))
        client = AcmeApi(base_url="https://api.example", httpx_client=http)
        assert client.errors() == "s"
        client.errors_2()
        client.errors_.list_all()
        assert client.with_raw_response_2() == "s"
        assert client.with_raw_response.with_raw_response_2().data == "s"
        client.reports.with_raw_response_2()
        assert client.reports.with_raw_response.with_raw_response_2().data is None

        async def calls() -> None:
            http = httpx.AsyncClient(transport=httpx.MockTransport(answer))
            client = AsyncAcmeApi(base_url="https://api.example", httpx_client=http)
            assert await client.with_raw_response_2() == "s"
            await client.reports.with_raw_response_2()

        asyncio.run(calls())
    assert sent == ["GET /errors", "POST /errors", "GET /errors/all", "GET /raw", "GET /raw", "GET /reports/raw",
                    "GET /reports/raw", "GET /raw", "GET /reports/raw"]  # fmt: skip


# No operationId, and a summary that gives no name (a lone mark, or Japanese text): the method is named from the HTTP
# method and the path, where Vorn's name is empty.
SUMMARIES = """\
openapi: 3.0.3
info: {title: Shop, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /tags:
    get: {operationId: listTags, responses: {"204": {description: ok}}}
  /tags/{tagId}:
    parameters: [{name: tagId, in: path, required: true, schema: {type: integer}}]
    post: {summary: '"', responses: {"204": {description: ok}}}
    delete: {summary: タグの削除, responses: {"204": {description: ok}}}
"""


def test_a_summary_that_gives_no_name_names_the_method_from_its_path(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(SUMMARIES)
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr
    assert sdk_soundness.findings(tmp_path / "out", spec) == []
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append(f"{request.method} {request.url.path}")
        return httpx.Response(204)

    for _ in generated_sdk.importable(tmp_path / "out"):
        from shop import AsyncShopApi, ShopApi

        client = ShopApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
        client.post_tags_tag_id(1)
        client.delete_tags_tag_id(2)
        asynchronous = AsyncShopApi(
            base_url="https://api.example", httpx_client=httpx.AsyncClient(transport=httpx.MockTransport(answer))
        )
        asyncio.run(asynchronous.delete_tags_tag_id(3))
    assert sent == ["POST /tags/1", "DELETE /tags/2", "DELETE /tags/3"]
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert (result.returncode, result.stderr) == (
        1,
        f"tolvane: invalid OpenAPI document {spec}: generator-lint-failure: POST /tags/{{tagId}} method name is empty; "
        "so do: DELETE /tags/{tagId} method name is empty; give the operation an operationId with a letter (vorn-strict refusal)\n",
    )
    spec.write_text(SUMMARIES.replace("post: {summary", "post: {operationId: tagIt, summary"))
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert (result.returncode, result.stderr) == (
        1,
        f"tolvane: invalid OpenAPI document {spec}: generator-lint-failure: DELETE /tags/{{tagId}} method name is "
        "empty; give the operation an operationId with a letter (vorn-strict refusal)\n",
    )
    spec.write_text(SUMMARIES.replace("post: {summary", "post: {operationId: tagIt, summary").replace(
        "delete: {summary", "delete: {operationId: untag, summary"))
    result = generated_sdk.generate(spec, tmp_path / "fixed", "--vorn-strict")
    assert result.returncode == 0, result.stderr


# Methods named like a module or builtin that a later line of their class body reads when the class is defined:
# the annotations of the methods after them (typing, str, dt), a streaming raw method's contextlib decorator, the
# property decorator of the sub-client attributes. Each hiding one takes a trailing underscore; `bytes`, which nothing
# after it reads, and `typing` as the last method of its sub-client keep their names.
CLASS_READS = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /a: {get: {operationId: typing, responses: {"204": {description: ok}}}}
  /b: {get: {operationId: str, responses: {"204": {description: ok}}}}
  /c: {get: {operationId: dt, responses: {"204": {description: ok}}}}
  /d:
    get:
      operationId: find
      parameters:
        - {name: q, in: query, schema: {type: string}}
        - {name: day, in: query, schema: {type: string, format: date}}
      responses: {"204": {description: ok}}
  /e: {get: {operationId: contextlib, responses: {"204": {description: ok}}}}
  /f:
    get:
      operationId: download
      responses: {"200": {description: ok, content: {application/octet-stream: {schema: {type: string, format: binary}}}}}
  /g: {get: {operationId: property, responses: {"204": {description: ok}}}}
  /h: {get: {operationId: bytes, responses: {"204": {description: ok}}}}
  /s/a: {get: {operationId: listAll, tags: [sub], responses: {"204": {description: ok}}}}
  /s/b: {get: {operationId: typing, tags: [sub], responses: {"204": {description: ok}}}}
"""


def test_methods_hiding_what_their_class_reads_later_take_an_underscore(tmp_path: pathlib.Path) -> None:
    (tmp_path / "api.yaml").write_text(CLASS_READS)
    result = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == [
        f"tolvane: warning: paths//{path}/get: its method is `{name}_`, named apart from `{name}` since its client's "
        f"class reads `{name}` after it; choose its name with x-tolvane-sdk-method-name"
        for path, name in (("a", "typing"), ("b", "str"), ("c", "dt"), ("e", "contextlib"), ("g", "property"))
    ]
    assert sdk_soundness.findings(tmp_path / "out", tmp_path / "api.yaml") == []
    reference = (tmp_path / "out" / "reference.md").read_text()
    for call in ("client.typing_(", "client.str_(", "client.dt_(", "client.contextlib_(", "client.property_(",
                 "client.bytes(", "client.sub.typing("):  # fmt: skip
        assert call in reference
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append(f"{request.method} {request.url.path}?{request.url.query.decode()}")
        return httpx.Response(200, content=b"xyz") if request.url.path == "/f" else httpx.Response(204)

    for _ in generated_sdk.importable(tmp_path / "out"):
        from acme import AcmeApi, AsyncAcmeApi

        http = httpx.Client(transport=httpx.MockTransport(answer))
        client = AcmeApi(base_url="https://api.example", httpx_client=http)
        client.typing_()
        client.str_()
        client.dt_()
        import datetime

        client.find(q="w", day=datetime.date(2024, 1, 2))
        client.contextlib_()
        assert b"".join(client.download()) == b"xyz"
        client.property_()
        client.bytes()
        client.sub.typing()

        async def calls() -> None:
            http = httpx.AsyncClient(transport=httpx.MockTransport(answer))
            client = AsyncAcmeApi(base_url="https://api.example", httpx_client=http)
            await client.typing_()
            await client.with_raw_response.property_()

        asyncio.run(calls())
    assert sent == ["GET /a?", "GET /b?", "GET /c?", "GET /d?q=w&day=2024-01-02", "GET /e?", "GET /f?", "GET /g?",
                    "GET /h?", "GET /s/b?", "GET /a?", "GET /g?"]  # fmt: skip


# Two operations without operationId whose methods meet (HERE's tracking API: /v2/trackingId beside
# /v2/{trackingId}), each with an inline response of its own: the later method's types are named after the name it
# was named apart to, so both are written and each method parses its own payload.
TRACKING = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /v2/trackingId:
    get:
      responses:
        "200": {description: ok, content: {application/json: {schema: {type: object, properties: {a: {type: string}}}}}}
  /v2/{trackingId}:
    get:
      parameters: [{name: trackingId, in: path, required: true, schema: {type: string}}]
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  b: {type: integer}
                  state: {type: object, properties: {done: {type: boolean}}}
"""


def test_the_types_of_a_method_named_apart_are_named_after_it(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(TRACKING)
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == [
        "tolvane: warning: paths//v2/{trackingId}/get: its method is `get_v2tracking_id_2`, named apart from "
        "`get_v2tracking_id` since GET /v2/trackingId gives `get_v2tracking_id` too, and its own types are named "
        "after it; choose its name with x-tolvane-sdk-method-name"
    ]
    assert sdk_soundness.findings(tmp_path / "out", spec) == []
    assert names_bound_twice(tmp_path / "out") == []
    types = sorted(path.name for path in (tmp_path / "out" / "src" / "acme" / "types").glob("*.py"))
    assert types == [
        "__init__.py", "get_v2tracking_id2response.py", "get_v2tracking_id2response_state.py",
        "get_v2tracking_id_response.py",
    ]  # fmt: skip

    def answer(request: httpx.Request) -> httpx.Response:
        if request.url.path == "/v2/trackingId":
            return httpx.Response(200, json={"a": "x"})
        return httpx.Response(200, json={"b": 3, "state": {"done": True}})

    for _ in generated_sdk.importable(tmp_path / "out"):
        from acme import AcmeApi

        http = httpx.Client(transport=httpx.MockTransport(answer))
        client = AcmeApi(base_url="https://api.example", httpx_client=http)
        assert client.get_v2tracking_id().a == "x"
        second = client.get_v2tracking_id_2("t1")
        assert (second.b, second.state.done) == (3, True)
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 1
    assert "sdk-method-collision" in result.stderr


# HERE's tracking API as published: the two operations carry a tag and a summary, which name their methods apart,
# while their inline responses are named from their paths alike; the later one's types follow its method.
TRACKING_SUMMARIES = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /aliases/v2/trackingId:
    get:
      tags: [aliases]
      summary: Gets the tracking ID of an alias
      responses:
        "200": {description: ok, content: {application/json: {schema: {type: object, properties: {trackingId: {type: string}}}}}}
  /aliases/v2/{trackingId}:
    get:
      tags: [aliases]
      summary: Gets all aliases of a device
      parameters: [{name: trackingId, in: path, required: true, schema: {type: string}}]
      responses:
        "200": {description: ok, content: {application/json: {schema: {type: object, properties: {count: {type: integer}}}}}}
"""


def test_the_types_of_operations_whose_paths_meet_are_named_after_their_methods(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(TRACKING_SUMMARIES)
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == [
        "tolvane: warning: paths//aliases/v2/{trackingId}/get: its own types are named after its method "
        "`aliases.gets_all_aliases_of_a_device`, apart from the types of GET /aliases/v2/trackingId, whose name "
        "(GetAliasesV2TrackingIdResponse) they would take too; choose the method's name with "
        "x-tolvane-sdk-method-name"
    ]
    assert sdk_soundness.findings(tmp_path / "out", spec) == []

    def answer(request: httpx.Request) -> httpx.Response:
        if request.url.path.endswith("/trackingId"):
            return httpx.Response(200, json={"trackingId": "t1"})
        return httpx.Response(200, json={"count": 2})

    for _ in generated_sdk.importable(tmp_path / "out"):
        from acme import AcmeApi

        http = httpx.Client(transport=httpx.MockTransport(answer))
        client = AcmeApi(base_url="https://api.example", httpx_client=http)
        assert client.aliases.gets_the_tracking_id_of_an_alias().tracking_id == "t1"
        assert client.aliases.gets_all_aliases_of_a_device("t1").count == 2
