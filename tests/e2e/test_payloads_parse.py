"""Every payload a document's response schema allows parses, and dumping the result by wire name gives it back.

Each fixture under payloads/ shows one shape whose SDK once rejected valid payloads: a null written as a nullable
member of an anyOf or as a type list, null array items and map values (also where the map or array is a component),
a map component that admits null as a member of a component union, a
cycle through an alias reached from a model off it through another alias, an allOf model of a component that admits null, an
allOf alias of a scalar component that admits null, an allOf of a reference to an alias of an array or a string, a
discriminant inferred from a property the payloads may leave out (optional or writeOnly), an enum or const typed
by a type it does not have, a writeOnly property demanded in responses, a response written inline as a nullable object or union, a null inside a
member of a union, a union member whose lowering once crashed the generation, a property named without ASCII letters
or digits (its type in a component), a component that is a member of two unions told apart by different properties,
properties named like methods of pydantic 1's models, renamed properties whose type is on a cycle (pydantic 1 lost
their wire names) or a discriminated union (pydantic 1 refused the class),
an enum in a union beside a bool, number or date-time that would also take its values (also through a component,
array items or a nullable member, or as a member that also holds an int or an object), a union of one variant beside
an object of any keys (such an object was taken for the variant and dumped with a discriminant it lacked), also
beside a model or another union that takes objects without its discriminant, and through chains of references, a
discriminant named like the builtin that the variants' annotations read (its default, bound first, was read in its
place), a oneOf of one nullable object (its model took no null), a `format: binary` text in a JSON object (read as its UTF-8 bytes, it was written back as base64), unions of
models, lists and maps (also inside a list or a map) whose earlier members convert the values of later ones (pydantic
1 gave each value to the first member that converted it), a discriminated variant copied inline from a type on a
cycle through a union alias (the alias named that type in quotes, which the variant's module never resolved), an
array that also declares properties (typed as a model, it took no array), an object whose declared properties stand
beside values of a string enum (typed as a map of that enum, it refused the properties' own values). Each is
generated, served its payloads through a mock
transport and called.
"""

import json
import pathlib
import re
import sys
import typing
import urllib.parse

import pytest
import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk, payload_check

PAYLOADS = pathlib.Path(__file__).parent / "payloads"

