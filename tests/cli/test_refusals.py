"""Refusals through `tolvane generate`: exit status 1 and the one exact error line, for small documents with one
fault each, the lines and their order for two faults, the corpus documents, and reference graphs that would take
exponential time to walk path by path."""

import os
import pathlib
import shutil
import subprocess
import sys
import time

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
CORPUS = ROOT / "tests" / "corpus"
HEAD = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"
OK = "responses: {'200': {description: ok}}"
API_KEY_UNDEFINED = (
    'service-auth-undefined: security/api_key; define "api_key" under components/securitySchemes as a scheme that '
    "the SDK can send (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect), or remove the root "
    "security")


def generate(tmp_path, text, *extra, name="api.yaml"):
    (tmp_path / name).write_text(text)
    args = [str(BINARY), "--no-config", "generate", "--spec", name, "--output", "out", *extra]
    return subprocess.run(args, cwd=tmp_path, capture_output=True, text=True, timeout=60)


def refusal_lines(tmp_path, text, *extra):
    """Each rule a refused document breaks, one line each, without the line's refusal prefix."""
    # An earlier generation in the same test may have written the output; a refusal must write nothing.
    shutil.rmtree(tmp_path / "out", ignore_errors=True)
    done = generate(tmp_path, text, *extra)
    assert done.returncode == 1, done.stderr
    assert done.stdout == ""
    assert not (tmp_path / "out").exists()
    prefix = "tolvane: invalid OpenAPI document api.yaml: "
    lines = done.stderr.split("\n")
    assert lines[-1] == "" and all(line.startswith(prefix) for line in lines[:-1]), done.stderr
    return [line[len(prefix):] for line in lines[:-1]]


def refused(tmp_path, text, *extra):
    lines = refusal_lines(tmp_path, text, *extra)
    assert len(lines) == 1, lines
    return lines[0]


CASES = {
    "path key without its leading slash": (
        f"paths:\n  pets:\n    get: {{{OK}}}\n",
        "path-without-leading-slash: paths/pets"),
    "path key of an ignored operation only": (
        f"paths:\n  pets:\n    get: {{x-vorn-ignore: true, {OK}}}\n  /a/{{id}}:\n"
        f"    get: {{parameters: [{{name: di, in: path, required: true, schema: {{type: string}}}}], {OK}}}\n",
        "path-parameter-unreferenced: GET /a/{id} parameter di"),
    "declared path parameter the path does not use": (
        f"paths:\n  /pets/{{petId}}:\n    get:\n      parameters: [{{$ref: '#/components/parameters/Id'}}]\n"
        f"      {OK}\n"
        "components:\n  parameters:\n    Id: {name: id, in: path, required: true, schema: {type: string}}\n",
        "path-parameter-unreferenced: GET /pets/{petId} parameter id"),
    "undefined component parameter inside an operation": (
        f"paths:\n  /pets:\n    get:\n      parameters: [{{$ref: '#/components/parameters/Missing'}}]\n      {OK}\n",
        "undefined-component-reference: paths//pets/get/parameters/0: #/components/parameters/Missing"),
    "parameter reference into the schemas section": (
        f"paths:\n  /pets:\n    get:\n      parameters: [{{$ref: '#/components/schemas/Pet'}}]\n      {OK}\n"
        "components: {schemas: {Pet: {type: object}}}\n",
        "unresolved-reference: paths//pets/get/parameters/0: #/components/schemas/Pet; point the reference at an "
        "object of its kind, under `#/components/parameters/`"),
    "header reference under a response": (
        "paths:\n  /pets:\n    get:\n      responses:\n        '200':\n          description: ok\n"
        "          headers: {X-Rate: {$ref: '#/components/responses/Rate'}}\n",
        "unresolved-reference: paths//pets/get/responses/200/headers/X-Rate: #/components/responses/Rate; point the "
        "reference at an object of its kind, under `#/components/headers/`"),
    "response reference to a path item, not to an operation's response": (
        "paths:\n  /a:\n    get:\n      responses: {'200': {$ref: '#/paths/~1b'}}\n"
        f"  /b:\n    get: {{{OK}}}\n",
        "unresolved-reference: paths//a/get/responses/200: #/paths/~1b; point the reference at an object of its kind, "
        "under `#/components/responses/`"),
    "response reference to a schema below a path key that holds /links/": (
        "paths:\n  /a/links/b:\n    get:\n      responses: {'200': {$ref: '#/components/schemas/P'}}\n"
        "components: {schemas: {P: {type: object}}}\n",
        "unresolved-reference: paths//a/links/b/get/responses/200: #/components/schemas/P; point the reference at "
        "an object of its kind, under `#/components/responses/`"),
    "response reference with a malformed percent escape": (
        "paths:\n  /a:\n    get:\n      responses: {'200': {$ref: '#/paths/~1b%zz/get/responses/200'}}\n",
        "unresolved-reference: paths//a/get/responses/200: #/paths/~1b%zz/get/responses/200 (a `%` in it starts no "
        "percent escape: write `%25` for `%`, or the escape of the character meant)"),
    "parameter reference ending in a lone percent sign": (
        f"paths:\n  /a:\n    get: {{parameters: [{{$ref: '#/paths/~1a/parameters/%'}}], {OK}}}\n",
        "unresolved-reference: paths//a/get/parameters/0: #/paths/~1a/parameters/% (a `%` in it starts no percent "
        "escape: write `%25` for `%`, or the escape of the character meant)"),
    "missing examples component": (
        "paths:\n  /pets:\n    get:\n      responses:\n        '200':\n          description: ok\n"
        "          content: {application/json: {examples: {one: {$ref: '#/components/examples/Nope'}}}}\n",
        "undefined-component-reference: "
        "paths//pets/get/responses/200/content/application/json/examples/one: #/components/examples/Nope"),
    "reference to a missing file": (
        f"paths:\n  /pets:\n    get:\n      parameters: [{{$ref: 'other.yaml#/Id'}}]\n      {OK}\n",
        "unresolved-reference: paths//pets/get/parameters/0: other.yaml#/Id"),
    "extension that refers back to its schema": (
        "paths: {}\ncomponents:\n  schemas:\n"
        "    Node: {type: object, x-tolvane-parent: {$ref: '#/components/schemas/Node'}}\n",
        "extension-reference-cycle: components/schemas/Node/x-tolvane-parent"),
    "pagination that reads a nullable response": (
        "paths:\n  /items:\n    get:\n"
        "      x-vorn-pagination:\n"
        "        {cursor: $request.cursor, next_cursor: $response.meta.next, results: $response.data}\n"
        "      parameters: [{name: cursor, in: query, schema: {type: string}}]\n"
        "      responses:\n        '200':\n          description: ok\n"
        "          content: {application/json: {schema: {$ref: '#/components/schemas/Page'}}}\n"
        "components: {schemas: {Page: {type: object, nullable: true}}}\n",
        "paginated-nullable-response: GET /items pagination reads $response.meta.next off nullable Page"),
}


