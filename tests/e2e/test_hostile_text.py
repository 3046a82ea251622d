"""The SDK of golden/hostile_text, whose document texts try to leave the strings, docstrings and f-strings they land
in: a path with quotes and lone braces, query and header wire names with quotes and code, descriptions with three
double quotes and a trailing backslash, server-sent event names and a terminator with f-string braces.

The generated modules must hold that text as data only: no module calls what the text spells, and using the client
sends the text verbatim and logs it without evaluating it.
"""

import ast
import pathlib
import re
import sys
import textwrap
import typing
import urllib.parse

import httpx
import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

CASE = pathlib.Path(__file__).parent / "golden" / "hostile_text"
PACKAGE = CASE / "expected" / "src" / "hostile_text"
PAYLOAD = '{__import__("os").system("echo PWNED")}'


def _spelled_code(tree: ast.AST) -> typing.List[str]:
    """What the payloads would look like had they become code: a call of __import__ or a division of 1 by 0."""
    found = []
    for node in ast.walk(tree):
        if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id == "__import__":
            found.append(f"line {node.lineno}: __import__ call")
        if isinstance(node, ast.BinOp) and isinstance(node.op, ast.Div) and isinstance(node.left, ast.Constant):
            found.append(f"line {node.lineno}: division")
    return found


def _docstring_examples(tree: ast.AST) -> typing.List[str]:
    """The Examples sections of the docstrings, as their values read them: what help() shows and a reader runs."""
    found = []
    for node in ast.walk(tree):
        if isinstance(node, ast.Expr) and isinstance(node.value, ast.Constant) and isinstance(node.value.value, str):
            _, marker, example = node.value.value.partition("Examples\n        --------\n")
            if marker:
                found.append(textwrap.dedent(example))
    return found


def test_document_text_stays_data_in_every_module() -> None:
    modules = sorted(PACKAGE.rglob("*.py"))
    assert modules
    examples = 0
    for module in modules:
        source = module.read_text()
        tree = ast.parse(source, filename=str(module))
        assert _spelled_code(tree) == [], module
        for example in _docstring_examples(tree):
            examples += 1
            assert _spelled_code(ast.parse(example)) == [], f"{module}:\n{example}"
    assert examples > 0


def test_examples_of_the_readme_and_the_reference_are_python_that_runs_no_document_text() -> None:
    blocks = []
    for name in ("README.md", "reference.md"):
        blocks += re.findall(r"```python\n(.*?)```", (CASE / "expected" / name).read_text(), re.S)
    assert blocks
    for block in blocks:
        assert _spelled_code(ast.parse(block)) == [], block


@pytest.fixture(scope="module")
def hostile_sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[pathlib.Path]:
    output = tmp_path_factory.mktemp("hostile_text")
    generated_sdk.generate_or_fail(CASE / "openapi.yaml", output)
    yield from generated_sdk.importable(output)


def _client(handler: typing.Callable[[httpx.Request], httpx.Response]) -> typing.Any:
    from hostile_text import HostileTextApi

    http = httpx.Client(transport=httpx.MockTransport(handler))
    return HostileTextApi(base_url="https://api.test", api_key="k", httpx_client=http)


def test_wire_names_and_path_text_go_out_verbatim(hostile_sdk: None) -> None:
    seen: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request)
        return httpx.Response(200, json={"text": "t"})

    note = _client(handler).notes.get_note(
        "n1", q_import_os_system_echo_pwned="a", tri_ple_x_n="b", req="c", say="d"
    )
    assert note.text == "t"
    (request,) = seen
    assert urllib.parse.unquote(request.url.path) == "/notes/n1/x\"y}z'{w"
    assert dict(urllib.parse.parse_qsl(request.url.query.decode())) == {
        'q"' + PAYLOAD: "a",
        'tri"""ple\\x\\N': "b",
    }
    # Header names take no quote or brace (such a name is refused), but every mark a header name may take.
    assert request.headers["X-Say'!#$%&*+.^_`|~"] == "d"
    assert request.headers["X-Req'''~"] == "c"
    assert request.headers["X-Key'!#$%&*+.^_`|~"] == "k"


