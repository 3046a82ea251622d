"""What a user writes is checked: a document with a mistake in it (a Swagger document, pagination the layout drops,
a ruff of another version) gets the exact refusal, or one `tolvane: warning: <place>: <what>` line before the status
line with exit status 0 and the SDK written as before."""

import os
import pathlib
import subprocess
import sys
import textwrap

import pytest

from . import generated_sdk

RUFF = pathlib.Path(sys.executable).parent / "ruff"
needs_ruff = pytest.mark.skipif(not RUFF.exists(), reason="no ruff in the test environment")

PAGED = """\
openapi: 3.0.3
info: {title: Acme, version: '1'}
paths:
  /pets:
    get:
      operationId: listPets
      x-tolvane-pagination: {cursor: $request.cursor, next_cursor: $response.next, results: $response.data}
      parameters:
        - {name: cursor, in: query, schema: {type: string}}
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  next: {type: string}
                  data: {type: array, items: {type: string}}
"""


def run(tmp_path, document, *options, name="api.yaml", path=None):
    spec = tmp_path / name
    spec.write_text(textwrap.dedent(document))
    environment = dict(os.environ)
    environment["PATH"] = path or f"{RUFF.parent}{os.pathsep}{environment.get('PATH', '')}"
    return subprocess.run(
        [str(generated_sdk.tolvane_binary()), "--no-config", "generate", "--spec", str(spec), "--output",
         str(tmp_path / "out"), *options],
        capture_output=True, text=True, env=environment, cwd=tmp_path, timeout=120)


def warnings(done):
    assert done.returncode == 0, done.stderr
    *lines, status = done.stderr.splitlines()
    assert status.startswith("generated "), done.stderr
    assert not [line for line in lines if not line.startswith("tolvane: warning: ")], done.stderr
    return [line[len("tolvane: warning: "):] for line in lines]


SWAGGER_FIX = "; convert the document to OpenAPI 3.0 or 3.1"


@pytest.mark.parametrize("name, document, evidence", [
    ("api.yaml", "swagger: '2.0'\ninfo: {title: t, version: '1'}\npaths: {}\n", "swagger 2.0"),
    ("api.yaml", "swagger: 2.0\ninfo: {title: t, version: '1'}\npaths: {}\n", "swagger 2.0"),
    ("api.json", '{"swagger": "2.0", "info": {"title": "t", "version": "1"}, "paths": {}}', "swagger 2.0"),
])
def test_swagger_document_is_refused_with_the_fix(tmp_path, name, document, evidence):
    done = run(tmp_path, document, name=name)
    assert (done.returncode, done.stdout) == (1, "")
    assert done.stderr == (f"tolvane: invalid OpenAPI document {tmp_path / name}: unsupported-openapi-version: "
                           f"{evidence}{SWAGGER_FIX}\n")
    assert not (tmp_path / "out").exists()


def test_a_document_without_any_version_keeps_its_message(tmp_path):
    done = run(tmp_path, "info: {title: t, version: '1'}\npaths: {}\n")
    assert done.returncode == 1
    assert done.stderr.endswith("missing `openapi` version field; is this an OpenAPI document?\n")


@needs_ruff
def test_flat_layout_says_that_pagination_is_dropped(tmp_path):
    assert warnings(run(tmp_path, PAGED, "--layout", "flat")) == [
        "paths//pets/get: pagination left out: in the flat layout the method returns each page's response without "
        "a pager; generate with the packaged layout (`--layout packaged`) to page through the results"]
    assert warnings(run(tmp_path, PAGED)) == []