# An operation whose security no scheme of the document can meet: its SDK works, with a client that takes no
# credential, which a caller passes per request; one warning says so. Only --vorn-strict refuses it, as Vorn does,
# naming a fix that generates there too.
UNCREDENTIALED = {
    "a scheme never declared": (
        "security: [{oauth: []}]", "",
        "endpoint-auth-undefined: GET /pets security/oauth; define \"oauth\" under components/securitySchemes as a "
        "scheme that the SDK can send (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect), or "
        "remove it from the operation's security (vorn-strict refusal)",
        "components: {securitySchemes: {oauth: {type: http, scheme: bearer}}}\n"),
    "an API key in the query": (
        "security: [{key: []}]", "components: {securitySchemes: {key: {type: apiKey, in: query, name: key}}}\n",
        "endpoint-auth-undefined: GET /pets security/key; define \"key\" under components/securitySchemes as a "
        "scheme that the SDK can send (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect), or "
        "remove it from the operation's security (vorn-strict refusal)",
        "components: {securitySchemes: {key: {type: apiKey, in: header, name: X-Key}}}\n"),
    # An empty requirement lets the operation be called without a credential: no warning.
    "an empty requirement beside": (
        "security: [{}, {oauth: []}]", "",
        "endpoint-auth-undefined: GET /pets security/oauth; define \"oauth\" under components/securitySchemes as a "
        "scheme that the SDK can send (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect), or "
        "remove it from the operation's security (vorn-strict refusal)",
        "components: {securitySchemes: {oauth: {type: http, scheme: bearer}}}\n"),
    "only an empty requirement": (
        "security: [{}]", "",
        "endpoint-auth-undefined: GET /pets security/0; write `security: []` on the operation, which asks for no "
        "credential then (vorn-strict refusal)", None),
}
NO_CREDENTIAL = (
    "tolvane: warning: paths//pets/get/security: the operation asks for a credential, and no security scheme of the "
    "document gives one that the SDK sends (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect), "
    "so the client takes none and it and 1 other operation are sent without it; pass it per request with "
    "`request_options` (`additional_headers` or `additional_query_parameters`), or declare under "
    "components/securitySchemes a scheme that the SDK sends"
)


# The document's own security that no scheme meets: the same, with the warning at the root security.
ROOT_UNCREDENTIALED = {
    "a scheme never declared": "",
    "an API key in the query": "components: {securitySchemes: {api_key: {type: apiKey, in: query, name: key}}}\n",
}
ROOT_NO_CREDENTIAL = (
    "tolvane: warning: security: the root security asks for a credential, and no security scheme of the document "
    "gives one that the SDK sends (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect), so the "
    "client takes none and 2 operations are sent without it; pass it per request with `request_options` "
    "(`additional_headers` or `additional_query_parameters`), or declare under components/securitySchemes a scheme "
    "that the SDK sends"
)


@pytest.mark.parametrize("name", ROOT_UNCREDENTIALED)
def test_a_root_security_that_no_scheme_meets_generates_and_only_vorn_strict_refuses(tmp_path, name):
    text = (HEAD + f"security: [{{api_key: []}}]\npaths:\n  /pets:\n    get: {{{OK}}}\n"
            f"  /cats:\n    get: {{{OK}}}\n" + ROOT_UNCREDENTIALED[name])
    done = generate(tmp_path, text)
    assert done.returncode == 0, done.stderr
    assert [line for line in done.stderr.splitlines()[:-1] if "credential" in line] == [ROOT_NO_CREDENTIAL]
    assert refused(tmp_path, text, "--vorn-strict") == API_KEY_UNDEFINED + " (vorn-strict refusal)"


@pytest.mark.parametrize("name", UNCREDENTIALED)
def test_an_operation_security_that_no_scheme_meets_generates_and_only_vorn_strict_refuses(tmp_path, name):
    security, components, line, fix = UNCREDENTIALED[name]
    text = (HEAD + f"paths:\n  /pets:\n    get: {{{security}, {OK}}}\n  /cats:\n    get: {{{security}, {OK}}}\n"
            + components)
    done = generate(tmp_path, text)
    assert done.returncode == 0, done.stderr
    warnings = [warning for warning in done.stderr.splitlines()[:-1] if "asks for a credential" in warning]
    assert warnings == ([NO_CREDENTIAL] if name in ("a scheme never declared", "an API key in the query") else [])
    assert refused(tmp_path, text, "--vorn-strict") == line
    fixed = text.replace(components, "") + (fix or "")
    if fix is None:
        fixed = fixed.replace(security, "security: []")
    done = generate(tmp_path, fixed, "--vorn-strict")
    assert done.returncode == 0, done.stderr