CLS_V = {"name": "class", "value": "v"}
CASES: typing.Dict[str, typing.List[typing.Any]] = {
    "anyof_nullable_member": [
        {"e": None, "s": None},
        {"e": {"id": "x"}, "s": "text"},
        {"e": {"other": 1}, "s": {"id": "y"}},
    ],
    "anyof_type_list_null_member": [{"e": None}, {"e": {"id": "x"}}],
    "inline_variant_on_a_cycle_through_an_alias": [
        {"kind": "n", "child": {"kind": "x", "child": {"name": "l"}}},
        {"kind": "a"},
        {"kind": "n"},
    ],
    "array_with_properties": [[], [[], [{"uuid": "u", "title": "t"}, {}], ["a"], {"links": ["x"]}]],
    "null_array_items": [[None, {"a": "x"}, {}]],
    "null_map_values": [{"m": {"k": None, "j": {"a": "x"}}}],
    "null_component_values": [
        {"m": {"": None, "k": {"name": ""}}, "l": [None, {"name": "x"}]},
        {"m": {}, "l": []},
    ],
    "nullable_map_in_union": [
        {"either": None},
        {"either": {"k": {"a": "x"}}},
        {"either": {"k": ["s", 1]}},
        {"either": {"k": 2}},
        {"either": True},
    ],
    "optional_tag_not_discriminant": [
        {"strategy": "password"},
        {"strategy": "email_code", "object": "verification_otp"},
    ],
    "write_only_tag_not_discriminant": [{"lives": 9}, {"bark": "woof"}],
    "untyped_const_and_enum": [
        {"minus": -2, "ratio": 0.5, "flag": True, "level": 3, "mixed": 1, "counts": {"k": -2}},
        {"mixed": "one"},
    ],
    "write_only_required": [{}, {"b": "x"}],
    "lone_nullable_member": [{"c": None, "l": [None, {"name": "x"}]}, {"c": {"name": "y"}}],
    "binary_text_property": [{"icon": "01d.png", "raw": "naïve ✓", "many": ["a", ""]}, {"icon": ""}],
    "nullable_inline_response": [None, {"a": "x"}, {}],
    "nullable_inline_union_response": [None, {"a": "x"}, {"b": 2}],
    "union_member_adds_definitions": [None, {"j": 1}, "text"],
    "null_inside_union_member": [{"u": [None, "a"], "w": {"k": None, "j": 1}}, {"u": 3, "w": "text"}],
    "property_name_without_letters": [{"a": 1, "名前": "x"}, {}],
    "discriminant_named_apart": [{"é": "cat", "meow": "m"}, {"é": "dog"}],
    "all_of_nullable_value": [{"d": None, "r": None}, {"d": "high", "r": "high"}],
    "all_of_nullable_scalar": [{"s": None, "b": None}, {"s": "w", "b": False}],
    "all_of_reference_to_an_alias_of_a_value": [{"rows": [["a"], []], "labels": ["x"], "direct": ["b"]}, {}],
    "cycle_through_alias_reached_from_outside": [
        {"groups": [[{"name": "a", "friends": [1, {"name": "b"}]}], []]},
        {},
    ],
    "all_of_of_nullable_model": [None, {"a": "x"}],
    "member_of_two_unions": [
        {"kind": {"name": "class", "value": "v", "inner": {"name": "class", "value": "v", "inner": CLS_V}}},
        {"kind": {"name": "class"}},
        {},
    ],
    "lone_variant_beside_any_object": [
        {"either": {"": None}},
        {"either": {}},
        {"either": {"n": 1}},
        {"either": {"name": "itemV", "n": 2}, "one": {"name": "itemV"}},
        {"either": {"name": "other"}},
        {"either": None},
    ],
    "lone_variant_beside_open_model": [
        {"loose": {}},
        {"loose": {"": None}},
        {"loose": {"m": "x"}},
        {"loose": {"name": "itemV", "n": 1}},
        {"needs": {"n": 1}},
        {"needs": {"name": "itemV"}},
        {"kinded": {"kind": "a", "n": 1}},
        {"kinded": {"name": "itemV"}},
        {"named": {"name": "zz"}},
        {"named": {"name": "otherV", "n": 1}},
    ],
    "discriminant_named_like_a_builtin": [{"pet": {"str": "int", "meow": "m"}}, {"pet": {"str": "", "bark": "b"}}],
    "lone_variant_through_aliases": [
        {"chained": {}},
        {"chained": {"n": 1}},
        {"chained": {"name": "itemV"}},
        {"mapped": {}},
        {"mapped": {"n": 1}},
        {"anything": {"": None}},
        {"anything": {"name": "itemV", "n": 2}},
    ],
    "enum_beside_lenient_members": [
        {"name": "true", "count": "2", "when": "0"},
        {"name": "1", "count": "many", "when": "later"},
        {"name": "a", "count": 3},
        {"name": 1.5},
        {"name": True},
        {"name": None},
    ],
    "enum_member_holding_other_values": [
        {"when": "0", "thing": "true"},
        {"when": "2024-01-02T03:04:05Z", "thing": True},
        {"when": 5, "thing": {"a": "b"}},
        {"when": "x", "thing": False},
    ],
    "fields_named_like_model_methods": [
        {"update_forward_refs": "u", "parse_obj": 1, "parse_raw": "r", "parse_file": "f", "from_orm": True,
         "schema_json": "s", "child": {"update_forward_refs": "c", "child": {}}},
        {},
    ],
    "renamed_fields_on_a_cycle": [
        {"parent-node": None, "childNodes": [{"parent-node": {"parent-node": None}}], "leaf": {"Owner": {"parent-node": None}},
         "Root": {"parent-node": None, "childNodes": []}},
        {"parent-node": {"parent-node": None, "leaf": {"Owner": {"parent-node": None}}}, "Root": {"parent-node": None}},
    ],
    "renamed_discriminated_union": [
        {"favouritePet": {"kind": "cat", "meow": "m"}, "other-pet": {"kind": "dog", "bark": 2}},
        {"favouritePet": {"kind": "dog"}},
    ],
    "union_members_keep_values": [
        {"pick": {"dt": 0}, "lists": [0, 2.5], "maps": {"a": 1}, "loose": {"dt": 5, "note": "n"},
         "picks": [{"dt": 0}, {"dt": "2024-01-02T03:04:05Z"}],
         "byName": {"k": {"dt": 7}, "j": {"dt": "2024-01-02T03:04:05+02:00"}}},
        {"pick": {"dt": "2024-01-02T03:04:05Z"}, "lists": ["2024-01-02T03:04:05Z"], "maps": {"a": "2024-01-02T03:04:05Z"},
         "loose": {"dt": "2024-01-02T03:04:05Z"}},
    ],
    "enum_texts_after_converting_members": [
        {"name": "true", "count": "nan", "switch": "on", "switches": ["on", "off"]},
        {"name": None, "count": "2.5", "switch": "off", "switches": []},
        # The other members' values still parse as those members.
        {"name": False, "count": 2.5, "switch": False, "switches": [True]},
        {"name": 1.5, "count": 1, "switch": True, "switches": [False, True]},
        {"name": {"k": "true"}, "count": "many"},
    ],
    "properties_beside_enum_values": [
        {"data": {"parent": "x", "zz": "a"}, "opts": {"deep": {"k": 1, "w": "u"}, "e": "s"}, "plain": {"p": "m"}},
        {"data": {"parent": "ok"}, "opts": {"deep": {}}},
        {"data": {"zz": "null"}, "opts": {"t": "t"}, "plain": {}},
    ],
}

