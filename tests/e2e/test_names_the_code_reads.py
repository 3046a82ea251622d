"""Names from a document that the generated code itself reads, and types that refer to themselves through aliases
alone. A model property named like a builtin or module that its class body reads after binding it (`str` before
a string field, `dt` in its own date annotation), a schema whose module is named like a function that the lazy
imports of a package call (`getattr`, `import_module`, `sorted`), a union's discriminant named like a type that its
variants' fields read: the SDK takes the name with "_" behind, keeps the wire name, and parses every payload through
its client. A schema named Config is imported under another name wherever a class body beside pydantic's inner
class Config reads it. A component schema named like a Python keyword, like a class that its module binds itself
(the field metadata helper, the class of a union's shared properties) or like a builtin that types on a reference
cycle would read is written under its name followed by 2, with a warning. A union alias that refers back to itself
through no model (the JSON value pattern), which pydantic cannot build, reads the references that close the cycle as
any value, with a warning, and parses every payload whole. Where no SDK can work, one line names the place and the
fix: a sub-client package named like such a function.
"""

import json
import os
import pathlib
import re
import subprocess
import sys
import textwrap
import typing

import pytest

from . import driven_sdk, generated_sdk, sdk_soundness

Document = typing.Dict[str, typing.Any]


def _ref(name: str) -> Document:
    return {"$ref": "#/components/schemas/" + name}


def _api(schemas: Document, *, tags: typing.Sequence[str] = ()) -> Document:
    """One GET per schema, at /<schema>, operation id get<schema>, returning it."""
    paths = {
        f"/{name.lower()}": {
            "get": {
                "operationId": f"get{name}",
                **({"tags": list(tags)} if tags else {}),
                "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": _ref(name)}}}},
            }
        }
        for name in schemas
    }
    return {"openapi": "3.0.3", "info": {"title": "Names", "version": "1"}, "paths": paths,
            "components": {"schemas": schemas}}  # fmt: skip


def _object(required: typing.Sequence[str] = (), **properties: Document) -> Document:
    return {"type": "object", "properties": properties, **({"required": list(required)} if required else {})}


STRING = {"type": "string"}
DATE = {"type": "string", "format": "date"}