@pytest.mark.parametrize("name", CASES)
def test_refused_with_its_line(tmp_path, name):
    text, line = CASES[name]
    assert refused(tmp_path, HEAD + text) == line
    assert refused(tmp_path, HEAD + text, "--vorn-strict") == line + " (vorn-strict refusal)"


# Two values that x-tolvane-enum gives one name: the document asks for one member of two values, which would leave
# the second out of the enum. Refused with its place; naming the members apart generates. (Values whose formed names
# meet are named apart without a word.)
LEFT_OUT_VALUES = {
    "one x-tolvane-enum name": (
        "{enum: [a, b], x-tolvane-enum: {a: {name: SAME}, b: {name: ' SAME '}}}",
        'enum values "a" and "b" both have the x-tolvane-enum name "SAME", which would leave the second out of the '
        "enum; give each value a name of its own",
        "{enum: [a, b], x-tolvane-enum: {a: {name: SAME}, b: {name: OTHER}}}"),
}


def test_header_names_renamed_as_the_refusal_says_generate(tmp_path):
    # Both API key schemes of a real description named their headers with spaces: each is refused in turn, and
    # named with ASCII letters, digits and hyphens the document generates.
    schemes = "{a: {type: apiKey, in: header, name: 'Acme API Key'}, b: {type: apiKey, in: header, name: 'Ops Key'}}"
    text = HEAD + f"security: [{{a: []}}, {{b: []}}]\ncomponents: {{securitySchemes: {schemes}}}\npaths: {{/a: {{get: {{{OK}}}}}}}\n"
    assert refused(tmp_path, text).startswith(
        "the security scheme components/securitySchemes/a sends its API key in the header `Acme API Key`")
    assert refused(tmp_path, text.replace("Acme API Key", "Acme-API-Key")).startswith(
        "the security scheme components/securitySchemes/b sends its API key in the header `Ops Key`")
    done = generate(tmp_path, text.replace("Acme API Key", "Acme-API-Key").replace("Ops Key", "Ops-Key"))
    assert done.returncode == 0, done.stderr


@pytest.mark.parametrize("name", LEFT_OUT_VALUES)
def test_enum_values_one_member_name_would_leave_out(tmp_path, name):
    schema, evidence, named_apart = LEFT_OUT_VALUES[name]
    text = "paths: {}\ncomponents:\n  schemas:\n    Code: {type: string, " + schema[1:] + "\n"
    line = "enum-name-unsuitable: #/components/schemas/Code " + evidence
    assert refused(tmp_path, HEAD + text) == line
    assert refused(tmp_path, HEAD + text, "--vorn-strict") == line + " (vorn-strict: Vorn refuses this document)"
    fixed = "paths: {}\ncomponents:\n  schemas:\n    Code: {type: string, " + named_apart[1:] + "\n"
    assert generate(tmp_path, HEAD + fixed).returncode == 0


DATE_UNION_TAIL = (
    ", and pydantic reads one as the other (a date as a midnight date-time, or a midnight date-time as a date), so "
    "its payloads would not keep their values; declare the date member without `format: date`")