# Serves each payload in turn to the generated client's one operation and prints what it parsed, by wire name.
PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi
from snd.core.jsonable_encoder import jsonable_encoder

payloads = json.loads(sys.argv[2])
served = iter(payloads)
client = SndApi(
    base_url="https://api.example",
    # Written out, so that a null payload is a body `null` rather than no body.
    httpx_client=httpx.Client(transport=httpx.MockTransport(lambda request: httpx.Response(
        200, content=json.dumps(next(served)).encode(), headers={"content-type": "application/json"}))),
)
print(json.dumps([jsonable_encoder(client.get_o()) for _ in payloads]))
"""

# Pydantic 1 tries the members of a union in their order and pydantic 2 by how well each fits: a union that one takes
# the wrong way round, the other may not. Pydantic 1 also refuses field names that pydantic 2 only warns about.
BOTH_PYDANTICS = {
    "lone_nullable_member",
    "array_with_properties",
    "binary_text_property",
    "discriminant_named_like_a_builtin",
    "enum_beside_lenient_members",
    "enum_member_holding_other_values",
    "enum_texts_after_converting_members",
    "fields_named_like_model_methods",
    "inline_variant_on_a_cycle_through_an_alias",
    "lone_variant_beside_any_object",
    "lone_variant_beside_open_model",
    "lone_variant_through_aliases",
    "properties_beside_enum_values",
    "renamed_discriminated_union",
    "renamed_fields_on_a_cycle",
    "union_members_keep_values",
}


def _pythons(both: bool) -> typing.List[pathlib.Path]:
    return driven_sdk.INSTALLED_PYTHONS if both else driven_sdk.PYTHONS[:1]


def _assert_parsed_back(output: pathlib.Path, payloads: typing.List[typing.Any], python: pathlib.Path) -> None:
    parsed = driven_sdk.probe(python, PROBE, str(output / "src"), json.dumps(payloads))
    # Compared with each bool apart from the numbers: a union that turned 1 into True did not keep the value.
    assert payload_check.normalized(parsed) == payload_check.normalized(payloads), python


@pytest.mark.parametrize("case", sorted(CASES))
def test_each_allowed_payload_parses_and_dumps_back(case: str, tmp_path: pathlib.Path) -> None:
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(PAYLOADS / f"{case}.yaml", output)
    for python in _pythons(case in BOTH_PYDANTICS):
        _assert_parsed_back(output, CASES[case], python)


def test_nullable_arguments_make_the_requests_the_document_allows(tmp_path: pathlib.Path) -> None:
    """Null or another value drawn for each nullable parameter and body property: the request sent carries it the
    way the document allows (a null query or header value, or list member, left out; a null body property sent)."""
    spec = PAYLOADS / "nullable_arguments.yaml"
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)
    found = payload_check.check_generated(output, yaml.safe_load(spec.read_text(encoding="utf-8")), examples=5)
    assert found == [], "\n".join(found)


# Serves each error status with its payload and prints the class of the error raised and its body, by wire name.
ERROR_PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi
from snd.core.api_error import ApiError
from snd.core.jsonable_encoder import jsonable_encoder

raised = {}
for status, payload in json.loads(sys.argv[2]).items():
    client = SndApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(
        lambda request: httpx.Response(int(status), json=payload))))
    try:
        client.get_o()
    except ApiError as error:
        raised[status] = [type(error).__name__, type(error.body).__name__, jsonable_encoder(error.body)]
print(json.dumps(raised))
"""