# Each case: the schemas, lines its modules must hold (by module of types/), and payloads, by schema, that the
# client's method for that schema must give back whole when dumped by alias.
SOUND = {
    "properties named like the builtins and modules their class reads": (
        {
            "Thing": _object(str=STRING, name=STRING),
            "Dated": _object(dt=DATE),
            "Described": _object(["str"], str={**STRING, "description": "the text"}),
            # Read by nothing after them: they keep their names.
            "Counted": _object(["dt"], dt=DATE, str={"type": "integer"}),
            # Modules that defer their annotations read them after the class body: earlier ones count too.
            "Node": _object(created=DATE, dt={"type": "integer"}, next=_ref("Node")),
            "Pet": {"oneOf": [_ref("Cat"), _ref("Dog")],
                    "discriminator": {"propertyName": "kind", "mapping": {"cat": _ref("Cat")["$ref"], "dog": _ref("Dog")["$ref"]}}},
            "Cat": _object(["kind"], kind=STRING, name=STRING, str={"type": "integer"}),
            "Dog": _object(["kind"], kind=STRING),
        },
        {
            "thing.py": [
                '    str_: typing_extensions.Annotated[typing.Optional[str], FieldMetadata(alias="str"), '
                'pydantic.Field(alias="str")] = (',
                "    name: typing.Optional[str] = None",
            ],
            "dated.py": ['        typing.Optional[dt.date], FieldMetadata(alias="dt"), pydantic.Field(alias="dt")'],
            "described.py": ['        str, FieldMetadata(alias="str"), pydantic.Field(alias="str", description="the text")'],
            "counted.py": ["    dt: dt.date", "    str: typing.Optional[int] = None"],
            "node.py": ["from __future__ import annotations",
                        '    dt_: typing_extensions.Annotated[typing.Optional[int], FieldMetadata(alias="dt"), '
                        'pydantic.Field(alias="dt")] = None'],
            "pet.py": ['    str_: typing_extensions.Annotated[typing.Optional[int], FieldMetadata(alias="str"), '
                       'pydantic.Field(alias="str")] = (', "    name: typing.Optional[str] = None"],
        },
        {
            "Thing": {"str": "s", "name": "n"},
            "Dated": {"dt": "2024-01-02"},
            "Described": {"str": "s"},
            "Counted": {"dt": "2024-01-02", "str": 3},
            "Node": {"created": "2024-01-02", "dt": 1, "next": {"dt": 2, "next": {"created": "2024-01-03"}}},
            "Pet": {"kind": "cat", "name": "n", "str": 3},
            "Cat": {"kind": "cat", "str": 4},
            "Dog": {"kind": "dog"},
        },
    ),
    "a schema named Config, read inside a union's variant beside pydantic's inner class Config": (
        {
            "Config": {"type": "object", "additionalProperties": STRING},
            "Pet": {"oneOf": [_ref("Cat"), _ref("Dog")],
                    "discriminator": {"propertyName": "kind", "mapping": {"cat": _ref("Cat")["$ref"], "dog": _ref("Dog")["$ref"]}}},
            "Cat": _object(["kind"], kind=STRING, owner=_ref("Config")),
            "Dog": _object(["kind"], kind=STRING),
        },
        {"pet.py": ["from .config import Config as types_config_Config",
                    "    owner: typing.Optional[types_config_Config] = None"]},
        {"Pet": {"kind": "cat", "owner": {"a": "b"}}, "Cat": {"kind": "cat", "owner": {}}},
    ),
    "a discriminant named like the type its variants' fields read": (
        {
            "Shape": {"oneOf": [_ref("Square"), _ref("Circle")],
                      "discriminator": {"propertyName": "str", "mapping": {"sq": _ref("Square")["$ref"], "ci": _ref("Circle")["$ref"]}}},
            "Square": _object(["str"], str=STRING, name=STRING),
            "Circle": _object(["str"], str=STRING),
        },
        {"shape.py": ['    str_: typing_extensions.Annotated[typing.Literal["sq"], FieldMetadata(alias="str"), '
                      'pydantic.Field(alias="str")] = (', "    name: typing.Optional[str] = None",
                      'Shape = typing_extensions.Annotated[typing.Union[Shape_Sq, Shape_Ci], pydantic.Field(discriminator="str_")]']},
        {"Shape": {"str": "sq", "name": "n"}, "Square": {"str": "sq", "name": "m"}},
    ),
    "schemas named like the functions of the lazy imports": (
        {"Getattr": _object(a=STRING), "ImportModule": _object(b=STRING), "Sorted": _object(c=STRING),
         "Other": _object(d=STRING)},
        {"__init__.py": ['    "Getattr": ".getattr_",', '    "ImportModule": ".import_module_",',
                         '    "Sorted": ".sorted_",']},
        {"Getattr": {"a": "x"}, "ImportModule": {"b": "y"}, "Sorted": {"c": "z"}, "Other": {"d": "w"}},
    ),
}  # fmt: skip

# Calls each method in turn through a mock transport, dumps what it gives by alias, then resolves every name the
# packages export lazily and lists them: the lazy imports keep working after the first use of each module.
SCENARIO = """
import json, sys
import httpx
sys.path.insert(0, sys.argv[1])
payloads = json.loads(sys.argv[2])
from names import NamesApi
import names, names.types

def answer(request):
    by_path = {name.lower(): payload for name, payload in payloads.items()}
    return httpx.Response(200, json=by_path[request.url.path.strip("/")])

client = NamesApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
given = {}
for name in payloads:
    value = getattr(client, method_names[name])()
    given[name] = value.dict(by_alias=True, exclude_unset=True)
print(json.dumps(given, default=lambda value: value.isoformat(), sort_keys=True))
for package in (names, names.types):
    for exported in package.__all__:
        if exported != "__version__":  # read from the installed distribution's metadata
            getattr(package, exported)
    assert sorted(dir(package)) == sorted(package.__all__)
"""


def _method_name(schema: str) -> str:
    return "get_" + "".join("_" + c.lower() if c.isupper() else c for c in schema).lstrip("_")