# Documents that would give an SDK which does not import or whose methods fail when they run; these checks have no
# refusal id, so the strict mode reports them alike.
UNNAMED_CASES = {
    "sub-client path segment that names no package": (
        f"paths:\n  /a:\n    get: {{x-tolvane-sdk-method-name: get_a, x-tolvane-sdk-group-name: [bad, '\u00fc'], "
        f"{OK}}}\n",
        "the sub-client path `bad/\u00fc` of the operation GET /a has a segment without an ASCII letter or digit "
        "(`\u00fc`), which "
        "names no Python package; use group names (tags, or an `x-tolvane-sdk-group-name` beside an "
        "`x-tolvane-sdk-method-name`) with ASCII letters or digits"),
    "declared type name without a letter, blamed on the schema that declares it": (
        "paths: {}\ncomponents:\n  schemas:\n    Pet: {type: object, x-tolvane-type-name: '..'}\n"
        "    Tag: {type: object, x-tolvane-type-name: '', x-vorn-type-name: /}\n",
        'the `x-tolvane-type-name` ".." of component schema "Pet" has no ASCII letter or digit to form a type name; '
        "give it one of ASCII letters and digits"),
    "declared type name of the x-vorn- key, shown as written": (
        "paths: {}\ncomponents:\n  schemas:\n    Tag: {type: object, x-tolvane-type-name: ' ', x-vorn-type-name: /}\n",
        'the `x-vorn-type-name` "/" of component schema "Tag" has no ASCII letter or digit to form a type name; '
        "give it one of ASCII letters and digits"),
    "path placeholder without a name": (
        f"paths:\n  /a/{{}}:\n    get: {{{OK}}}\n",
        "a parameter of the operation GET /a/{} has no name (an empty `{}` in the path gives one), which makes no "
        "Python parameter; give every parameter and path placeholder a name"),
    "header parameter with an empty name": (
        f"paths:\n  /a:\n    get: {{parameters: [{{name: '', in: header, schema: {{type: string}}}}], {OK}}}\n"
        f"  /b:\n    get: {{{OK}}}\n  /c:\n    get: {{{OK}}}\n",
        "the header parameter with an empty name of the operation GET /a makes no Python parameter (and no header "
        "can be sent without a name); give it a name, or remove it"),
    "operationId of punctuation alone": (
        f"paths:\n  /a:\n    get: {{operationId: '-', {OK}}}\n",
        "the operation GET /a makes no Python method name (its operationId or method name extension has no letter or "
        "digit); give it an `x-tolvane-sdk-method-name` with a letter"),
    "API key header that is not ASCII": (
        f"security: [{{k: []}}]\ncomponents: {{securitySchemes: {{k: {{type: apiKey, in: header, name: 'Ärger'}}}}}}\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the security scheme components/securitySchemes/k sends its API key in the header `Ärger`, which httpx "
        "cannot send (it writes header names in ASCII); give the scheme a `name` of ASCII letters, digits and "
        "hyphens"),
    "second API key header that is not ASCII": (
        f"security: [{{k: []}}]\ncomponents: {{securitySchemes: {{k: {{type: apiKey, in: header, name: K}}, "
        f"j: {{type: apiKey, in: header, name: 'Jé'}}}}}}\npaths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the security scheme components/securitySchemes/j sends its API key in the header `Jé`, which httpx cannot "
        "send (it writes header names in ASCII); give the scheme a `name` of ASCII letters, digits and hyphens"),
    "header parameter that is not ASCII": (
        f"paths: {{/a: {{get: {{parameters: [{{name: 'X-Ké', in: header, schema: {{type: string}}}}], {OK}}}}}, "
        f"/b: {{get: {{{OK}}}}}}}\n",
        "the operation GET /a sends the header `X-Ké`, "
        "which httpx cannot send (it writes header names in ASCII); name it with ASCII letters, digits and hyphens"),
    # The message names the scheme, whose `name` the fix edits.
    "API key header with spaces": (
        f"security: [{{Adv-Token: []}}]\ncomponents: {{securitySchemes: {{Adv-Token: {{type: apiKey, in: header, "
        f"name: 'Acme API Key'}}}}}}\npaths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the security scheme components/securitySchemes/Adv-Token sends its API key in the header `Acme API Key`, which "
        "httpx cannot send (a header name has no spaces and only letters, digits and `!#$%&'*+-.^_`|~`); give the "
        "scheme a `name` of ASCII letters, digits and hyphens"),
    "header parameter with a trailing space": (
        f"paths: {{/a: {{get: {{parameters: [{{name: 'X-Id ', in: header, schema: {{type: string}}}}], {OK}}}}}, "
        f"/b: {{get: {{{OK}}}}}}}\n",
        "the operation GET /a sends the header `X-Id `, which httpx cannot send (a header name has no spaces and only "
        "letters, digits and `!#$%&'*+-.^_`|~`); name it with ASCII letters, digits and hyphens"),
    "operation server named self": (
        f"servers: [{{url: 'https://api.example.com'}}]\npaths:\n  /a:\n"
        f"    get: {{servers: [{{url: 'https://eu.example.com', x-tolvane-server-name: self}}], {OK}}}\n",
        "an operation server's `x-vorn-server-name` (or `x-tolvane-server-name`) names the environment field `self`, "
        "which the environment class's constructor takes for itself; give that server another name"),
    "server URL variable of underscores": (
        f"servers: [{{url: 'https://{{_}}.example.com', variables: {{_: {{default: a}}}}}}]\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the server URL variable `_` leaves no Python parameter name for the client constructor; give it a name that "
        "starts with a letter"),
    "server URL variable that gives a digit-led name": (
        f"servers: [{{url: 'https://{{_1}}.example.com', variables: {{_1: {{default: a}}}}}}]\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the server URL variable `_1` makes the constructor parameter `1`, which is no Python name; give it a name "
        "that starts with a letter"),
    "server URL variables of one parameter": (
        f"servers: [{{url: 'https://{{aB}}.{{a_b}}', variables: {{aB: {{default: a}}, a_b: {{default: b}}}}}}]\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the server URL variable `a_b` makes the constructor parameter `a_b`, which the server URL variable `aB` "
        "already makes; give them distinct names"),
    "server URL variable named typing beside a sub-client, whose attribute the constructor annotates": (
        f"servers: [{{url: 'https://{{typing}}.example.com', variables: {{typing: {{default: a}}}}}}]\n"
        f"paths: {{/a: {{get: {{tags: [pets], {OK}}}}}}}\n",
        "the server URL variable `typing` makes the constructor parameter `typing`, which would hide the name `typing` "
        "that the client's constructor uses; give it another name"),
    "server URL variable that Python reads as another name": (
        f"servers: [{{url: 'https://{{ǅx}}.example.com', variables: {{ǅx: {{default: a}}}}}}]\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the server URL variable `ǅx` makes the constructor parameter `ǅx`, which Python reads as `Džx`; give it "
        "another name"),
    "server URL variable named like a value the root constructor keeps": (
        f"servers: [{{url: 'https://{{defaulted_timeout}}.example.com', variables: {{defaulted_timeout: {{default: a}}}}}}]\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the server URL variable `defaulted_timeout` makes the constructor parameter `defaulted_timeout`, whose value "
        "the client's constructor keeps as `_defaulted_timeout`, a name it uses itself; give it another name"),
    "server URL variable named like a function the root constructor calls": (
        f"servers: [{{url: 'https://{{get_base_url}}.example.com', variables: {{get_base_url: {{default: a}}}}}}]\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the server URL variable `get_base_url` makes the constructor parameter `get_base_url`, whose value the "
        "client's constructor keeps as `_get_base_url`, a name it uses itself; give it another name"),
    "server URL variable named like the bearer token": (
        f"servers: [{{url: 'https://{{token}}.example.com', variables: {{token: {{default: a}}}}}}]\n"
        f"security: [{{b: []}}]\ncomponents: {{securitySchemes: {{b: {{type: http, scheme: bearer}}}}}}\n"
        f"paths: {{/a: {{get: {{{OK}}}}}}}\n",
        "the server URL variable `token` makes the constructor parameter `token`, which a security scheme's "
        "credential already makes; give them distinct names"),
    # In an array or map member of another union, where the SDK's runtime cannot choose the member that keeps a value.
    "property union of a date-time and a date": (
        "paths: {}\ncomponents: {schemas: {Event: {type: object, properties: {at: {oneOf: [{type: integer}, "
        "{type: object, additionalProperties: {oneOf: [{type: string, format: date}, {type: string, "
        "format: date-time}]}}]}}}}}\n",
        'the property "at" of the type "Event" is a union of a date-time and a date' + DATE_UNION_TAIL),
    "response union of a date-time and a date behind an alias": (
        "paths:\n  /a:\n    get: {responses: {'200': {description: ok, content: {application/json: {schema: "
        "{anyOf: [{type: boolean}, {$ref: '#/components/schemas/Days'}]}}}}}}\n"
        "components: {schemas: {Day: {type: string, format: date}, Days: {type: array, items: {anyOf: [{type: string, "
        "format: date-time}, {$ref: '#/components/schemas/Day'}]}}}}\n",
        "the response of the operation GET /a is a union of a date-time and a date" + DATE_UNION_TAIL),
    "error body union of a date-time and a date, named before its alias": (
        "paths:\n  /a:\n    get: {responses: {'200': {description: ok}, '404': {description: missing, content: "
        "{application/json: {schema: {oneOf: [{type: string}, {type: array, items: {oneOf: [{type: string, "
        "format: date-time}, {type: string, format: date}]}}]}}}}}}\n",
        "the 404 error body of the operation GET /a is a union of a date-time and a date" + DATE_UNION_TAIL),
}


