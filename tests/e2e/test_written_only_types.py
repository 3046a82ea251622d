"""Two documents whose SDK works although Vorn-like rules once refused them, checked against a real HTTP server
on 127.0.0.1 under every pydantic installed: a union of a date-time and a date that only query parameters use is
only ever written, so a date goes as a date and a date-time as a date-time; an inline enum with a default, whose
formed type name is a model's, gets a type of its own that parses and sends its values (refused only under
--vorn-strict, as Vorn refuses it)."""

import json
import pathlib
import typing

import pytest

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

FIXTURES = pathlib.Path(__file__).parent / "written_types"

DATES_DRIVER = """
import datetime as dt, sys
import httpx
from dates import DatesApi

with httpx.Client(timeout=5) as http:
    client = DatesApi(base_url=sys.argv[1], httpx_client=http)
    client.list_measurements(date_to=dt.date(2024, 1, 15))
    client.list_measurements(date_to=dt.datetime(2024, 1, 15, tzinfo=dt.timezone.utc))
    client.list_measurements(date_to=dt.datetime(2024, 1, 15, 10, 30, tzinfo=dt.timezone.utc),
                             date_from=dt.date(2023, 12, 31))
"""

NAMES_DRIVER = """
import sys
import httpx
from names import NamesApi
from names.types import BusinessName, BusinessNameLifecycleState, BusinessNameLifecycleStateInline

parsed = BusinessName.parse_obj({"name": "a", "lifecycleState": "Pending Approval"})
assert parsed.lifecycle_state is BusinessNameLifecycleStateInline.PENDING_APPROVAL, parsed
assert BusinessNameLifecycleState.parse_obj({"code": "c"}).code == "c"
with httpx.Client(timeout=5) as http:
    client = NamesApi(base_url=sys.argv[1], httpx_client=http)
    got = client.create_name(name="b", lifecycle_state=BusinessNameLifecycleStateInline.APPROVED)
    assert got.lifecycle_state is BusinessNameLifecycleStateInline.PENDING_APPROVAL, got
"""


@pytest.fixture(scope="module")
def sdks(tmp_path_factory: pytest.TempPathFactory) -> typing.Dict[str, pathlib.Path]:
    found = {}
    for name in ("date_union_query", "enum_default_named_like_model"):
        output = tmp_path_factory.mktemp(name)
        result = generated_sdk.generate(FIXTURES / f"{name}.yaml", output)
        assert result.returncode == 0, result.stderr
        found[name] = output
    return found


@driven_sdk.EVERY_PYDANTIC
def test_a_date_union_only_written_sends_each_value_as_given(sdks, python):
    _, received = driven_sdk.drive(sdks["date_union_query"], DATES_DRIVER, [respond(204)] * 3, python=python)
    assert [request.path for request in received] == [
        "/measurements?date_to=2024-01-15",
        "/measurements?date_to=2024-01-15T00%3A00%3A00Z",
        "/measurements?date_from=2023-12-31&date_to=2024-01-15T10%3A30%3A00Z",
    ]


def test_a_date_union_that_a_response_parses_is_refused_under_vorn_strict(tmp_path):
    text = (FIXTURES / "date_union_query.yaml").read_text()
    spec = tmp_path / "api.yaml"
    # The same union, as a component that a model's property holds (test_date_time_date_unions.py reads it).
    spec.write_text(text + "components: {schemas: {Stamp: {anyOf: [{type: string, format: date-time}, {type: string, "
                    "format: date}]}, Reading: {type: object, properties: {at: {$ref: '#/components/schemas/Stamp'}}}}}\n")
    assert generated_sdk.generate(spec, tmp_path / "sdk").returncode == 0
    result = generated_sdk.generate(spec, tmp_path / "out", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr.startswith(f"tolvane: invalid OpenAPI document {spec}: the property \"at\" of the type "
                                    '"Reading" is a union of a date-time and a date'), result.stderr


@driven_sdk.EVERY_PYDANTIC
def test_an_enum_default_named_like_a_model_gets_a_type_of_its_own(sdks, python):
    reply = respond(200, body={"name": "b", "lifecycleState": "Pending Approval"})
    _, received = driven_sdk.drive(sdks["enum_default_named_like_model"], NAMES_DRIVER, [reply], python=python)
    assert [json.loads(request.body) for request in received] == [{"name": "b", "lifecycleState": "Approved"}]


def test_an_enum_default_named_like_a_model_is_refused_under_vorn_strict(tmp_path):
    spec = FIXTURES / "enum_default_named_like_model.yaml"
    result = generated_sdk.generate(spec, tmp_path / "out", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: named-type-default: components/schemas/business-name/properties/"
        "lifecycleState/default; the enum's type would be named BusinessNameLifecycleState like a model: move the "
        'enum into a component schema of its own, or rename the model, component schema '
        '"business-name-lifecycle-state" (vorn-strict refusal)\n'
        # The example rule the same collision breaks, which renaming the component mends too.
        f"tolvane: invalid OpenAPI document {spec}: example-type-mismatch: POST /names components/schemas/"
        "business-name/properties/lifecycleState collides with business-name-lifecycle-state; rename either "
        "component schema (vorn-strict refusal)\n")
    assert not (tmp_path / "out").exists()
