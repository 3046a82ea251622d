"""allOf shapes that gave SDKs which did not import or did not parse their own payloads: members that agree on a
string, an enum or a union; bases named twice, beside their own ancestor, of no model, or reaching back to the
model; a base whose property is an allOf of itself; a base named Config; a request body that an inline response
extends; a referenced map or array whose values admit null. Each fixture document's SDK is sound, and each of its
operations (`group.method` for a sub-client's) parses the payload that `<fixture>.payloads.json` gives for it and gives
it back by wire name. A table of
allOf shapes does the same in every place a schema can stand."""

import importlib
import json
import pathlib
import typing

import httpx
import pytest

from . import generated_sdk, sdk_soundness

FIXTURES = pathlib.Path(__file__).parent / "all_of"
DOCUMENTS = sorted(FIXTURES.glob("*.yaml"))


@pytest.fixture(scope="module", params=DOCUMENTS, ids=lambda path: path.stem)
def document(
    request: pytest.FixtureRequest, tmp_path_factory: pytest.TempPathFactory
) -> typing.Iterator[typing.Any]:
    spec: pathlib.Path = request.param
    output = tmp_path_factory.mktemp(spec.stem)
    generated_sdk.generate_or_fail(spec, output)
    assert sdk_soundness.findings(output, spec) == []
    for _ in generated_sdk.importable(output):
        yield spec, importlib.import_module(generated_sdk.package_of(output))


def test_every_payload_parses_and_comes_back(
    document: typing.Tuple[pathlib.Path, typing.Any],
) -> None:
    spec, package = document
    payloads = json.loads(spec.with_suffix(".payloads.json").read_text())
    for method, payload in payloads.items():
        assert (
            _served(package, spec.stem.title() + "Api", method, payload) == payload
        ), method


def _served(
    package: typing.Any, client: str, method: str, payload: typing.Any
) -> typing.Any:
    """What the client's method parses from a response of `payload`, dumped by wire name."""
    encoder = importlib.import_module(package.__name__ + ".core.jsonable_encoder")
    transport = httpx.MockTransport(lambda request: httpx.Response(200, json=payload))
    instance = getattr(package, client)(
        base_url="http://test", httpx_client=httpx.Client(transport=transport)
    )
    for name in method.split(".")[:-1]:  # a method of a sub-client: "pets.list"
        instance = getattr(instance, name)
    return encoder.jsonable_encoder(getattr(instance, method.split(".")[-1])())


# allOf shapes, each with a value its payloads may hold, met in every place a schema can stand: a component
# property, array items, a named component, map values, an inline response property and inline array items.
def _ref(name: str) -> typing.Dict[str, str]:
    return {"$ref": f"#/components/schemas/{name}"}


COMPONENTS: typing.Dict[str, typing.Any] = {
    "Str": {"type": "string"},
    "Num": {"type": "number"},
    "Colour": {"type": "string", "enum": ["blue", "red"]},
    "ColourAlias": _ref("Colour"),
    "Either": {"oneOf": [{"type": "string"}, {"type": "integer"}]},
    "Words": {"type": "array", "items": {"type": "string"}},
    "Thing": {"type": "object", "properties": {"k": {"type": "string"}}},
    "ThingAlias": _ref("Thing"),
    "Cat": {
        "type": "object",
        "required": ["kind"],
        "properties": {"kind": {"type": "string"}, "x": {"type": "string"}},
    },
    "Dog": {
        "type": "object",
        "required": ["kind"],
        "properties": {"kind": {"type": "string"}, "y": {"type": "string"}},
    },
    "Pet": {
        "oneOf": [_ref("Cat"), _ref("Dog")],
        "discriminator": {
            "propertyName": "kind",
            "mapping": {
                "cat": "#/components/schemas/Cat",
                "dog": "#/components/schemas/Dog",
            },
        },
    },
}