def _generate(tmp_path: pathlib.Path, document: Document) -> subprocess.CompletedProcess:
    (tmp_path / "api.json").write_text(json.dumps(document))
    environment = {**os.environ, "PATH": f"{pathlib.Path(sys.executable).parent}{os.pathsep}{os.environ['PATH']}"}
    return subprocess.run(
        [str(generated_sdk.tolvane_binary()), "--no-config", "generate", "--spec", "api.json", "--output", "out"],
        cwd=tmp_path, capture_output=True, text=True, env=environment, timeout=120,
    )  # fmt: skip


@pytest.mark.parametrize("schemas, lines, payloads", SOUND.values(), ids=SOUND.keys())
def test_the_sdk_takes_the_name_with_an_underscore_and_parses_every_payload(
    tmp_path: pathlib.Path, schemas: Document, lines: typing.Dict[str, typing.List[str]], payloads: Document
) -> None:
    result = _generate(tmp_path, _api(schemas))
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    output = tmp_path / "out"
    assert sdk_soundness.findings(output, tmp_path / "api.json") == []
    for module, expected in lines.items():
        text = (output / "src" / "names" / "types" / module).read_text().splitlines()
        assert [line for line in expected if line not in text] == [], "\n".join(text)
    methods = {name: _method_name(name) for name in payloads}
    script = SCENARIO.replace("method_names", json.dumps(methods))
    for python in driven_sdk.INSTALLED_PYTHONS:
        assert driven_sdk.probe(python, script, str(output / "src"), json.dumps(payloads)) == payloads, python


SHARED_PROPERTIES_CLASS = "the class that a discriminated union's module writes for the properties its variants share"


def _shared_properties_union(common: typing.Optional[Document] = None,
                             variant: typing.Optional[Document] = None) -> Document:
    """Inline variants told apart by `kind`, beside properties they share (written to a class of their own)."""
    cat = _object(["kind"], kind={"type": "string", "enum": ["cat"]}, **({"b": variant} if variant else {}))
    dog = _object(["kind"], kind={"type": "string", "enum": ["dog"]})
    return {**_object(common=common or STRING), "oneOf": [cat, dog], "discriminator": {"propertyName": "kind"}}


PREFIX = "tolvane: invalid OpenAPI document api.json: "
GROUP_FIX = "give those operations another tag, or an `x-tolvane-sdk-group-name` beside an `x-tolvane-sdk-method-name`"
REFUSED = {
    "a tag named like the function that imports lazily": (
        _api({"Other": _object(d=STRING)}, tags=["import_module"]),
        "the sub-client `import_module` of the operation GET /other would hide the `import_module` that the lazy "
        f"imports of its parent package use; {GROUP_FIX}",
    ),
    "a tag named like the builtin that lists a package": (
        _api({"Other": _object(d=STRING)}, tags=["sorted"]),
        "the sub-client `sorted` of the operation GET /other would hide the `sorted` that the lazy imports of its "
        f"parent package use; {GROUP_FIX}",
    ),
    "a tag named like the module the lazy imports read": (
        _api({"Other": _object(d=STRING)}, tags=["typing"]),
        "the sub-client `typing` of the operation GET /other would hide the `typing` that the lazy imports of its "
        f"parent package use; {GROUP_FIX}",
    ),
}  # fmt: skip


KEYWORD = "a Python keyword"
FIELD_METADATA_CLASS = "the SDK's field metadata class"
BUILTIN_ON_A_CYCLE = "a Python builtin, which the types that refer to it on a reference cycle would read in its place"

