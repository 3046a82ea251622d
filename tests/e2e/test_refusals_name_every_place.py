"""A refusal names every place of its fault in one run: the first in full, then each later one after `; so do:`, then
the first one's fix, so that one pass over the document mends them all. And two component keys that give one type
name (`EventType`, `eventType`) are named apart before the example checks compare them, so such a document
generates, and its SDK reads each response into its own type."""

from __future__ import annotations

import pathlib
import sys

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

_OK = "responses: {'204': {description: ok}}"
_HEADERS = ", ".join(
    f"{{name: '{name}', in: header, required: true, schema: {{type: string}}}}"
    for name in ("-", "--", ".")
)

# (name, document after `openapi` and `info`, options, message after "invalid OpenAPI document {spec}: ")
CASES = [
    (
        "client headers without a Python name",
        f"paths:\n  /a: {{get: {{operationId: getA, parameters: [{_HEADERS}], {_OK}}}}}\n"
        f"  /b: {{get: {{operationId: getB, parameters: [{_HEADERS}], {_OK}}}}}\n",
        (),
        "the client header `-` leaves no Python parameter name for the client constructor; so do: the client header "
        "`--` leaves no Python parameter name for the client constructor and the client header `.` leaves no Python "
        "parameter name for the client constructor; give it a name with a letter or digit",
    ),
    (
        "properties redeclared below a nullable base",
        "paths: {}\ncomponents:\n  schemas:\n"
        "    Base: {nullable: true, type: object, properties: {name: {type: string}, kind: {type: string}}}\n"
        "    Pet: {allOf: [{$ref: '#/components/schemas/Base'}], properties: {name: {type: string}}}\n"
        "    Cat: {allOf: [{$ref: '#/components/schemas/Base'}], properties: {kind: {type: string}}}\n"
        "    Dog: {type: object, properties: {inner: {allOf: [{$ref: '#/components/schemas/Base'}], "
        "properties: {name: {type: string}}}}}\n",
        (),
        'object-property-name-collision: #/components/schemas/Pet property "name" redeclares a nullable inherited '
        'property; so do: #/components/schemas/Cat property "kind" redeclares a nullable inherited property and '
        '#/components/schemas/Dog/properties/inner property "name" redeclares a nullable inherited property; give the '
        "declarations distinct names",
    ),
    (
        "recursive inline property references, under --vorn-strict",
        "paths: {}\ncomponents:\n  schemas:\n"
        + "".join(
            f"    {key}: {{type: object, properties: {{{outer}: {{type: object, properties: {{{inner}: "
            f"{{$ref: '#/components/schemas/{key}/properties/{outer}'}}}}}}}}}}\n"
            for key, outer, inner in (("A", "x", "y"), ("B", "u", "v"), ("C", "w", "z"))
        ),
        ("--vorn-strict",),
        'generated-file-name-too-long: #/components/schemas/A has a recursive inline property reference ("#/components/'
        'schemas/A/properties/x" comes back to itself) whose generated filename grows without bound; so do: #/components'
        '/schemas/B has a recursive inline property reference ("#/components/schemas/B/properties/u" comes back to '
        "itself) whose generated filename grows without bound and #/components/schemas/C has a recursive inline "
        'property reference ("#/components/schemas/C/properties/w" comes back to itself) whose generated filename grows '
        "without bound; use a named component reference: move the schema it points at into a component schema of its "
        "own and point each `$ref` to it there (vorn-strict: Vorn refuses this document)",
    ),
    (
        "declared methods named twice",
        "paths:\n"
        + "".join(
            f"  /{path}: {{get: {{x-tolvane-sdk-group-name: {group}, x-tolvane-sdk-method-name: {method}, {_OK}}}}}\n"
            for path, group, method in (
                ("a", "users", "list"),
                ("b", "users", "list"),
                ("c", "pets", "get"),
                ("d", "pets", "get"),
            )
        ),
        (),
        "sdk-method-collision: GET /b declares duplicate SDK method users.list; so do: GET /d declares duplicate SDK "
        "method pets.get; give the methods distinct declared names",
    ),
    (
        "server placeholders without variables",
        f"servers: [{{url: 'https://{{region}}.example.com/{{version}}'}}]\n"
        f"paths:\n  /a: {{get: {{operationId: getA, {_OK}}}}}\n",
        (),
        'generator-lint-failure: server https://{region}.example.com/{version} placeholder "region"; so do: server '
        'https://{region}.example.com/{version} placeholder "version"; declare the variable under the server\'s '
        "variables, with a default",
    ),
    (
        "parameters of one argument name, under --vorn-strict",
        "paths:\n"
        + "".join(
            f"  /{path}: {{get: {{operationId: get{path.upper()}, parameters: [{{name: {name}, in: query, schema: "
            f"{{type: string}}}}, {{name: {name[0].upper() + name[1:]}, in: query, schema: {{type: string}}}}], "
            f"{_OK}}}}}\n"
            for path, name in (("a", "maxResults"), ("b", "pageToken"))
        ),
        ("--vorn-strict",),
        'request-property-camelcase-collision: GET /a parameters "maxResults" and "MaxResults" normalize to the same '
        'identifier; so do: GET /b parameters "pageToken" and "PageToken" normalize to the same identifier; give '
        '"MaxResults" another argument name with `x-tolvane-parameter-name` on the parameter (also beside its `$ref`; '
        "the name sent stays) (vorn-strict: Vorn refuses this document)",
    ),
    (
        "operations that give one method, under --vorn-strict",
        "paths:\n"
        + "".join(
            f"  /{path}: {{get: {{operationId: {operation}, {_OK}}}}}\n"
            for path, operation in (
                ("a", "listUsers"),
                ("b", "list_users"),
                ("c", "getPet"),
                ("d", "get_pet"),
            )
        ),
        ("--vorn-strict",),
        "sdk-method-collision: GET /a and GET /b both give the method list_users; so do: GET /c and GET /d both give "
        "the method get_pet; give one of them another name with x-tolvane-sdk-method-name (vorn-strict: Vorn refuses "
        "this document)",
    ),
]