@needs_ruff
@pytest.mark.parametrize("answer, warned", [("ruff 0.6.9", "0.6.9"), ("ruff 0.11.5", None), ("nonsense", None)])
def test_ruff_of_another_version_is_named(tmp_path, answer, warned):
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    (bin_dir / "ruff").write_text(
        f'#!/bin/sh\ncase "$1" in --version) echo "{answer}";; *) exec "{RUFF}" "$@";; esac\n')
    (bin_dir / "ruff").chmod(0o755)
    done = run(tmp_path, PAGED, path=f"{bin_dir}{os.pathsep}/usr/bin{os.pathsep}/bin")
    pinned = (tmp_path / "out/pyproject.toml").read_text().split('ruff = "==')[1].split('"')[0]
    assert pinned == "0.11.5"
    expected = [] if warned is None else [
        f"ruff: the `ruff` found on PATH is version {warned}, not {pinned}, the version the generated pyproject.toml "
        f"pins, so the SDK may be formatted otherwise; install it with `pip install ruff=={pinned}`"]
    assert warnings(done) == expected


def test_missing_ruff_names_the_pinned_version(tmp_path):
    empty = tmp_path / "empty"
    empty.mkdir()
    done = run(tmp_path, PAGED, path=str(empty))
    assert done.returncode == 1 and "`pip install ruff==0.11.5`" in done.stderr


MISSPELT = """\
openapi: 3.0.3
info: {title: Acme, version: '1', x-tolvane-logo: a.png}
x-tolvane-pagenation: {cursor: $request.cursor}
x-tolvane-version: {header: X-Version}
x-acme-internal: {anything: goes}
servers:
  - {url: 'https://api.acme.example', x-tolvane-server: Production}
paths:
  /pets:
    get:
      operationId: listPets
      x-tolvane-pagenation: true
      x-tolvane-sdk-methodname: list
      x-vorn-stream: true
      x-vorn-examples: []
      x-codegen-anything: 1
      parameters:
        - {name: limit, in: query, schema: {type: integer}, x-tolvane-parameter: max}
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema:
                type: object
                x-tolvane-typename: Pet
                properties:
                  name: {type: string, x-tolvane-property-nam: label, x-tolvane-property-name: title}
"""


@needs_ruff
def test_extension_keys_that_are_not_read_where_they_stand_are_named_with_the_nearest(tmp_path):
    schema = "paths//pets/get/responses/200/content/application/json/schema"
    assert warnings(run(tmp_path, MISSPELT)) == [
        "the document root: `x-tolvane-pagenation` is not an extension that tolvane reads on the document root, so "
        "it changes nothing; the nearest that it reads there is `x-tolvane-pagination`",
        "info: `x-tolvane-logo` is not an extension that tolvane reads on the info object, so it changes nothing; "
        "tolvane reads no extension there",
        "servers/0: `x-tolvane-server` is not an extension that tolvane reads on a server, so it changes nothing; the "
        "nearest that it reads there is `x-tolvane-server-name`",
        "paths//pets/get: `x-tolvane-pagenation` is not an extension that tolvane reads on an operation, so it "
        "changes nothing; the nearest that it reads there is `x-tolvane-pagination`",
        "paths//pets/get: `x-tolvane-sdk-methodname` is not an extension that tolvane reads on an operation, so it "
        "changes nothing; the nearest that it reads there is `x-tolvane-sdk-method-name`",
        "paths//pets/get: `x-vorn-stream` is not an extension that tolvane reads on an operation, so it changes "
        "nothing; the nearest that it reads there is `x-vorn-streaming`",
        "paths//pets/get/parameters/0: `x-tolvane-parameter` is not an extension that tolvane reads on a parameter, "
        "so it changes nothing; the nearest that it reads there is `x-tolvane-parameter-name`",
        f"{schema}: `x-tolvane-typename` is not an extension that tolvane reads on a schema, so it changes nothing; "
        "the nearest that it reads there is `x-tolvane-type-name`",
        f"{schema}/properties/name: `x-tolvane-property-nam` is not an extension that tolvane reads on a schema, so "
        "it changes nothing; the nearest that it reads there is `x-tolvane-property-name`",
    ]
    # What is read still counts, and the SDK is written as without the misspelt keys.
    model = (tmp_path / "out/src/acme/types/list_pets_response.py").read_text()
    assert "    title: typing_extensions.Annotated[" in model and 'pydantic.Field(alias="name")' in model


