"""Names from real API descriptions that the generated code itself reads or binds: a tag that starts with a digit,
model properties and method arguments named like the modules and builtins their class or method reads, client
constructor parameters, schemas and client class names named like the SDK's own classes, and package names of
the standard library or of the SDK's dependencies.

Each document or option either gives an SDK that imports module by module from src/, binds no name twice in one
scope and passes `ruff check`, with every operation, parameter and property kept, or is refused with one exact
line that names the place and the fix.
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

from . import generated_sdk
from .bound_twice import names_bound_twice

PREFIX = "tolvane: invalid OpenAPI document api.yaml: "

# The tag of a real description (digit-tag.yaml): its sub-client class was `1ClickApplicationsClient`.
DIGIT_TAG = """\
openapi: 3.0.3
info: {title: Digits, version: "1"}
paths:
  /v2/1-clicks:
    get:
      operationId: oneClicks_list
      tags: [1-Click Applications]
      responses:
        "200": {description: ok}
"""

# Operation ids that start with a digit: the types named after them (the response's nested object, the body's
# nested enum) were `1ResponseName` and `2FaRequestKind`, which do not parse.
DIGIT_OPERATION_IDS = """\
openapi: 3.0.3
info: {title: Digits, version: "1"}
paths:
  /a:
    get:
      operationId: "1"
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  name: {type: object, properties: {first: {type: string}}}
  /b:
    post:
      operationId: 2fa
      requestBody:
        content:
          application/json:
            schema:
              type: object
              properties:
                kind: {type: string, enum: [a, b]}
      responses:
        "204": {description: ok}
"""

# Each property hides what its class body reads after it: `dt` before a date-time field, `typing_extensions`
# before a renamed field, `typing` and `pydantic` before the model configuration, which binds `model_config`.
MODEL_PROPERTIES = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /things:
    get:
      operationId: things_get
      tags: [things]
      responses:
        "200":
          description: ok
          content: {application/json: {schema: {$ref: '#/components/schemas/Thing'}}}
components:
  schemas:
    Thing:
      type: object
      properties:
        typing: {type: string}
        pydantic: {type: string}
        typing_extensions: {type: string}
        dt: {type: string}
        created: {type: string, format: date-time}
        Big-Name: {type: string}
        model_config: {type: string}
    Reading:
      type: object
      properties:
        dt: {type: integer}
        value: {type: number}
"""

# `dict` hid the builtin that every error response calls; `self` and `request_options` repeated a parameter.
ARGUMENTS = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /things:
    get:
      operationId: things_list
      tags: [things]
      parameters:
        - {name: dict, in: query, schema: {type: string}}
        - {name: self, in: query, schema: {type: string}}
        - {name: request_options, in: query, schema: {type: string}}
      responses:
        "200":
          description: ok
          content: {application/json: {schema: {$ref: '#/components/schemas/Thing'}}}
        "404":
          description: not found
          content: {application/json: {schema: {$ref: '#/components/schemas/Thing'}}}
components:
  schemas:
    Thing:
      type: object
      properties:
        name: {type: string}
"""

# A builtin that a method body reads only for some endpoints: `str` where a header is sent, `type`, and the
# `warning` and `error` functions of `logging`, where server-sent events are read. `tuple`, which only comma-joined
# lists read, keeps its name here, and so do `error` and `warning` elsewhere (an OAuth 2 reject body has `error`).
BUILTINS = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /h:
    get:
      operationId: h_get
      tags: [h]
      parameters:
        - {name: str, in: query, schema: {type: string}}
        - {name: tuple, in: query, schema: {type: string}}
        - {name: X-Trace, in: header, schema: {type: string}}
        - {name: error, in: query, schema: {type: string}}
        - {name: warning, in: query, schema: {type: string}}
      responses:
        "200": {description: ok}
  /reject:
    put:
      operationId: reject
      tags: [r]
      requestBody:
        content:
          application/json:
            schema:
              type: object
              properties:
                error: {type: string}
                error_description: {type: string}
      responses:
        "200": {description: ok}
  /e:
    get:
      operationId: e_stream
      tags: [e]
      parameters:
        - {name: type, in: query, schema: {type: string}}
        - {name: warning, in: query, schema: {type: string}}
        - {name: error, in: query, schema: {type: string}}
      responses:
        "200":
          description: ok
          content:
            text/event-stream:
              schema: {type: object, properties: {a: {type: string}}}
"""


