"""Enum values whose formed member names meet, or whose formed name is unusable, as real descriptions write them:
sort fields and their descending form (`name`, `-name`), values in two cases (`asc`, `ASC`), signs before numbers
(GitHub's `+1` and `-1` reactions), values of marks only (`" "`, `","`), long runs of digits (git's `100644`). Every
value stays a member of its enum, in a component schema, an inline parameter, an inline array's items and a client
header; the SDK imports, binds no name twice, and under every pydantic installed each value parses and dumps back as
itself and is sent as itself. `--vorn-strict` refuses the values that the reference generator refuses, naming the
place, and generates once they are named as the message says.
"""

import json
import pathlib

from . import driven_sdk, generated_sdk, sdk_soundness


CONTENT = ["+1", "-1", "laugh", "e-", "e+", "Failed", "FAILED", "#307af7", "\u00a35", " ", ",", "'", "&#10003;", "100644",
           "040000"]
GRADES = ["A+", "A", "a-b", "a b", "a_b"]
SORTS = ["name", "-name", "created", "-created"]
ORDERS = ["asc", "ASC", "desc"]

DOCUMENT = {
    "openapi": "3.0.3",
    "info": {"title": "Acme", "version": "1"},
    "paths": {
        "/reactions": {
            "get": {
                "operationId": "listReactions",
                "parameters": [
                    {"name": "sort", "in": "query", "schema": {"type": "string", "enum": SORTS}},
                    {"name": "X-Order", "in": "header", "required": True,
                     "schema": {"$ref": "#/components/schemas/Order"}},
                ],
                "responses": {"200": {"description": "OK", "content": {"application/json": {
                    "schema": {"$ref": "#/components/schemas/Reaction"}}}}},
            }
        }
    },
    "components": {"schemas": {
        "Order": {"type": "string", "enum": ORDERS},
        "Reaction": {"type": "object", "properties": {
            "content": {"type": "string", "enum": CONTENT},
            "grades": {"type": "array", "items": {"type": "string", "enum": GRADES}},
        }},
    }},
}  # fmt: skip

# Each enum's members by name, every payload served and dumped back, and every sort and order sent.
PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from acme import AcmeApi, ListReactionsRequestSort, Order, ReactionContent, ReactionGradesItem
from acme.core.jsonable_encoder import jsonable_encoder

payloads, sorts, orders = json.loads(sys.argv[2])
members = {enum.__name__: {member.name: member.value for member in enum}
           for enum in (ReactionContent, ReactionGradesItem, ListReactionsRequestSort, Order)}
served, sent = [], []


def answer(request):
    sent.append([request.url.params.get("sort"), request.headers.get("x-order")])
    return httpx.Response(200, content=json.dumps(served[0]).encode(), headers={"content-type": "application/json"})


dumped = []
for payload in payloads:
    served[:] = [payload]
    client = AcmeApi(base_url="https://api.example", order="asc", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
    dumped.append(jsonable_encoder(client.list_reactions()))
for sort in sorts:
    for order in orders:
        client = AcmeApi(base_url="https://api.example", order=Order(order), httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
        client.list_reactions(sort=ListReactionsRequestSort(sort))
visited = [ReactionContent(value).visit(**{name.lower(): (lambda value=value: value) for name, value in members["ReactionContent"].items()}) for value in members["ReactionContent"].values()]
print(json.dumps({"members": members, "dumped": dumped, "sent": sent[len(payloads):], "visited": visited}))
"""


def test_every_value_is_a_member_that_parses_dumps_and_is_sent_as_itself(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.json"
    spec.write_text(json.dumps(DOCUMENT), encoding="utf-8")
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    assert sdk_soundness.findings(tmp_path / "out", spec) == []
    payloads = [{"content": value, "grades": GRADES} for value in CONTENT]
    for python in driven_sdk.INSTALLED_PYTHONS:
        result = driven_sdk.probe(python, PROBE, str(tmp_path / "out" / "src"), json.dumps([payloads, SORTS, ORDERS]))
        # The first of two values that form one name keeps it; marks around the letters, or else a number,
        # name the later apart; a sign before a number, and a value of marks only, are spelled.
        assert result["members"] == {
            "ReactionContent": {
                "PLUS_ONE": "+1", "MINUS_ONE": "-1", "LAUGH": "laugh", "E": "e-", "E_PLUS": "e+", "FAILED": "Failed",
                "FAILED_1": "FAILED", "HASH_THREE_HUNDRED_SEVEN_AF7": "#307af7", "FIVE": "\u00a35", "SPACE": " ",
                "COMMA": ",", "APOSTROPHE": "'", "AMPERSAND_HASH_10003_SEMICOLON": "&#10003;",
                "VALUE_100644": "100644", "VALUE_040000": "040000",
            },
            "ReactionGradesItem": {"A": "A+", "A_1": "A", "AB": "a-b", "AB_1": "a b", "AB_2": "a_b"},
            "ListReactionsRequestSort": {"NAME": "name", "MINUS_NAME": "-name", "CREATED": "created",
                                         "MINUS_CREATED": "-created"},
            "Order": {"ASC": "asc", "ASC_1": "ASC", "DESC": "desc"},
        }, python  # fmt: skip
        assert result["dumped"] == payloads, python
        assert result["sent"] == [[sort, order] for sort in SORTS for order in ORDERS], python
        assert result["visited"] == CONTENT, python


def test_vorn_strict_refuses_a_sign_before_a_number_naming_the_place(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.json"
    spec.write_text(json.dumps(DOCUMENT), encoding="utf-8")
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == (
        f'tolvane: invalid OpenAPI document {spec}: enum-name-unsuitable: #/components/schemas/Reaction/properties/'
        'content enum values "+1", "-1", "#307af7", "£5", " ", ",", "\'" and "&#10003;"; declare a usable name for '
        "each with x-tolvane-enum (vorn-strict: Vorn refuses this document)\n"
    )
    assert not (tmp_path / "strict").exists()
    # The fix the message names, applied: the values named, the document generates under --vorn-strict too.
    named = json.loads(json.dumps(DOCUMENT))
    content = named["components"]["schemas"]["Reaction"]["properties"]["content"]
    content["x-tolvane-enum"] = {value: {"name": name} for value, name in [
        ("+1", "PLUS_ONE"), ("-1", "MINUS_ONE"), ("#307af7", "BLUE"), ("\u00a35", "FIVE_POUNDS"), (" ", "SPACE"),
        (",", "COMMA"), ("'", "APOSTROPHE"), ("&#10003;", "CHECK"), ("100644", "FILE"), ("040000", "DIRECTORY")]}  # fmt: skip
    spec.write_text(json.dumps(named), encoding="utf-8")
    generated_sdk.generate_or_fail(spec, tmp_path / "named", "--vorn-strict")
    assert sdk_soundness.findings(tmp_path / "named", spec) == []