SHAPES: typing.Dict[str, typing.Tuple[typing.Any, typing.Any]] = {
    "ref_string_typed": (
        {"allOf": [_ref("Str"), {"type": "string", "description": "d"}]},
        "a",
    ),
    "nullable_string": (
        {"allOf": [{"type": "string", "nullable": True}, {"nullable": False}]},
        "a",
    ),
    "ref_string": ({"allOf": [_ref("Str")]}, "a"),
    "ref_number_bounded": ({"allOf": [_ref("Num"), {"minimum": 0}]}, 1.5),
    "ref_enum": ({"allOf": [_ref("Colour")]}, "blue"),
    "ref_enum_described": ({"allOf": [_ref("Colour"), {"description": "d"}]}, "red"),
    "ref_enum_alias": ({"allOf": [_ref("ColourAlias")]}, "blue"),
    "ref_string_narrowed": ({"allOf": [_ref("Str"), {"enum": ["p", "q"]}]}, "p"),
    "ref_union": ({"allOf": [_ref("Either")]}, 5),
    "ref_union_described": ({"allOf": [_ref("Either"), {"description": "d"}]}, "s"),
    "ref_discriminated_union": ({"allOf": [_ref("Pet")]}, {"kind": "cat", "x": "1"}),
    "ref_array": ({"allOf": [_ref("Words")]}, ["x"]),
    "inline_integer": ({"allOf": [{"type": "integer"}]}, 3),
    "inline_untyped_enum": ({"allOf": [{"enum": ["a", "b"]}]}, "a"),
    "only_described": (
        {"allOf": [{"description": "d"}, {"format": "date-time"}]},
        "any text",
    ),
    "nested_typed": (
        {"allOf": [{"allOf": [{"type": "string"}]}, {"description": "d"}]},
        "n",
    ),
    "inline_array": (
        {"allOf": [{"type": "array", "items": {"type": "string"}}, {"minItems": 1}]},
        ["a"],
    ),
    "model_and_its_alias": ({"allOf": [_ref("Thing"), _ref("ThingAlias")]}, {"k": "v"}),
    "model_made_nullable": (
        {"allOf": [_ref("Thing"), {"type": "object", "nullable": True}]},
        {"k": "v"},
    ),
}

PLACES: typing.Dict[
    str,
    typing.Tuple[
        typing.Callable[[typing.Any], typing.Any],
        typing.Callable[[typing.Any], typing.Any],
    ],
] = {
    "property": (lambda shape: shape, lambda value: value),
    "items": (lambda shape: {"type": "array", "items": shape}, lambda value: [value]),
    "map": (
        lambda shape: {"type": "object", "additionalProperties": shape},
        lambda value: {"key": value},
    ),
}


def _shapes_document(title: str, place: str) -> typing.Dict[str, typing.Any]:
    components = dict(COMPONENTS)
    properties = {}
    for name, (shape, _) in SHAPES.items():
        if place == "named":
            components["Named" + name.title().replace("_", "")] = shape
            properties[name] = _ref("Named" + name.title().replace("_", ""))
        else:
            properties[name] = PLACES[place.removeprefix("inline_")][0](shape)
    holder = {"type": "object", "properties": properties}
    if place.startswith("inline_"):
        schema = holder
    else:
        components["Holder"] = holder
        schema = _ref("Holder")
    operation = {
        "operationId": "getShapes",
        "responses": {
            "200": {
                "description": "ok",
                "content": {"application/json": {"schema": schema}},
            }
        },
    }
    return {
        "openapi": "3.0.3",
        "info": {"title": title, "version": "1"},
        "paths": {"/shapes": {"get": operation}},
        "components": {"schemas": components},
    }


@pytest.mark.parametrize(
    "place", ["property", "items", "map", "named", "inline_property", "inline_items"]
)
def test_shapes_in_every_place(place: str, tmp_path: pathlib.Path) -> None:
    title = "Shapes" + place.title().replace("_", "")
    spec = tmp_path / "openapi.json"
    spec.write_text(json.dumps(_shapes_document(title, place)))
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    wrap = PLACES.get(place.removeprefix("inline_"), PLACES["property"])[1]
    payload = {name: wrap(value) for name, (_, value) in SHAPES.items()}
    for _ in generated_sdk.importable(tmp_path / "out"):
        package = importlib.import_module(generated_sdk.package_of(tmp_path / "out"))
        assert _served(package, title + "Api", "get_shapes", payload) == payload


def test_a_base_behind_a_long_chain_of_aliases_stays_the_base(
    tmp_path: pathlib.Path,
) -> None:
    # Each link an alias of the next, the last of the model that they all stand for; far longer than most
    # documents have, short of the import depth that Python allows.
    links = 80
    schemas: typing.Dict[str, typing.Any] = {
        "Base": {"type": "object", "properties": {"base_field": {"type": "string"}}},
        "Child": {
            "type": "object",
            "allOf": [_ref("L0")],
            "properties": {"own": {"type": "string"}},
        },
    }
    for i in range(links):
        schemas[f"L{i}"] = _ref(f"L{i + 1}" if i + 1 < links else "Base")
    document = {
        "openapi": "3.0.3",
        "info": {"title": "Chain", "version": "1"},
        "paths": {"/child": {"get": {"operationId": "getChild", "responses": {
            "200": {"description": "ok", "content": {"application/json": {"schema": _ref("Child")}}},
        }}}},
        "components": {"schemas": schemas},
    }  # fmt: skip
    spec = tmp_path / "openapi.json"
    spec.write_text(json.dumps(document))
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    payload = {"own": "o", "base_field": "b"}
    for _ in generated_sdk.importable(tmp_path / "out"):
        package = importlib.import_module(generated_sdk.package_of(tmp_path / "out"))
        assert issubclass(package.Child, package.Base)
        assert _served(package, "ChainApi", "get_child", payload) == payload
