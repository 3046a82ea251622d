"""Shapes met in public API descriptions whose SDK once exited 0 and then failed or sent the wrong thing: a HEAD
method that parsed the body no server sends, a server variable whose default was escaped into the host, a binary body
under a wildcard media type sent as a base64 JSON string, and a union told apart by its members' `example` values.
Each is generated and called through a mock transport, sync and async."""

import json
import pathlib
import subprocess
import sys
import textwrap
import typing

import pytest

from . import generated_sdk

# Calls the one operation of the generated client with the arguments given, sync then async, against a mock
# transport that answers with the status, headers and body given; prints each request seen and each result.
PROBE = """
import asyncio
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import AsyncSndApi, SndApi
from snd.core.jsonable_encoder import jsonable_encoder

method, arguments, answer, constructor = json.loads(sys.argv[2])
seen = []


def respond(request):
    seen.append({"method": request.method, "url": str(request.url), "content_type": request.headers.get("content-type"),
                 "body": request.content.decode("latin-1")})
    return httpx.Response(answer["status"], headers=answer["headers"], content=answer["body"].encode())


def decoded(value):
    return value["latin1"].encode("latin-1") if isinstance(value, dict) and "latin1" in value else value


results = []
sync_client = SndApi(httpx_client=httpx.Client(transport=httpx.MockTransport(respond)), **constructor)
results.append(jsonable_encoder(getattr(sync_client, method)(**{k: decoded(v) for k, v in arguments.items()})))


async def call_async():
    async_client = AsyncSndApi(httpx_client=httpx.AsyncClient(transport=httpx.MockTransport(respond)), **constructor)
    return jsonable_encoder(await getattr(async_client, method)(**{k: decoded(v) for k, v in arguments.items()}))


results.append(asyncio.run(call_async()))
print(json.dumps({"seen": seen, "results": results}))
"""


