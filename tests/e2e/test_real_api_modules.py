"""Type modules of shapes found in real API descriptions: schema keys that give one module path or none, keys with a
`/`, type aliases on reference cycles, and reference chains deeper than Python nests imports. Each document either
gives an SDK whose modules import one by one and that binds no name twice, or is refused with one line that names
the schema, what goes wrong and the fix."""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import typing

import pytest

from . import driven_sdk, generated_sdk, sdk_soundness
from .bound_twice import names_bound_twice

Schema = typing.Dict[str, typing.Any]


def _ref(name: str) -> Schema:
    return {"$ref": "#/components/schemas/" + name.replace("~", "~0").replace("/", "~1")}


def _document(schemas: typing.Dict[str, Schema], response: str) -> Schema:
    ok = {"description": "ok", "content": {"application/json": {"schema": _ref(response)}}}
    return {
        "openapi": "3.0.3",
        "info": {"title": "t", "version": "1"},
        "paths": {"/x": {"get": {"operationId": "getX", "responses": {"200": ok}}}},
        "components": {"schemas": schemas},
    }


def _object(**properties: Schema) -> Schema:
    return {"type": "object", "properties": properties}


def _generate(tmp_path: pathlib.Path, document: Schema) -> subprocess.CompletedProcess:
    (tmp_path / "api.json").write_text(json.dumps(document, ensure_ascii=False))
    shutil.rmtree(tmp_path / "out", ignore_errors=True)
    environment = {**os.environ, "PATH": f"{pathlib.Path(sys.executable).parent}{os.pathsep}{os.environ['PATH']}"}
    return subprocess.run(
        [str(generated_sdk.tolvane_binary()), "--no-config", "generate", "--spec", "api.json", "--output", "out"],
        # The 8,000-deep allOf chain takes a minute of processor time before its refusal; two on a busy machine.
        cwd=tmp_path, capture_output=True, text=True, env=environment, timeout=600,
    )  # fmt: skip


def _imports_module_by_module(output: pathlib.Path) -> None:
    """Every module of the package imported from src/: a few type modules each first in a fresh interpreter (an
    import cycle shows only when one of its modules is the first to load), then all of them in one."""
    package = generated_sdk.package_of(output)
    root = output / "src" / package
    # version.py reads the installed distribution's metadata, which a tree imported from src/ does not have.
    modules = sorted(
        ".".join((package, *path.relative_to(root).with_suffix("").parts)).removesuffix(".__init__")
        for path in root.rglob("*.py")
        if path.name != "version.py"
    )
    firsts = [module for module in modules if ".types." in module][:6] + [modules]
    for first in firsts:
        names = first if isinstance(first, list) else [first]
        script = f"import importlib, sys\nsys.path.insert(0, {str(output / 'src')!r})\n" + "".join(
            f"importlib.import_module({name!r})\n" for name in names
        )
        result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, f"{names[0]}: {result.stderr[-2000:]}"


def _binds_no_name_twice(output: pathlib.Path) -> None:
    assert names_bound_twice(output) == []