def test_an_error_body_of_another_media_type_gets_its_type(tmp_path: pathlib.Path) -> None:
    """An inline error body written under a media type other than application/json is typed by a model (or a list
    of models) that is written too: importing the error classes works, and the bodies parse and dump back."""
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(PAYLOADS / "error_body_of_another_media_type.yaml", output)
    payloads = {"402": {"errors": [{"title": "no credits"}, {}]}, "409": [{"code": 1}, {}]}
    probed = driven_sdk.probe(pathlib.Path(sys.executable), ERROR_PROBE, str(output / "src"), json.dumps(payloads))
    assert probed == {
        "402": ["PaymentRequiredError", "PaymentRequiredErrorBody", payloads["402"]],
        "409": ["ConflictError", "list", payloads["409"]],
    }


RESPONSE = """
openapi: 3.0.3
info: {title: Snd, version: "1"}
paths: {/o: {get: {operationId: getO, responses:
  {"200": {description: ok, content: {application/json: {schema: %s}}}}}}}
components: {schemas: {Box: %s}}
"""
OBJECT = "{type: object, properties: {b: {type: string}}}"

# Inline types whose formed names meet another type's: a property name with no ASCII letter or digit adds nothing to
# its parent's name, and two properties can form one name. Only one definition could be written. In an operation's
# inline schema that is refused.
ONE_NAME_TWO_TYPES = {
    "response property": (
        "{type: object, properties: {a: {type: integer}, 名前: {type: string, enum: [x]}}}", OBJECT, "GetOResponse"),
    "array item property": (
        "{type: array, items: {type: object, properties: {a: {type: integer}, 名: %s}}}" % OBJECT, OBJECT,
        "GetOResponseItem"),
    "union member property": (
        "{oneOf: [{type: object, properties: {a: {type: integer}, '-': {type: string, enum: [x]}}}, {type: string}]}",
        OBJECT, "GetOResponse"),
    "array item and property": (
        "{type: object, properties: {x: {type: array, items: %s}, xItem: {type: object, properties: {q: {type: number}}}}}"
        % OBJECT,
        OBJECT,
        "GetOResponseXItem",
    ),
}


@pytest.mark.parametrize("case", sorted(ONE_NAME_TWO_TYPES))
def test_two_types_of_one_name_are_refused_naming_it(case: str, tmp_path: pathlib.Path) -> None:
    response, box, name = ONE_NAME_TWO_TYPES[case]
    spec = tmp_path / "api.yaml"
    spec.write_text(RESPONSE % (response, box), encoding="utf-8")
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 1, result.stderr
    assert result.stderr.count("\n") == 1
    # Where the schemas are below components, both places are named: (component schema "Box" and the inline ...);
    # where both are an operation's own, the operation is: (from the operation GET /o).
    places = "( \\((from the operation [^)]+|[^)]+ and [^)]+)\\))?"
    assert re.search(f"two different schemas give the type name {name}{places} and only one can be written",
                     result.stderr), result.stderr
    assert "`x-tolvane-type-name`" in result.stderr
    assert not (tmp_path / "out").exists()


# Below components, the inline schema that meets a component's type name (or, between inline schemas, the later one)
# gets a type of its own, `<name>Inline`: the Box of the response, the components beside it, the type name that the
# schemas share, and payloads that only the renamed type or only the other one takes.
PARTED_TWINS = {
    "property named apart, typed like its parent": (
        "{type: object, properties: {a: {type: integer}, '-': {type: string, enum: [x], x-tolvane-property-name: d}}}",
        "", "Box", [{"a": 1, "-": "x"}, {"a": 2}]),
    "map value and property": (
        "{type: object, properties: {x: {additionalProperties: {type: string, enum: [a]}}, "
        "xValue: {type: string, enum: [b]}}}",
        "", "BoxXValue", [{"x": {"k": "a"}, "xValue": "b"}]),
    # The union takes a member that the component alone refuses.
    "union property named like a member": (
        "{type: object, properties: {card: {anyOf: [{$ref: '#/components/schemas/box_card'}, "
        "{$ref: '#/components/schemas/Options'}]}}}",
        ", box_card: {type: object, properties: {capture_method: {type: string, enum: [manual]}}}, "
        "Options: {type: object, properties: {capture_method: {type: string, enum: [manual, manual_preferred]}}}",
        "BoxCard", [{"card": {"capture_method": "manual_preferred"}}, {"card": {"capture_method": "manual"}}]),
    # The inline object holds lists of the component whose name it forms.
    "object property holding its namesake": (
        "{type: object, properties: {people: {type: object, properties: {actors: {type: array, items: "
        "{$ref: '#/components/schemas/BoxPeople'}}}}}}",
        ", BoxPeople: {type: object, properties: {name: {type: string}}}",
        "BoxPeople", [{"people": {"actors": [{"name": "n"}, {"name": "m"}]}}, {"people": {}}]),
}