def call(tmp_path: pathlib.Path, document: str, method: str, arguments: typing.Dict[str, typing.Any],
         answer: typing.Dict[str, typing.Any], constructor: typing.Optional[typing.Dict[str, typing.Any]] = None,
         ) -> typing.Dict[str, typing.Any]:
    spec = tmp_path / "api.yaml"
    spec.write_text(textwrap.dedent(document), encoding="utf-8")
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr, result.stderr
    probe = subprocess.run(
        [sys.executable, "-c", PROBE, str(output / "src"),
         json.dumps([method, arguments, answer, {"base_url": "http://t"} if constructor is None else constructor])],
        capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    assert probe.returncode == 0, probe.stderr
    return json.loads(probe.stdout)


def test_a_head_method_returns_the_headers_of_a_success_without_reading_a_body(tmp_path: pathlib.Path) -> None:
    """The document declares a JSON body for the answer; servers send none to HEAD, and the call once raised."""
    document = """
        openapi: 3.0.1
        info: {title: Snd, version: '1'}
        paths:
          /ping:
            head:
              operationId: headPing
              responses:
                '200':
                  description: OK
                  content:
                    application/json:
                      schema: {type: object, required: [status], properties: {status: {type: string}}}
        """
    answer = {"status": 200, "headers": {"content-type": "application/json", "x-app": "sonarr"}, "body": ""}
    done = call(tmp_path, document, "head_ping", {}, answer)
    assert [result["x-app"] for result in done["results"]] == ["sonarr", "sonarr"]
    assert [seen["method"] for seen in done["seen"]] == ["HEAD", "HEAD"]


def test_an_error_answer_to_head_still_raises(tmp_path: pathlib.Path) -> None:
    document = """
        openapi: 3.0.1
        info: {title: Snd, version: '1'}
        paths: {/ping: {head: {operationId: headPing, responses: {'200': {description: OK,
          content: {application/json: {schema: {type: object}}}}}}}}
        """
    (tmp_path / "api.yaml").write_text(textwrap.dedent(document), encoding="utf-8")
    generated_sdk.generate_or_fail(tmp_path / "api.yaml", tmp_path / "out")
    probe = subprocess.run([sys.executable, "-c", textwrap.dedent("""
        import sys
        import httpx
        sys.path.insert(0, sys.argv[1])
        from snd import SndApi
        from snd.core.api_error import ApiError
        client = SndApi(base_url="http://t", httpx_client=httpx.Client(transport=httpx.MockTransport(
            lambda request: httpx.Response(404))))
        try:
            client.head_ping()
        except ApiError as error:
            print(error.status_code)
        """), str(tmp_path / "out" / "src")], capture_output=True, text=True, timeout=120)  # fmt: skip
    assert (probe.returncode, probe.stdout) == (0, "404\n"), probe.stderr


SERVER = """
    openapi: 3.0.1
    info: {title: Snd, version: '1'}
    servers:
      - url: 'http://{host}{base}/{segment}'
        variables:
          host: {default: '%s'}
          base: {default: '%s'}
          segment: {default: '%s'}
    paths: {/ping: {get: {operationId: ping, responses: {'200': {description: ok,
      content: {application/json: {schema: {type: object, properties: {status: {type: string}}}}}}}}}}
    """


@pytest.mark.parametrize("host, base, segment, url", [
    ("localhost:8989", "/api/v1", "a b", "http://localhost:8989/api/v1/a%20b/ping"),
    ("user@example.com:8080", "", "caf\u00e9%2F", "http://user@example.com:8080/caf%C3%A9%2F/ping"),
    ("example.com", "/x", "{q}", "http://example.com/x/%7Bq%7D/ping"),
])  # fmt: skip
def test_a_server_variable_default_keeps_the_delimiters_of_a_url(tmp_path: pathlib.Path, host: str, base: str,
                                                                segment: str, url: str) -> None:
    """A port, a user, a base path keep their `:`, `@` and `/` in the default environment's URL; what no URL may hold
    (a space, a brace, a letter beyond ASCII) is escaped, and an escape already written stays one."""
    answer = {"status": 200, "headers": {"content-type": "application/json"}, "body": '{"status": "OK"}'}
    done = call(tmp_path, SERVER % (host, base, segment), "ping", {}, answer, constructor={})
    assert [seen["url"] for seen in done["seen"]] == [url, url]
    assert done["results"] == [{"status": "OK"}] * 2


@pytest.mark.parametrize("media", ["*/*", "application/*", "image/*"])
def test_a_binary_body_under_a_wildcard_is_sent_as_its_bytes(tmp_path: pathlib.Path, media: str) -> None:
    document = """
        openapi: 3.0.3
        info: {title: Snd, version: '1'}
        paths:
          /files:
            post:
              operationId: upload
              requestBody:
                required: true
                content:
                  '%s':
                    schema: {type: string, format: binary}
              responses:
                '204': {description: stored}
        """ % media
    payload = b"%PDF-1.4 \x00\xff"
    done = call(tmp_path, document, "upload", {"request": {"latin1": payload.decode("latin-1")}},
                {"status": 204, "headers": {}, "body": ""})  # fmt: skip
    for seen in done["seen"]:
        assert (seen["content_type"], seen["body"].encode("latin-1")) == (media, payload)


def test_a_union_is_not_told_apart_by_its_members_examples(tmp_path: pathlib.Path) -> None:
    """Each member's `role` is any text, with another example: a payload of the first member whose role is the second
    member's example parses as the first member, and one of the second member as the second."""
    document = """
        openapi: 3.0.3
        info: {title: Snd, version: '1'}
        paths:
          /chat:
            get:
              operationId: chat
              responses:
                '200':
                  description: ok
                  content:
                    application/json:
                      schema: {$ref: '#/components/schemas/OutputMessage'}
        components:
          schemas:
            OutputMessage:
              oneOf:
                - $ref: '#/components/schemas/TextMessage'
                - $ref: '#/components/schemas/ToolCallMessage'
            TextMessage:
              type: object
              required: [role, content]
              properties:
                role: {type: string, example: user}
                content: {type: string}
            ToolCallMessage:
              type: object
              required: [role, tool_calls]
              properties:
                role: {type: string, examples: [assistant]}
                tool_calls: {type: array, items: {type: string}}
        """
    for payload in ({"role": "assistant", "content": "Hello"}, {"role": "user", "tool_calls": ["t"]},
                    {"role": "system", "content": ""}):
        answer = {"status": 200, "headers": {"content-type": "application/json"}, "body": json.dumps(payload)}
        assert call(tmp_path, document, "chat", {}, answer)["results"] == [payload, payload]


# Schemas of one name in different files: each keeps its own type, or, where a schema refers to another by a component
# name that a different schema of another file holds, generation is refused naming both.
TWO_FILES = {
    "components of two files": {
        "bulk.yaml": "components: {schemas: {Item: {type: object, required: [_index, status],"
                     " properties: {_index: {type: string}, status: {type: integer}}}}}",
        "mget.yaml": "components: {schemas: {Item: {type: object, required: [_index, found],"
                     " properties: {_index: {type: string}, found: {type: boolean}}}}}",
        "refs": ("bulk.yaml#/components/schemas/Item", "mget.yaml#/components/schemas/Item"),
    },
    "whole files of one stem": {
        "a/item.yml": "{type: object, required: [x], properties: {x: {type: integer}}}",
        "b/item.yml": "{type: object, required: [y], properties: {y: {type: string}}}",
        "refs": ("a/item.yml", "b/item.yml"),
    },
    "a file beside the document's own component": {
        "b/Item.yml": "{type: object, required: [y], properties: {y: {type: string}}}",
        "refs": ("#/components/schemas/Item", "b/Item.yml"),
        "own": "{type: object, required: [x], properties: {x: {type: integer}}}",
    },
}  # fmt: skip
TWO_FILES_PAYLOADS = {
    "components of two files": ({"_index": "i", "status": 201}, {"_index": "books", "found": True}),
    "whole files of one stem": ({"x": 1}, {"y": "text"}),
    "a file beside the document's own component": ({"x": 1}, {"y": "text"}),
}
TWO_OPERATIONS = """
openapi: 3.1.0
info: {title: Snd, version: '1'}
paths:
  /first: {get: {operationId: first, responses: {'200': {description: ok, content: {application/json: {schema: {$ref: '%s'}}}}}}}
  /second: {get: {operationId: second, responses: {'200': {description: ok, content: {application/json: {schema: {$ref: '%s'}}}}}}}
"""  # fmt: skip

# Calls each operation once, answered by its payload, and prints what each parsed, by wire name.
TWO_CALLS = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from snd import SndApi
from snd.core.jsonable_encoder import jsonable_encoder

payloads = json.loads(sys.argv[2])
served = iter(payloads)
client = SndApi(base_url="http://t", httpx_client=httpx.Client(transport=httpx.MockTransport(
    lambda request: httpx.Response(200, json=next(served)))))
print(json.dumps([jsonable_encoder(client.first()), jsonable_encoder(client.second())]))
"""


@pytest.mark.parametrize("case", sorted(TWO_FILES))
def test_schemas_of_one_name_in_two_files_keep_their_own_types(tmp_path: pathlib.Path, case: str) -> None:
    files = dict(TWO_FILES[case])
    first, second = files.pop("refs")
    own = files.pop("own", None)
    for name, text in files.items():
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_text(text + "\n", encoding="utf-8")
    document = TWO_OPERATIONS % (first, second)
    if own is not None:
        document += "components: {schemas: {Item: %s}}\n" % own
    (tmp_path / "api.yaml").write_text(document, encoding="utf-8")
    result = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out")
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    payloads = list(TWO_FILES_PAYLOADS[case])
    probe = subprocess.run([sys.executable, "-c", TWO_CALLS, str(tmp_path / "out" / "src"), json.dumps(payloads)],
                           capture_output=True, text=True, timeout=120)  # fmt: skip
    assert probe.returncode == 0, probe.stderr
    assert json.loads(probe.stdout) == payloads


def test_a_component_name_that_two_files_give_different_schemas_names_the_second_apart(tmp_path: pathlib.Path) -> None:
    """Each file's schema refers to its own `Sub` by its component name: the pointer names its own file's schema,
    and the second is written as a type of its own, `Sub2`."""
    (tmp_path / "a.yaml").write_text(
        "components: {schemas: {Item: {type: object, required: [sub], properties: {sub: {$ref: '#/components/schemas/Sub'}}},"
        " Sub: {type: object, required: [x], properties: {x: {type: integer}}}}}\n", encoding="utf-8")
    (tmp_path / "b.yaml").write_text(
        "components: {schemas: {Other: {type: object, required: [sub], properties: {sub: {$ref: "
        "'#/components/schemas/Sub'}}}, Sub: {type: object, required: [y], properties: {y: {type: string}}}}}\n",
        encoding="utf-8")  # fmt: skip
    spec = tmp_path / "api.yaml"
    spec.write_text(TWO_OPERATIONS % ("a.yaml#/components/schemas/Item", "b.yaml#/components/schemas/Other"),
                    encoding="utf-8")  # fmt: skip
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    types = tmp_path / "out" / "src" / "snd" / "types"
    assert "    x: int\n" in (types / "sub.py").read_text()
    assert "    y: str\n" in (types / "sub2.py").read_text()
    assert "    sub: Sub2\n" in (types / "other.py").read_text()
    payloads = [{"sub": {"x": 1}}, {"sub": {"y": "text"}}]
    probe = subprocess.run([sys.executable, "-c", TWO_CALLS, str(tmp_path / "out" / "src"), json.dumps(payloads)],
                           capture_output=True, text=True, timeout=120)  # fmt: skip
    assert (probe.returncode, json.loads(probe.stdout or "null")) == (0, payloads), probe.stderr


# A property written `allOf: [{$ref: <schema>}, {description: ...}]` beside the schema it refers to: its inline type
# takes that schema's type name, and differs from it by the docstring alone. One class serves both.
WRAPPED_DOCUMENT = """
openapi: 3.0.0
info: {title: Snd, version: '1'}
paths:
  /o: {get: {operationId: get_o, responses: {'200': {description: ok, content: {application/json: {schema: {$ref: '%s'}}}}}}}
"""  # fmt: skip
WRAPPER = ("{type: object, properties: {next_backup_window: {allOf: [{$ref: '%s'}, {description: The window of the "
           "next backup.}]}}}")
WINDOW = "{type: object, required: [start], properties: {start: {type: string}}}"


@pytest.mark.parametrize("files", ["one", "several"])
def test_a_property_wrapping_a_schema_with_a_description_shares_its_type(tmp_path: pathlib.Path, files: str) -> None:
    spec = tmp_path / "api.yaml"
    if files == "one":
        spec.write_text(WRAPPED_DOCUMENT % "#/components/schemas/o" + "components: {schemas: {o: %s, o_next_backup_window: %s}}\n"
                        % (WRAPPER % "#/components/schemas/o_next_backup_window", WINDOW), encoding="utf-8")
    else:
        (tmp_path / "models").mkdir()
        (tmp_path / "models" / "o.yml").write_text(WRAPPER % "o_next_backup_window.yml" + "\n", encoding="utf-8")
        (tmp_path / "models" / "o_next_backup_window.yml").write_text(WINDOW + "\n", encoding="utf-8")
        spec.write_text(WRAPPED_DOCUMENT % "models/o.yml", encoding="utf-8")
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    types = tmp_path / "out" / "src" / "snd" / "types"
    assert (types / "o_next_backup_window.py").read_text().count("class ONextBackupWindow(") == 1
    payloads = [{"next_backup_window": {"start": "02:00"}}, {}]
    probe = subprocess.run([sys.executable, "-c", textwrap.dedent("""
        import json, sys
        import httpx
        sys.path.insert(0, sys.argv[1])
        from snd import SndApi
        from snd.core.jsonable_encoder import jsonable_encoder
        served = iter(json.loads(sys.argv[2]))
        client = SndApi(base_url="http://t", httpx_client=httpx.Client(transport=httpx.MockTransport(
            lambda request: httpx.Response(200, json=next(served)))))
        print(json.dumps([jsonable_encoder(client.get_o()) for _ in range(2)]))
        """), str(tmp_path / "out" / "src"), json.dumps(payloads)], capture_output=True, text=True, timeout=120)  # fmt: skip
    assert (probe.returncode, json.loads(probe.stdout or "null")) == (0, payloads), probe.stderr


def test_a_reference_into_a_components_defs_is_read_there(tmp_path: pathlib.Path) -> None:
    """Only Vorn refuses it: the SDK reads the schema where it is kept, and `--vorn-strict` still refuses."""
    document = """
        openapi: 3.1.0
        info: {title: Snd, version: '1'}
        paths:
          /connections:
            get:
              operationId: getConnection
              responses:
                '200':
                  description: ok
                  content:
                    application/json:
                      schema: {$ref: '#/components/schemas/Connection'}
        components:
          schemas:
            Connection:
              type: object
              required: [status]
              properties:
                status: {$ref: '#/components/schemas/Connection/$defs/dataConnectionStatus'}
                previous: {$ref: '#/components/schemas/Connection/$defs/dataConnectionStatus'}
              $defs:
                dataConnectionStatus: {type: string, enum: [Linked, Unlinked]}
        """
    for payload in ({"status": "Linked"}, {"status": "Unlinked", "previous": "Linked"}):
        answer = {"status": 200, "headers": {"content-type": "application/json"}, "body": json.dumps(payload)}
        assert call(tmp_path, document, "get_connection", {}, answer)["results"] == [payload, payload]
    strict = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1 and "unresolved-schema-reference" in strict.stderr, strict.stderr


def test_an_argument_name_beside_a_parameter_reference_names_that_argument(tmp_path: pathlib.Path) -> None:
    """The path parameter `id`, shared through a $ref and renamed beside it, and the body property `id` are two
    arguments: each value goes where its name is sent."""
    document = """
        openapi: 3.0.3
        info: {title: Snd, version: '1'}
        paths:
          /pets/{id}:
            put:
              operationId: updatePet
              parameters: [{$ref: '#/components/parameters/Id', x-tolvane-parameter-name: pet_id}]
              requestBody:
                required: true
                content:
                  application/json:
                    schema: {type: object, required: [id], properties: {id: {type: string}, name: {type: string}}}
              responses: {'204': {description: ok}}
        components:
          parameters:
            Id: {name: id, in: path, required: true, schema: {type: string}}
        """
    done = call(tmp_path, document, "update_pet", {"pet_id": "p 1", "id": "b1", "name": "Rex"},
                {"status": 204, "headers": {}, "body": ""})  # fmt: skip
    for seen in done["seen"]:
        assert (seen["url"], json.loads(seen["body"])) == ("http://t/pets/p%201", {"id": "b1", "name": "Rex"})


def test_an_all_of_over_an_object_of_any_members_generates(tmp_path: pathlib.Path) -> None:
    """`Base: {type: object}` extended with properties: in one file as when split over two. Only Vorn refuses it."""
    document = """
        openapi: 3.1.0
        info: {title: Snd, version: '1'}
        paths:
          /a:
            get:
              operationId: getA
              responses:
                '200':
                  description: ok
                  content:
                    application/json:
                      schema: {$ref: '#/components/schemas/Child'}
        components:
          schemas:
            Base: {type: object}
            Child:
              allOf:
                - $ref: '#/components/schemas/Base'
                - type: object
                  properties:
                    p: {type: number}
        """
    for payload in ({"p": 1.5}, {}, {"p": 2, "other": "kept"}):
        answer = {"status": 200, "headers": {"content-type": "application/json"}, "body": json.dumps(payload)}
        assert call(tmp_path, document, "get_a", {}, answer)["results"] == [payload, payload]
    strict = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1 and "object-extends-non-object" in strict.stderr, strict.stderr


def test_an_all_of_adding_properties_to_a_union_of_objects_generates(tmp_path: pathlib.Path) -> None:
    """InfluxData's template summary: array items of `allOf: [a discriminated oneOf of objects, properties]`. Each
    member, extended by the added property, is read and sent back whole. Only Vorn refuses."""
    document = """
        openapi: 3.0.3
        info: {title: Snd, version: '1'}
        paths:
          /s:
            get:
              operationId: getS
              responses:
                '200':
                  description: ok
                  content:
                    application/json:
                      schema:
                        type: array
                        items:
                          allOf:
                            - $ref: '#/components/schemas/Check'
                            - type: object
                              properties:
                                templateMetaName: {type: string}
        components:
          schemas:
            Check:
              oneOf: [{$ref: '#/components/schemas/A'}, {$ref: '#/components/schemas/B'}]
              discriminator: {propertyName: type, mapping: {a: '#/components/schemas/A', b: '#/components/schemas/B'}}
            A:
              type: object
              required: [type]
              properties: {type: {type: string, enum: [a]}, x: {type: string}}
            B:
              type: object
              required: [type]
              properties: {type: {type: string, enum: [b]}, y: {type: integer}}
        """
    payload = [{"type": "a", "x": "s", "templateMetaName": "t"}, {"type": "b", "y": 2}]
    answer = {"status": 200, "headers": {"content-type": "application/json"}, "body": json.dumps(payload)}
    assert call(tmp_path, document, "get_s", {}, answer)["results"] == [payload, payload]
    strict = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1 and "object-extends-non-object" in strict.stderr, strict.stderr


UNION_OF_INLINE_OBJECTS = """
        openapi: 3.1.0
        info: {title: Snd, version: '1'}
        paths:
          /s:
            get:
              operationId: getS
              responses:
                '200':
                  description: ok
                  content:
                    application/json:
                      schema:
                        type: array
                        items:
                          allOf:
                            - $ref: '#/components/schemas/Ident'
                            - PART
        components:
          schemas:
            Ident:
              oneOf:
                - {type: object, required: [id], properties: {id: {type: string}}}
                - {type: object, required: [path], properties: {path: {type: array, items: {type: string}}}}
            Action:
              type: object
              properties: {action: {type: string, enum: [read, write]}}
        """


@pytest.mark.parametrize("part", ["{type: object, properties: {action: {type: string, enum: [read, write]}}}",
                                  "{$ref: '#/components/schemas/Action'}"], ids=["inline-part", "referenced-part"])  # fmt: skip
def test_an_all_of_extending_a_union_of_inline_objects_generates(tmp_path: pathlib.Path, part: str) -> None:
    """lakekeeper's and lithic's shapes: a union of objects written in place, extended by properties written in place
    or by a reference to an object. Each member, extended by the added field, is read and sent back whole, as for a
    union of referenced objects. Only Vorn refuses."""
    payload = [{"id": "n1", "action": "read"}, {"path": ["a", "b"]}]
    answer = {"status": 200, "headers": {"content-type": "application/json"}, "body": json.dumps(payload)}
    document = UNION_OF_INLINE_OBJECTS.replace("PART", part)
    assert call(tmp_path, document, "get_s", {}, answer)["results"] == [payload, payload]
    strict = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1 and "object-extends-non-object" in strict.stderr, strict.stderr


def test_an_optional_enum_header_of_a_reference_without_an_example_generates(tmp_path: pathlib.Path) -> None:
    """Vorn's examples would pass the header's name as its value, so Vorn refuses it; the SDK sends what it is given."""
    document = """
        openapi: 3.0.0
        info: {title: Snd, version: '1'}
        paths:
          /points:
            post:
              operationId: SubmitPoints
              tags: [Metrics]
              parameters:
                - {in: header, name: Content-Encoding, required: false, schema: {$ref: '#/components/schemas/Enc'}}
              responses:
                '202':
                  description: ok
                  content:
                    application/json:
                      schema: {$ref: '#/components/schemas/Accepted'}
        components:
          schemas:
            Enc: {type: string, enum: [deflate]}
            Accepted: {type: object, properties: {status: {type: string}}}
        """
    spec = tmp_path / "api.yaml"
    spec.write_text(textwrap.dedent(document), encoding="utf-8")
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    probe = subprocess.run([sys.executable, "-c", textwrap.dedent("""
        import sys
        import httpx
        sys.path.insert(0, sys.argv[1])
        from snd import SndApi
        seen = []
        def respond(request):
            seen.append(request.headers.get("content-encoding"))
            return httpx.Response(202, json={"status": "ok"})
        client = SndApi(base_url="http://t", content_encoding="deflate",
                        httpx_client=httpx.Client(transport=httpx.MockTransport(respond)))
        print(client.metrics.submit_points().status, seen)
        """), str(tmp_path / "out" / "src")], capture_output=True, text=True, timeout=120)  # fmt: skip
    assert (probe.returncode, probe.stdout) == (0, "ok ['deflate']\n"), probe.stderr
    strict = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1 and "example-not-enum-value" in strict.stderr, strict.stderr


def test_a_webhook_body_written_as_another_webhooks_generates(tmp_path: pathlib.Path) -> None:
    """The second webhook's body is a `$ref` to the first's: each gets its payload type. Only Vorn refuses it."""
    document = """
        openapi: 3.1.0
        info: {title: Snd, version: '1'}
        paths:
          /a: {get: {operationId: getA, responses: {'204': {description: ok}}}}
        webhooks:
          report.successful:
            post:
              requestBody:
                content:
                  application/json:
                    schema: {title: Report generation webhook, type: object, required: [id], properties: {id: {type: string}}}
              responses: {'200': {description: ok}}
          report.unsuccessful:
            post:
              requestBody:
                content:
                  application/json:
                    schema: {$ref: '#/webhooks/report.successful/post/requestBody/content/application~1json/schema'}
              responses: {'200': {description: ok}}
        """
    spec = tmp_path / "api.yaml"
    spec.write_text(textwrap.dedent(document), encoding="utf-8")
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    probe = subprocess.run([sys.executable, "-c", textwrap.dedent("""
        import sys
        sys.path.insert(0, sys.argv[1])
        from snd.core.pydantic_utilities import parse_obj_as
        from snd.types import PostReportSuccessfulPayload, PostReportUnsuccessfulPayload
        for payload_type in (PostReportSuccessfulPayload, PostReportUnsuccessfulPayload):
            print(parse_obj_as(type_=payload_type, object_={"id": "r1"}).id)
        """), str(tmp_path / "out" / "src")], capture_output=True, text=True, timeout=120)  # fmt: skip
    assert (probe.returncode, probe.stdout) == (0, "r1\nr1\n"), probe.stderr
    strict = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1 and "type-name-not-letter-led" in strict.stderr, strict.stderr


DEFINITIONS_DOCUMENT = """
    openapi: 3.1.0
    info: {title: Snd, version: '1'}
    paths:
      /connections:
        get:
          operationId: getConnection
          responses:
            '200':
              description: ok
              content:
                application/json:
                  schema: {$ref: '#/components/schemas/Connection'}
    components:
      schemas:
        Connection:
          type: object
          required: [status]
          properties:
            status: {$ref: '#/components/schemas/Connection/definitions/dataConnectionStatus'}
          definitions:
            dataConnectionStatus: {type: string, enum: [Linked, Unlinked]}
    """


def test_a_required_reference_into_a_components_definitions_is_read_there(tmp_path: pathlib.Path) -> None:
    """Only Vorn refuses it: the SDK types the property by the schema kept there, and `--vorn-strict` refuses."""
    answer = {"status": 200, "headers": {"content-type": "application/json"}, "body": '{"status": "Unlinked"}'}
    assert call(tmp_path, DEFINITIONS_DOCUMENT, "get_connection", {}, answer)["results"] == [{"status": "Unlinked"}] * 2
    assert "status: ConnectionStatus\n" in (tmp_path / "out/src/snd/types/connection.py").read_text()
    strict = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "strict", "--vorn-strict")
    assert (strict.returncode, strict.stderr) == (1, (
        f"tolvane: invalid OpenAPI document {tmp_path / 'api.yaml'}: unresolved-schema-reference: "
        "paths//connections/get/responses/200/content/application/json/schema/properties/status reference "
        "#/components/schemas/Connection/definitions/dataConnectionStatus (vorn-strict refusal)\n"))


def test_an_optional_reference_into_a_components_definitions_is_named_in_a_warning(tmp_path: pathlib.Path) -> None:
    """Vorn reads it as Any, and its SDK works: the bytes stay, and the warning names the loss with its fix."""
    document = textwrap.dedent(DEFINITIONS_DOCUMENT.replace("required: [status]", "required: []"))
    spec = tmp_path / "api.yaml"
    spec.write_text(document, encoding="utf-8")
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 0
    assert result.stderr.startswith(
        "tolvane: warning: components/schemas/Connection/properties/status: its $ref "
        "`#/components/schemas/Connection/definitions/dataConnectionStatus` points into a component's `definitions`, "
        "which tolvane follows only as the whole schema of a required property, so the schema is read without a "
        "type (typing.Any); keep the schema under the component's `$defs` or in components/schemas\n"), result.stderr
    assert "status: typing.Optional[typing.Any] = None" in (tmp_path / "out/src/snd/types/connection.py").read_text()
    # The fix it names: the same schema under `$defs` types the property by its enum.
    spec.write_text(document.replace("definitions", "$defs"), encoding="utf-8")
    result = generated_sdk.generate(spec, tmp_path / "fixed")
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    assert "status: typing.Optional[ConnectionStatus]" in (tmp_path / "fixed/src/snd/types/connection.py").read_text()