@needs_ruff
def test_an_ignored_operation_says_nothing_of_its_extensions(tmp_path):
    document = PAGED.replace("operationId: listPets", "operationId: listPets\n      x-tolvane-ignore: true\n"
                             "      x-tolvane-pagenation: true")
    assert warnings(run(tmp_path, document)) == []


def paged(contract):
    return PAGED.replace("{cursor: $request.cursor, next_cursor: $response.next, results: $response.data}",
                         "{" + contract + "}")


OPERATION = "the operation GET /pets's x-tolvane-pagination "
NEXT_FIX = "; name the property of the response that holds the next cursor"
RESULTS_FIX = "; name the array property of the response that holds the page's items"
PAGINATION_PATHS = {
    "next cursor not a property": (
        "cursor: $request.cursor, next_cursor: $response.nope, results: $response.data",
        OPERATION + "`next_cursor: $response.nope` names no property: `nope` is not a property of the success "
        "response's schema" + NEXT_FIX),
    "next cursor through a string": (
        "cursor: $request.cursor, next_cursor: $response.next.deeper, results: $response.data",
        OPERATION + "`next_cursor: $response.next.deeper` names no property: `deeper` is not a property of the "
        "schema of `next` (a string)" + NEXT_FIX),
    "empty next cursor": (
        "cursor: $request.cursor, next_cursor: $response., results: $response.data",
        OPERATION + "`next_cursor: $response.` names no property: the path after `$response.` is empty" + NEXT_FIX),
    "results not a property": (
        "cursor: $request.cursor, next_cursor: $response.next, results: $response.items",
        OPERATION + "`results: $response.items` names no property of the success response's schema" + RESULTS_FIX),
    "empty results": (
        "cursor: $request.cursor, next_cursor: $response.next, results: $response.",
        OPERATION + "`results: $response.` names no property: the path after `$response.` is empty" + RESULTS_FIX),
    "results not an array": (
        "cursor: $request.cursor, next_cursor: $response.next, results: $response.next",
        OPERATION + "`results: $response.next` names the property `next` of the success response's schema, which "
        "is no array; name the array property that holds the page's items"),
    "cursor not a query parameter": (
        "cursor: $request.after, next_cursor: $response.next, results: $response.data",
        OPERATION + "`cursor: $request.after` names no query parameter of the operation (it has `cursor`); name the "
        "query parameter that carries the cursor"),
    "no next cursor": (
        "cursor: $request.cursor, results: $response.data",
        "the operation GET /pets's pagination has a `cursor` but no `next_cursor`, so it gets no pager; add "
        "`next_cursor: $response.<property>`, the property of the response that holds the next page's cursor"),
    "no results": (
        "cursor: $request.cursor, next_cursor: $response.next",
        "the operation GET /pets's pagination has no `results`, so it gets no pager; add `results: "
        "$response.<property>`, the array property of the response that holds the page's items"),
}


@pytest.mark.parametrize("case", PAGINATION_PATHS, ids=list(PAGINATION_PATHS))
def test_pagination_paths_that_name_nothing_are_refused(tmp_path, case):
    contract, message = PAGINATION_PATHS[case]
    done = run(tmp_path, paged(contract))
    assert (done.returncode, done.stdout) == (1, "")
    assert done.stderr == f"tolvane: invalid OpenAPI document {tmp_path / 'api.yaml'}: {message}\n"
    assert not (tmp_path / "out").exists()