def _ruff_finds_nothing_unexpected(output: pathlib.Path) -> None:
    """`ruff check` as the generated-SDK checks run it: import blocks laid out as the reference lays them out (I001)
    are expected."""
    ruff = pathlib.Path(sys.executable).parent / "ruff"
    result = subprocess.run(
        [str(ruff), "check", "--no-cache", "--output-format", "json", "src"],
        cwd=output, capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    findings = [finding for finding in json.loads(result.stdout or "[]") if finding["code"] != "I001"]
    assert findings == [], result.stdout + result.stderr


def _module_lines(output: pathlib.Path, module: str) -> typing.List[str]:
    return (output / "src" / "t" / "types" / module).read_text().splitlines()


def _chain(length: int, link: typing.Callable[[str], Schema]) -> typing.Dict[str, Schema]:
    schemas = {f"S{i}": link(f"S{i + 1}") for i in range(length)}
    schemas[f"S{length}"] = _object(v={"type": "string"})
    return schemas


ALIAS_AGAIN = "is a type alias that refers back to itself"
ALIAS_FIX = (
    "so its module cannot be imported; make a schema on the cycle an object schema with properties, refer to what the "
    "alias names directly, or write each `$ref` to it within the {} as `{{}}` (any value)"
)
REFUSED = {
    "a Greek key": (
        {"Holder": _object(x=_ref("Σ")), "Σ": _object(v={"type": "string"})},
        'component schema "Σ" has no ASCII letter or digit to form a type name; give it an `x-tolvane-type-name` '
        "of ASCII letters and digits"),
    "a Japanese key": (
        {"Holder": _object(x=_ref("日本")), "日本": _object(v={"type": "string"})},
        'component schema "日本" has no ASCII letter or digit to form a type name; give it an `x-tolvane-type-name` '
        "of ASCII letters and digits"),
    "a key of dots": (
        {"Holder": _object(x=_ref("..")), "..": _object(v={"type": "string"})},
        'component schema ".." has no ASCII letter or digit to form a type name; give it an `x-tolvane-type-name` '
        "of ASCII letters and digits"),
    "a list of itself": (
        {"S0": {"type": "array", "items": _ref("S0")}},
        f'component schema "S0" {ALIAS_AGAIN} (S0 → S0), ' + ALIAS_FIX.format('component schema "S0"')),
    "a map of itself": (
        {"S0": {"type": "object", "additionalProperties": _ref("S0")}},
        f'component schema "S0" {ALIAS_AGAIN} (S0 → S0), ' + ALIAS_FIX.format('component schema "S0"')),
    "anyOf itself": (
        {"S0": {"anyOf": [_ref("S0")]}},
        f'component schema "S0" {ALIAS_AGAIN} (S0 → S0), ' + ALIAS_FIX.format('component schema "S0"')),
    "a reference to itself": (
        {"S0": _ref("S0")},
        f'component schema "S0" {ALIAS_AGAIN} (S0 → S0), ' + ALIAS_FIX.format('component schema "S0"')),
    "a list of allOfs of a reference back to it": (
        {"S0": _ref("B"), "B": {"type": "array", "items": {"allOf": [_ref("S0"), {"required": ["name"]}]}}},
        f'component schema "S0" {ALIAS_AGAIN} (S0 → B → S0), ' + ALIAS_FIX.format('component schema "B"')),
    "two lists of each other": (
        {"S0": {"type": "array", "items": _ref("B")}, "B": {"type": "array", "items": _ref("S0")}},
        f'component schema "S0" {ALIAS_AGAIN} (S0 → B → S0), ' + ALIAS_FIX.format('component schema "B"')),
    "a map of itself that also holds a model referring back": (
        {"S0": {"type": "object", "additionalProperties": {"anyOf": [_ref("S0"), _ref("Node")]}},
         "Node": _object(s0=_ref("S0"))},
        f'component schema "S0" {ALIAS_AGAIN} (S0 → S0Value → S0), ' + ALIAS_FIX.format('type "S0Value"')),
    "a 1,000-deep allOf chain": (
        _chain(1000, lambda next_name: {"allOf": [_ref(next_name)]}),
        'component schema "S0" starts a chain of 1001 type modules that import one another (S0 → … → S1000), '
        "deeper than Python nests imports (100 at most); shorten the chain of references"),
    # Each link extends the next and adds a property: the refusal comes after the models are built, each of
    # which asks whether its base leads back to it.
    "an 8,000-deep allOf chain whose links add properties": (
        _chain(8000, lambda next_name: {"allOf": [_ref(next_name)], "properties": {next_name: {"type": "string"}}}),
        'component schema "S0" starts a chain of 8001 type modules that import one another (S0 → … → S8000), '
        "deeper than Python nests imports (100 at most); shorten the chain of references"),
    "a 10,000-deep property chain": (
        _chain(10000, lambda next_name: _object(next=_ref(next_name))),
        'component schema "S0" starts a chain of 10001 type modules that import one another (S0 → … → S10000), '
        "deeper than Python nests imports (100 at most); shorten the chain of references"),
}  # fmt: skip


@pytest.mark.parametrize("schemas, message", REFUSED.values(), ids=REFUSED.keys())
def test_refused_with_the_schema_and_the_fix(tmp_path: pathlib.Path, schemas: Schema, message: str) -> None:
    result = _generate(tmp_path, _document(schemas, next(iter(schemas))))
    assert (result.returncode, result.stdout) == (1, "")
    assert result.stderr == f"tolvane: invalid OpenAPI document api.json: {message}\n"
    assert not (tmp_path / "out").exists()


GENERATED = {
    "a key with a slash, referred to with ~1": (
        {"Holder": _object(x=_ref("a/b")), "a/b": _object(v={"type": "string"})},
        {"holder.py": ["from .ab import AB", "    x: typing.Optional[AB] = None"], "ab.py": ["class AB(UniversalBaseModel):"]}),
    "two keys of one type name and one shape": (
        {"Holder": _object(s=_ref("a/b"), t=_ref("a~b"), u=_ref("a-b")), "a/b": _object(v={"type": "string"}),
         "a~b": _object(v={"type": "string"}), "a-b": _object(v={"type": "string"})},
        {"holder.py": ["from .ab import AB", "    s: typing.Optional[AB] = None", "    u: typing.Optional[AB] = None"],
         "ab.py": ["class AB(UniversalBaseModel):", "    v: typing.Optional[str] = None"]}),
    "two keys of one type name, one renamed": (
        {"Holder": _object(s=_ref("a/b"), t=_ref("a~b")), "a/b": _object(v={"type": "integer"}),
         "a~b": {**_object(w={"type": "string"}), "x-tolvane-type-name": "Tilde"}},
        {"holder.py": ["from .ab import AB", "from .tilde import Tilde", "    t: typing.Optional[Tilde] = None"],
         "tilde.py": ["class Tilde(UniversalBaseModel):", "    w: typing.Optional[str] = None"],
         "ab.py": ["class AB(UniversalBaseModel):", "    v: typing.Optional[int] = None"]}),
    "two keys of one module, one renamed": (
        {"Holder": _object(u=_ref("Über"), b=_ref("ber")),
         "Über": {**_object(umlaut={"type": "string"}), "x-tolvane-type-name": "Umlaut"},
         "ber": _object(plain={"type": "integer"})},
        {"holder.py": ["from .ber import Ber", "from .umlaut import Umlaut", "    u: typing.Optional[Umlaut] = None",
                       "    b: typing.Optional[Ber] = None"],
         "umlaut.py": ["class Umlaut(UniversalBaseModel):", "    umlaut: typing.Optional[str] = None"],
         "ber.py": ["class Ber(UniversalBaseModel):", "    plain: typing.Optional[int] = None"]}),
    "a Greek key, renamed": (
        {"Holder": _object(x=_ref("Σ")), "Σ": {**_object(v={"type": "string"}), "x-tolvane-type-name": "Sigma"}},
        {"holder.py": ["from .sigma import Sigma", "    x: typing.Optional[Sigma] = None"],
         "sigma.py": ["class Sigma(UniversalBaseModel):"]}),
    "a union alias on a cycle through a model": (
        {"Node": _object(next=_ref("Choice")), "Choice": {"anyOf": [_ref("Node"), {"type": "string"}]}},
        {"choice.py": ["if typing.TYPE_CHECKING:", "    from .node import Node", 'Choice = typing.Union["Node", str]'],
         "node.py": ['    next: typing.Optional["Choice"] = None', "from .choice import Choice",
                     "update_forward_refs(Node, Choice=Choice)"]}),
    "a 100-deep property chain": (
        _chain(99, lambda next_name: _object(next=_ref(next_name))),
        {"s0.py": ["from .s1 import S1", "    next: typing.Optional[S1] = None"],
         "s98.py": ["from .s99 import S99", "    next: typing.Optional[S99] = None"]}),
}  # fmt: skip


def _node(**properties: Schema) -> Schema:
    return _object(name={"type": "string"}, **properties)


def _discriminated(*variants: str) -> Schema:
    return {"oneOf": [_ref(variant) for variant in variants], "discriminator": {"propertyName": "kind"}}


def _variant(**properties: Schema) -> Schema:
    return {"type": "object", "required": ["kind"], "properties": {"kind": {"type": "string"}, **properties}}


def _required(schema: Schema, *names: str) -> Schema:
    return {**schema, "required": [*schema["required"], *names]}


# A type alias on a reference cycle that runs through a model: the model's module imports the alias for type
# checkers only and resolves it to the alias's value. Each case: the schemas (the first is the response), the
# type to parse, a nested payload, and what the parsed value gives.
THROUGH_A_MODEL = {
    "a list alias": (
        {"Node": _node(children=_ref("Children")), "Children": {"type": "array", "items": _ref("Node")},
         "Holder": _object(children=_ref("Children"))},
        "Node", {"name": "a", "children": [{"name": "b", "children": [{"name": "c"}]}]},
        "type(value.children[0]).__name__, value.children[0].children[0].name", ("Node", "c")),
    "a map alias": (
        {"Node": _node(children=_ref("Children")),
         "Children": {"type": "object", "additionalProperties": _ref("Node")}},
        "Node", {"name": "a", "children": {"x": {"name": "b", "children": {"y": {"name": "c"}}}}},
        "type(value.children['x']).__name__, value.children['x'].children['y'].name", ("Node", "c")),
    "an alias of the model or null": (
        {"Node": _node(next=_ref("Next")), "Next": {"anyOf": [_ref("Node")], "nullable": True}},
        "Node", {"name": "a", "next": {"name": "b", "next": None}},
        "type(value.next).__name__, value.next.name, value.next.next", ("Node", "b", None)),
    "a longer cycle, Node → Children → Wrapper → Node": (
        {"Node": _node(children=_ref("Children")), "Children": {"type": "array", "items": _ref("Wrapper")},
         "Wrapper": {"type": "object", "additionalProperties": _ref("Node")}},
        "Node", {"name": "a", "children": [{"k": {"name": "b", "children": [{"j": {"name": "c"}}]}}]},
        "type(value.children[0]['k']).__name__, value.children[0]['k'].children[0]['j'].name", ("Node", "c")),
    "a one-variant union whose variant refers back": (
        {"U": _discriminated("V"), "V": _variant(back=_ref("U"))},
        "V", {"kind": "V", "back": {"kind": "V", "back": {"kind": "V"}}},
        "type(value.back.back).__name__, value.back.back.kind", ("V", "V")),
    "a discriminated union whose variant refers back through a list alias": (
        {"U": _discriminated("V", "W"), "V": _required(_variant(back=_ref("U")), "back"),
         "W": _variant(items=_ref("Ws")),
         "Ws": {"type": "array", "items": _ref("U")}},
        "W", {"kind": "W", "items": [{"kind": "V", "back": {"kind": "W", "items": []}}]},
        "type(value.items[0]).__name__, type(value.items[0].back).__name__", ("V", "W")),
    "a discriminated union of inline variants, one holding a list of the union": (
        {"Shape": {"oneOf": [_variant(kind={"type": "string", "enum": ["a"]}, kids=_ref("Kids")),
                             _variant(kind={"type": "string", "enum": ["b"]})],
                   "discriminator": {"propertyName": "kind"}},
         "Kids": {"type": "array", "items": _ref("Shape")}},
        "Shape", {"kind": "a", "kids": [{"kind": "b"}, {"kind": "a", "kids": [{"kind": "b"}]}]},
        "type(value).__name__, [type(kid).__name__ for kid in value.kids], type(value.kids[1].kids[0]).__name__",
        ("Shape_A", ["Shape_B", "Shape_A"], "Shape_B")),
    "a union alias holding a list alias of the model": (
        {"Node": _node(next=_ref("Choice")), "Choice": {"anyOf": [_ref("Children"), {"type": "string"}]},
         "Children": {"type": "array", "items": _ref("Node")}},
        "Node", {"name": "a", "next": [{"name": "b", "next": "s"}]},
        "type(value.next[0]).__name__, value.next[0].next", ("Node", "s")),
}  # fmt: skip

@pytest.mark.parametrize("schemas, parsed, payload, expression, expected", THROUGH_A_MODEL.values(),
                         ids=THROUGH_A_MODEL.keys())  # fmt: skip
def test_alias_on_a_cycle_through_a_model(
    tmp_path: pathlib.Path, schemas: Schema, parsed: str, payload: Schema, expression: str, expected: tuple
) -> None:
    document = _document(schemas, next(iter(schemas)))
    result = _generate(tmp_path, document)
    assert result.returncode == 0, result.stderr
    output = tmp_path / "out"
    assert sdk_soundness.findings(output, tmp_path / "api.json") == []
    _imports_module_by_module(output)
    _ruff_finds_nothing_unexpected(output)
    # Each module of the cycle first, then the payload parsed with the SDK's own helper.
    for first in sorted(schemas):
        script = (
            f"import importlib, json, sys\nsys.path.insert(0, {str(output / 'src')!r})\n"
            f"importlib.import_module('t.types.' + {first.lower()!r})\n"
            "from t.core.pydantic_utilities import parse_obj_as\n"
            f"from t.types import {parsed}\n"
            f"value = parse_obj_as({parsed}, json.loads({json.dumps(payload)!r}))\n"
            f"print(json.dumps([{expression}]))\n"
        )
        for python in driven_sdk.INSTALLED_PYTHONS:
            run = subprocess.run([str(python), "-c", script], capture_output=True, text=True, timeout=120)
            assert run.returncode == 0, f"{python}, {first} first: {run.stderr[-2000:]}"
            assert tuple(json.loads(run.stdout)) == expected, f"{python}, {first} first"


@pytest.mark.parametrize("schemas, lines", GENERATED.values(), ids=GENERATED.keys())
def test_generated_sdk_imports_module_by_module(
    tmp_path: pathlib.Path, schemas: Schema, lines: typing.Dict[str, typing.List[str]]
) -> None:
    result = _generate(tmp_path, _document(schemas, next(iter(schemas))))
    assert result.returncode == 0, result.stderr
    output = tmp_path / "out"
    for module, expected in lines.items():
        module_lines = _module_lines(output, module)
        assert [line for line in expected if line not in module_lines] == [], "\n".join(module_lines)
    _imports_module_by_module(output)
    _binds_no_name_twice(output)
    _ruff_finds_nothing_unexpected(output)


# Keys whose types would share one module: the later key's type is named apart, with a warning. Each case: the
# schemas, the warning, and lines by module.
NAMED_APART = {
    "two keys, one module": (
        {"Holder": _object(u=_ref("Über"), b=_ref("ber")), "Über": _object(umlaut={"type": "string"}),
         "ber": _object(plain={"type": "integer"})},
        'components/schemas/ber: its type is written as Ber2 (module ber2), apart from component schema "Über"\'s '
        "type Ber",
        {"holder.py": ["from .ber import _ber", "from .ber2 import Ber2", "    u: typing.Optional[_ber] = None",
                       "    b: typing.Optional[Ber2] = None"],
         "ber2.py": ["class Ber2(UniversalBaseModel):", "    plain: typing.Optional[int] = None"]}),
    "a dash and an underscore key, one type name, two shapes": (
        {"Holder": _object(s=_ref("a-b"), t=_ref("a_b")), "a-b": _object(v={"type": "integer"}),
         "a_b": _object(w={"type": "integer"})},
        'components/schemas/a_b: its type is written as Ab2 (module ab2), apart from component schema "a-b"\'s '
        "type AB",
        {"holder.py": ["from .ab import AB", "from .ab2 import Ab2", "    s: typing.Optional[AB] = None",
                       "    t: typing.Optional[Ab2] = None"],
         "ab2.py": ["class Ab2(UniversalBaseModel):", "    w: typing.Optional[int] = None"]}),
    # The keys `a/b` and `a~b` give the type name their references (`a~1b`, `a~0b`) give, as the others do.
    "two keys, one type name, two shapes": (
        {"Holder": _object(s=_ref("a/b"), t=_ref("a~b")), "a/b": _object(v={"type": "integer"}),
         "a~b": _object(w={"type": "string"})},
        'components/schemas/a~b: its type is written as Ab2 (module ab2), apart from component schema "a/b"\'s '
        "type AB",
        {"holder.py": ["from .ab import AB", "from .ab2 import Ab2", "    s: typing.Optional[AB] = None",
                       "    t: typing.Optional[Ab2] = None"],
         "ab2.py": ["class Ab2(UniversalBaseModel):", "    w: typing.Optional[str] = None"]}),
    "two keys, one type name, the first with a string property the second lacks": (
        {"Holder": _object(s=_ref("a/b"), t=_ref("a~b")), "a/b": _object(v={"type": "string"}),
         "a~b": _object(w={"type": "integer"})},
        'components/schemas/a~b: its type is written as Ab2 (module ab2), apart from component schema "a/b"\'s '
        "type AB",
        {"ab.py": ["class AB(UniversalBaseModel):", "    v: typing.Optional[str] = None"],
         "ab2.py": ["class Ab2(UniversalBaseModel):", "    w: typing.Optional[int] = None"]}),
}  # fmt: skip


@pytest.mark.parametrize("schemas, warning, lines", NAMED_APART.values(), ids=NAMED_APART.keys())
def test_keys_of_one_module_are_named_apart_with_a_warning(
    tmp_path: pathlib.Path, schemas: Schema, warning: str, lines: typing.Dict[str, typing.List[str]]
) -> None:
    result = _generate(tmp_path, _document(schemas, next(iter(schemas))))
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == ["tolvane: warning: " + warning], result.stderr
    output = tmp_path / "out"
    for module, expected in lines.items():
        module_lines = _module_lines(output, module)
        assert [line for line in expected if line not in module_lines] == [], "\n".join(module_lines)
    _imports_module_by_module(output)
    _binds_no_name_twice(output)
    _ruff_finds_nothing_unexpected(output)


def _with_inline_body_enum(schemas: typing.Dict[str, Schema], values: typing.List[str]) -> Schema:
    """A POST whose inline body has an enum property `kind`: its synthesized type is CreatePetRequestKind."""
    document = _document(schemas, next(iter(schemas)))
    body = _object(name={"type": "string"}, kind={"type": "string", "enum": values})
    ok = {"description": "ok", "content": {"application/json": {"schema": _ref("PetRecord")}}}
    document["paths"]["/pets"] = {
        "post": {
            "operationId": "createPet",
            "responses": {"200": ok},
            "requestBody": {"content": {"application/json": {"schema": body}}},
        }
    }
    return document  # fmt: skip


def _pet_record(kind: Schema) -> typing.Dict[str, Schema]:
    return {"PetRecord": _object(id={"type": "integer"}, k=_ref("CreatePetRequestKind")),
            "CreatePetRequestKind": kind}  # fmt: skip


def test_inline_body_enum_named_like_a_component(tmp_path: pathlib.Path) -> None:
    """An inline body enum whose synthesized name a component enum also has: one module when the two are equal,
    else a refusal whose fix works (it once ended in a broken invariant)."""
    equal = _generate(tmp_path, _with_inline_body_enum(_pet_record({"type": "string", "enum": ["a", "b"]}), ["a", "b"]))
    assert equal.returncode == 0, equal.stderr
    assert (
        _module_lines(tmp_path / "out", "create_pet_request_kind.py").count("class CreatePetRequestKind(enum.StrEnum):")
        == 1
    )
    _imports_module_by_module(tmp_path / "out")
    _binds_no_name_twice(tmp_path / "out")

    other = _pet_record({"type": "string", "enum": ["c", "d"]})
    refused = _generate(tmp_path, _with_inline_body_enum(other, ["a", "b"]))
    assert (refused.returncode, refused.stderr) == (
        1,
        (
            'tolvane: invalid OpenAPI document api.json: component schema "CreatePetRequestKind" and an inline schema of '
            "an operation give two different types named CreatePetRequestKind one module, "
            "types/create_pet_request_kind.py; give one of them an `x-tolvane-type-name`\n"
        ),
    )
    other["CreatePetRequestKind"]["x-tolvane-type-name"] = "PetKind"
    renamed = _generate(tmp_path, _with_inline_body_enum(other, ["a", "b"]))
    assert renamed.returncode == 0, renamed.stderr
    _imports_module_by_module(tmp_path / "out")
    _binds_no_name_twice(tmp_path / "out")