# Component schemas so named are written under the name followed by 2, with a warning naming both; each case: the
# schemas, the schema named apart, its new module, what its name would have met, and payloads by schema that the
# client's method for that schema must give back whole.
NAMED_APART = {
    "a schema named None": (
        {"P": _ref("None"), "None": {"type": "integer"}}, "None", "none2", KEYWORD, {"P": 3, "None": 4},
    ),
    "a schema named True": (
        {"True": _object(a=STRING)}, "True", "true2", KEYWORD, {"True": {"a": "x"}},
    ),
    "a schema named like the helper that renamed fields import": (
        {"Holder": _object(**{"Other-Name": STRING, "meta": _ref("FieldMetadata")}), "FieldMetadata": _object(a=STRING)},
        "FieldMetadata", "field_metadata2", FIELD_METADATA_CLASS, {"Holder": {"Other-Name": "o", "meta": {"a": "x"}}},
    ),
    "a union named like the helper that its renamed discriminant imports": (
        {"class": _object(["class"], **{"class": STRING}),
         "FieldMetadata": {"oneOf": [_ref("class")],
                           "discriminator": {"propertyName": "class", "mapping": {"": _ref("class")["$ref"]}}}},
        "FieldMetadata", "field_metadata2", FIELD_METADATA_CLASS, {"FieldMetadata": {"class": ""}},
    ),
    "a schema named like the helper, on a reference cycle through a model with a renamed field": (
        {"Pet": _object(Common=STRING, n=_ref("Node")), "Node": _object(b=_ref("FieldMetadata")),
         "FieldMetadata": _object(p=_ref("Pet"))},
        "FieldMetadata", "field_metadata2", FIELD_METADATA_CLASS,
        {"Pet": {"Common": "c", "n": {"b": {"p": {"Common": "d"}}}}},
    ),
    "a schema named like the class of a union's shared properties, as the union": (
        {"Base": _shared_properties_union()}, "Base", "base2", SHARED_PROPERTIES_CLASS,
        {"Base": {"kind": "cat", "common": "c"}},
    ),
    "a schema named like the class of a union's shared properties, a shared property's type": (
        {"Base": _object(x=STRING), "Pet": _shared_properties_union(common=_ref("Base"))},
        "Base", "base2", SHARED_PROPERTIES_CLASS, {"Pet": {"kind": "cat", "common": {"x": "c"}}, "Base": {"x": "b"}},
    ),
    "a schema named like the class of a union's shared properties, a variant's field type": (
        {"Base": _object(x=STRING), "Pet": _shared_properties_union(variant=_ref("Base"))},
        "Base", "base2", SHARED_PROPERTIES_CLASS, {"Pet": {"kind": "cat", "common": "c", "b": {"x": "v"}}},
    ),
    "a schema named like a Python builtin, on a reference cycle": (
        {"Exception": _object(trace=_ref("Stacktrace")), "Stacktrace": _object(exception=_ref("Exception"))},
        "Exception", "exception2", BUILTIN_ON_A_CYCLE,
        {"Stacktrace": {"exception": {"trace": {"exception": {}}}}, "Exception": {"trace": {}}},
    ),
    "a schema named like a Python builtin, that refers to itself, from another type": (
        {"Exception": _object(inner={"type": "array", "items": _ref("Exception")}),
         "Stacktrace": _object(exception=_ref("Exception"))},
        "Exception", "exception2", BUILTIN_ON_A_CYCLE, {"Stacktrace": {"exception": {"inner": [{"inner": []}]}}},
    ),
}  # fmt: skip

# Calls the method for each schema through a mock transport and gives back what it returns, dumped by alias.
ROUND_TRIP = textwrap.dedent(
    """
    import json, sys
    import httpx
    sys.path.insert(0, sys.argv[1])
    from names import NamesApi
    payloads, methods = json.loads(sys.argv[2]), json.loads(sys.argv[3])
    by_path = {name.lower(): payload for name, payload in payloads.items()}
    transport = httpx.MockTransport(lambda request: httpx.Response(200, json=by_path[request.url.path.strip("/")]))
    client = NamesApi(base_url="https://api.example", httpx_client=httpx.Client(transport=transport))
    given = {}
    for name in payloads:
        value = getattr(client, methods[name])()
        given[name] = value.dict(by_alias=True, exclude_unset=True) if hasattr(value, "dict") else value
    print(json.dumps(given))
    """
)