@pytest.mark.parametrize("case", sorted(PARTED_TWINS))
def test_an_inline_type_named_like_another_gets_its_own_and_both_parse(case: str, tmp_path: pathlib.Path) -> None:
    box, components, name, payloads = PARTED_TWINS[case]
    document = RESPONSE % ("{$ref: '#/components/schemas/Box'}", box)
    assert document.endswith("}}\n")
    document = document[: -len("}}\n")] + components + "}}\n"
    spec = tmp_path / "api.yaml"
    spec.write_text(document, encoding="utf-8")
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)
    types = output / "src" / "snd" / "types"
    module = re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()
    assert (types / f"{module}_inline.py").read_text().count(f"{name}Inline") >= 1
    for python in _pythons(True):
        _assert_parsed_back(output, payloads, python)
    # The reference writes one of the two types only: under --vorn-strict the document is refused, naming the name.
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 1
    assert f"two different schemas give the type name {name} (" in result.stderr
    assert not (tmp_path / "strict").exists()


CONVERTED_TAIL = (
    " of a later member as a bool, number or date, and the later member cannot go first (it holds other values too, "
    "or its enum is open to any value), so such payloads would not keep their values; make the enum a member of the "
    "union on its own, or, as array items or map values, a component schema that the member refers to\n"
)
ENUMS = (
    "IntOrWord: {oneOf: [{type: integer}, {$ref: '#/components/schemas/Word'}]}, Word: {type: string, enum: ['true', "
    "'0', x]}"
)

# A member holding enum texts that an earlier member converts, which cannot go first: it also holds an int that
# would take the bool's values, or its inline enum (in array items or map values) is open to any value. The text
# converted, the document's fix (old, new) and payloads of the fixed document.
CANNOT_GO_FIRST = {
    "beside an int, after a bool": (
        "{oneOf: [{type: boolean}, {$ref: '#/components/schemas/IntOrWord'}]}", "true",
        ("{$ref: '#/components/schemas/IntOrWord'}", "{type: integer}, {$ref: '#/components/schemas/Word'}"),
        [{"v": "true"}, {"v": True}, {"v": 3}, {"v": "0"}, {"v": False}]),
    "inline in array items, after numbers": (
        "{oneOf: [{type: array, items: {type: number}}, {type: array, items: {type: string, enum: ['0', x]}}]}", "0",
        ("{type: string, enum: ['0', x]}", "{$ref: '#/components/schemas/Word'}"),
        [{"v": ["0", "x"]}, {"v": [1.5, 2]}, {"v": []}]),
    "inline in map values, after bools": (
        "{oneOf: [{additionalProperties: {type: boolean}}, {additionalProperties: {type: string, enum: ['true']}}]}",
        "true",
        ("{type: string, enum: ['true']}", "{$ref: '#/components/schemas/Word'}"),
        [{"v": {"k": "true", "j": "x"}}, {"v": {"k": True}}]),
}  # fmt: skip


@pytest.mark.parametrize("case", sorted(CANNOT_GO_FIRST))
def test_an_enum_member_that_cannot_go_first_is_refused_and_its_fix_parses(case: str, tmp_path: pathlib.Path) -> None:
    union, text, (old, new), payloads = CANNOT_GO_FIRST[case]
    document = RESPONSE % ("{type: object, properties: {v: %s}}" % union, "{type: object}")
    document = document.replace("{Box: {type: object}}", "{Box: {type: object}, %s}" % ENUMS)
    spec = tmp_path / "api.yaml"
    spec.write_text(document, encoding="utf-8")
    result = generated_sdk.generate(spec, tmp_path / "refused")
    assert result.returncode == 1
    assert result.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: the property \"v\" of the type \"GetOResponse\" is a union in "
        f"which an earlier member takes the enum value \"{text}\"" + CONVERTED_TAIL
    )
    assert not (tmp_path / "refused").exists()
    assert document.count(old) == 1
    spec.write_text(document.replace(old, new), encoding="utf-8")
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)
    for python in _pythons(True):
        _assert_parsed_back(output, payloads, python)


