"""Enum values that give no member name (Telegram's dice emoji in a request body, useapi's arrow buttons in a
response). The names formed from the text would be "_", "__1", ..., which an enum class mangles into private names,
leaving their values out: the members are named by the characters' Unicode names instead (GAME_DIE,
LEFTWARDS_BLACK_ARROW), and the SDK sends and reads every value through a real HTTP server on 127.0.0.1, as enum
classes and, with `--enum-type literals`, as open Literals. Only --vorn-strict refuses the document, as the reference
does."""

import json
import pathlib

import pytest
import yaml

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

DICE = ["🎲", "🎯", "⚽"]
BUTTONS = ["U1", "⬅️", "🔄"]
DOCUMENT = {
    "openapi": "3.0.3", "info": {"title": "Dice", "version": "1"},
    "servers": [{"url": "https://api.example.com"}],
    "paths": {"/sendDice": {"post": {
        "operationId": "sendDice",
        "requestBody": {"required": True, "content": {"application/json": {"schema": {
            "type": "object", "required": ["chat_id"],
            "properties": {"chat_id": {"type": "integer"}, "emoji": {"type": "string", "enum": DICE}}}}}},
        "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": {
            "$ref": "#/components/schemas/Button"}}}}},
    }}},
    "components": {"schemas": {"Button": {
        "type": "object", "required": ["button"],
        "properties": {"button": {"type": "string", "enum": BUTTONS}}}}},
}  # fmt: skip

DRIVER = """
import json, sys
import httpx
from dice import DiceApi

with httpx.Client(timeout=5) as http:
    answer = DiceApi(base_url=sys.argv[1], httpx_client=http).send_dice(chat_id=7, emoji="⚽")
print(json.dumps(answer.button))
"""

# Every enum class of the SDK, as {class name: {member name: value}}.
MEMBERS_BY_NAME = """
import enum, json, sys
sys.path.insert(0, sys.argv[1])
import dice.types as types
classes = {name: getattr(types, name) for name in types.__all__}
print(json.dumps({name: {member.name: member.value for member in cls} for name, cls in classes.items()
                  if isinstance(cls, type) and issubclass(cls, enum.Enum)}))
"""


@pytest.fixture
def spec(tmp_path: pathlib.Path) -> pathlib.Path:
    written = tmp_path / "api.yaml"
    written.write_text(yaml.safe_dump(DOCUMENT, sort_keys=False, allow_unicode=True), encoding="utf-8")
    return written


def refusal(spec: pathlib.Path, *options: str) -> str:
    result = generated_sdk.generate(spec, spec.parent / "refused", *options)
    assert result.returncode == 1
    assert not (spec.parent / "refused").exists()
    return result.stderr


def test_enum_classes_name_members_by_their_characters(spec: pathlib.Path) -> None:
    output = spec.parent / "classes"
    done = generated_sdk.generate(spec, output)
    assert done.returncode == 0, done.stderr
    button = (output / "src" / "dice" / "types" / "button_button.py").read_text(encoding="utf-8")
    assert '    U1 = "U1"\n' in button
    assert '    LEFTWARDS_BLACK_ARROW = "⬅️"\n' in button
    assert '    ANTICLOCKWISE_DOWNWARDS_AND_UPWARDS_OPEN_CIRCLE_ARROWS = "🔄"\n' in button
    stdout, requests = driven_sdk.drive(output, DRIVER, [respond(200, {"button": "🔄"})])
    assert json.loads(stdout) == "🔄"
    assert json.loads(requests[0].body) == {"chat_id": 7, "emoji": "⚽"}
    members = driven_sdk.probe(driven_sdk.PYTHONS[0], MEMBERS_BY_NAME, str(output / "src"))
    assert members == {
        "SendDiceRequestEmoji": {"GAME_DIE": "🎲", "DIRECT_HIT": "🎯", "SOCCER_BALL": "⚽"},
        "ButtonButton": {"U1": "U1", "LEFTWARDS_BLACK_ARROW": "⬅️",
                         "ANTICLOCKWISE_DOWNWARDS_AND_UPWARDS_OPEN_CIRCLE_ARROWS": "🔄"},
    }  # fmt: skip
    assert refusal(spec, "--vorn-strict") == (
        f"tolvane: invalid OpenAPI document {spec}: enum-value-unnameable: #/components/schemas/Button/properties/"
        'button enum values "⬅\\u{fe0f}" and "🔄"; so do: POST /sendDice request body/properties/emoji enum values '
        '"🎲", "🎯" and "⚽"; declare a usable name for each with x-tolvane-enum (vorn-strict: Vorn refuses this '
        "document)\n"
    )


def test_open_literals_send_and_read_every_value(spec: pathlib.Path) -> None:
    output = spec.parent / "out"
    done = generated_sdk.generate(spec, output, "--enum-type", "literals")
    assert done.returncode == 0, done.stderr
    stdout, requests = driven_sdk.drive(output, DRIVER, [respond(200, {"button": "🔄"})])
    assert json.loads(stdout) == "🔄"
    assert json.loads(requests[0].body) == {"chat_id": 7, "emoji": "⚽"}
    assert refusal(spec, "--enum-type", "literals", "--vorn-strict").endswith(
        "declare a usable name for each with x-tolvane-enum (vorn-strict: Vorn refuses this document)\n"
    )
