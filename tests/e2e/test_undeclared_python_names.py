"""A payload read from the wire fills each field by its wire name only: an undeclared key equal to a field's Python
name (`foo_bar` beside the declared `fooBar`, `description` beside the declared `description `) is another property
under its own key, and the model dumps back the payload it was read from. Pydantic took such a key as the field (the
models also take fields by Python name) and sent it back under the field's wire name. Read through a model, a list,
a map, a discriminated union, a plain union and an event stream, sync and async, from a real HTTP server on
127.0.0.1, under every pydantic installed; models built by Python name still fill their fields."""

import json
import pathlib
import typing

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "wire_names" / "undeclared_python_names.yaml"

ROOM = {"foo_bar": "b", "description": "d", "inner": {"fooBar": "a", "foo_bar": "c", "description ": "e", "x": None}}
PLACE = {"kind": "room", "foo_bar": "z"}


def events(*payloads: typing.Any) -> typing.Any:
    text = "".join(f"data: {json.dumps(payload)}\n\n" for payload in payloads)
    return respond(200, text, content_type="text/event-stream")


# (call, the server's reply, the wire form of what the call gives back).
CASES = [
    ("client.get_room()", respond(200, ROOM), ROOM),
    ("client.list_rooms()", respond(200, [ROOM, {"foo_bar": None}]), [ROOM, {"foo_bar": None}]),
    ("client.rooms_by_floor()", respond(200, {"1": ROOM}), {"1": ROOM}),
    ("client.get_place()", respond(200, PLACE), PLACE),
    ("client.get_spot()", respond(200, ROOM), ROOM),
    ("client.room_events()", events(ROOM, {"description": None}), [ROOM, {"description": None}]),
    # Built by Python name, sent by wire name; the reply's own key stays apart.
    ("client.put_room(foo_bar='x', description='y', inner=Room(foo_bar='i'))",
     respond(200, {"fooBar": "x", "foo_bar": "w"}), {"fooBar": "x", "foo_bar": "w"}),
]  # fmt: skip

# The result of a call (awaited, or its items read through) in wire form.
WIRE_FORM = """
def wire_form(value):
    if isinstance(value, pydantic.BaseModel):
        return value.dict()
    if isinstance(value, list):
        return [wire_form(item) for item in value]
    if isinstance(value, dict):
        return {key: wire_form(item) for key, item in value.items()}
    return value


def wire(result):
    if hasattr(result, "__await__"):
        async def awaited():
            return wire_form(await result)
        return awaited()
    if hasattr(result, "__aiter__"):
        async def read():
            return [wire_form(item) async for item in result]
        return read()
    if hasattr(result, "__next__"):
        return [wire_form(item) for item in result]
    return wire_form(result)
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("rooms"))


@driven_sdk.EVERY_PYDANTIC
def test_a_payload_read_comes_back_as_it_was_sent(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [f"wire({call})" for call, _, _ in CASES]
    results, received = driven_sdk.sync_and_async(sdk, python, "RoomsApi", calls, [reply for _, reply, _ in CASES],
                                                   prelude=WIRE_FORM)  # fmt: skip
    for result, (call, _, expected) in zip(results, CASES + CASES):
        assert result == expected, call
    for request in (received[len(CASES) - 1], received[-1]):
        assert json.loads(request.body) == {"fooBar": "x", "description ": "y", "inner": {"fooBar": "i"}}


# A model built or validated by Python name keeps filling its fields; a closed model refuses such a key on the wire.
PYTHON_NAMES = """
import json, typing
import pydantic
from rooms import Room
from rooms.core.pydantic_utilities import parse_obj_as
from rooms.types import Place_Room

validate = getattr(Room, "model_validate", None) or Room.parse_obj
print(json.dumps([
    Room(foo_bar="a", description="b").dict(),
    validate({"foo_bar": "a", "description": "b"}).dict(),
    Place_Room(foo_bar="a").dict(),
    parse_obj_as(typing.List[Room], [{"fooBar": "a", "foo_bar": "b"}])[0].foo_bar,
]))
"""


@driven_sdk.EVERY_PYDANTIC
def test_models_built_by_python_name_fill_their_fields(sdk: pathlib.Path, python: pathlib.Path) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    built = driven_sdk.probe(python, f"import sys; sys.path.insert(0, {str(sdk / 'src')!r})\n" + PYTHON_NAMES)
    assert built == [{"fooBar": "a", "description ": "b"}, {"fooBar": "a", "description ": "b"},
                     {"kind": "room", "fooBar": "a"}, "a"]  # fmt: skip
