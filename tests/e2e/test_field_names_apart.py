"""Properties of one object whose wire names give one Python field name (`jobID` and `jobId`, `_id` and `id`,
`created-by` and `created_by`, a union variant's `Kind` beside its discriminant `kind`, a model's own `a_b` beside
the `a-b` it inherits through allOf and the mirror of that, a union variant's fields beside the union's own, the
fields of two bases of one model): the field whose wire name is that Python name keeps it, also where that field is
the model's own and the other is its base's, else the later (or the model's own) field is named apart with trailing
underscores and its alias keeps its wire name, so that a payload holding both, or either alone, is parsed and dumped
back whole, and a request sends both, under pydantic 2 and 1.10."""

import json
import pathlib
import re

import pytest

from . import driven_sdk, generated_sdk
from .bound_twice import names_bound_twice

SPEC = pathlib.Path(__file__).parent / "field_names" / "fields_apart.yaml"

PROFILE = {"jobID": "j", "jobId": 7, "_id": "u", "id": "i", "created-by": "me", "created_by": True}
# One of each pair: a key that is one field's wire name and another's Python name would fill both.
ONE_SIDED = [
    ("get_profile", {"jobID": "j", "id": "i", "created_by": True}),
    ("get_profile", {"jobID": "j", "_id": "u", "created-by": "me"}),
    # Through inheritance both ways: the base's `a-b` beside the model's own `a_b`, and the base's `a_b` beside the
    # model's own `a-b`.
    ("get_child", {"a_b": 3}),
    ("get_child", {"a-b": "x"}),
    ("get_hyphen", {"a_b": 3}),
    ("get_hyphen", {"a-b": "x"}),
    # A union's variant class beside the class of the union's own fields, which it extends.
    ("get_animal", {"kind": "dog", "a-b": "x", "a_b": 3, "c_d": 4, "c-d": "y"}),
    ("get_animal", {"kind": "dog", "a_b": 3, "c_d": 4}),
    ("get_animal", {"kind": "dog", "a-b": "x", "c-d": "y"}),
]
# Models of two bases (`class Both(Left, Right)`), directly or each through a chain, whose fields cross: one base's
# Python name is the other's wire name, or both give one Python name. The payload read into its own field each, and
# dumped back.
TWO_BASES = [
    ("get_both", {"a-b": "x", "a_b": 3}, {"a_b_": "x", "a_b": 3}),
    ("get_both", {"a_b": 3}, {"a_b_": None, "a_b": 3}),
    ("get_both", {"a-b": "x"}, {"a_b_": "x", "a_b": None}),
    ("get_deep", {"e-f": "x", "e_f": 3, "x": "u", "y": "v"}, {"e_f_": "x", "e_f": 3, "x": "u", "y": "v"}),
    ("get_deep", {"e_f": 3}, {"e_f_": None, "e_f": 3}),
    ("get_dots", {"g-h": "x", "g.h": True}, {"g_h": "x", "g_h_": True}),
    ("get_dots", {"g.h": True}, {"g_h": None, "g_h_": True}),
]
PET = {"kind": "cat", "Kind": "tabby"}
CHILD = {"a-b": "x", "a_b": 3}

# Each payload served to the SDK, read back by its fields and dumped by wire name; the profile sent back too.
PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from fields import FieldsApi
from fields.core.jsonable_encoder import jsonable_encoder

served = {"/profile": json.loads(sys.argv[2]), "/pet": json.loads(sys.argv[3]), "/child": json.loads(sys.argv[4])}
sent = []

def handle(request):
    if request.method == "PUT":
        sent.append(json.loads(request.content))
        return httpx.Response(204)
    return httpx.Response(200, json=served[request.url.path])

client = FieldsApi(base_url="https://api.example.com", httpx_client=httpx.Client(transport=httpx.MockTransport(handle)))
profile = client.get_profile()
pet = client.get_pet()
child = client.get_child()
client.put_profile(**{name: getattr(profile, name) for name in ("job_id", "job_id_", "id", "id_", "created_by",
                                                                 "created_by_")})
client.put_child(a_b=child.a_b, a_b_=child.a_b_)
print(json.dumps({
    "profile": jsonable_encoder(profile),
    "pet": jsonable_encoder(pet),
    "child": jsonable_encoder(child),
    "child_fields": [child.a_b_, child.a_b],
    "sent": sent,
}))
"""

ONE_SIDED_PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from fields import FieldsApi
from fields.core.jsonable_encoder import jsonable_encoder

cases = json.loads(sys.argv[2])
got = []
for method, served in cases:
    transport = httpx.MockTransport(lambda request: httpx.Response(200, json=served))
    client = FieldsApi(base_url="https://api.example.com", httpx_client=httpx.Client(transport=transport))
    try:
        got.append(jsonable_encoder(getattr(client, method)()))
    except Exception as error:
        got.append(type(error).__name__)
print(json.dumps(got))
"""