@pytest.mark.parametrize(
    ("name", "document", "options", "message"), CASES, ids=[case[0] for case in CASES]
)
def test_a_refusal_names_every_place_in_one_run(
    tmp_path: pathlib.Path, name: str, document: str, options: tuple, message: str
) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(
        "openapi: 3.0.3\ninfo: {title: Places, version: '1'}\n" + document,
        encoding="utf-8",
    )
    done = generated_sdk.generate(spec, tmp_path / "out", *options)
    assert (done.returncode, done.stderr) == (
        1,
        f"tolvane: invalid OpenAPI document {spec}: {message}\n",
    )
    assert not (tmp_path / "out").exists()


EVENTS = """openapi: 3.0.3
info: {title: Events, version: '1'}
paths:
  /events:
    get:
      operationId: listEvents
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/EventType'}}}}
  /kinds:
    get:
      operationId: listKinds
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/eventType'}}}}
components:
  schemas:
    EventType: {type: object, properties: {name: {type: string}, label: {type: string}}}
    eventType: {type: object, additionalProperties: false, properties: {code: {type: integer}}}
"""


def test_keys_of_one_type_name_are_named_apart_before_their_examples_are_compared(
    tmp_path: pathlib.Path,
) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(EVENTS, encoding="utf-8")
    output = tmp_path / "out"
    done = generated_sdk.generate(spec, output)
    assert done.returncode == 0, done.stderr
    assert [line for line in done.stderr.splitlines() if "warning" in line] == [
        "tolvane: warning: components/schemas/eventType: its type is written as EventType2 (module event_type2), apart "
        'from component schema "EventType"\'s type EventType'
    ]
    called = driven_sdk.sync_and_async(
        output, pathlib.Path(sys.executable), "EventsApi", ["client.list_events()", "client.list_kinds()"],
        [respond(200, '{"name": "n", "label": "l"}', content_type="application/json"),
         respond(200, '{"code": 7}', content_type="application/json")],
    )  # fmt: skip
    assert (
        called.results
        == [{"EventType": {"name": "n", "label": "l"}}, {"EventType2": {"code": 7}}] * 2
    )
    assert [request.path for request in called.received] == ["/events", "/kinds"] * 2

    # --vorn-strict keeps the reference's refusal.
    strict = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert (strict.returncode, strict.stderr) == (1, (
        f"tolvane: invalid OpenAPI document {spec}: example-unexpected-property: GET /events components/schemas/"
        "EventType collides with eventType; rename either component schema (vorn-strict refusal)\n"
    ))  # fmt: skip
