"""Properties whose wire names have no letter or digit (`""`, `$`, `*`, `_`): each field is named with its marks
spelled (`empty`, `dollar`, `asterisk`, `underscore`; `dollar_` beside a property really called `dollar`, which keeps
its name) under an alias of its wire name, so that a payload is parsed and dumped back whole and a request sends every value, under
pydantic 2 and 1.10. Vorn refuses such a document, and so does --vorn-strict. Query and path parameters of such
names (Orthanc's `...`) take arguments named the same way, and send each value under its own name."""

import json
import pathlib

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

SPEC = pathlib.Path(__file__).parent / "field_names" / "fields_from_marks.yaml"

SIGN = {"": "e", "$": "d", "dollar": 3, "*": True, "_": [{"name": "n"}]}

PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from marks import MarksApi
from marks.core.jsonable_encoder import jsonable_encoder

served = json.loads(sys.argv[2])
sent = []

def handle(request):
    if request.method == "PUT":
        sent.append(json.loads(request.content))
        return httpx.Response(204)
    return httpx.Response(200, json=served)

client = MarksApi(base_url="https://api.example.com", httpx_client=httpx.Client(transport=httpx.MockTransport(handle)))
sign = client.get_sign()
client.put_sign(**{name: getattr(sign, name) for name in ("empty", "dollar", "dollar_", "asterisk", "underscore")})
print(json.dumps({"sign": jsonable_encoder(sign), "sent": sent}))
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(SPEC, tmp_path_factory.mktemp("marks"))


@pytest.mark.parametrize("python", driven_sdk.INSTALLED_PYTHONS, ids=lambda path: path.parent.parent.name)
def test_every_value_is_parsed_dumped_and_sent(sdk: pathlib.Path, python: pathlib.Path) -> None:
    got = driven_sdk.probe(python, PROBE, str(sdk / "src"), json.dumps(SIGN))
    assert got["sign"] == SIGN
    assert got["sent"] == [SIGN]


def test_fields_spell_their_marks_and_vorn_strict_refuses(sdk: pathlib.Path, tmp_path: pathlib.Path) -> None:
    sign = (sdk / "src" / "marks" / "types" / "sign.py").read_text()
    for name, wire in (("empty", ""), ("dollar_", "$"), ("asterisk", "*"), ("underscore", "_")):
        assert f"    {name}: " in sign
        assert f'alias="{wire}"' in sign
    assert "    dollar: typing.Optional[int] = None" in sign
    result = generated_sdk.generate(SPEC, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == (
        f'tolvane: invalid OpenAPI document {SPEC}: generator-lint-failure: type Sign property ""; so do: type Sign '
        'property "$", type Sign property "*" and type Sign property "_"; name it with '
        "x-tolvane-property-name on its schema (an inline enum or object there needs an x-tolvane-type-name too) "
        "(vorn-strict refusal)\n"
        # The collision of two of those names, which the same edit mends, is a rule of its own, reported beside it.
        f'tolvane: invalid OpenAPI document {SPEC}: request-property-camelcase-collision: PUT /sign parameters "" and '
        '"_" normalize to the same identifier; give the body property "_" another argument name with '
        "`x-tolvane-property-name` on its schema (the name sent stays) (vorn-strict: Vorn refuses this document)\n"
    )
    assert not (tmp_path / "strict").exists()


PARAMETERS = """\
openapi: 3.0.3
info: {title: Orthanc, version: '1'}
paths:
  /instances/{id}/content/{*}:
    get:
      operationId: getContent
      parameters:
      - {name: id, in: path, required: true, schema: {type: string}}
      - {name: '*', in: path, required: true, schema: {type: string}}
      - {name: '...', in: query, required: true, schema: {type: string}}
      - {name: $, in: query, schema: {type: integer}}
      responses: {'200': {description: ok, content: {application/json: {schema: {type: string}}}}}
"""

SEND = """
import json, sys
import httpx
from orthanc import OrthancApi

with httpx.Client(timeout=5) as http:
    client = OrthancApi(base_url=sys.argv[1], httpx_client=http)
    print(json.dumps(client.get_content("i1", "a b", dot_dot_dot="0-1", dollar=2)))
"""


def test_parameters_of_marks_take_spelled_arguments_and_send_their_own_names(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(PARAMETERS)
    output = tmp_path / "out"
    done = generated_sdk.generate(spec, output)
    assert done.returncode == 0, done.stderr
    assert "warning" not in done.stderr
    client = (output / "src" / "orthanc" / "client.py").read_text()
    assert "        asterisk: str,\n" in client and "        dot_dot_dot: str,\n" in client
    stdout, requests = driven_sdk.drive(output, SEND, [respond(200, "\"ok\"", content_type="application/json")])
    assert json.loads(stdout) == "ok"
    assert requests[0].path == "/instances/i1/content/a%20b?...=0-1&%24=2"


def test_parameters_of_marks_beyond_ascii_are_refused_all_at_once(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(
        "openapi: 3.0.3\ninfo: {title: Marks, version: '1'}\npaths:\n"
        "  /a: {get: {operationId: getA, parameters: [{name: '★', in: query, schema: {type: string}}], "
        "responses: {'204': {description: ok}}}}\n"
        "  /b: {get: {operationId: getB, parameters: [{name: '...', in: query, schema: {type: string}}], "
        "responses: {'204': {description: ok}}}}\n"
        "  /c: {get: {operationId: getC, parameters: [{name: '→', in: query, schema: {type: string}}], "
        "responses: {'204': {description: ok}}}}\n",
        encoding="utf-8",
    )
    done = generated_sdk.generate(spec, tmp_path / "out")
    assert (done.returncode, done.stderr) == (1, (
        f'tolvane: invalid OpenAPI document {spec}: the query parameter "★" of the operation GET /a has no ASCII '
        'letter or digit, which makes no Python parameter; so do the query parameter "→" of the operation GET /c; '
        "give each an argument name with `x-tolvane-parameter-name` (the name sent stays)\n"
    ))