def test_event_names_and_terminator_are_compared_as_text(hostile_sdk: None) -> None:
    from hostile_text.core.parse_error import ParsingError

    stream = (
        f'event: {PAYLOAD}\ndata: {{"event": "x", "data": {{"text": "t"}}}}\n\n'
        'event: it\'s "deleted" {1/0} \\\ndata: {"event": "y", "data": "gone"}\n\n'
        'data: [DONE] "{1/0}" \\\n\n'
        'event: it\'s "deleted" {1/0} \\\ndata: {"event": "z", "data": "after the end"}\n\n'
    )

    def handler(body: str) -> typing.Callable[[httpx.Request], httpx.Response]:
        return lambda request: httpx.Response(200, headers={"content-type": "text/event-stream"}, content=body.encode())

    events = list(_client(handler(stream)).notes.stream_note_events())
    assert [(event.event, event.data if isinstance(event.data, str) else event.data.text) for event in events] == [
        ("x", "t"),
        ("y", "gone"),
    ]
    # An event of a named variant that does not parse ends the stream, the event (its name as sent) its body.
    with pytest.raises(ParsingError) as raised:
        list(_client(handler(f"event: {PAYLOAD}\ndata: not json\n\n" + stream)).notes.stream_note_events())
    assert raised.value.body.event == PAYLOAD and raised.value.body.data == "not json"


EXAMPLE_KEYS = """openapi: 3.0.3
info: {title: keys, version: "1"}
paths:
  /items:
    post:
      operationId: create
      requestBody:
        required: true
        content:
          application/json:
            schema:
              type: object
              required: [meta]
              properties:
                meta:
                  type: object
                  additionalProperties: {type: string}
              example:
                meta: {"a\\"b": "x\\"y", "c\\\\d": "e", "q\\"\\"\\"{1/0}": "f"}
      responses:
        "204": {description: done}
"""


def test_keys_of_a_declared_example_stay_keys(tmp_path: pathlib.Path) -> None:
    # The keys of an example the document declares are written as Python dict keys in the usage examples: a quote
    # or backslash in one must not end the string or change the key.
    (tmp_path / "openapi.yaml").write_text(EXAMPLE_KEYS)
    generated_sdk.generate_or_fail(tmp_path / "openapi.yaml", tmp_path / "out")
    expected = {'a"b': 'x"y', "c\\d": "e", 'q"""{1/0}': "f"}
    calls = []
    for name in ("README.md", "reference.md"):
        for block in re.findall(r"```python\n(.*?)```", (tmp_path / "out" / name).read_text(), re.S):
            tree = ast.parse(block)
            assert _spelled_code(tree) == [], block
            calls += [node for node in ast.walk(tree) if isinstance(node, ast.keyword) and node.arg == "meta"]
    assert calls and all(ast.literal_eval(call.value) == expected for call in calls)


TABBED_VALUES = """
openapi: 3.0.3
info: {title: Acme, version: '1'}
paths:
  /a:
    get:
      operationId: getA
      parameters:
        - {name: k, in: query, required: true, schema: {$ref: '#/components/schemas/K'}}
      responses:
        '200':
          description: ok
          content: {application/json: {schema: {$ref: '#/components/schemas/Holder'}}}
components:
  schemas:
    K: {type: string, enum: ["tab\\tx", plain]}
    Holder:
      type: object
      properties:
        k: {$ref: '#/components/schemas/K'}
"""


def test_a_tab_in_a_literal_keeps_its_value(tmp_path: pathlib.Path) -> None:
    # The formatter's tab step turns a module's tabs into spaces; inside a literal that would change the value.
    (tmp_path / "openapi.yaml").write_text(TABBED_VALUES)
    sdk = tmp_path / "out"
    generated_sdk.generate_or_fail(tmp_path / "openapi.yaml", sdk)
    calls = ["client.get_a(k=K.TAB_X)"]
    results, received = driven_sdk.sync_and_async(sdk, pathlib.Path(sys.executable), "AcmeApi", calls,
                                                  [respond(200, {"k": "tab\tx"})])  # fmt: skip
    assert results == [{"Holder": {"k": "tab\tx"}}] * 2
    assert [urllib.parse.urlsplit(request.path).query for request in received] == ["k=tab%09x"] * 2
    strict = tmp_path / "strict"
    generated_sdk.generate_or_fail(tmp_path / "openapi.yaml", strict, "--vorn-strict")
    assert '"tab\\tx"' in (sdk / "src" / "acme" / "types" / "k.py").read_text()
    module = pathlib.Path("src", "acme", "types", "k.py")
    assert (strict / module).read_text() == (sdk / module).read_text()