# Arguments named like the modules and helper functions that method bodies read: where the body reads the name,
# the argument takes a trailing "_" and keeps its wire name; where it does not (`typing` on a method that parses
# nothing, `httpx`, `contextlib`, `datetime`), it keeps its name.
MODULE_ARGUMENTS = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /plain:
    get:
      operationId: plain
      parameters: [{name: typing, in: query, schema: {type: string}}]
      responses:
        "204": {description: ok}
  /things/{encode_path_param}:
    get:
      operationId: things_get
      parameters:
        - {name: encode_path_param, in: path, required: true, schema: {type: string}}
        - {name: typing, in: query, schema: {type: string}}
        - {name: parse_obj_as, in: query, schema: {type: string}}
        - {name: serialize_datetime, in: query, schema: {type: string, format: date-time}}
        - {name: convert_and_respect_annotation_metadata, in: query, schema: {$ref: '#/components/schemas/Thing'}}
        - {name: httpx, in: header, schema: {type: string}}
        - {name: contextlib, in: query, schema: {type: string}}
        - {name: datetime, in: query, schema: {type: string}}
      responses:
        "200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/Thing'}}}}
        "404": {description: gone, content: {application/json: {schema: {$ref: '#/components/schemas/Thing'}}}}
  /upload:
    post:
      operationId: upload
      requestBody:
        content:
          multipart/form-data:
            schema:
              type: object
              properties:
                jsonable_encoder: {$ref: '#/components/schemas/Thing'}
                core: {type: string, format: binary}
            encoding:
              jsonable_encoder: {contentType: application/json}
              core: {contentType: image/png}
      responses:
        "204": {description: ok}
  /events:
    get:
      operationId: events
      x-tolvane-streaming: {format: sse}
      parameters:
        - {name: parse_sse_obj, in: query, schema: {type: string}}
        - {name: typing, in: query, schema: {type: string}}
      responses:
        "200": {description: ok, content: {text/event-stream: {schema: {$ref: '#/components/schemas/Thing'}}}}
components:
  schemas:
    Thing:
      type: object
      properties:
        name: {type: string}
"""


# A type named like the base class that every model module imports: the model `Pet` extended the enum and failed
# on import; on a cycle, `Wrapper` imported the array for type checkers under the name of its own base class.
UNIVERSAL_BASE_MODEL_FIELD = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /pet:
    get:
      operationId: getPet
      responses:
        "200":
          description: ok
          content: {application/json: {schema: {$ref: '#/components/schemas/Pet'}}}
components:
  schemas:
    UniversalBaseModel: {type: string, enum: [a, b]}
    Pet:
      type: object
      properties:
        kind: {$ref: '#/components/schemas/UniversalBaseModel'}
"""
UNIVERSAL_BASE_MODEL_CYCLE = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /node:
    get:
      operationId: getNode
      responses:
        "200":
          description: ok
          content: {application/json: {schema: {$ref: '#/components/schemas/Node'}}}
components:
  schemas:
    Node:
      type: object
      properties:
        wrapper: {$ref: '#/components/schemas/Wrapper'}
    Wrapper:
      type: object
      properties:
        items: {$ref: '#/components/schemas/UniversalBaseModel'}
    UniversalBaseModel: {type: array, items: {$ref: '#/components/schemas/Node'}}
"""


# An inline property schema whose type, formed from the component and the property, is a sub-client's class name:
# the message names the inline schema, which takes the fix.
INLINE_CLIENT_NAMED = """\
openapi: 3.0.3
info: {title: Acme, version: '1'}
paths:
  /users:
    post:
      tags: [user]
      operationId: create
      requestBody: {content: {application/json: {schema: {$ref: '#/components/schemas/User'}}}}
      responses: {'204': {description: ok}}