@needs_ruff
@pytest.mark.parametrize("contract", [
    "cursor: $request.cursor, next_cursor: $response.meta.next, results: $response.data",
    "offset: $request.cursor, results: $response.data",
])
def test_pagination_paths_that_name_properties_generate_a_pager(tmp_path, contract):
    document = paged(contract).replace(
        "next: {type: string}", "next: {type: string}\n                  meta: {$ref: '#/components/schemas/Meta'}")
    document += "components:\n  schemas:\n    Meta: {type: object, properties: {next: {type: string}}}\n"
    assert warnings(run(tmp_path, document)) == []
    assert "SyncPager[str" in (tmp_path / "out/src/acme/client.py").read_text()


@needs_ruff
def test_a_malformed_pointer_warns_and_a_dangling_page_says_that_its_pager_went_with_it(tmp_path):
    document = PAGED.replace(
        """              schema:
                type: object
                properties:
                  next: {type: string}
                  data: {type: array, items: {type: string}}
""", """              schema: {$ref: '#/components/schemas/Pag'}
    post:
      operationId: createPet
      requestBody:
        content:
          application/json:
            schema: {type: object, properties: {owner: {$ref: '#components/schemas/Owner'}}}
      responses: {'204': {description: ok}}
components:
  schemas:
    Owner: {type: object, properties: {name: {type: string}}}
""")
    assert warnings(run(tmp_path, document)) == [
        "paths//pets/get/responses/200/content/application/json/schema: its $ref `#/components/schemas/Pag` "
        "resolves to nothing, so the schema is read without a type (typing.Any); the pager of GET /pets, which "
        "reads its page through this schema, is left out with it",
        "paths//pets/post/requestBody/content/application/json/schema/properties/owner: its $ref "
        "`#components/schemas/Owner` is no JSON pointer (a `/` must follow the `#`), so where it is read as a type "
        "the schema is read without one (typing.Any); write `#/components/schemas/Owner`",
    ]
    client = (tmp_path / "out/src/acme/client.py").read_text()
    assert "SyncPager" not in client and "owner: typing.Optional[typing.Any] = OMIT" in client


ANCHORED = """
openapi: 3.1.0
info: {title: Acme, version: '1'}
paths:
  /boxes:
    get:
      operationId: getBox
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/Box'}}}}
components:
  schemas:
    Box:
      type: object
      properties:
        loc: {$ref: '#loc9'}
        at: {$ref: '#nowhere'}
    Loc: {$anchor: loc9, type: object, properties: {x: {type: integer}}}
"""


def test_a_reference_to_an_anchor_names_the_pointer_of_the_schema_that_declares_it(tmp_path):
    assert warnings(run(tmp_path, ANCHORED)) == [
        "components/schemas/Box/properties/loc: its $ref `#loc9` names a `$anchor`, which is not followed, so where it "
        "is read as a type the schema is read without one (typing.Any); write the JSON pointer of the schema that "
        "declares it, `#/components/schemas/Loc`",
        "components/schemas/Box/properties/at: its $ref `#nowhere` is no JSON pointer (a `/` must follow the `#`) and "
        "no schema of the document declares `$anchor: nowhere`, so where it is read as a type the schema is read "
        "without one (typing.Any); write the JSON pointer of the schema it names (`#/components/schemas/...`)",
    ]