@pytest.mark.parametrize("name", UNNAMED_CASES)
def test_refused_without_an_id(tmp_path, name):
    text, line = UNNAMED_CASES[name]
    assert refused(tmp_path, HEAD + text) == line
    assert refused(tmp_path, HEAD + text, "--vorn-strict") == line


def test_a_scheme_in_a_file_beside_the_spec_gives_a_credential(tmp_path):
    (tmp_path / "schemes.yaml").write_text("key: {type: apiKey, in: header, name: X-Key}\n")
    text = (HEAD + f"security: [{{api_key: []}}]\npaths:\n  /pets:\n    get: {{{OK}}}\n"
            "components: {securitySchemes: {api_key: {$ref: 'schemes.yaml#/key'}}}\n")
    assert "auth-undefined" not in generate(tmp_path, text).stderr
    shutil.rmtree(tmp_path / "out", ignore_errors=True)
    (tmp_path / "schemes.yaml").write_text("key: {type: apiKey, in: query, name: key}\n")
    assert refused(tmp_path, text, "--vorn-strict") == API_KEY_UNDEFINED + " (vorn-strict refusal)"


# Two faults that the checks of one step find are both reported, each on its own line, in the checks' order
# whatever their order in the document; a later step's fault waits for the earlier step's to be mended, as that
# step reads what the earlier one refused.
@pytest.mark.parametrize("first, second, lines", [
    # The path key is checked before the path parameters, the component references before both.
    (f"  pets:\n    get: {{{OK}}}\n",
     f"  /a/{{id}}:\n    get: {{parameters: [{{name: x, in: path, required: true}}], {OK}}}\n",
     ["path-without-leading-slash: paths/pets", "path-parameter-unreferenced: GET /a/{id} parameter x"]),
    (f"  /a/{{id}}:\n    get: {{parameters: [{{name: x, in: path, required: true}}], {OK}}}\n",
     f"  /b:\n    get: {{parameters: [{{$ref: '#/components/parameters/Nope'}}], {OK}}}\n",
     ["undefined-component-reference: paths//b/get/parameters/0: #/components/parameters/Nope",
      "path-parameter-unreferenced: GET /a/{id} parameter x"]),
    # The raw document's checks come before those of the loaded document.
    (f"  /h:\n    head: {{requestBody: {{content: {{}}}}, {OK}}}\n",
     f"  /a/{{id}}:\n    get: {{parameters: [{{name: x, in: path, required: true}}], {OK}}}\n",
     ["path-parameter-unreferenced: GET /a/{id} parameter x"]),
])
def test_faults_of_one_step_are_all_reported_in_the_checks_order(tmp_path, first, second, lines):
    assert refusal_lines(tmp_path, HEAD + "paths:\n" + first + second) == lines
    assert refusal_lines(tmp_path, HEAD + "paths:\n" + second + first) == lines


def test_a_refusal_of_tolvanes_own_follows_the_others_of_its_step(tmp_path):
    idempotent = f"  /i:\n    post: {{x-tolvane-idempotent: 'true', {OK}}}\n"
    shape = ('the extension `x-tolvane-idempotent` at paths//i/post is the text "true", where tolvane reads `true` or '
             "`false`; write it in that shape at line 5 column 34")
    assert refusal_lines(tmp_path, HEAD + "paths:\n" + idempotent + f"  pets:\n    get: {{{OK}}}\n") == [
        "path-without-leading-slash: paths/pets", shape]
    assert refusal_lines(tmp_path, HEAD + "paths:\n" + idempotent) == [shape]


EXAMPLE_MISMATCH = ("example-type-mismatch: GET /b parameter limit example 1.5; write the example as a value of its "
                    "schema's type and format")