@pytest.mark.parametrize("schemas, name, module, description, payloads", NAMED_APART.values(), ids=NAMED_APART.keys())
def test_named_apart_with_a_warning(tmp_path: pathlib.Path, schemas: Document, name: str, module: str,
                                    description: str, payloads: Document) -> None:  # fmt: skip
    result = _generate(tmp_path, _api(schemas))
    warning = (f"tolvane: warning: components/schemas/{name}: its type is written as {name}2 (module {module}), "
               f"apart from {name}, the name of {description}")  # fmt: skip
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == [warning], result.stderr
    output = tmp_path / "out"
    assert sdk_soundness.findings(output, tmp_path / "api.json") == []
    types = output / "src" / "names" / "types"
    assert re.search(rf"^(class {name}2\(|{name}2 = )", (types / f"{module}.py").read_text(), re.MULTILINE)
    methods = json.dumps({schema: _method_name(schema) for schema in payloads})
    for python in driven_sdk.INSTALLED_PYTHONS:
        assert driven_sdk.probe(python, ROUND_TRIP, str(output / "src"), json.dumps(payloads), methods) == payloads, python


# Union aliases on a cycle of aliases alone: each case, the schemas, the component whose references close the cycle,
# the cycle, and payloads by schema that the client's method for that schema must give back whole.
READ_AS_ANY = {
    "a union holding a map of itself": (
        {
            "ErrorResponse": _object(errors=_ref("ErrorDetails")),
            "ErrorDetails": {"oneOf": [{"type": "object", "additionalProperties": _ref("ErrorDetails")},
                                       _ref("InnerErrors")]},
            "InnerErrors": _object(["_errors"], _errors={"type": "array", "items": STRING}),
        },
        "ErrorDetails", "ErrorDetails → ErrorDetails",
        {"ErrorResponse": {"errors": {"field": {"_errors": ["x"]}, "deep": {"a": {"_errors": []}}}}},
    ),
    "a map of a union holding a map of itself": (
        {"Item": {"additionalProperties": _ref("Entry")},
         "Entry": {"oneOf": [{}, {"additionalProperties": _ref("Entry")}]}},
        "Entry", "Entry → Entry", {"Item": {"a": {"b": {"c": [1, None]}}}},
    ),
    "a JSON value": (
        {"JsonValue": {"nullable": True, "oneOf": [
            STRING, {"type": "number"}, {"type": "boolean"}, {"type": "array", "items": _ref("JsonValue")},
            {"type": "object", "additionalProperties": _ref("JsonValue")}]}},
        "JsonValue", "JsonValue → JsonValue", {"JsonValue": [1.5, "a", {"b": [True, None, {"c": {}}]}]},
    ),
}  # fmt: skip


@pytest.mark.parametrize("schemas, closing, cycle, payloads", READ_AS_ANY.values(), ids=READ_AS_ANY.keys())
def test_a_union_alias_cycle_is_read_as_any_value_where_it_closes(tmp_path: pathlib.Path, schemas: Document,
                                                                  closing: str, cycle: str, payloads: Document) -> None:
    result = _generate(tmp_path, _api(schemas))
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == [
        f"tolvane: warning: components/schemas/{closing}: its references to the component schema \"{closing}\" are "
        f"read as any value: they close a cycle of type aliases ({cycle}), which Python cannot import or pydantic "
        "cannot build; make a schema on the cycle an object schema with properties to keep them typed"
    ]
    output = tmp_path / "out"
    assert sdk_soundness.findings(output, tmp_path / "api.json") == []
    methods = json.dumps({schema: _method_name(schema) for schema in payloads})
    for python in driven_sdk.INSTALLED_PYTHONS:
        given = driven_sdk.probe(python, ROUND_TRIP, str(output / "src"), json.dumps(payloads), methods)
        assert given == payloads, python


@pytest.mark.parametrize("document, message", REFUSED.values(), ids=REFUSED.keys())
def test_refused_with_the_place_and_the_fix(tmp_path: pathlib.Path, document: Document, message: str) -> None:
    result = _generate(tmp_path, document)
    assert (result.returncode, result.stdout, result.stderr) == (1, "", PREFIX + message + "\n")
    assert not (tmp_path / "out").exists()


