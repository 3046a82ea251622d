"""Parameters and URL-encoded form properties in the style and explode their document gives them, as a real HTTP
server on 127.0.0.1 receives them, decoded as that style says: an object query parameter of the default style spread
into fields of its own (a Spring `pageable`), form without explode, spaceDelimited and pipeDelimited values joined,
label and matrix path segments, simple objects in paths and headers, and a form body's `encoding`. What the SDK
already sent right (deepObject brackets, repeated arrays, an object field without encoding) stays. Sync and async,
under every pydantic installed and the httpx floor."""

import pathlib
import urllib.parse

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "parameter_styles.yaml"

QUERY_CALL = (
    "client.query_styles(pageable=Pageable(page=2, size=10, sort=['a', 'b']), filter={'color': 'red', 'n': '2'},"
    " ids=[1, 2, 3], words=['a b', 'c'], rgb=Color(R=1, G=2, B=3), tags=['x', 'y'], deep=Color(R=1),"
    " plain=['p', 'q'])"
)
QUERY_FIELDS = [
    ("page", "2"), ("size", "10"), ("sort", "a"), ("sort", "b"), ("filter", "color,red,n,2"), ("ids", "1|2|3"),
    ("words", "a b c"), ("rgb", "R|1|G|2|B|3"), ("tags", "x,y"), ("deep[R]", "1"), ("plain", "p"), ("plain", "q"),
]  # fmt: skip
PATH_CALL = (
    "client.path_styles(lab='x', labs=['a', 'b'], mat=5, mats=Color(R=1, G=2, B=3), obj=Color(R=1, G=2, B=3),"
    " objx={'R': 1, 'G': 2})"
)
HEADER_CALL = "client.header_styles(color=Color(R=1, G=2, B=3), color_exploded=Color(R=1, G=2, B=3))"
FORM_CALL = (
    "client.form_styles(tags=['a', 'b'], address={'city': 'Oslo', 'zip': '0150'}, rgb={'R': 1, 'G': 2},"
    " words=['a', 'b'], repeated=['r', 's'], note={'text': 't'})"
)
FORM_FIELDS = [
    ("tags", "a,b"), ("city", "Oslo"), ("zip", "0150"), ("rgb", "R|1|G|2"), ("words", "a b"), ("repeated", "r"),
    ("repeated", "s"), ("note", '{"text": "t"}'),
]  # fmt: skip


# What the SDK sent right before: repeated and comma-joined arrays, deepObject brackets, simple scalars in a path.
PLAIN = """
openapi: 3.0.3
info: {title: Plain, version: '1'}
paths:
  /items/{id}:
    get:
      operationId: listItems
      parameters:
        - {name: id, in: path, required: true, schema: {type: integer}}
        - {name: tags, in: query, schema: {type: array, items: {type: string}}}
        - {name: ids, in: query, explode: false, schema: {type: array, items: {type: integer}}}
        - {name: deep, in: query, style: deepObject, schema: {type: object, properties: {a: {type: string}}}}
        - {name: X-Tags, in: header, required: true, schema: {type: array, items: {type: string}}}
      responses:
        '204': {description: ok}
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("parameter_styles"))


def query_of(path: str) -> list:
    return urllib.parse.parse_qsl(urllib.parse.urlsplit(path).query, keep_blank_values=True)


HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_each_value_goes_in_its_declared_style(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [QUERY_CALL, "client.query_styles()", PATH_CALL, HEADER_CALL, FORM_CALL]
    _, received = driven_sdk.sync_and_async(sdk, python, "StylesApi", calls, [respond(204)] * len(calls))
    for passing in (received[: len(calls)], received[len(calls) :]):
        query, bare, path, headers, form = passing
        assert query_of(query.path) == QUERY_FIELDS, query.path
        assert bare.path == "/query"
        assert path.path == "/path/.x/.a.b/;mat=5/;R=1;G=2;B=3/R,1,G,2,B,3/R=1,G=2"
        assert (headers.headers["x-color"], headers.headers["x-color-exploded"]) == ("R,1,G,2,B,3", "R=1,G=2,B=3")
        assert urllib.parse.parse_qsl(form.body.decode()) == FORM_FIELDS


def test_a_style_that_does_not_apply_is_warned_and_plain_styles_get_no_module(tmp_path: pathlib.Path) -> None:
    document = FIXTURE.read_text().replace("style: label, schema: {type: string}", "style: form, schema: {type: string}")
    document = document.replace("rgb: {style: pipeDelimited}", "rgb: {style: matrix}")
    (tmp_path / "styles.yaml").write_text(document)
    result = generated_sdk.generate(tmp_path / "styles.yaml", tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert (
        "tolvane: warning: paths//path/{lab}/{labs}/{mat}/{mats}/{obj}/{objx}/get: the style `form` of parameter"
        " `lab` does not apply to path parameters; it is sent in the simple style" in result.stderr
    )
    assert (
        "tolvane: warning: paths//form/post: the encoding style `matrix` of form property `rgb` does not apply to"
        " form bodies; it is sent in the form style" in result.stderr
    )
    (tmp_path / "plain.yaml").write_text(PLAIN)
    result = generated_sdk.generate(tmp_path / "plain.yaml", tmp_path / "plain")
    assert result.returncode == 0, result.stderr
    # Values the reference already sends right take no styled call; the comma-joined list alone goes through the
    # styles module, which joins its items apart from the commas inside them.
    raw = (tmp_path / "plain/src/plain/raw_client.py").read_text()
    assert "encode_styled" not in raw and raw.count('"ids": join_form_items(ids),') == 2