TYPE_COLLISION = ('type-name-collision: component schemas "Pet" and "Other" both declare type Pet with different '
                  "schemas; give them distinct names")
DATE_UNION = ('the property "at" of the type "Event" is a union of a date-time and a date, and pydantic reads one as '
              "the other (a date as a midnight date-time, or a midnight date-time as a date), so its payloads would "
              "not keep their values; declare the date member without `format: date`")


def test_a_raw_rule_and_an_example_vorn_refuses_in_one_run(tmp_path):
    text = (HEAD + f"paths:\n  pets:\n    get: {{{OK}}}\n  /b:\n    get:\n      parameters: [{{name: limit, in: query, "
            f"schema: {{type: integer}}, example: 1.5}}]\n      {OK}\n")
    assert refusal_lines(tmp_path, text, "--vorn-strict") == [
        "path-without-leading-slash: paths/pets (vorn-strict refusal)", EXAMPLE_MISMATCH + " (vorn-strict refusal)"]
    # Without --vorn-strict the example is a warning, and the one rule left is refused as before.
    assert refusal_lines(tmp_path, text) == ["path-without-leading-slash: paths/pets"]


def test_two_rules_of_the_lowered_api_in_one_run(tmp_path):
    collision = "components:\n  schemas:\n    Pet: {type: object}\n    Other: {type: string, x-tolvane-type-name: Pet}\n"
    # Inside an array member of another union, which the SDK does not look into, such a union stays refused.
    union = ("    Event: {type: object, properties: {at: {oneOf: [{type: array, items: {oneOf: [{type: string, "
             "format: date-time}, {type: string, format: date}]}}, {type: integer}]}}}\n")
    assert refusal_lines(tmp_path, HEAD + "paths: {}\n" + collision + union) == [TYPE_COLLISION, DATE_UNION]
    assert refusal_lines(tmp_path, HEAD + "paths: {}\n" + collision) == [TYPE_COLLISION]
    assert refusal_lines(tmp_path, HEAD + "paths: {}\n" + collision + union, "--vorn-strict") == [
        TYPE_COLLISION + " (vorn-strict: Vorn refuses this document)", DATE_UNION]


# One check that covers several rules reports each rule it finds, one line each, in the order the check meets
# them: the first line is the one a document breaking that rule alone gets. A rule names one place, or all, as it
# does alone (the second unknown parameter below is left for the run after).
OBJECT_EXTENDS = ("object-extends-non-object: components/schemas/Pet/allOf extends #/components/schemas/Name; refer to "
                  "the base with a $ref in place of the allOf, or extend an object schema that declares properties")
LIST_DEFAULT = 'list-default-not-array: components/schemas/Pet/properties/tags default "a"'
ENUM_DEFAULT = ('default-not-enum-value: paths//pets/get/parameters/0/kinds/schema default "fish"; use one of the '
                "items' values as the default, in an array")
UNEXPECTED = ("example-unexpected-property: GET /pets components/schemas/Pet/properties/owner collides with PetOwner; "
              "rename either component schema")
REFERENCE_KIND = ("unresolved-reference: paths//pets/get/parameters/0: #/components/schemas/Pet; point the reference at "
                  "an object of its kind, under `#/components/parameters/`")
UNDEFINED_PARAMETER = "undefined-component-reference: paths//cats/get/parameters/0: #/components/parameters/Missing"
ENUM_NAME = ('enum-name-unsuitable: #/components/schemas/Code enum values "a" and "b" both have the x-tolvane-enum name '
             '"SAME", which would leave the second out of the enum; give each value a name of its own')
METHOD_TWICE = ("sdk-method-collision: GET /b declares duplicate SDK method pets.list; give the methods distinct "
                "declared names")
SEVERAL_RULES = {
    "schema rules": (
        f"paths:\n  /pets:\n    get:\n      parameters:\n        - {{name: kinds, in: query, schema: {{type: array, "
        f"items: {{type: string, enum: [cat, dog]}}, default: fish}}}}\n      {OK}\n"
        "components:\n  schemas:\n    Name: {type: string}\n    Pet:\n      allOf: [{$ref: '#/components/schemas/Name'}]\n"
        "      properties:\n        tags: {type: array, items: {type: string}, default: a}\n"
        "        more: {type: array, items: {type: string}, default: b}\n",
        False, [OBJECT_EXTENDS, LIST_DEFAULT, ENUM_DEFAULT], " (vorn-strict refusal)"),
    "example rules": (
        f"paths:\n  /b:\n    get:\n      parameters: [{{name: limit, in: query, schema: {{type: integer}}, example: 1.5}}]\n"
        f"      {OK}\n  /pets:\n    get:\n      responses: {{'200': {{description: ok, content: {{application/json: "
        "{schema: {$ref: '#/components/schemas/Pet'}}}}}\n"
        "components:\n  schemas:\n    Pet: {properties: {owner: {properties: {name: {type: string}}}}}\n"
        "    PetOwner: {type: object, properties: {id: {}}, additionalProperties: false}\n",
        True, [EXAMPLE_MISMATCH, UNEXPECTED], " (vorn-strict refusal)"),
    "reference rules": (
        f"paths:\n  /pets:\n    get:\n      parameters: [{{$ref: '#/components/schemas/Pet'}}]\n      {OK}\n"
        f"  /cats:\n    get:\n      parameters: [{{$ref: '#/components/parameters/Missing'}}]\n      {OK}\n"
        f"  /dogs:\n    get:\n      parameters: [{{$ref: '#/components/parameters/Gone'}}]\n      {OK}\n"
        "components: {schemas: {Pet: {type: object}}}\n",
        False, [REFERENCE_KIND, UNDEFINED_PARAMETER], " (vorn-strict refusal)"),
    "name rules": (
        "paths:\n"
        f"  /a:\n    get: {{x-vorn-sdk-group-name: [pets], x-vorn-sdk-method-name: list, {OK}}}\n"
        f"  /b:\n    get: {{x-vorn-sdk-group-name: [pets], x-vorn-sdk-method-name: list, {OK}}}\n"
        "components:\n  schemas:\n"
        "    Code: {type: string, enum: [a, b], x-tolvane-enum: {a: {name: SAME}, b: {name: ' SAME '}}}\n",
        False, [ENUM_NAME, METHOD_TWICE], " (vorn-strict: Vorn refuses this document)"),
}