TWO_BASES_PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from fields import FieldsApi
from fields.core.jsonable_encoder import jsonable_encoder

got = []
for method, served, fields in json.loads(sys.argv[2]):
    transport = httpx.MockTransport(lambda request: httpx.Response(200, json=served))
    client = FieldsApi(base_url="https://api.example.com", httpx_client=httpx.Client(transport=transport))
    try:
        model = getattr(client, method)()
        got.append([jsonable_encoder(model), {name: getattr(model, name, "missing") for name in fields}])
    except Exception as error:
        got.append(type(error).__name__)
print(json.dumps(got))
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(SPEC, tmp_path_factory.mktemp("fields"))


@pytest.mark.parametrize("python", driven_sdk.INSTALLED_PYTHONS, ids=lambda path: path.parent.parent.name)
def test_both_values_are_parsed_dumped_and_sent(sdk: pathlib.Path, python: pathlib.Path) -> None:
    got = driven_sdk.probe(python, PROBE, str(sdk / "src"), json.dumps(PROFILE), json.dumps(PET), json.dumps(CHILD))
    assert got["profile"] == PROFILE
    assert got["pet"] == PET
    assert got["child"] == CHILD
    assert got["child_fields"] == ["x", 3]
    assert got["sent"] == [PROFILE, CHILD]


@pytest.mark.parametrize("python", driven_sdk.INSTALLED_PYTHONS, ids=lambda path: path.parent.parent.name)
def test_a_payload_with_one_property_of_a_pair_fills_that_field_alone(sdk: pathlib.Path, python: pathlib.Path) -> None:
    got = driven_sdk.probe(python, ONE_SIDED_PROBE, str(sdk / "src"), json.dumps(ONE_SIDED))
    assert got == [payload for _, payload in ONE_SIDED]


@pytest.mark.parametrize("python", driven_sdk.INSTALLED_PYTHONS, ids=lambda path: path.parent.parent.name)
def test_the_crossing_fields_of_two_bases_are_each_their_own_field(sdk: pathlib.Path, python: pathlib.Path) -> None:
    got = driven_sdk.probe(python, TWO_BASES_PROBE, str(sdk / "src"), json.dumps(TWO_BASES))
    assert got == [[payload, fields] for _, payload, fields in TWO_BASES]


def test_the_field_named_by_its_wire_name_keeps_it_and_the_other_is_named_apart(sdk: pathlib.Path) -> None:
    profile = (sdk / "src" / "fields" / "types" / "profile.py").read_text()
    for name, wire in (("job_id_", "jobId"), ("id_", "_id"), ("created_by_", "created-by")):
        assert re.search(rf'^    {name}: .*\n?.*alias="{wire}"', profile, re.M), name
    assert re.search(r"^    id: typing.Optional\[str\] = None", profile, re.M)
    assert re.search(r"^    created_by: typing.Optional\[bool\] = None", profile, re.M)
    # Through inheritance the same: the model's own `a_b` keeps its name and the base's `a-b` yields, for the base
    # too; the base's `a_b` keeps its name and the model's own `a-b` yields.
    types = sdk / "src" / "fields" / "types"
    assert re.search(r'^    a_b_: .*alias="a-b"', (types / "base.py").read_text(), re.M)
    assert re.search(r"^    a_b: typing.Optional\[int\] = None", (types / "child.py").read_text(), re.M)
    assert re.search(r"^    a_b: typing.Optional\[int\] = None", (types / "snake.py").read_text(), re.M)
    assert re.search(r'^    a_b_: .*alias="a-b"', (types / "hyphen.py").read_text(), re.M)
    animal = (types / "animal.py").read_text()
    assert re.search(r'^class Base\(.*\n    a_b_: .*alias="a-b"', animal, re.M)
    assert re.search(r'^class Animal_Dog\(Base\):\n.*\n    a_b: typing.Optional\[int\] = None\n    c_d_: .*alias="c-d"',
                     animal, re.M)
    # Of two bases, the field that crosses the other line moves in the base that declares it, and the other stays.
    for module, field in (("left", 'a_b_: .*alias="a-b"'), ("right", r"a_b: typing.Optional\[int\]"),
                          ("upper", 'e_f_: .*alias="e-f"'), ("lower", r"e_f: typing.Optional\[int\]"),
                          ("dash", 'g_h: .*alias="g-h"'), ("dot", r'g_h_: .*\n.*alias="g\.h"')):
        assert re.search(rf"^    {field}", (types / f"{module}.py").read_text(), re.M), module
    assert names_bound_twice(sdk) == []