components:
  schemas:
    User:
      type: object
      properties:
        name: {type: string}
        client: {type: object, properties: {id: {type: integer}}}
"""


def _document(extra: str = "", schema: str = "Pet", tagged_schema: str = "Pet", schemes: str = "{}") -> str:
    """A root operation returning `schema` and a sub-client operation returning `tagged_schema`."""
    schemas = "".join(
        f"    {name}: {{type: object, properties: {{name: {{type: string}}}}}}\n"
        for name in dict.fromkeys(["Pet", schema, tagged_schema])
    )

    def operation(path: str, operation_id: str, tags: str, returned: str) -> str:
        return (
            f"  {path}:\n    get:\n      operationId: {operation_id}\n{tags}      responses:\n"
            f"        '200': {{description: ok, content: {{application/json: {{schema: {{$ref: "
            f"'#/components/schemas/{returned}'}}}}}}}}\n"
        )

    root = operation("/pet", "getPet", "", schema)
    tagged = operation("/things", "things_list", "      tags: [things]\n", tagged_schema)
    return (
        "openapi: 3.0.3\ninfo: {title: Acme, version: '1'}\nservers: [{url: 'https://api.example'}]\n"
        f"{extra}\npaths:\n{root}{tagged}components:\n  securitySchemes: {schemes}\n  schemas:\n{schemas}"
    )


def _taken(setting: str, name: str, reason: str, suggestion: str) -> str:
    words = setting.replace("-", " ")
    return (
        f'tolvane: invalid {words} "{name}": {reason}; set `{setting}` (or pass `--{setting}`) to another name, '
        f"like `{suggestion}`"
    )


def _dependency(name: str) -> str:
    return _taken("package-name", name, f"`{name}` is a package the SDK depends on, which installing the SDK would "
                  "replace", f"{name}_api")  # fmt: skip


def _client_class(name: str, suggestion: str) -> str:
    return _taken("client-class-name", name, f"the SDK's client module uses the name `{name}` itself, which the "
                  "class would hide", suggestion)  # fmt: skip


REFUSED: typing.Dict[str, typing.Tuple[str, typing.Tuple[str, ...], str]] = {
    "global header named httpx": (
        _document("x-tolvane-global-headers: [{header: X-Httpx, name: httpx}]"),
        (),
        f"{PREFIX}the client header `X-Httpx` makes the constructor parameter `httpx`, which would hide the name "
        "`httpx` that the client's constructor uses; give it another name",
    ),
    "bearer credential named super": (
        _document(
            "security: [{auth: []}]", schemes="{auth: {type: http, scheme: bearer, x-tolvane-bearer: {name: super}}}"
        ),
        (),
        f"{PREFIX}a security scheme's credential makes the constructor parameter `super`, which would hide the name "
        "`super` that the client's constructor uses; name it otherwise with the scheme's `x-tolvane-*` (or "
        "`x-vorn-*`) naming extension",
    ),
    # Without --vorn-strict the inline type is written as UserClient2, with a warning.
    "inline schema named like a sub-client's class": (
        INLINE_CLIENT_NAMED,
        ("--vorn-strict",),
        f"{PREFIX}the schema type `UserClient` (at components/schemas/User/properties/client) has the name of the "
        "client class of the sub-client `user`, and one would hide the other; rename the schema with "
        "`x-tolvane-type-name`",
    ),
    "client class name typing": (
        _document(),
        ("--client-class-name", "typing"),
        _client_class("typing", "TypingClient"),
    ),
    "client class name httpx": (_document(), ("--client-class-name", "httpx"), _client_class("httpx", "HttpxClient")),
    "client class name OMIT": (_document(), ("--client-class-name", "OMIT"), _client_class("OMIT", "OmitClient")),
    "client class name SyncClientWrapper": (
        _document(),
        ("--client-class-name", "SyncClientWrapper"),
        _client_class("SyncClientWrapper", "SyncClientWrapperClient"),
    ),
    "client class name of a sub-client package": (
        _document(),
        ("--client-class-name", "things"),
        f"{PREFIX}the sub-client `things` has the name of the SDK's client class, and one would hide the other; set "
        "`client-class-name` to another name",
    ),
    "package pydantic": (_document(), ("--package-name", "pydantic"), _dependency("pydantic")),
    "package httpx": (_document(), ("--package-name", "httpx"), _dependency("httpx")),
    "package typing_extensions": (
        _document(),
        ("--package-name", "typing_extensions"),
        _dependency("typing_extensions"),
    ),
    "package json": (
        _document(),
        ("--package-name", "json"),
        _taken(
            "package-name",
            "json",
            "`json` is a module of Python's standard library, which the installed SDK would hide",
            "json_api",
        ),
    ),  # fmt: skip
    "project certifi": (
        _document(),
        ("--project-name", "certifi"),
        _taken(
            "project-name",
            "certifi",
            "`certifi` names the distribution of `certifi`, a package the SDK depends "
            "on, which installing the SDK would replace",
            "certifi-api",
        ),
    ),  # fmt: skip
}


@pytest.mark.parametrize("case", sorted(REFUSED))
def test_refused_with_the_place_and_the_fix(case: str, tmp_path: pathlib.Path) -> None:
    document, options, line = REFUSED[case]
    (tmp_path / "api.yaml").write_text(document)
    environment = {**os.environ, "PATH": f"{pathlib.Path(sys.executable).parent}{os.pathsep}{os.environ['PATH']}"}
    result = subprocess.run(
        [str(generated_sdk.tolvane_binary()), "--no-config", "generate", "--spec", "api.yaml", "--output", "out",
         *options],
        cwd=tmp_path, capture_output=True, text=True, env=environment, timeout=120,
    )  # fmt: skip
    assert (result.returncode, result.stderr, result.stdout) == (1, line + "\n", "")
    assert not (tmp_path / "out").exists()


def test_the_inline_schema_the_message_names_takes_the_fix(tmp_path: pathlib.Path) -> None:
    fixed = INLINE_CLIENT_NAMED.replace("client: {type: object,",
                                        "client: {x-tolvane-type-name: UserAccount, type: object,")
    (tmp_path / "api.yaml").write_text(fixed)
    result = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert (tmp_path / "out" / "src" / "acme" / "types" / "user_account.py").exists()


# Imports every module of the package from src/, then runs the case's own code with the package imported.
PROBE = """\
import importlib, pathlib, sys
from importlib import metadata

