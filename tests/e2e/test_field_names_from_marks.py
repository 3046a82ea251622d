"""Properties whose wire names have no letter or digit (`""`, `$`, `*`, `_`): each field is named with its marks
spelled (`empty`, `dollar`, `asterisk`, `underscore`; `dollar_` beside a property really called `dollar`, which keeps
its name) under an alias of its wire name, so that a payload is parsed and dumped back whole and a request sends every value, under
pydantic 2 and 1.10. Vorn refuses such a document, and so does --vorn-strict."""

import json
import pathlib

import pytest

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
        f'tolvane: invalid OpenAPI document {SPEC}: generator-lint-failure: type Sign property ""; name it with '
        "x-tolvane-property-name on its schema (an inline enum or object there needs an x-tolvane-type-name too) "
        "(vorn-strict refusal)\n"
    )
    assert not (tmp_path / "strict").exists()