# Calls each operation with the escaped arguments and prints the requests sent and the responses parsed.
NAMES_THE_BODY_READS = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi

sent = []


def serve(request):
    sent.append({"path": request.url.path, "query": dict(request.url.params), "body": request.content.decode()})
    payload = "text" if request.url.path == "/b" else ["text"]
    return httpx.Response(200, json=payload)


client = SndApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(serve)))
posted = client.post_b(str_=1, typing_="t", parse_obj_as_=True)
got = client.get_q(str_=2, typing_="u", parse_obj_as_="v")
print(json.dumps({"sent": sent, "posted": posted, "got": got}))
"""


def test_arguments_named_like_what_the_method_body_reads_are_escaped(tmp_path: pathlib.Path) -> None:
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(PAYLOADS / "arguments_named_like_body_reads.yaml", output)
    result = driven_sdk.probe(pathlib.Path(sys.executable), NAMES_THE_BODY_READS, str(output / "src"))
    assert result["posted"] == "text" and result["got"] == ["text"]
    posted, got = result["sent"]
    assert json.loads(posted["body"]) == {"str": 1, "typing": "t", "parse_obj_as": True}
    assert got["query"] == {"str": "2", "typing": "u", "parse_obj_as": "v"}
    reference = (output / "reference.md").read_text(encoding="utf-8")
    assert "str_=" in reference and "str=" not in reference.replace("str_=", "")


# Calls each operation of path_with_query.yaml and prints the path and query of each request sent.
PATH_WITH_QUERY = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi

sent = []


def serve(request):
    query = request.url.query.decode()
    sent.append([request.url.path, query if request.url.path.endswith("/tags") else sorted(request.url.params.multi_items())])
    return httpx.Response(200, json={"id": "x"})


client = SndApi(base_url="https://api.example/v1", httpx_client=httpx.Client(transport=httpx.MockTransport(serve)))
client.get_photos(page=3)
client.get_photos(v="3")
client.get_alerts(area="north pole", lat=1.5, lon=2, key="k")
client.get_plain()
client.get_tags()
client.get_tags(request_options={"additional_query_parameters": {"tag": "c", "extra": "e f"}})
print(json.dumps(sent))
"""


def test_a_query_written_in_the_path_key_is_sent_beside_the_query_parameters(tmp_path: pathlib.Path) -> None:
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(PAYLOADS / "path_with_query.yaml", output)
    probed = driven_sdk.probe(pathlib.Path(sys.executable), PATH_WITH_QUERY, str(output / "src"))
    assert probed == [
        ["/v1/rest", [["method", "photos.get"], ["page", "3"], ["v", "2"]]],
        # A value given for a name that the written query holds replaces it.
        ["/v1/rest", [["method", "photos.get"], ["v", "3"]]],
        ["/v1/alerts/north pole", [["key", "k"], ["lat", "1.5"], ["lon", "~2"]]],
        ["/v1/plain", [["view", "info"]]],
        ["/v1/tags", "tag=a&tag=b&flag&x=%20y+z"],
        ["/v1/tags", "flag&x=%20y+z&tag=c&extra=e+f"],
    ]


# Calls each operation of path_with_query.yaml with a query value added through the request options, through the
# synchronous client and then the asynchronous one, against the server at the given base URL.
def test_query_values_added_by_the_caller_join_the_query_written_in_the_path_key(tmp_path: pathlib.Path) -> None:
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(PAYLOADS / "path_with_query.yaml", output)
    extra = "request_options={'additional_query_parameters': {'extra': 'e'}}"
    calls = [f"client.get_plain({extra})", f"client.get_photos(page=3, {extra})",
             f"client.get_alerts(area='n', lat=1.5, lon=2, key='k', {extra})",
             f"client.get_spots(area='n', spot='a b/c', {extra})"]  # fmt: skip
    python = pathlib.Path(sys.executable)
    _, received = driven_sdk.sync_and_async(output, python, "SndApi", calls, [respond(200, {"id": "x"})] * len(calls))
    sent = [urllib.parse.urlsplit(request.path) for request in received]
    expected = [
        ("/plain", [("extra", "e"), ("view", "info")]),
        ("/rest", [("extra", "e"), ("method", "photos.get"), ("page", "3"), ("v", "2")]),
        ("/alerts/n", [("extra", "e"), ("key", "k"), ("lat", "1.5"), ("lon", "~2")]),
        ("/spots/n", [("extra", "e"), ("near", "a b/c"), ("v", "2")]),
    ]
    assert [(url.path, sorted(urllib.parse.parse_qsl(url.query))) for url in sent] == expected * 2