SCHEME = ("security: [{s: []}]\ncomponents:\n  securitySchemes:\n    s: {type: http, scheme: %s, %s}\n")
# Each case: what it adds to the document, the extension, its place, its value as named, the shape read, and the
# value's line and column.
SHAPES = {
    "bearer text": (SCHEME % ("bearer", "x-tolvane-bearer: api_key"), "x-tolvane-bearer",
                    "components/securitySchemes/s", 'the text "api_key"', "a mapping of the texts `name` and `env`",
                    (6, 55)),
    # A long value is quoted only as far as its first 60 characters.
    "bearer megabyte text": (SCHEME % ("bearer", "x-tolvane-bearer: " + "\u00e9" + "k" * (1 << 20)), "x-tolvane-bearer",
                             "components/securitySchemes/s", 'the text "\u00e9' + "k" * 59 + '\u2026"',
                             "a mapping of the texts `name` and `env`", (6, 55)),
    "bearer member misspelt": (SCHEME % ("bearer", "x-vorn-bearer: {nam: key}"), "x-vorn-bearer",
                               "components/securitySchemes/s", "a mapping", "a mapping of the texts `name` and `env`",
                               (6, 52)),
    "basic": (SCHEME % ("basic", "x-tolvane-basic: {username: user}"), "x-tolvane-basic",
              "components/securitySchemes/s", "a mapping",
              "a mapping of `username` and `password`, each a mapping of the texts `name` and `env`", (6, 53)),
    "token variable": (SCHEME % ("bearer", "x-tolvane-token-variable-name: 5"), "x-tolvane-token-variable-name",
                       "components/securitySchemes/s", "the number 5", "a text", (6, 68)),
    "idempotent text": ("x-tolvane-idempotency-headers: [{header: Idempotency-Key, name: key}]\n",
                        "x-tolvane-idempotent", "paths//pets/get", 'the text "true"', "`true` or `false`", (8, 29)),
    "global headers map": ("x-tolvane-global-headers:\n  X-Tenant: tenant\n", "x-tolvane-global-headers",
                           "the document root", "a mapping",
                           "a list of mappings, each with the texts `header` and `name`", (4, 3)),
    "retries": ("", "x-tolvane-retries", "paths//pets/get", "`true`",
                "a mapping `{disabled: true}` or `{disabled: false}`", (7, 26)),
    "server name": ("servers: [{url: 'https://a.example', x-tolvane-server-name: [Production]}]\n",
                    "x-tolvane-server-name", "servers/0", "a list", "a text", (3, 61)),
}


@pytest.mark.parametrize("case", SHAPES, ids=list(SHAPES))
def test_extension_values_of_the_wrong_shape_are_refused_naming_the_extension(tmp_path, case):
    head, key, place, found, expected, (line, column) = SHAPES[case]
    operation = {"idempotent text": "      x-tolvane-idempotent: 'true'\n",
                 "retries": "      x-tolvane-retries: true\n"}.get(case, "")
    document = PAGED.replace("info: {title: Acme, version: '1'}\n", "info: {title: Acme, version: '1'}\n" + head)
    document = document.replace("      operationId: listPets\n", "      operationId: listPets\n" + operation)
    done = run(tmp_path, document)
    assert (done.returncode, done.stdout) == (1, "")
    assert done.stderr == (f"tolvane: invalid OpenAPI document {tmp_path / 'api.yaml'}: the extension `{key}` at "
                           f"{place} is {found}, where tolvane reads {expected}; write it in that shape at line "
                           f"{line} column {column}\n")


# A JSON document's positions count as its reader's errors do: bytes (the two characters before the value take two
# each), at the last byte of a scalar and just before the bracket of a list or mapping.
JSON_SHAPES = {
    "number": ('"x-tolvane-server-name": 12', "the number 12", 84),
    "list": ('"x-tolvane-server-name": ["prod"]', "a list", 82),
    "mapping": ('"x-vorn-default-url": {"url": "https://b"}', "a mapping", 79),
}


@pytest.mark.parametrize("case", JSON_SHAPES, ids=list(JSON_SHAPES))
def test_wrong_extension_shapes_in_json_name_the_line_and_byte_column(tmp_path, case):
    member, found, column = JSON_SHAPES[case]
    key = member.split('"')[1]
    document = ('{"openapi": "3.0.3", "info": {"title": "Acme", "version": "1"}, "paths": {},\n'
                ' "servers": [{"url": "https://a", "description": "\u00e9\u00e9", ' + member + '}]}\n')
    done = run(tmp_path, document, name="api.json")
    assert (done.returncode, done.stdout) == (1, "")
    assert done.stderr.endswith(f"the extension `{key}` at servers/0 is {found}, where tolvane reads a text; write "
                                f"it in that shape at line 2 column {column}\n")
