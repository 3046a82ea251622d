"""Properties named like the members of pydantic's models (`model_fields`, `model_dump`, `dict`, `parse_obj`, ...):
each field takes a trailing underscore and keeps its wire name through its alias, so that a model holding them, or
extending one that does, is sent and read back whole under pydantic 2 and 1.10, and an answer without one reads
None, not pydantic's own attribute. Under --vorn-strict the reference's names come back."""

import json
import pathlib
import re

import pytest
import yaml

from . import driven_sdk, generated_sdk

SPEC = pathlib.Path(__file__).parent / "field_names" / "model_members.yaml"
PROPERTIES = list(yaml.safe_load(SPEC.read_text())["components"]["schemas"]["Order"]["properties"])
PAYLOAD = {name: (1.5 if name == "model_fields" else f"v-{name}") for name in PROPERTIES} | {"size": 3}

PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from members import MembersApi
from members.types.big_order import BigOrder

payload = json.loads(sys.argv[2])
sent = []


def handle(request):
    sent.append(json.loads(request.content))
    return httpx.Response(200, json=payload if len(sent) == 1 else {"name": "x"})


client = MembersApi(base_url="https://api.example.com", httpx_client=httpx.Client(transport=httpx.MockTransport(handle)))
whole = client.put_orders(request=[BigOrder(**{"model_fields_": 1.5, "size": 3})])
bare = client.put_orders(request=[])
print(json.dumps({
    "sent": sent[0],
    "read": {name: getattr(whole, name) for name in json.loads(sys.argv[3])},
    "bare": [getattr(bare, name) for name in json.loads(sys.argv[3])],
}))
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(SPEC, tmp_path_factory.mktemp("members"))


def _python_name(name: str) -> str:
    return name if name in ("name", "fields", "model_fields_x") else name + "_"


@pytest.mark.parametrize("python", driven_sdk.INSTALLED_PYTHONS, ids=lambda path: path.parent.parent.name)
def test_member_named_properties_are_sent_and_read_under_their_wire_names(sdk: pathlib.Path, python: pathlib.Path) -> None:
    names = [_python_name(name) for name in PROPERTIES]
    got = driven_sdk.probe(python, PROBE, str(sdk / "src"), json.dumps(PAYLOAD), json.dumps(names))
    assert got["sent"] == [{"model_fields": 1.5, "size": 3}]
    assert got["read"] == {_python_name(name): PAYLOAD[name] for name in PROPERTIES}
    assert got["bare"] == [None] * (len(names) - 1) + ["x"]


def test_vorn_strict_escapes_only_the_reference_names(tmp_path: pathlib.Path) -> None:
    generated_sdk.generate_or_fail(SPEC, tmp_path, "--vorn-strict")
    order = (tmp_path / "src" / "members" / "types" / "order.py").read_text()
    for name in ("model_fields", "model_dump", "dict", "parse_obj"):
        assert re.search(rf"^    {name}: ", order, re.M), name
    for name in ("json", "copy", "schema", "validate", "construct"):
        assert re.search(rf"^    {name}_: ", order, re.M), name
