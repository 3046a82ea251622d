"""A union of a date-time and a date that the SDK parses, as a field, an optional field, list items, map values and
a response's list items, with the date member first in the document: each value is read as what it is (a date as a
date, a date-time at midnight, in UTC or at an offset as a date-time) and sent back as it came, against a real HTTP
server on 127.0.0.1 under every pydantic installed (the runtime matrix runs it under the pydantic 2 floor too).
--vorn-strict refuses the document, as before."""

import json
import pathlib
import typing

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

SPEC = pathlib.Path(__file__).parent / "date_unions" / "readings.yaml"
VALUES = ["2020-01-02", "2020-01-02T00:00:00Z", "2020-01-02T10:00:00+02:00"]

DRIVER = """
import datetime as dt, json, sys
import httpx
from readings import ReadingsApi

values = json.loads(sys.argv[2])
kinds = [dt.date, dt.datetime, dt.datetime]

def kinds_of(items):
    # A date-time is a date too: the exact class tells them apart.
    return [type(item) for item in items]

with httpx.Client(timeout=5) as http:
    client = ReadingsApi(base_url=sys.argv[1], httpx_client=http)
    # A midnight date-time without an offset is a date-time too (with the date member first, pydantic 2 made it the
    # date, its time lost).
    assert kinds_of(client.list_stamps()) == kinds + [dt.datetime]
    for value, kind in zip(values, kinds):
        reading = client.create_reading(at=dt.date(1999, 1, 1))
        assert type(reading.at) is kind, (value, reading)
        assert type(reading.taken_at) is kind, (value, reading)
        assert kinds_of(reading.history) == kinds, reading
        assert {name: type(item) for name, item in reading.by_name.items()} == {"a": kind, "b": dt.date}, reading
        # What was read goes back as it came.
        client.create_reading(at=reading.at, taken_at=reading.taken_at, history=reading.history,
                              by_name=reading.by_name)
"""


def reading(value: str) -> typing.Dict[str, typing.Any]:
    return {"at": value, "takenAt": value, "history": VALUES, "byName": {"a": value, "b": "2021-03-04"}}


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    output = tmp_path_factory.mktemp("readings")
    result = generated_sdk.generate(SPEC, output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr, result.stderr
    return output


@driven_sdk.EVERY_PYDANTIC
def test_each_value_is_read_as_what_it_is_and_sent_back_as_it_came(sdk, python):
    replies = [respond(200, body=VALUES + ["2020-01-02T00:00:00"])]
    for value in VALUES:
        replies += [respond(200, body=reading(value)), respond(200, body=reading(value))]
    _, received = driven_sdk.drive(sdk, DRIVER, replies, json.dumps(VALUES), python=python)
    sent_back = [json.loads(request.body) for request in received[2::2]]
    assert sent_back == [reading(value) for value in VALUES]


def test_the_date_time_member_comes_first(sdk):
    stamp = (sdk / "src" / "readings" / "types" / "stamp.py").read_text()
    assert "Stamp = typing.Union[dt.datetime, dt.date]\n" in stamp


def test_refused_under_vorn_strict(tmp_path):
    result = generated_sdk.generate(SPEC, tmp_path / "out", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr.startswith(f"tolvane: invalid OpenAPI document {SPEC}: the property \"at\" of the type "
                                    '"Reading" is a union of a date-time and a date'), result.stderr
    assert not (tmp_path / "out").exists()