# The fixes that the refusals name give SDKs that work.
FIXED = {
    "the keyword type renamed": (
        {"P": _ref("None"), "None": {"type": "integer", "x-tolvane-type-name": "Nothing"}},
        {"P": 3},
    ),
    "the union named like the helper renamed": (
        {"class": _object(["class"], **{"class": STRING}),
         "FieldMetadata": {"oneOf": [_ref("class")], "x-tolvane-type-name": "FieldInfo",
                           "discriminator": {"propertyName": "class", "mapping": {"": _ref("class")["$ref"]}}}},
        {"FieldMetadata": {"class": ""}},
    ),
    "the schema named like the class of shared properties renamed": (
        {"Base": {**_object(x=STRING), "x-tolvane-type-name": "Shared"},
         "Pet": _shared_properties_union(common=_ref("Base"), variant=_ref("Base"))},
        {"Pet": {"kind": "cat", "common": {"x": "c"}, "b": {"x": "v"}}, "Base": {"x": "b"}},
    ),
    "the builtin-named schema on a cycle renamed": (
        {"Exception": {**_object(inner={"type": "array", "items": _ref("Exception")}),
                       "x-tolvane-type-name": "ExceptionInfo"},
         "Stacktrace": _object(exception=_ref("Exception"))},
        {"Stacktrace": {"exception": {"inner": [{"inner": []}]}}},
    ),
    "the map of the union given a property": (
        {
            "ErrorResponse": _object(errors=_ref("ErrorDetails")),
            "ErrorDetails": {"oneOf": [{**_object(note=STRING), "additionalProperties": _ref("ErrorDetails")},
                                       _ref("InnerErrors")]},
            "InnerErrors": _object(["_errors"], _errors={"type": "array", "items": STRING}),
        },
        {"ErrorResponse": {"errors": {"field": {"_errors": ["x"]}, "deep": {"a": {"_errors": []}}}}},
    ),
}  # fmt: skip


@pytest.mark.parametrize("schemas, payloads", FIXED.values(), ids=FIXED.keys())
def test_the_named_fix_works(tmp_path: pathlib.Path, schemas: Document, payloads: Document) -> None:
    document = _api(schemas)
    result = _generate(tmp_path, document)
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    output = tmp_path / "out"
    assert sdk_soundness.findings(output, tmp_path / "api.json") == []
    script = textwrap.dedent(
        """
        import json, sys
        import httpx
        sys.path.insert(0, sys.argv[1])
        from names import NamesApi
        payloads = json.loads(sys.argv[2])
        transport = httpx.MockTransport(lambda request: httpx.Response(200, json=payloads[sys.argv[3]]))
        client = NamesApi(base_url="https://api.example", httpx_client=httpx.Client(transport=transport))
        value = getattr(client, sys.argv[4])()
        print(json.dumps(value.dict(by_alias=True, exclude_unset=True) if hasattr(value, "dict") else value))
        """
    )
    for name, payload in payloads.items():
        for python in driven_sdk.INSTALLED_PYTHONS:
            arguments = (str(output / "src"), json.dumps(payloads), name, _method_name(name))
            assert driven_sdk.probe(python, script, *arguments) == payload, python


def test_server_url_variables_named_like_what_only_the_wrappers_read_give_working_clients(tmp_path: pathlib.Path) -> None:
    """Server URL variables reach the root client's constructor alone, which reads none of these names (`typing`
    only where it has sub-clients, a refusal)."""
    document = {**_api({}), "servers": [{
        "url": "https://{typing}.example.com/{os}/{dt}/{super}",
        "variables": {name: {"default": name[0]} for name in ("typing", "os", "dt", "super")},
    }]}  # fmt: skip
    result = _generate(tmp_path, document)
    assert result.returncode == 0, result.stderr
    script = textwrap.dedent(
        """
        import sys
        sys.path.insert(0, sys.argv[1])
        from names import AsyncNamesApi, NamesApi
        for client in (NamesApi(typing="T", super="S"), AsyncNamesApi(os="O", dt="D")):
            print(client._client_wrapper.get_base_url(), client._client_wrapper.get_timeout())
        """
    )
    run = subprocess.run([sys.executable, "-c", script, str(tmp_path / "out" / "src")], capture_output=True, text=True)
    assert run.stdout.splitlines() == ["https://T.example.com/o/d/S 60", "https://t.example.com/O/D/s 60"], run.stderr