# An inline request body whose request type name (`CreatePetRequest`) is a component's: the body's own inline types
# (`kind`, `config`) and the component's would take the same names. The reference refuses the document; tolvane
# names the body `CreatePetRequestBody`, so that the request sends what the body allows and the component, served
# back, parses with its own values.
REQUEST_TYPE_TWIN = """
openapi: 3.0.3
info: {title: Snd, version: "1"}
paths:
  /pets:
    post:
      operationId: createPet
      requestBody:
        content:
          application/json:
            schema:
              type: object
              properties:
                kind: {type: string, enum: [a, b]}
                config: {type: object, properties: {size: {type: integer}}}
      responses:
        "200":
          description: ok
          content: {application/json: {schema: {$ref: '#/components/schemas/CreatePetRequest'}}}
components:
  schemas:
    Config: {type: object, properties: {name: {type: string}}}
    CreatePetRequest:
      type: object
      properties:
        kind: {type: string, enum: [c, d]}
        config: {allOf: [{$ref: '#/components/schemas/Config'}, {description: The pet's config.}]}
"""

CREATE_PET = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi
from snd.core.jsonable_encoder import jsonable_encoder

sent = []


def serve(request):
    sent.append(json.loads(request.content))
    return httpx.Response(200, json={"kind": "d", "config": {"name": "n"}})


client = SndApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(serve)))
got = client.create_pet(kind="b", config={"size": 3})
print(json.dumps({"sent": sent, "got": jsonable_encoder(got)}))
"""


def test_an_inline_body_named_like_a_component_gets_its_own_types(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(REQUEST_TYPE_TWIN, encoding="utf-8")
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)
    assert (output / "src" / "snd" / "types" / "create_pet_request_body_kind.py").is_file()
    for python in _pythons(True):
        probed = driven_sdk.probe(python, CREATE_PET, str(output / "src"))
        assert probed == {
            "sent": [{"kind": "b", "config": {"size": 3}}], "got": {"kind": "d", "config": {"name": "n"}}}
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: type-name-collision: POST /pets request type CreatePetRequest "
        "collides with another declaration; give the types distinct declared names (vorn-strict: Vorn refuses this "
        "document)\n")


# Two properties of an inline request body whose types form one name (`support.chat` and `supportChat`): the later one
# gets `<name>Inline`, and the request sends both as given.
BODY_TWINS = """
openapi: 3.0.3
info: {title: Snd, version: "1"}
paths:
  /orgs:
    patch:
      operationId: patchOrg
      requestBody:
        content:
          application/json:
            schema:
              type: object
              properties:
                support: {type: object, properties: {chat: {type: object, properties: {kind: {type: string}}}}}
                supportChat: {type: object, properties: {id: {type: integer}}}
      responses: {"204": {description: ok}}
"""

PATCH_ORG = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi
from snd.types import PatchOrgRequestSupportChat, PatchOrgRequestSupportChatInline

sent = []
client = SndApi(
    base_url="https://api.example",
    httpx_client=httpx.Client(transport=httpx.MockTransport(
        lambda request: sent.append(json.loads(request.content)) or httpx.Response(204))),
)
client.patch_org(support={"chat": PatchOrgRequestSupportChat(kind="k")}, support_chat=PatchOrgRequestSupportChatInline(id=1))
print(json.dumps(sent))
"""


def test_two_body_properties_forming_one_type_name_get_a_type_each(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(BODY_TWINS, encoding="utf-8")
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)
    for python in _pythons(True):
        probed = driven_sdk.probe(python, PATCH_ORG, str(output / "src"))
        assert probed == [{"support": {"chat": {"kind": "k"}}, "supportChat": {"id": 1}}]
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 1
    assert "two different schemas give the type name PatchOrgRequestSupportChat and only one" in result.stderr