@pytest.mark.parametrize("name", SEVERAL_RULES)
def test_each_rule_of_one_check_gives_its_line(tmp_path, name):
    text, strict_only, lines, strict = SEVERAL_RULES[name]
    if strict_only:
        # Examples that disagree with their schemas are only words without --vorn-strict.
        assert generate(tmp_path, HEAD + text).returncode == 0
    else:
        assert refusal_lines(tmp_path, HEAD + text) == lines
    assert refusal_lines(tmp_path, HEAD + text, "--vorn-strict") == [line + strict for line in lines]


def test_each_rule_of_one_check_gives_its_line_in_a_large_document(tmp_path):
    # The raw checks of a document of a megabyte or more run side by side.
    text, _, lines, _ = SEVERAL_RULES["schema rules"]
    assert refusal_lines(tmp_path, HEAD + "#" + "x" * (1 << 20) + "\n" + text) == lines


def test_one_rule_of_a_check_of_several_gives_one_line(tmp_path):
    text = "paths: {}\ncomponents:\n  schemas:\n    Pet:\n      properties:\n" \
           "        tags: {type: array, items: {type: string}, default: a}\n"
    assert refusal_lines(tmp_path, HEAD + text) == [LIST_DEFAULT]


def test_component_section_references_come_before_path_parameters(tmp_path):
    text = (HEAD + f"paths:\n  /a/{{id}}:\n    get: {{parameters: [{{name: x, in: path, required: true}}], {OK}}}\n"
            "components: {securitySchemes: {key: {$ref: '#/components/securitySchemes/Nope'}}}\n")
    assert refusal_lines(tmp_path, text) == [
        "unresolved-reference: components/securitySchemes/key: #/components/securitySchemes/Nope",
        "path-parameter-unreferenced: GET /a/{id} parameter x"]


# Refused only under --vorn-strict, as Vorn refuses it: a link under a response names `#/components/links/...`,
# which lies outside the responses section that its place in the document makes it a reference of (links are not
# read, so nothing is lost).
REFUSED_CORPUS = {}
STRICT_REFUSED_CORPUS = {
    "link-example.yaml": "unresolved-reference: paths//2.0/users/{username}/get/responses/200/links/userRepositories: "
                         "#/components/links/UserRepositories (vorn-strict refusal)",
}


@pytest.mark.parametrize("name", sorted(p.name for p in CORPUS.glob("*") if p.suffix in (".yaml", ".json")))
def test_corpus_documents_are_refused_only_where_the_rules_say(tmp_path, name):
    args = [str(BINARY), "--no-config", "generate", "--spec", str(CORPUS / name), "--output", "out"]
    done = subprocess.run(args, cwd=tmp_path, capture_output=True, text=True, timeout=120)
    if name in REFUSED_CORPUS:
        assert done.stderr == f"tolvane: invalid OpenAPI document {CORPUS / name}: {REFUSED_CORPUS[name]}\n"
        return
    assert "invalid OpenAPI document" not in done.stderr, done.stderr
    if name in STRICT_REFUSED_CORPUS:
        strict = subprocess.run([*args, "--vorn-strict"], cwd=tmp_path, capture_output=True, text=True, timeout=120)
        assert strict.stderr == f"tolvane: invalid OpenAPI document {CORPUS / name}: {STRICT_REFUSED_CORPUS[name]}\n"


# A response, parameter or header that names another operation's (its pointer percent-encoded, as a URI fragment
# holds it) is copied into place; Vorn refuses every reference outside the component section of its kind.
@pytest.mark.parametrize("member, reference", [
    ("responses: {'200': {$ref: '#/paths/~1a~1%7Bid%7D/get/responses/200'}}",
     "paths//b/get/responses/200: #/paths/~1a~1%7Bid%7D/get/responses/200"),
    (f"parameters: [{{$ref: '#/paths/~1a~1%7Bid%7D/parameters/0'}}], {OK}",
     "paths//b/get/parameters/0: #/paths/~1a~1%7Bid%7D/parameters/0"),
    ("responses: {'200': {description: ok, headers: {X-R: {$ref: "
     "'#/paths/~1a~1%7Bid%7D/get/responses/200/headers/X-R'}}}}",
     "paths//b/get/responses/200/headers/X-R: #/paths/~1a~1%7Bid%7D/get/responses/200/headers/X-R"),
])
def test_a_reference_to_another_operations_object_is_refused_only_when_strict(tmp_path, member, reference):
    text = (HEAD + "paths:\n  /a/{id}:\n    parameters: [{name: q, in: query, schema: {type: string}}]\n"
            "    get: {responses: {'200': {description: ok, headers: {X-R: {schema: {type: integer}}}}}}\n"
            f"  /b:\n    get: {{{member}}}\n")
    done = generate(tmp_path, text)
    assert done.returncode == 0, done.stderr
    assert refused(tmp_path, text, "--vorn-strict") == f"unresolved-reference: {reference} (vorn-strict refusal)"