_version = metadata.version
def _uninstalled_version(name):
    try:
        return _version(name)
    except metadata.PackageNotFoundError:
        return "0.0.0"
metadata.version = _uninstalled_version

src = pathlib.Path(sys.argv[1])
sys.path.insert(0, str(src))
for path in sorted(src.rglob("*.py")):
    parts = path.relative_to(src).with_suffix("").parts
    importlib.import_module(".".join(parts[:-1] if parts[-1] == "__init__" else parts))
"""


def _generated(tmp_path: pathlib.Path, document: str, *options: str) -> pathlib.Path:
    (tmp_path / "api.yaml").write_text(document)
    generated_sdk.generate_or_fail(tmp_path / "api.yaml", tmp_path / "out", *options)
    return tmp_path / "out"


def _check_sound(output: pathlib.Path, scenario: str = "") -> str:
    """The SDK imports module by module, binds no name twice, passes ruff; returns what the scenario printed."""
    probe = subprocess.run(
        [sys.executable, "-c", PROBE + textwrap.dedent(scenario), str(output / "src")],
        capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    assert probe.returncode == 0, probe.stderr
    assert names_bound_twice(output) == []
    ruff = subprocess.run(
        [str(pathlib.Path(sys.executable).parent / "ruff"), "check", "--no-cache", "--output-format", "json", "src"],
        cwd=output, capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    unexpected = [
        f"{finding['filename']}:{finding['location']['row']}: {finding['code']} {finding['message']}"
        for finding in json.loads(ruff.stdout or "[]")
        if finding["code"] != "I001"
    ]
    assert unexpected == [], "\n".join(unexpected) + ruff.stderr
    return probe.stdout


# Component schemas named like a class of the SDK's own: the type is written under the name followed by 2, with a
# warning, and the SDK imports with every name bound once.
NAMED_APART: typing.Dict[str, typing.Tuple[str, str, str]] = {
    "schema named like the client": (
        _document(schema="AcmeApi"),
        "AcmeApi",
        "the SDK's client class",
    ),
    "schema named like the async client": (
        _document(schema="AsyncAcmeApi"),
        "AsyncAcmeApi",
        "the SDK's asynchronous client class",
    ),
    "schema named like the environment": (
        _document(schema="AcmeApiEnvironment"),
        "AcmeApiEnvironment",
        "the SDK's environment class",
    ),
    "schema named like the raw client": (
        _document(schema="RawAcmeApi"),
        "RawAcmeApi",
        "the SDK's raw client class",
    ),
    "schema named like the client wrapper": (
        _document(schema="SyncClientWrapper"),
        "SyncClientWrapper",
        "the SDK's client wrapper",
    ),
    "schema named like the async client wrapper in a sub-client": (
        _document(tagged_schema="AsyncClientWrapper"),
        "AsyncClientWrapper",
        "the SDK's asynchronous client wrapper",
    ),
    "schema named like the models' base class": (
        _document(tagged_schema="UniversalBaseModel"),
        "UniversalBaseModel",
        "the base class of the SDK's models",
    ),
    "enum named like the models' base class, a model's field type": (
        UNIVERSAL_BASE_MODEL_FIELD,
        "UniversalBaseModel",
        "the base class of the SDK's models",
    ),
    "array named like the models' base class, on a cycle through models": (
        UNIVERSAL_BASE_MODEL_CYCLE,
        "UniversalBaseModel",
        "the base class of the SDK's models",
    ),
}


@pytest.mark.parametrize("case", sorted(NAMED_APART))
def test_a_schema_named_like_a_class_of_the_sdk_is_named_apart(case: str, tmp_path: pathlib.Path) -> None:
    document, name, whose = NAMED_APART[case]
    (tmp_path / "api.yaml").write_text(document)
    result = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out")
    assert result.returncode == 0, result.stderr
    module = re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name).lower()
    warning = (
        f"tolvane: warning: components/schemas/{name}: its type is written as {name}2 (module {module}2), apart "
        f"from {name}, the name of {whose}"
    )
    assert warning in result.stderr.splitlines()
    _check_sound(tmp_path / "out")


def test_a_tag_starting_with_a_digit_spells_the_digit_in_its_class_names(tmp_path: pathlib.Path) -> None:
    output = _generated(tmp_path, DIGIT_TAG)
    printed = _check_sound(
        output,
        """
        from digits._1click_applications.client import OneClickApplicationsClient, AsyncOneClickApplicationsClient
        from digits._1click_applications.raw_client import RawOneClickApplicationsClient
        from digits import DigitsApi
        print(type(DigitsApi(base_url="https://x")._1click_applications).__name__)
    """,
    )
    assert printed == "OneClickApplicationsClient\n"


def test_operation_ids_starting_with_a_digit_give_types_that_parse_and_requests_that_carry_them(
    tmp_path: pathlib.Path,
) -> None:
    output = _generated(tmp_path, DIGIT_OPERATION_IDS)
    printed = _check_sound(
        output,
        """
        import json
        import httpx
        from digits import DigitsApi
        from digits.types import _1ResponseName
        sent = []
        def answer(request):
            sent.append(request.content.decode())
            return httpx.Response(200, json={"name": {"first": "x"}})
        client = DigitsApi(base_url="https://x", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
        print(type(client._1().name).__name__, client._1().name.first)
        client._2fa(kind="b")
        print(sent[-1])
    """,
    )
    assert printed == '_1ResponseName x\n{"kind":"b"}\n'


def test_model_properties_named_like_what_their_class_reads_keep_their_values(tmp_path: pathlib.Path) -> None:
    output = _generated(tmp_path, MODEL_PROPERTIES)
    printed = _check_sound(
        output,
        """
        import json
        from acme.types import Reading, Thing
        wire = {"typing": "t", "pydantic": "p", "typing_extensions": "e", "dt": "d",
                "created": "2024-01-02T03:04:05Z", "Big-Name": "b", "model_config": "m"}
        thing = Thing.parse_obj(wire)
        print(thing.typing_, thing.pydantic_, thing.typing_extensions_, thing.dt_, thing.big_name, thing.model_config_)
        print(json.dumps(sorted(thing.dict(by_alias=True))))
        print(Reading.parse_obj({"dt": 7, "value": 1.5}).dt)
    """,
    )
    assert printed.splitlines() == [
        "t p e d b m",
        json.dumps(sorted(["typing", "pydantic", "typing_extensions", "dt", "created", "Big-Name", "model_config"])),
        "7",
    ]
    # A `dt` that no later field reads keeps its name, as before.
    reading = (output / "src" / "acme" / "types" / "reading.py").read_text()
    assert "    dt: typing.Optional[int] = None\n" in reading


# Answers every request from memory: a 404 with a JSON body for dict=missing, else 200; prints what was sent.
MOCK_TRANSPORT = """
    import httpx

    def answer(request):
        print(request.url.query.decode())
        if request.url.params.get("dict") == "missing":
            return httpx.Response(404, json={"name": "nothing here"})
        return httpx.Response(200, json={"name": "found"})

    from acme import AcmeApi
    from acme.errors import NotFoundError
    client = AcmeApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
"""


def test_arguments_named_like_what_the_method_reads_reach_the_request(tmp_path: pathlib.Path) -> None:
    output = _generated(tmp_path, ARGUMENTS)
    printed = _check_sound(
        output,
        MOCK_TRANSPORT
        + """
    print(client.things.list(dict_="a", self_="b", request_options_="c").name)
    try:
        client.things.list(dict_="missing")
    except NotFoundError as error:
        print(error.status_code, error.body.name)
    """,
    )
    assert printed.splitlines() == [
        "dict=a&self=b&request_options=c",
        "found",
        "dict=missing",
        "404 nothing here",
    ]


def test_builtins_that_only_some_method_bodies_read_are_escaped_there(tmp_path: pathlib.Path) -> None:
    output = _generated(tmp_path, BUILTINS)
    printed = _check_sound(
        output,
        """
    import httpx

    def answer(request):
        print(request.url.query.decode(), request.headers.get("X-Trace"), request.content.decode())
        if request.url.path == "/e":
            return httpx.Response(200, text='data: {"a": "x"}\\n\\ndata: [1]\\n\\n',
                                  headers={"content-type": "text/event-stream"})
        return httpx.Response(200)

    from acme import AcmeApi
    client = AcmeApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
    client.h.get(str_="a", tuple="b", trace="t", error="x", warning="y")
    client.r.reject(error="invalid_grant", error_description="d")
    read = []
    try:
        for event in client.e.stream(type_="c", warning_="w", error_="e"):
            read.append(event.a)
    except Exception as failure:  # the event that does not parse ends the stream
        read.append(type(failure).__name__)
    print(read)
    """,
    )
    assert printed.splitlines() == [
        "str=a&tuple=b&error=x&warning=y t ",
        ' None {"error":"invalid_grant","error_description":"d"}',
        "type=c&warning=w&error=e None ",
        "['x', 'ParsingError']",
    ]


def test_arguments_named_like_modules_and_helpers_the_method_reads_reach_the_request(tmp_path: pathlib.Path) -> None:
    output = _generated(tmp_path, MODULE_ARGUMENTS)
    printed = _check_sound(
        output,
        """
    import datetime, inspect, re
    import httpx

    def answer(request):
        print(request.url.path, request.url.query.decode(), request.headers.get("httpx"))
        if request.url.path == "/events":
            return httpx.Response(200, text='data: {"name": "e"}\\n\\n', headers={"content-type": "text/event-stream"})
        if request.url.path == "/upload":
            print(sorted(name.decode() for name in re.findall(rb'; name="([^"]*)"', request.content)))
            return httpx.Response(204)
        if request.url.params.get("typing") == "missing":
            return httpx.Response(404, json={"name": "nothing here"})
        return httpx.Response(200, json={"name": "found"})

    from acme import AcmeApi
    from acme.errors import NotFoundError
    from acme.types import Thing
    client = AcmeApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
    print(sorted(inspect.signature(client.things_get).parameters))
    client.plain(typing="t")
    print(client.things_get("p", typing_="t", parse_obj_as_="o", httpx="h", contextlib="c", datetime="d",
                            serialize_datetime_=datetime.datetime(2024, 1, 2, tzinfo=datetime.timezone.utc),
                            convert_and_respect_annotation_metadata_=Thing(name="x")).name)
    try:
        client.things_get("p", typing_="missing")
    except NotFoundError as error:
        print(error.status_code, error.body.name)
    client.upload(jsonable_encoder_=Thing(name="j"), core_=b"png")
    print([event.name for event in client.events(parse_sse_obj_="s", typing_="t")])
    """,
    )
    assert printed.splitlines() == [
        "['contextlib', 'convert_and_respect_annotation_metadata_', 'datetime', 'encode_path_param_', 'httpx', "
        "'parse_obj_as_', 'request_options', 'serialize_datetime_', 'typing_']",
        "/plain typing=t None",
        "/things/p typing=t&parse_obj_as=o&serialize_datetime=2024-01-02T00%3A00%3A00Z&"
        "name=x&contextlib=c&datetime=d h",
        "found",
        "/things/p typing=missing None",
        "404 nothing here",
        "/upload  None",
        "['core', 'jsonable_encoder']",
        "/events parse_sse_obj=s&typing=t None",
        "['e']",
    ]


def test_a_type_named_like_the_models_base_class_that_no_model_module_imports_is_kept(tmp_path: pathlib.Path) -> None:
    """The enum is a query parameter's type only: no module imports it beside the base class of the models."""
    document = UNIVERSAL_BASE_MODEL_FIELD.replace(
        "      responses:", "      parameters: [{name: k, in: query, schema: {$ref: '#/components/schemas/UniversalBaseModel'}}]\n      responses:"
    ).replace("kind: {$ref: '#/components/schemas/UniversalBaseModel'}", "name: {type: string}")
    output = _generated(tmp_path, document)
    printed = _check_sound(
        output,
        """
        from acme.types import Pet, UniversalBaseModel
        print(UniversalBaseModel("b").value, Pet.parse_obj({"name": "n"}).name)
    """,
    )
    assert printed == "b n\n"


# A property named `dict` hid the method of that name that the SDK's encoders call on every model they send.
DICT_PROPERTY = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /pets:
    post:
      operationId: pets_create
      requestBody: {content: {application/json: {schema: {type: array, items: {$ref: '#/components/schemas/Pet'}}}}}
      responses:
        "200":
          description: ok
          content: {application/json: {schema: {type: array, items: {$ref: '#/components/schemas/Pet'}}}}
components:
  schemas:
    Pet:
      type: object
      properties:
        dict: {type: string}
        name: {type: string}
"""


def test_a_property_named_dict_is_sent_and_given_back(tmp_path: pathlib.Path) -> None:
    output = _generated(tmp_path, DICT_PROPERTY)
    printed = _check_sound(
        output,
        """
        import json
        import httpx
        from acme import AcmeApi
        from acme.types import Pet

        def echo(request):
            print(request.content.decode())
            return httpx.Response(200, content=request.content, headers={"content-type": "application/json"})

        client = AcmeApi(base_url="https://x", httpx_client=httpx.Client(transport=httpx.MockTransport(echo)))
        [pet] = client.pets_create(request=[Pet.parse_obj({"dict": "d", "name": "n"})])
        print(pet.dict_, json.dumps(pet.dict(by_alias=True), sort_keys=True))
    """,
    )
    assert printed.splitlines() == ['[{"dict":"d","name":"n"}]', 'd {"dict": "d", "name": "n"}']