def test_a_diamond_of_extension_references_is_walked_in_linear_time(tmp_path):
    # Each schema refers to the next one twice: 2^20 paths from the first schema to the last.
    levels = 20
    schemas = "".join(
        f"    N{i}: {{type: object, x-a: {{$ref: '#/components/schemas/N{i + 1}'}}, "
        f"x-b: [{{$ref: '#/components/schemas/N{i + 1}'}}]}}\n" for i in range(levels))
    text = HEAD + "paths: {}\ncomponents:\n  schemas:\n" + schemas + f"    N{levels}: {{type: object}}\n"
    start = time.monotonic()
    done = generate(tmp_path, text, "--vorn-strict")
    assert time.monotonic() - start < 2.0
    assert "extension-reference-cycle" not in done.stderr
    shutil.rmtree(tmp_path / "out", ignore_errors=True)
    looped = text.replace(f"    N{levels}: {{type: object}}",
                          f"    N{levels}: {{x-c: {{$ref: '#/components/schemas/N0'}}}}")
    start = time.monotonic()
    assert refused(tmp_path, looped, "--vorn-strict") == (
        "extension-reference-cycle: components/schemas/N0/x-a (vorn-strict refusal)")
    assert time.monotonic() - start < 2.0


def test_references_between_operations_that_go_round_are_named_in_a_warning(tmp_path):
    text = (HEAD + "paths:\n"
            "  /a:\n    get: {parameters: [{$ref: '#/paths/~1b/get/parameters/0'}], "
            "responses: {'200': {$ref: '#/paths/~1b/get/responses/200'}}}\n"
            "  /b:\n    get: {parameters: [{$ref: '#/paths/~1a/get/parameters/0'}], "
            "responses: {'200': {$ref: '#/paths/~1a/get/responses/200'}}}\n")
    done = generate(tmp_path, text)
    assert done.returncode == 0, done.stderr
    assert ("tolvane: warning: paths//a/get/responses/200: its $ref `#/paths/~1b/get/responses/200` leads round "
            "through other operations' responses and reaches none, so the response is read without content; point "
            "one of them at a response written in place or a component\n") in done.stderr
    assert ("tolvane: warning: paths//a/get: its parameter $ref `#/paths/~1b/get/parameters/0` leads round through "
            "other operations' parameters and reaches none, so the parameter is left out; point one of them at a "
            "parameter written in place or a component\n") in done.stderr


def test_a_cycle_through_an_extension_the_generator_never_reads_is_refused_only_under_vorn_strict(tmp_path):
    # A vendor's own annotation that refers back to the schema holding it, inside a property (Stripe's
    # x-expansionResources): nothing of it is generated, so the SDK is written and works.
    text = HEAD + (
        "paths:\n  /fees/{id}:\n    get:\n      operationId: getFee\n"
        "      parameters: [{name: id, in: path, required: true, schema: {type: string}}]\n"
        "      responses: {'200': {description: ok, content: {application/json: {schema: "
        "{$ref: '#/components/schemas/Fee'}}}}}\n"
        "components:\n  schemas:\n    Fee:\n      type: object\n      properties:\n"
        "        balance: {type: string, x-expansionResources: {oneOf: [{$ref: '#/components/schemas/Fee'}]}}\n")
    done = generate(tmp_path, text)
    assert done.returncode == 0 and "warning" not in done.stderr, done.stderr
    check = subprocess.run(
        [sys.executable, "-c", "import sys; sys.path.insert(0, 'out/src'); import importlib, pkgutil\n"
         "pkg = next(m.name for m in pkgutil.iter_modules(['out/src']))\n"
         "types = importlib.import_module(pkg + '.types')\n"
         "print(types.Fee.model_validate({'balance': 'txn_1'}).balance)"],
        cwd=tmp_path, capture_output=True, text=True, timeout=60)
    assert check.stdout == "txn_1\n", check.stderr
    assert refused(tmp_path, text, "--vorn-strict") == (
        "extension-reference-cycle: components/schemas/Fee/properties/balance/x-expansionResources "
        "(vorn-strict refusal)")
    # An extension the generator reads is still searched.
    read = text.replace("x-expansionResources", "x-tolvane-expansion")
    assert refused(tmp_path, read) == (
        "extension-reference-cycle: components/schemas/Fee/properties/balance/x-tolvane-expansion")



def test_keys_in_case_pairs_alike_but_for_their_inline_types_stay_one_module_and_are_refused(tmp_path):
    # l0 is named apart from L0, then l1 from L1; L2 and l2 write one definition each, alike, and only their inline
    # types (L2Wrap) refer to L1 and to l1's new name: the keys are not named apart, and their module is refused.
    def pair(i, properties, other):
        return (f"    L{i}: {{type: object, properties: {properties}}}\n"
                f"    l{i}: {{type: object, properties: {other}}}\n")
    text = (f"paths:\n  /a:\n    get: {{{OK}}}\ncomponents:\n  schemas:\n"
            + pair(0, "{v: {type: string}}", "{v: {type: integer}}")
            + pair(1, "{next: {$ref: '#/components/schemas/L0'}}", "{next: {$ref: '#/components/schemas/l0'}}")
            + pair(2, "{wrap: {type: object, properties: {inner: {$ref: '#/components/schemas/L1'}}}}",
                   "{wrap: {type: object, properties: {inner: {$ref: '#/components/schemas/l1'}}}}"))
    assert refused(tmp_path, HEAD + text) == (
        'component schema "L2" and component schema "l2" give two different types named L2 one module, types/l2.py; '
        "give one of them an `x-tolvane-type-name`")
