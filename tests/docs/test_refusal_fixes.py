"""Every fix that docs/refusals.md names works: each refusal's own example, with the fix applied as the table says,
generates a sound SDK (it parses, imports, binds no name twice and keeps every operation). The documents that Vorn
refuses but whose SDK is sound once the `x-tolvane-*` names are applied generate too, and are refused as Vorn
refuses them only under `--vorn-strict`."""

import pathlib
import sys

import pytest

from test_documents import ROOT, example_document, strict_options, table_rows

sys.path.insert(0, str(ROOT / "tests"))
from e2e import generated_sdk, sdk_soundness  # noqa: E402

FIXTURES = pathlib.Path(__file__).parent / "fixes"
TABLES = ("Refusals with an id", "Refusals without an id", "Refusals of tolvane's own")


def append(member):
    """An edit that adds a member to the example's top-level object."""
    return (None, member)


# The fixes of the table, per row (its first cell): one entry per way the fix cell names, each a list of edits
# (a text of the example and its replacement, which must occur once; or a member to add at the top level).
FIXES = {
    "unsupported-openapi-version": {"3.1": [("openapi: 3.2.0", "openapi: 3.1.0")]},
    "head-request-body": {
        "no body": [("requestBody: {content: {application/json: {schema: {type: object}}}}, ", "")],
        "another method": [("head:", "post:")],
    },
    "service-auth-undefined": {
        "defined": [append("components: {securitySchemes: {api_key: {type: apiKey, in: header, name: X-Key}}}")],
        "removed": [("security: [{api_key: []}], ", "")],
    },
    "endpoint-auth-undefined": {
        "defined": [append("components: {securitySchemes: {oauth: {type: http, scheme: bearer}}}")],
        "removed": [("security: [{oauth: []}], ", "")],
    },
    "unresolved-reference": {
        "right kind": [("#/components/schemas/Pet", "#/components/parameters/Pet"),
                       ("{schemas: {Pet: {type: object}}}",
                        "{parameters: {Pet: {name: pet, in: query, schema: {type: string}}}}")],
    },
    "path-without-leading-slash": {"slash": [("{pets:", "{/pets:")]},
    "path-parameter-unreferenced": {
        "named as its placeholder": [("name: id,", "name: petId,")],
        "removed": [("parameters: [{name: id, in: path, required: true, schema: {type: string}}], ", "")],
    },
    "undefined-component-reference": {
        "defined": [append("components: {parameters: {Missing: {name: m, in: query, schema: {type: string}}}}")],
    },
    "default-not-valid-for-type": {"integer default": [("default: 1.5", "default: 1")]},
    "list-default-not-array": {"list": [("default: a}", "default: [a]}")]},
    "object-extends-non-object": {
        "object base": [("Name: {type: string}", "Name: {type: object, properties: {first: {type: string}}}")],
        "property": [("allOf: [{$ref: '#/components/schemas/Name'}], properties: {id: {type: integer}}",
                      "properties: {id: {type: integer}, name: {$ref: '#/components/schemas/Name'}}")],
    },
    "generator-missing-type": {
        "component enum": [("schema: {type: string, enum: [a, b]}", "schema: {$ref: '#/components/schemas/Tenant'}"),
                           append("components: {schemas: {Tenant: {type: string, enum: [a, b]}}}")],
    },
    "named-type-default": {
        "component enum": [("kind: {type: string, enum: [cat, dog], default: cat}",
                            "kind: {$ref: '#/components/schemas/Kind'}"),
                           ("PetKind:", "Kind: {type: string, enum: [cat, dog], default: cat}, PetKind:")],
        "model renamed": [("PetKind:", "PetBreed:")],
    },
    "extension-reference-cycle": {
        "no reference": [("x-tolvane-parent: {$ref: '#/components/schemas/Node'}", "x-tolvane-parent: Node")],
    },
    "unresolved-schema-reference": {"defined": [append("components: {schemas: {Owner: {type: object}}}")]},
    "heap-exhausted": {
        "property": [("B: {allOf: [{$ref: '#/components/schemas/A'}]}",
                      "B: {type: object, properties: {a: {$ref: '#/components/schemas/A'}}}")],
    },
    "default-not-enum-value": {
        "distinct values": [("enum: [a b, A-B]", "enum: [a b, A-C]"), ("default: A-B", "default: A-C")],
    },
    "generator-lint-failure": {"named": [("name: '-'", "name: key")]},
    "type-not-defined": {"tag": [("tags: [(api)]", "tags: [pets]")]},
    "missing-discriminant-property": {
        "mapped to a schema": [append("components: {schemas: {Kitty: {type: object, properties: "
                                      "{petType: {type: string}}}}}")],
    },
    "duplicate-example-name": {"distinct": [("{name: Basic}, {name: Basic}", "{name: Basic}, {name: Other}")]},
    "example-missing-required-query-parameter": {"value": [("{page: null}", "{page: 1}")]},
    "example-type-mismatch": {"integer": [("example: 1.5", "example: 1")]},
    "example-not-enum-value": {"value": [("status: lost", "status: sold")]},
    "example-unexpected-property": {
        "component renamed": [("PetOwner: {type: object", "Keeper: {type: object")],
    },
    "example-missing-required-property": {
        "component renamed": [("PetOwner: {required", "PetOwner: {x-tolvane-type-name: Keeper, required")],
    },
    # The page must also have the properties its contract names, or the pager would be refused for those.
    "paginated-nullable-response": {"not nullable": [
        ("Page: {type: object, nullable: true}",
         "Page: {type: object, properties: {meta: {type: object, properties: {next: {type: string}}}, "
         "data: {type: array, items: {type: string}}}}")]},
    "header-default-differs-across-operations": {"one default": [("default: b", "default: a")]},
    "version-header-redeclared-as-parameter": {
        "removed": [("parameters: [{name: X-API-Version, in: header, required: true, schema: {type: string}}], ", "")],
    },
    "discriminant-value-unsuitable": {
        "letters": [("propertyName: pet-type", "propertyName: pet_type")],
        "named": [("propertyName: pet-type", "propertyName: pet-type, x-tolvane-property-name: pet_type")],
    },
    "duplicate-path-parameter": {"own names": [("'/a/{id}/b/{id}'", "'/a/{id}/b/{bid}'")]},
    "enum-name-unsuitable": {"named": [("enum: ['-1']", "enum: ['-1'], x-tolvane-enum: {'-1': {name: MINUS_ONE}}")]},
    "enum-value-unnameable": {"named": [("enum: ['★']", "enum: ['★'], x-tolvane-enum: {'★': {name: STAR}}")]},
    "generated-file-name-too-long": {
        "named component": [("#/components/schemas/A/properties/x", "#/components/schemas/A")],
    },
    "object-property-name-collision": {
        "redeclaration removed": [("properties: {name: {type: string}}}}}}", "properties: {age: {type: integer}}}}}}")],
        "base not nullable": [("Base: {nullable: true, ", "Base: {")],
    },
    "request-property-camelcase-collision": {
        "named": [("{name: user_id, in: query}", "{name: user_id, in: query, x-tolvane-parameter-name: user_key}")],
    },
    "request-property-name-collision": {
        "named": [("{name: X-Request-Id, in: header}",
                   "{name: X-Request-Id, in: header, x-tolvane-parameter-name: trace_id}")],
    },
    "sdk-method-collision": {
        "distinct": [("/b: {get: {x-tolvane-sdk-group-name: users, x-tolvane-sdk-method-name: list,",
                      "/b: {get: {x-tolvane-sdk-group-name: users, x-tolvane-sdk-method-name: list_b,")],
    },
    "type-name-collision": {"distinct": [("x-tolvane-type-name: Pet}", "x-tolvane-type-name: PetName}")]},
    "type-name-not-letter-led": {
        "named": [("'12345': {type: object}", "'12345': {type: object, x-tolvane-type-name: Code}")],
    },
    "the document's x-vorn-idempotency-headers ... names": {"header name": [("header: 'a b'", "header: a-b")]},
    "a security scheme's header prefix ... carries { or }": {"no braces": [("prefix: '{x}'", "prefix: x")]},
    "the security scheme ... sends its API key in the header ..., which httpx cannot send": {
        "ASCII": [("name: 'X-Ké'", "name: X-Key")],
    },
    "a server's x-vorn-server-name ... makes the environment member": {
        "letter": [("x-vorn-server-name: 1st", "x-vorn-server-name: first")],
    },
    "an operation server's x-vorn-server-name ... names the environment field": {
        "another name": [("x-tolvane-server-name: self", "x-tolvane-server-name: eu")],
    },
    "the basic scheme's x-vorn-basic ... names both": {"distinct": [("password: {name: u}", "password: {name: p}")]},
    "a security scheme names its credential": {"another name": [("name: timeout", "name: token")]},
    "the sub-client ... would hide the ... that the lazy imports of its parent package use": {
        "tag": [("tags: [import_module]", "tags: [imports]")],
        "group name": [("tags: [import_module]",
                        "tags: [import_module], x-tolvane-sdk-group-name: imports, x-tolvane-sdk-method-name: get")],
    },
    "the sub-client path ... has a segment without an ASCII letter or digit": {"ASCII": [("[bad, 'ü']", "[bad, u]")]},
    "a parameter of the operation ... has no name": {"named": [("'/a/{}'", "'/a/{id}'")]},
    "the header parameter with an empty name of the operation ...": {
        "named": [("name: ''", "name: X-Trace")],
        "removed": [("{name: '', in: header, schema: {type: string}}", "")],
    },
    "the operation ... makes no Python method name": {
        "named": [("operationId: '-',", "operationId: '-', x-tolvane-sdk-method-name: get_a,")],
    },
    "the server URL variable ... makes the constructor parameter": {
        "renamed": [("{httpx}", "{region}"), ("{httpx:", "{region:")],
    },
    "the operation ...'s x-tolvane-pagination ... names no query parameter": {
        "the parameter": [("$request.after", "$request.cursor")],
    },
    "the operation ...'s x-tolvane-pagination ... names no property": {
        "the property": [("$response.nope", "$response.next")],
    },
    "the operation ...'s x-tolvane-pagination ... which is no array": {
        "the array": [("results: $response.next", "results: $response.data")],
    },
    "the operation ...'s pagination has": {
        "next cursor": [("results: $response.data", "next_cursor: $response.next, results: $response.data")],
    },
    "the operation ...'s pagination looks its results up in the success response, which has no JSON schema": {
        "described": [("responses: {'200': {description: ok}}", "responses: {'200': {description: ok, content: "
                       "{application/json: {schema: {type: object, properties: {next: {type: string}, data: "
                       "{type: array, items: {type: string}}}}}}}}")],
        "no pagination": [("x-tolvane-pagination: {cursor: $request.cursor, next_cursor: $response.next, results: "
                           "$response.data}, ", "")],
    },
    "the extension ... at ... is ..., where tolvane reads ... at line ... column": {
        "mapping": [("x-tolvane-bearer: api_key", "x-tolvane-bearer: {name: api_key}")],
    },
    "the operation ... names its server": {
        "root servers": [append("servers: [{url: 'https://api.example.com'}]")],
        "no name": [(", x-tolvane-server-name: eu", "")],
    },
    "the client header ... leaves no Python parameter name": {"letter": [("name: '-'", "name: X-Dash")]},
    "the client header ... makes the constructor parameter ..., which would hide the name": {
        "another name": [("name: httpx}", "name: httpx_header}")],
    },
    "the schema type ... has the name of": {
        "named": [("x-tolvane-type-name: RequestOptions", "x-tolvane-type-name: Options")],
    },
    "component schema ... has no ASCII letter or digit to form a type name": {
        "named": [("'Σ': {type: object}", "'Σ': {type: object, x-tolvane-type-name: Sigma}")],
    },
    "the x-tolvane-type-name ... of component schema ... has no ASCII letter or digit to form a type name": {
        "named": [("x-tolvane-type-name: '..'", "x-tolvane-type-name: Pet")],
    },
    "two different schemas give the type name ... and only one can be written": {
        "named": [("xItem: {type: object,", "xItem: {x-tolvane-type-name: XOnly, type: object,")],
    },
    "component schema ... is a type alias that refers back to itself": {
        "object": [("S0: {type: array, items: {$ref: '#/components/schemas/S0'}}",
                    "S0: {type: object, properties: {all: {type: array, items: {$ref: '#/components/schemas/S0'}}}}")],
    },
    "the property ... of the type ... is a union of a date-time and a date": {
        "date as a string": [("{type: string, format: date}]", "{type: string}]")],
    },
    "the ... error body of the operation ... is a union of a date-time and a date": {
        "date as a string": [("{type: string, format: date}]", "{type: string}]")],
    },
    ("the property ... of the type ... is a union in which an earlier member takes the enum value ... of a later "
     "member as a bool, number or date"): {
        "enum on its own": [("{$ref: '#/components/schemas/IntOrWord'}",
                             "{type: integer}, {type: string, enum: ['true']}")],
    },
}


def rows():
    for title in TABLES:
        for row in table_rows(title):
            yield row[0].strip("`"), row[2], strict_options(row)


def edited(document, edits):
    for old, new in edits:
        if old is None:
            assert document.endswith("}")
            document = document[:-1] + ", " + new + "}"
        else:
            assert document.count(old) == 1, (old, document)
            document = document.replace(old, new)
    return document


def generated_soundly(tmp_path, spec, *options):
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output, *options)
    assert result.returncode == 0, result.stderr
    assert sdk_soundness.findings(output, spec) == []


def test_every_row_with_an_example_has_its_fix_here():
    assert sorted(key for key, example, options in rows()) == sorted(FIXES)


CASES = [(key, way, example, options) for key, example, options in rows() for way in FIXES.get(key, {})]


@pytest.mark.parametrize("key, way, example, options", CASES, ids=[f"{case[0]}: {case[1]}" for case in CASES])
def test_each_fix_applied_to_its_example_generates(tmp_path, key, way, example, options):
    spec = tmp_path / "api.yaml"
    spec.write_text(edited(example_document(example), FIXES[key][way]) + "\n")
    generated_soundly(tmp_path, spec, *options)


# Documents that Vorn refuses and whose SDK is sound once the x-tolvane names are applied: the fixture, and the
# refusal that --vorn-strict keeps.
STRICT = " (vorn-strict refusal)"
NAME_STRICT = " (vorn-strict: Vorn refuses this document)"
VORN_REFUSES = {
    # The model extends the nullable base and reads every payload the schema allows (Plaid's PlaidError).
    "response_extends_nullable.yaml":
        "example-missing-required-property: GET /pets response extends nullable #/components/schemas/Base; make the "
        "base schema not nullable" + STRICT,
    "enum_default_named_apart.yaml":
        'default-not-enum-value: paths//jobs/get/parameters/0/order_by/schema default "-created"' + STRICT,
    "named_type_default_model_renamed.yaml":
        "named-type-default: components/schemas/Req/properties/stream/default; the enum's type would be named "
        "ReqStream like a model: move the enum into a component schema of its own, or rename the model, component "
        'schema "ReqStream"' + STRICT,
    "example_collision_component_renamed.yaml":
        "example-type-mismatch: GET /c components/schemas/Classification/properties/template collides with "
        "ClassificationTemplate; rename either component schema" + STRICT,
    "example_collision_owner_renamed.yaml":
        "example-type-mismatch: GET /c components/schemas/Classification/properties/template collides with "
        "ClassificationTemplate; rename either component schema" + STRICT,
    "example_named_beside_reference.yaml": "duplicate-example-name: GET /a response example name Same" + STRICT,
    "discriminant_not_an_identifier.yaml":
        'discriminant-value-unsuitable: #/components/schemas/Route discriminant "@odata.type"; use a letter-led '
        "identifier containing letters, numbers and underscores (vorn-strict: Vorn refuses this document)",
    "path_placeholder_named_twice.yaml":
        'duplicate-path-parameter: route /subscriptions/System.{location}/fabricLocations/{location}/operations '
        'repeats path parameter "location"; give each path position a distinct name (vorn-strict: Vorn refuses this '
        "document)",
    "group_named_api.yaml": "type-not-defined: GET /pets responses/404" + STRICT,
    # The client takes the variable as ip_address.
    "server_variable_with_a_hyphen.yaml":
        'generator-lint-failure: server http://{ip-address}:8990/ variable "ip-address"; rename the variable, in the '
        "URL and under the server's variables, to a name of letters, digits and underscores that starts with a letter "
        "and is no Python keyword" + STRICT,
    "numeric_defaults_of_another_type.yaml":
        "default-not-valid-for-type: components/schemas/Page/properties/size default 1.5" + STRICT,
    "examples_of_one_name.yaml": "duplicate-example-name: POST /sessions request example name Create a session" + STRICT,
    # The path's argument takes a trailing underscore beside the body property's.
    "body_property_named_like_path_parameter.yaml":
        'request-property-name-collision: PUT /policies/{policyId} body property "policyId" collides with another '
        "request property, the path parameter of that name; rename the method's argument of one of the two: "
        "`x-tolvane-parameter-name` on the parameter, or `x-tolvane-property-name` on the body property's schema (the "
        "names sent stay) (vorn-strict: Vorn refuses this document)",
    "request_body_named.yaml":
        "type-name-collision: POST /pets request type CreatePetRequest collides with another declaration; give the "
        "types distinct declared names (vorn-strict: Vorn refuses this document)",
    # Unnamed, the body's types are named from CreatePetRequestBody.
    "request_type_named_like_component.yaml":
        "type-name-collision: POST /pets request type CreatePetRequest collides with another declaration; give the "
        "types distinct declared names (vorn-strict: Vorn refuses this document)",
}


@pytest.mark.parametrize("name", sorted(VORN_REFUSES))
def test_sound_with_the_declared_names_and_refused_as_vorn_does_under_vorn_strict(tmp_path, name):
    spec = FIXTURES / name
    generated_soundly(tmp_path, spec)
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == f"tolvane: invalid OpenAPI document {spec}: {VORN_REFUSES[name]}\n"
    assert not (tmp_path / "strict").exists()


def test_under_vorn_strict_a_collision_names_the_fix_that_vorn_takes(tmp_path):
    spec = tmp_path / "api.yaml"
    text = (FIXTURES / "example_collision_component_renamed.yaml").read_text()
    text = text.replace("      x-tolvane-type-name: SecurityClassificationTemplate\n", "")
    spec.write_text(text.replace("    ClassificationTemplate:\n", "    TemplateOfClassification:\n"))
    generated_soundly(tmp_path, spec, "--vorn-strict")


def test_under_vorn_strict_a_request_type_collision_is_parted_by_the_method_name(tmp_path):
    spec = tmp_path / "api.yaml"
    text = (FIXTURES / "request_type_named_like_component.yaml").read_text()
    spec.write_text(edited(text, [("operationId: createPet", "operationId: createPet\n      x-vorn-sdk-method-name: add_pet")]))
    generated_soundly(tmp_path, spec, "--vorn-strict")


def test_a_reference_summary_names_an_example_only_in_openapi_3_1(tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text((FIXTURES / "example_named_beside_reference.yaml").read_text().replace("3.1.0", "3.0.3"))
    result = generated_sdk.generate(spec, tmp_path / "out", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr.endswith(": duplicate-example-name: GET /a response example name Same" + STRICT + "\n")


def test_examples_of_one_name_give_the_sdk_of_distinct_names(tmp_path):
    # Names never reach the SDK or its docs: naming the examples apart changes no byte.
    text = (FIXTURES / "examples_of_one_name.yaml").read_text()
    distinct = tmp_path / "distinct.yaml"
    distinct.write_text(text.replace("wallet: {summary: Create a session", "wallet: {summary: Wallet")
                        .replace("{name: Basic, response: {body: {amount: 4}}}", "{name: Other, response: {body: {amount: 4}}}")
                        .replace("Created: {summary: 'Response code: 201. Success.'", "Created: {summary: Created"))
    trees = []
    for spec in (FIXTURES / "examples_of_one_name.yaml", distinct):
        output = tmp_path / spec.stem
        assert generated_sdk.generate(spec, output).returncode == 0
        trees.append({str(path.relative_to(output)): path.read_bytes() for path in output.rglob("*") if path.is_file()})
    assert trees[0] == trees[1]
    result = generated_sdk.generate(distinct, tmp_path / "strict", "--vorn-strict")
    assert result.returncode == 0, result.stderr


def test_a_group_name_without_a_method_name_is_not_read_so_the_tags_sub_clients_are_named_apart(tmp_path):
    result = generated_sdk.generate(FIXTURES / "group_name_alone.yaml", tmp_path / "tags")
    assert result.returncode == 0, result.stderr
    for group, path in (("environment", "v1/environment"), ("client", "v1/client")):
        assert (f"tolvane: warning: paths//{path}/get: the sub-client `{group}` is written as `{group}_` "
                f"(`client.{group}_`), apart from the SDK's own `{group}`") in result.stderr
    spec = tmp_path / "api.yaml"
    text = (FIXTURES / "group_name_alone.yaml").read_text()
    for group in ("environment_settings", "client_api"):
        text = text.replace(f"group-name: {group}", f"group-name: {group}\n      x-tolvane-sdk-method-name: get")
    spec.write_text(text)
    generated_soundly(tmp_path, spec)
    assert (tmp_path / "out" / "src" / "t" / "environment_settings" / "client.py").is_file()


# Refusals whose message the table explains: the fixture, the end of its message, and each fix the table gives.
EXPLAINED = {
    "discriminant_without_python_name.yaml": (
        'generator-lint-failure: type GetPetResponse discriminant "é"; name it with x-tolvane-property-name on the '
        "union's discriminator",
        {"named": [("{propertyName: é}", "{propertyName: é, x-tolvane-property-name: e}")]},
    ),
    # The enum property takes its inline type's name from the property's, which gives none: it needs both names.
    "property_without_python_name.yaml": (
        'generator-lint-failure: type Pet property "名前"; name it with x-tolvane-property-name on its schema (an '
        "inline enum or object there needs an x-tolvane-type-name too)",
        {"named": [("名前: {$ref: '#/components/schemas/Name'}",
                    "名前: {$ref: '#/components/schemas/Name', x-tolvane-property-name: name}"),
                   ("種類: {type: string, enum: [cat, dog]}",
                    "種類: {type: string, enum: [cat, dog], x-tolvane-property-name: kind, x-tolvane-type-name: PetKind}")]},
    ),
    # The inline enum's type name is made from Pet's, so renaming Pet would move both.
    "inline_type_sharing_a_module.yaml": (
        'type "Pet__" and component schema "Pet" give the types Pet__ and Pet one module, types/pet.py; give the '
        "inline schema of the type Pet__ an `x-tolvane-type-name`",
        {"named": [("x-tolvane-property-name: name}", "x-tolvane-property-name: name, x-tolvane-type-name: PetName}")]},
    ),
    # In an operation's inline schema, where an allOf wrapper around the reference would form the name again.
    "inline_property_without_name_letters.yaml": (
        "two different schemas give the type name GetPetResponse (from the operation GET /pets) and only one can be "
        "written, so the other's payloads would not parse; give the inline property's schema an "
        "`x-tolvane-type-name`, or, where the property's name has no ASCII letter or digit (it then adds nothing to "
        "its parent's name), move its schema into a component and write the property as `{$ref: <component>, "
        "x-tolvane-property-name: <name>}`; an operation's own request or response schema is named after its method, "
        "not by `x-tolvane-type-name`: give one of the operations another method name with "
        "`x-tolvane-sdk-method-name`; where the two are one property declared in two parts of an allOf, declare it "
        "once",
        {
            "type and property named": [("{type: object, properties: {first: {type: string}}}",
                                         "{type: object, properties: {first: {type: string}}, "
                                         "x-tolvane-type-name: PetName, x-tolvane-property-name: name}")],
            "component": [("名前: {type: object, properties: {first: {type: string}}}",
                           "名前: {$ref: '#/components/schemas/PetName', x-tolvane-property-name: name}"),
                          ("                  age: {type: integer}\n",
                           "                  age: {type: integer}\ncomponents: {schemas: {PetName: "
                           "{type: object, properties: {first: {type: string}}}}}\n")],
        },
    ),
    "union_values_one_class.yaml": (
        'generator-lint-failure: type Pet variants "a-b" and "A_B" are both Pet_AB; make the union undiscriminated '
        "with x-tolvane-discriminated: false on its schema",
        {"undiscriminated": [("      discriminator:", "      x-tolvane-discriminated: false\n      discriminator:")]},
    ),
}
EXPLAINED_CASES = [(name, way) for name, (message, fixes) in EXPLAINED.items() for way in fixes]

# Refusals whose message names its fix after the place: a document, the message, and each way of the fix it names.
OK = "responses: {'200': {description: ok}}"
SCHEMES = "define under components/securitySchemes a scheme that the SDK can send"
SCHEME_KINDS = "(an apiKey in a header, http bearer or basic, oauth2 or openIdConnect)"
OTHER_METHOD = "name the method apart from the sub-client with another"
VALUE_FIX = "write the example as a value of its schema's type and format"


def pointer(path):
    """The reference to the first member of the first body variant of POST `path` (`/a`, ...)."""
    return f"#/paths/~1{path[1:]}/post/requestBody/content/application~1json/schema/anyOf/0/allOf/0"


def pointer_bodies(paths):
    """Operations whose body's second variant extends its first variant's first member through a pointer into the
    body: each pointer names the base class "Zero", which no schema writes."""
    operations = ", ".join(
        f"{path}: {{post: {{requestBody: {{content: {{application/json: {{schema: {{anyOf: [{{allOf: [{{type: "
        f"object, properties: {{p{path[1:]}: {{type: string}}}}}}, {{type: object}}]}}, {{allOf: [{{$ref: "
        f"'{pointer(path)}'}}, {{type: object, properties: {{n: {{type: integer}}}}}}]}}]}}}}}}}}, " + OK + "}}"
        for path in paths)
    return "{paths: {" + operations + "}}"
NAMED = {
    # The commonest refusal of public descriptions, Vorn's only: a path parameter, shared through a $ref, named like
    # a body property. Either argument can be renamed, the parameter's beside its $ref.
    "path parameter named like a body property": (
        "{paths: {'/pets/{id}': {put: {parameters: [{$ref: '#/components/parameters/Id'}], requestBody: {content: "
        "{application/json: {schema: {type: object, properties: {id: {type: string}, name: {type: string}}}}}}, "
        + OK + "}}}, components: {parameters: {Id: {name: id, in: path, required: true, schema: {type: string}}}}}",
        'request-property-name-collision: PUT /pets/{id} body property "id" collides with another request property, '
        "the path parameter of that name; rename the method's argument of one of the two: `x-tolvane-parameter-name` "
        "on the parameter, or `x-tolvane-property-name` on the body property's schema (the names sent stay)"
        + NAME_STRICT,
        {"parameter beside its reference": [("{$ref: '#/components/parameters/Id'}",
                                             "{$ref: '#/components/parameters/Id', x-tolvane-parameter-name: pet_id}")],
         "body property": [("properties: {id: {type: string},", "properties: {id: {type: string, "
                                                                 "x-tolvane-property-name: body_id},")]},
    ),
    # Names that differ only in case or separators, Vorn's refusal only (the later argument is otherwise named apart
    # with a trailing underscore): the fix renames the argument of the later one, never the wire name.
    "parameter and body property of one identifier": (
        "{paths: {/a: {post: {parameters: [{name: userId, in: query, schema: {type: string}}], requestBody: "
        "{content: {application/json: {schema: {properties: {user_id: {type: string}}}}}}, " + OK + "}}}}",
        'request-property-camelcase-collision: POST /a parameters "userId" and "user_id" normalize to the same '
        'identifier; give the body property "user_id" another argument name with `x-tolvane-property-name` on its '
        "schema (the name sent stays)" + NAME_STRICT,
        {"body property": [("user_id: {type: string}",
                            "user_id: {type: string, x-tolvane-property-name: body_user_id}")]},
    ),
    "two parameters of one identifier": (
        "{paths: {/a: {get: {parameters: [{name: userId, in: query, schema: {type: string}}, "
        "{name: user_id, in: query, schema: {type: string}}], " + OK + "}}}}",
        'request-property-camelcase-collision: GET /a parameters "userId" and "user_id" normalize to the same '
        'identifier; give "user_id" another argument name with `x-tolvane-parameter-name` on the parameter (also '
        "beside its `$ref`; the name sent stays)" + NAME_STRICT,
        {"parameter": [("{name: user_id, in: query,",
                        "{name: user_id, x-tolvane-parameter-name: user_key, in: query,")]},
    ),
    "root security naming no scheme": (
        "{security: [{api_key: []}], paths: {/pets: {get: {" + OK + "}}}}",
        'service-auth-undefined: security/api_key; define "api_key" under components/securitySchemes as a scheme '
        "that the SDK can send " + SCHEME_KINDS + ", or remove the root security" + STRICT,
        {"defined": [append("components: {securitySchemes: {api_key: {type: http, scheme: basic}}}")],
         "removed": [("security: [{api_key: []}], ", "")]},
    ),
    # An operation's own requirement would be refused in turn if the root one went: only defining it helps.
    "root and operation security naming a scheme in a query": (
        "{security: [{k: []}], paths: {/pets: {get: {security: [{k: []}], " + OK + "}}}, "
        "components: {securitySchemes: {k: {type: apiKey, in: query, name: k}}}}",
        'service-auth-undefined: security/k; define "k" under components/securitySchemes as a scheme that the SDK '
        "can send " + SCHEME_KINDS + STRICT,
        {"defined": [("in: query", "in: header")]},
    ),
    "root security of an empty requirement": (
        "{security: [{}], paths: {/pets: {get: {" + OK + "}}}}",
        "service-auth-undefined: security/0; " + SCHEMES + " " + SCHEME_KINDS + ", or remove the root security"
        + STRICT,
        {"defined": [append("components: {securitySchemes: {token: {type: http, scheme: bearer}}}")],
         "removed": [("security: [{}], ", "")]},
    ),
    "global header enum": (
        "{paths: {/pets: {get: {parameters: [{name: X-Tenant, in: header, schema: {type: string, const: a}}], "
        + OK + "}}}}",
        "generator-missing-type: paths//pets/get/parameters/0/X-Tenant/schema; move the schema into "
        "components/schemas and refer to it with $ref" + STRICT,
        {"component": [("schema: {type: string, const: a}", "schema: {$ref: '#/components/schemas/Tenant'}"),
                       append("components: {schemas: {Tenant: {type: string, const: a}}}")]},
    ),
    "HEAD with a request body": (
        "{paths: {/a: {head: {requestBody: {content: {application/json: {schema: {type: object}}}}, " + OK + "}}}}",
        "head-request-body: HEAD /a; remove the request body, or make the operation another method" + STRICT,
        {"removed": [("requestBody: {content: {application/json: {schema: {type: object}}}}, ", "")],
         "another method": [("head:", "post:")]},
    ),
    "allOf over an enum": (
        "{paths: {}, components: {schemas: {Kind: {type: string, enum: [a, b]}, Ride: {type: object, properties: "
        "{kind: {type: object, allOf: [{$ref: '#/components/schemas/Kind'}]}}}}}}",
        "object-extends-non-object: components/schemas/Ride/properties/kind/allOf extends #/components/schemas/Kind; "
        "refer to the base with a $ref in place of the allOf, or extend an object schema that declares properties",
        {"reference": [("{type: object, allOf: [{$ref: '#/components/schemas/Kind'}]}",
                        "{$ref: '#/components/schemas/Kind'}")]},
    ),
    "inline enum default named like a model": (
        "{paths: {}, components: {schemas: {Pet: {type: object, properties: {kind: {type: string, enum: [cat, dog], "
        "default: cat}}}, PetKind: {type: object, properties: {a: {type: string}}}}}}",
        "named-type-default: components/schemas/Pet/properties/kind/default; the enum's type would be named PetKind "
        "like a model: move the enum into a component schema of its own, or rename the model, component schema "
        '"PetKind"' + STRICT,
        {"component": [("kind: {type: string, enum: [cat, dog], default: cat}",
                        "kind: {$ref: '#/components/schemas/Kind', default: cat}"),
                       ("PetKind: {", "Kind: {type: string, enum: [cat, dog]}, PetKind: {")],
         "model renamed": [("PetKind: {type: object", "KindHolder: {type: object")]},
    ),
    # The values joined as an unexploded query writes them: the fix is the array of them.
    "query array default joined by commas": (
        "{paths: {/people: {get: {parameters: [{name: sort, in: query, style: form, explode: false, schema: {type: "
        "array, items: {type: string, enum: [first_name, last_name]}, default: 'last_name,first_name'}}], "
        + OK + "}}}}",
        'default-not-enum-value: paths//people/get/parameters/0/sort/schema default "last_name,first_name"; write '
        'the default as an array of the items\' values, ["last_name", "first_name"]',
        {"array": [("default: 'last_name,first_name'", 'default: ["last_name", "first_name"]')]},
    ),
    "enum of null": (
        "{paths: {}, components: {schemas: {Status: {type: string, enum: [null]}}}}",
        "generator-lint-failure: components/schemas/Status enum has no non-null value; give the enum a value other "
        "than null" + STRICT,
        {"value": [("enum: [null]", "enum: [null, on]")]},
    ),
    "global header constructor name": (
        "{x-vorn-global-headers: [{header: X-Key, name: '-'}], paths: {/a: {get: {" + OK + "}}}}",
        'generator-lint-failure: global header "X-Key" constructor name "-"; give the header\'s entry in '
        "x-vorn-global-headers a name with a letter",
        {"named": [("name: '-'", "name: key")]},
    ),
    "root method named like a sub-client": (
        "{paths: {/a: {get: {operationId: users, " + OK + "}}, /b: {get: {tags: [users], operationId: list, "
        + OK + "}}}}",
        "generator-lint-failure: GET /a root method and sub-client users; " + OTHER_METHOD + " operationId" + STRICT,
        {"operationId": [("operationId: users", "operationId: get_users")]},
    ),
    "root method named like a sub-client by x-vorn-sdk-method-name": (
        "{paths: {/a: {get: {operationId: users, x-vorn-sdk-method-name: users, " + OK + "}}, "
        "/b: {get: {tags: [users], operationId: list, " + OK + "}}}}",
        "generator-lint-failure: GET /a root method and sub-client users; " + OTHER_METHOD
        + " x-vorn-sdk-method-name on the operation" + STRICT,
        {"x-vorn-sdk-method-name": [("x-vorn-sdk-method-name: users", "x-vorn-sdk-method-name: get_users")]},
    ),
    "empty method name": (
        "{paths: {/a: {get: {operationId: '-', " + OK + "}}, /b: {get: {operationId: list, " + OK + "}}}}",
        "generator-lint-failure: GET /a method name is empty; give the operation an operationId with a letter",
        {"operationId": [("operationId: '-'", "operationId: a")]},
    ),
    "empty method name from x-vorn-sdk-method-name": (
        "{paths: {/a: {get: {operationId: a, x-vorn-sdk-method-name: '-', " + OK + "}}, "
        "/b: {get: {operationId: list, " + OK + "}}}}",
        "generator-lint-failure: GET /a method name is empty; give the operation an x-vorn-sdk-method-name with a "
        "letter",
        {"x-vorn-sdk-method-name": [("x-vorn-sdk-method-name: '-'", "x-vorn-sdk-method-name: get_a")]},
    ),
    "idempotency header argument": (
        "{x-vorn-idempotency-headers: [{header: Request-Options, name: request_options, type: string}], "
        "paths: {/a: {post: {x-vorn-idempotent: true, " + OK + "}}}}",
        'generator-lint-failure: POST /a idempotency header "Request-Options" argument "request_options"; the '
        "argument is named after the header: list in x-vorn-idempotency-headers a header whose name gives another "
        "argument",
        {"header": [("header: Request-Options", "header: Idempotency-Key")]},
    ),
    "server variable": (
        "{servers: [{url: 'https://{1st}.example.com', variables: {1st: {default: a}}}], paths: {/a: {get: {"
        + OK + "}}}}",
        'generator-lint-failure: server https://{1st}.example.com variable "1st"; rename the variable, in the URL '
        "and under the server's variables, to a name of letters, digits and underscores that starts with a letter "
        "and is no Python keyword",
        {"renamed": [("{1st}", "{first}"), ("{1st:", "{first:")]},
    ),
    "server placeholder": (
        "{servers: [{url: 'https://{region}.example.com'}], paths: {/a: {get: {" + OK + "}}}}",
        'generator-lint-failure: server https://{region}.example.com placeholder "region"; declare the variable '
        "under the server's variables, with a default",
        {"declared": [("example.com'}", "example.com', variables: {region: {default: eu}}}")]},
    ),
    "optional list header": (
        "{paths: {/a: {get: {parameters: [{name: X-Tags, in: header, schema: {type: array, items: {type: string}}}], "
        + OK + "}}}}",
        "example-type-mismatch: GET /a header X-Tags; declare the header required: true, or give it a schema that "
        "is no array",
        {"required": [("in: header,", "in: header, required: true,")],
         "no array": [("{type: array, items: {type: string}}", "{type: string}")]},
    ),
    "parameter example": (
        "{paths: {/pets: {get: {parameters: [{name: born, in: query, schema: {type: string, format: date}, "
        "example: 2024-1-1}], " + OK + "}}}}",
        'example-type-mismatch: GET /pets parameter born example "2024-1-1"; ' + VALUE_FIX + STRICT,
        {"date": [("example: 2024-1-1", "example: '2024-01-01'")]},
    ),
    "response example": (
        "{paths: {/pets: {get: {responses: {'200': {description: ok, content: {application/json: {schema: {type: "
        "object, properties: {n: {type: integer}}}, example: {n: 1.5}}}}}}}}}",
        "example-type-mismatch: GET /pets response example 1.5; " + VALUE_FIX + STRICT,
        {"integer": [("{n: 1.5}", "{n: 1}")]},
    ),
    "x-vorn-examples body": (
        "{paths: {/pets: {get: {x-vorn-examples: [{response: {body: {n: a}}}], responses: {'200': {description: "
        "ok, content: {application/json: {schema: {type: object, properties: {n: {type: integer}}}}}}}}}}}",
        'example-type-mismatch: GET /pets x-vorn-examples response "a"; ' + VALUE_FIX + STRICT,
        {"integer": [("{n: a}", "{n: 1}")]},
    ),
    "request examples beside an empty success object": (
        "{paths: {/a: {post: {requestBody: {content: {application/json: {schema: {type: object, properties: "
        "{n: {type: string}}}, examples: {one: {value: {n: a}}, two: {value: {n: b}}}}}}, responses: {'200': "
        "{description: ok, content: {application/json: {schema: {type: object, properties: {}}}}}, "
        "'204': {description: none}}}}}}",
        "example-type-mismatch: POST /a requestBody examples; keep one request example, or give the empty success "
        "object a property" + STRICT,
        {"one example": [(", two: {value: {n: b}}", "")],
         "property": [("properties: {}", "properties: {id: {type: string}}")]},
    ),
    "optional header of a referenced integer": (
        "{paths: {/a: {get: {tags: [pets], operationId: listPets, parameters: [{name: X-Page, in: header, schema: "
        "{$ref: '#/components/schemas/Page'}}], responses: {'200': {description: ok, content: {application/json: "
        "{schema: {$ref: '#/components/schemas/Pet'}}}}}}}}, components: {schemas: {Page: {type: integer}, "
        "Pet: {type: object, properties: {id: {type: string}}}}}}",
        "example-type-mismatch: GET /a header X-Page; write the header's schema inline instead of a $ref, or "
        "declare the header required: true",
        {"inline": [("{$ref: '#/components/schemas/Page'}", "{type: integer}")],
         "required": [("in: header,", "in: header, required: true,")]},
    ),
    "error example of a string schema": (
        "{paths: {/a: {get: {responses: {'200': {description: ok}, '404': {description: no, content: "
        "{application/json: {schema: {type: string}, example: {detail: x}}}}}}}}}",
        'example-type-mismatch: GET /a response 404 example {"detail":"x"}; write the example as a string, as its '
        "schema says" + STRICT,
        {"string": [("example: {detail: x}", "example: x")]},
    ),
    "inline property type named like a later component": (
        "{paths: {/c: {get: {responses: {'200': {description: ok, content: {application/json: {schema: "
        "{$ref: '#/components/schemas/Classification'}}}}}}}}, components: {schemas: {Classification: {type: "
        "object, properties: {template: {type: string, enum: [a]}}}, ClassificationTemplate: {type: object, "
        "properties: {id: {type: string}}}}}}",
        "example-type-mismatch: GET /c components/schemas/Classification/properties/template collides with "
        "ClassificationTemplate; rename either component schema" + STRICT,
        {"component renamed": [("ClassificationTemplate: {type: object,", "Template: {type: object,")],
         "property renamed": [("template: {type: string", "kind: {type: string")]},
    ),
    "scalar component named like a later inline object": (
        "{paths: {/o: {get: {responses: {'200': {description: ok, content: {application/json: {schema: "
        "{$ref: '#/components/schemas/Order'}}}}}}}, /s: {get: {responses: {'200': {description: ok, content: "
        "{application/json: {schema: {$ref: '#/components/schemas/OrderStatus'}}}}}}}}, components: {schemas: "
        "{OrderStatus: {type: integer}, Order: {type: object, properties: {status: {type: object, properties: "
        "{code: {type: string}}}}}}}}",
        "example-type-mismatch: GET /s components/schemas/OrderStatus collides with "
        "components/schemas/Order/properties/status; name either type apart with x-tolvane-type-name",
        {"component named": [("OrderStatus: {type: integer}",
                               "OrderStatus: {type: integer, x-tolvane-type-name: Code}")],
         "property named": [("{code: {type: string}}}", "{code: {type: string}}, x-tolvane-type-name: OrderState}")]},
    ),
    # A query parameter named by a mark beyond ASCII: there is a name to send, but none for Python. (Orthanc's `...`,
    # of ASCII marks alone, is spelled `dot_dot_dot`.)
    "query parameter named with punctuation alone": (
        "{paths: {'/instances/{id}/content': {get: {parameters: [{name: '★', in: query, required: true, schema: "
        "{type: string}}, {name: id, in: path, required: true, schema: {type: string}}], " + OK + "}}}}",
        'the query parameter "★" of the operation GET /instances/{id}/content has no ASCII letter or digit, which '
        "makes no Python parameter; give it an argument name with `x-tolvane-parameter-name` (the name sent stays)",
        {"argument named": [("{name: '★', in: query,", "{name: '★', in: query, x-tolvane-parameter-name: star,")]},
    ),
    # A list of lists of itself: an alias whose array items are the alias again. (A union of the kind, a JSON value
    # such as Vercel's EdgeConfigItemValue, reads the closing reference as any value instead.)
    "alias holding itself through its array items": (
        "{paths: {}, components: {schemas: {Item: {type: object, properties: {value: {$ref: "
        "'#/components/schemas/ItemValue'}}}, ItemValue: {type: array, items: {$ref: "
        "'#/components/schemas/ItemValue'}}}}}",
        'component schema "ItemValue" is a type alias that refers back to itself (ItemValue → ItemValue), so its '
        "module cannot be imported; make a schema on the cycle an object schema with properties, refer to what the "
        'alias names directly, or write each `$ref` to it within the component schema "ItemValue" as `{}` (any value)',
        {"any value": [("items: {$ref: '#/components/schemas/ItemValue'}", "items: {}")]},
    ),
    # A reference into a component's property that comes back to itself through another one (Azure's network
    # descriptions): under --vorn-strict the message names the reference to move into a component.
    "inline property reference coming back to itself": (
        "{paths: {}, components: {schemas: {Pool: {type: object, properties: {configs: {type: array, items: {$ref: "
        "'#/components/schemas/Server/properties/config'}}}}, Server: {type: object, properties: {config: {type: "
        "object, properties: {pools: {type: array, items: {$ref: '#/components/schemas/Pool/properties/configs/items'"
        "}}}}}}}}}",
        'generated-file-name-too-long: #/components/schemas/Pool has a recursive inline property reference '
        '("#/components/schemas/Server/properties/config" comes back to itself) whose generated filename grows '
        "without bound; use a named component reference: move the schema it points at into a component schema of "
        "its own and point each `$ref` to it there" + NAME_STRICT,
        {"named component": [("{$ref: '#/components/schemas/Server/properties/config'}",
                              "{$ref: '#/components/schemas/Config'}"),
                             ("config: {type: object, properties: {pools: {type: array, items: {$ref: "
                              "'#/components/schemas/Pool/properties/configs/items'}}}}",
                              "config: {$ref: '#/components/schemas/Config'}}}, Config: {type: object, properties: "
                              "{pools: {type: array, items: {$ref: '#/components/schemas/Pool/properties/configs/items'"
                              "}}")]},
    ),
    # Two operations whose paths form one name (Here's /aliases/trackingId and /aliases/{trackingId}): their methods
    # meet, so Vorn refuses; tolvane names the later one apart, and its inline response after it.
    "inline responses of two operations of one type name": (
        "{paths: {/aliases/trackingId: {get: {responses: {'200': {description: ok, content: {application/json: "
        "{schema: {type: object, properties: {trackingId: {type: string}}}}}}}}}, '/aliases/{trackingId}': {get: "
        "{parameters: [{name: trackingId, in: path, required: true, schema: {type: string}}], responses: {'200': "
        "{description: ok, content: {application/json: {schema: {type: object, properties: {count: {type: integer}"
        "}}}}}}}}}}",
        "sdk-method-collision: GET /aliases/trackingId and GET /aliases/{trackingId} both give the method "
        "get_aliases_tracking_id; give one of them another name with x-tolvane-sdk-method-name" + NAME_STRICT,
        {"method named": [("'/aliases/{trackingId}': {get: {", "'/aliases/{trackingId}': {get: "
                                                                "{x-tolvane-sdk-method-name: list_aliases, ")]},
    ),
    # Microsoft Graph's shape with a plain discriminant: each variant declares the discriminant again in an allOf
    # part, and one variant extends another; the reference's variant class would hold the discriminant twice, even
    # where both declarations are one schema. Without --vorn-strict the union's literal alone is written.
    "variant redeclaring the discriminant while another variant extends it": (
        "{paths: {/s: {get: {responses: {'200': {description: ok, content: {application/json: {schema: {$ref: "
        "'#/components/schemas/Scope'}}}}}}}}, components: {schemas: {Scope: {type: object, discriminator: "
        "{propertyName: kind, mapping: {q: '#/components/schemas/Query', i: "
        "'#/components/schemas/Inactive'}}, properties: {kind: {type: string}}, required: [kind]}, "
        "Query: {allOf: [{$ref: '#/components/schemas/Scope'}, {type: object, properties: {kind: {type: "
        "string}, query: {type: string}}}]}, Inactive: {allOf: [{$ref: '#/components/schemas/Query'}, {type: "
        "object, properties: {days: {type: integer}}}]}}}}",
        'object-property-name-collision: type Scope_Q, the variant of component schema "Query", declares the union\'s '
        'discriminant "kind" again besides the one the union writes; declare it once: remove "kind" '
        'from the properties of component schema "Query" (and of its allOf parts), leaving it to the schema that '
        "declares the discriminator" + NAME_STRICT,
        {"declared once": [("properties: {kind: {type: string}, query:", "properties: {query:")]},
    ),
    # Microsoft Graph Beta: methods named after long paths, whose `$select` items are enums of their own. Without
    # --vorn-strict their modules are written under shortened names; with it, every such type is named at once.
    "operations whose parameter types would write too long file names": (
        "{paths: {/a: {get: {operationId: " + "Abcdefghij" * 27 + ", parameters: [{name: $select, in: query, "
        "explode: false, schema: {type: array, items: {type: string, enum: [id, name]}}}], " + OK + "}}, "
        "/b: {get: {operationId: " + "Bcdefghijk" * 27 + ", parameters: [{name: $select, in: query, "
        "explode: false, schema: {type: array, items: {type: string, enum: [id, size]}}}], " + OK + "}}}}",
        "generated-file-name-too-long: type " + "Abcdefghij" * 27 + "RequestSelectItem (from the operation GET /a) "
        "would write " + "abcdefghij_" * 27 + "request_select_item.py, exceeding the filename limit; so do type "
        + "Bcdefghijk" * 27 + "RequestSelectItem (from the operation GET /b), " + "bcdefghijk_" * 27
        + "request_select_item.py; shorten each declared name (`x-tolvane-type-name` on the schema that gives it) "
        "or nested property names" + NAME_STRICT,
        {"named": [("items: {type: string, enum: [id, name]", "items: {x-tolvane-type-name: SelectItem, type: string, "
                                                            "enum: [id, name]"),
                   ("items: {type: string, enum: [id, size]", "items: {x-tolvane-type-name: SizeItem, type: string, "
                                                            "enum: [id, size]")]},
    ),
    # Orthanc's `...` beside other headers of marks alone: every one is named in one message, and none can be
    # renamed (a header's argument is named after the header).
    "header parameters of marks alone": (
        "{paths: {/a: {get: {parameters: [{name: '...', in: header, schema: {type: string}}], " + OK + "}}, "
        "/b: {get: {parameters: [{name: $, in: header, schema: {type: string}}, {name: '*', in: header, schema: "
        "{type: string}}], " + OK + "}}}}",
        'the header parameter "..." of the operation GET /a has no ASCII letter or digit, which makes no Python '
        'parameter; so do the header parameter "$" of the operation GET /b and the header parameter "*" of the '
        "operation GET /b; leave each out with `x-tolvane-ignore: true` (a header's argument is named after the "
        "header), or send it with `request_options` (`additional_headers`)",
        {"left out": [("{name: '...', in: header,", "{name: '...', x-tolvane-ignore: true, in: header,"),
                      ("{name: $, in: header,", "{name: $, x-tolvane-ignore: true, in: header,"),
                      ("{name: '*', in: header,", "{name: '*', x-tolvane-ignore: true, in: header,")]},
    ),
    # Two operations whose inline items each declare one property twice with different schemas: both classes are
    # named in one message.
    "properties declared twice in two classes": (
        "{paths: {/a: {get: {operationId: listA, responses: {'200': {description: ok, content: {application/json: "
        "{schema: {type: object, properties: {items: {type: array, items: {allOf: [{type: object, properties: {x: "
        "{type: string}}}, {type: object, properties: {x: {type: integer}}}]}}}}}}}}}}, /b: {get: {operationId: "
        "listB, responses: {'200': {description: ok, content: {application/json: {schema: {type: object, "
        "properties: {items: {type: array, items: {allOf: [{type: object, properties: {y: {type: string}}}, {type: "
        "object, properties: {y: {type: boolean}}}]}}}}}}}}}}}}",
        'object-property-name-collision: type ListAResponseItemsItem declares property "x" twice with different '
        'schemas (in two parts of an allOf); so do: type ListBResponseItemsItem declares property "y" twice with '
        "different schemas (in two parts of an allOf); declare it once, or give both declarations one schema",
        {"declared once": [("{type: object, properties: {x: {type: integer}}}", "{type: object}"),
                           ("{type: object, properties: {y: {type: boolean}}}", "{type: object}")]},
    ),
    # Two operations, each alone in its group, whose operationIds are punctuation alone: both are named at once.
    "operations without a method name": (
        "{paths: {/a: {get: {operationId: '-', tags: [a], " + OK + "}}, /b: {get: {operationId: '.', tags: [b], "
        + OK + "}}}}",
        "the operation GET /a makes no Python method name (its operationId or method name extension has no letter or "
        "digit); so do the operation GET /b; give each an `x-tolvane-sdk-method-name` with a letter",
        {"named": [("operationId: '-',", "operationId: '-', x-tolvane-sdk-method-name: get_a,"),
                   ("operationId: '.',", "operationId: '.', x-tolvane-sdk-method-name: get_b,")]},
    ),
    # Two cycles of aliases alone: both are named in one message, each with the schema that closes it.
    "two alias cycles": (
        "{paths: {}, components: {schemas: {A: {type: array, items: {$ref: '#/components/schemas/B'}}, B: {type: "
        "array, items: {$ref: '#/components/schemas/A'}}, C: {type: array, items: {$ref: '#/components/schemas/C'}}}}}",
        'component schema "A" is a type alias that refers back to itself (A → B → A), so its module cannot be '
        'imported; so do component schema "C" (C → C, closed within the component schema "C"); on each cycle, make '
        "a schema an object schema with properties, refer to what the alias names directly, or write each `$ref` to "
        'the alias as `{}` (any value) within the schema that closes the cycle (the component schema "B" for the '
        "first)",
        {"any value": [("items: {$ref: '#/components/schemas/A'}", "items: {}"),
                       ("items: {$ref: '#/components/schemas/C'}", "items: {}")]},
    ),
    # Just Eat's: components whose examples the like-named later component does not allow.
    "components of one type name whose examples the later one does not allow": (
        "{paths: {/fees: {get: {responses: {'200': {description: ok, content: {application/json: {schema: {$ref: "
        "'#/components/schemas/Fee'}}}}}}}, /items: {get: {responses: {'200': {description: ok, content: "
        "{application/json: {schema: {$ref: '#/components/schemas/Item'}}}}}}}}, components: {schemas: {Fee: "
        "{x-tolvane-type-name: Fee, properties: {description: {type: string}}, example: {description: bags}}, fee: "
        "{type: object, properties: {Value: {type: number}}}, Item: {x-tolvane-type-name: Item, properties: {name: "
        "{type: string}}, example: {name: a}}, item: {type: "
        "object, properties: {count: {type: integer}}}}}}",
        "example-unexpected-property: GET /fees components/schemas/Fee collides with fee; so do "
        "components/schemas/Item with item; name one type of each two apart with x-tolvane-type-name",
        {"named": [("fee: {type: object,", "fee: {x-tolvane-type-name: FeeValue, type: object,"),
                   ("item: {type: object,", "item: {x-tolvane-type-name: ItemCount, type: object,")]},
    ),
    # useapi.net's: an enum of several emoji, each of which needs a name.
    "enum of several values without a name": (
        "{paths: {}, components: {schemas: {Button: {type: string, enum: [U1, '⬅', '➡']}}}}",
        'enum-value-unnameable: #/components/schemas/Button enum values "⬅" and "➡"; declare a usable name for '
        "each with x-tolvane-enum" + NAME_STRICT,
        {"named": [("enum: [U1, '⬅', '➡']",
                    "enum: [U1, '⬅', '➡'], x-tolvane-enum: {'⬅': {name: LEFT}, '➡': {name: RIGHT}}")]},
    ),
    # OpenAQ's: a query parameter's inline union, whose type takes a name formed from the operation's; in an array
    # member of another union, where no member order keeps its values.
    "inline union of a date-time and a date in a response": (
        "{paths: {/v1/measurements: {get: {responses: {'200': {description: ok, content: {application/json: {schema: "
        "{anyOf: [{type: integer}, {type: array, items: {anyOf: [{type: string, format: date-time}, {type: string, "
        "format: date}]}}]}}}}}}}}}",
        "the response of the operation GET /v1/measurements is a union of a date-time and a date, and pydantic reads one as the other (a date as a midnight date-time, or a midnight "
        "date-time as a date), so its payloads would not keep their values; declare the date member without "
        "`format: date`",
        {"date as a string": [("{type: string, format: date}", "{type: string}")]},
    ),
    # brainbi's: a query parameter written `name: ''` in operation after operation.
    "query parameters with an empty name in several operations": (
        "{paths: {/customers: {get: {parameters: [{name: '', in: query, schema: {type: string}}], " + OK + "}}, "
        "/orders: {get: {parameters: [{name: '', in: query, schema: {type: string}}], " + OK + "}}, /rules: {get: "
        "{parameters: [{name: '', in: header, schema: {type: string}}], " + OK + "}}}}",
        "the query parameter with an empty name of the operation GET /customers makes no Python parameter (and no "
        "query can be sent without a name); so does a parameter with an empty name of the operations GET /orders and "
        "GET /rules; give each a name, or remove it",
        {"removed": [(f"{path}: {{get: {{parameters: [{{name: '', in: {location}, schema: {{type: string}}}}], ",
                      f"{path}: {{get: {{")
                     for path, location in (("/customers", "query"), ("/orders", "query"), ("/rules", "header"))],
         "named": [(f"{path}: {{get: {{parameters: [{{name: ''", f"{path}: {{get: {{parameters: [{{name: {name}")
                   for path, name in (("/customers", "q"), ("/orders", "q"), ("/rules", "X-Rule"))]},
    ),
    # Medium's: a query written into path after path, its parameter declared in: query.
    "placeholders in the query of several paths": (
        "{paths: {'/search/articles?query={query}': {get: {parameters: [{name: query, in: query, required: true, "
        "schema: {type: string}}], " + OK + "}}, '/search/users?query={query}': {get: {parameters: [{name: query, "
        "in: query, required: true, schema: {type: string}}], " + OK + "}}}}",
        "request-property-camelcase-collision: GET /search/articles?query={query} placeholder {query} names a "
        'parameter that is not in: path, and both give the argument query; declare "query" with in: path and '
        'required: true; so do the placeholders of GET /search/users?query={query} ("query"): declare each such '
        "parameter with in: path and required: true",
        {"in the path": [(f"'/search/{path}?query={{query}}': {{get: {{parameters: [{{name: query, in: query,",
                          f"'/search/{path}?query={{query}}': {{get: {{parameters: [{{name: query, in: path,")
                         for path in ("articles", "users")]},
    ),
    # BKK's: a header and a query parameter of one argument name, declared again in operation after operation. Vorn's
    # refusal only: otherwise the later argument is named apart with a trailing underscore.
    "header and query parameter of one argument name in several operations": (
        "{paths: {/stops: {get: {parameters: [{name: If-Modified-Since, in: header, schema: {type: integer}}, "
        "{name: ifModifiedSince, in: query, schema: {type: integer}}], " + OK + "}}, /trips: {get: {parameters: "
        "[{name: If-Modified-Since, in: header, schema: {type: integer}}, {name: ifModifiedSince, in: query, "
        "schema: {type: integer}}], " + OK + "}}}}",
        'request-property-name-collision: GET /stops parameters "ifModifiedSince" and "If-Modified-Since" in '
        'different locations declare the same request name "ifModifiedSince"; give "ifModifiedSince" another '
        "argument name with `x-tolvane-parameter-name` on the parameter (also beside its `$ref`; the name sent "
        'stays); so do the parameter "ifModifiedSince" of GET /trips: give each another argument name so'
        + NAME_STRICT,
        {"named": [(f"/{path}: {{get: {{parameters: [{{name: If-Modified-Since, in: header, schema: "
                    "{type: integer}}, {name: ifModifiedSince, in: query,",
                    f"/{path}: {{get: {{parameters: [{{name: If-Modified-Since, in: header, schema: "
                    "{type: integer}}, {name: ifModifiedSince, in: query, x-tolvane-parameter-name: modified_since,")
                   for path in ("stops", "trips")]},
    ),
}
# Mailchimp's Facebook ads and Fulfillment's orders: two parts of an inline response's allOf declare one property
# with different schemas, and so do their inner objects. The later declaration serves alone; the reference writes one
# of the two types of each name, so --vorn-strict refuses, and declared once the document generates there too.
DECLARED_TWICE = (
    "{paths: {/ads: {get: {operationId: listAds, responses: {'200': {description: ok, content: {application/json: "
    "{schema: {type: object, properties: {ads: {type: array, items: {allOf: [{type: object, properties: {id: "
    "{type: string}, summary: {type: object, properties: {clicks: {type: integer}, shop: {type: object, "
    "properties: {revenue: {type: number}}}}}}}, {type: object, properties: {summary: {type: object, properties: "
    "{likes: {type: integer}, shop: {type: object, properties: {currency: {type: string}}}}}}}]}}}}}}}}}}}}",
    "two different schemas give the type name ListAdsResponseAdsItemSummaryShop (from the operation GET /ads) and "
    "only one can be written, so the other's payloads would not parse; so do two schemas for each of the type "
    "names ListAdsResponseAdsItemSummary (from the operation GET /ads); give the inline property's schema an "
    "`x-tolvane-type-name`, or, where the property's name has no ASCII letter or digit (it then adds nothing to "
    "its parent's name), move its schema into a component and write the property as `{$ref: <component>, "
    "x-tolvane-property-name: <name>}`; an operation's own request or response schema is named after its method, "
    "not by `x-tolvane-type-name`: give one of the operations another method name with "
    "`x-tolvane-sdk-method-name`; where the two are one property declared in two parts of an allOf, declare it "
    "once",
    {"declared once": [(", summary: {type: object, properties: {clicks: {type: integer}, shop: {type: object, "
                        "properties: {revenue: {type: number}}}}}", "")]},
)


def test_a_response_property_declared_in_two_parts_is_the_later_declaration(tmp_path):
    document, message, fixes = DECLARED_TWICE
    spec = tmp_path / "api.yaml"
    text = example_document(f"`{document}`")
    spec.write_text(text + "\n")
    generated_soundly(tmp_path, spec)
    summary = (tmp_path / "out" / "src" / "t" / "types" / "list_ads_response_ads_item_summary.py").read_text()
    assert "likes:" in summary and "clicks:" not in summary
    result = generated_sdk.generate(spec, tmp_path / "refused", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == f"tolvane: invalid OpenAPI document {spec}: {message}\n"
    spec.write_text(edited(text, fixes["declared once"]) + "\n")
    generated_soundly(tmp_path / "fixed", spec, "--vorn-strict")


# An inline property's union takes the type name of a component that it holds. The reference writes one of the two,
# so --vorn-strict refuses, naming both places and every name met so, so that one pass over the document parts them
# all; otherwise each inline schema gets a type of its own.
TWINS = (
    "{paths: {}, components: {schemas: {intent_options: {type: object, properties: {"
    "card: {anyOf: [{$ref: '#/components/schemas/intent_options_card'}, {type: string}]}, "
    "bank: {type: object, properties: {a: {type: integer}}}}}, "
    "intent_options_card: {type: object, properties: {capture_method: {type: string, enum: [manual]}}}, "
    "intent_options_bank: {type: object, properties: {b: {type: string}}}}}}",
    "two different schemas give the type name IntentOptionsCard (component schema \"intent_options_card\" and the "
    "inline schema at components/schemas/intent_options/properties/card) and only one can be written, so the "
    "other's payloads would not parse; so do two schemas for each of the type names IntentOptionsBank (component "
    "schema \"intent_options_bank\" and the inline schema at components/schemas/intent_options/properties/bank); "
    "give the inline property's schema an `x-tolvane-type-name`, or, where the property's name has no ASCII "
    "letter or digit (it then adds nothing to its parent's name), move its schema into a component and write the "
    "property as `{$ref: <component>, x-tolvane-property-name: <name>}`; where the two are one property declared in "
    "two parts of an allOf, declare it once",
    {"named": [("card: {anyOf:", "card: {x-tolvane-type-name: CardOptions, anyOf:"),
               (" bank: {type: object,", " bank: {x-tolvane-type-name: BankOptions, type: object,")]},
)


def test_inline_types_named_like_components_are_refused_under_vorn_strict_and_the_fix_works(tmp_path):
    document, message, fixes = TWINS
    spec = tmp_path / "api.yaml"
    text = example_document(f"`{document}`")
    spec.write_text(text + "\n")
    generated_soundly(tmp_path, spec)
    result = generated_sdk.generate(spec, tmp_path / "refused", "--vorn-strict")
    assert result.returncode == 1
    assert result.stderr == f"tolvane: invalid OpenAPI document {spec}: {message}\n"
    spec.write_text(edited(text, fixes["named"]) + "\n")
    generated_soundly(tmp_path / "fixed", spec, "--vorn-strict")


# An inline property type named like a later component: Vorn refuses; tolvane names the inline type <name>Inline.
INLINE_TWINS = {
    "text enum beside an object": (NAMED["inline property type named like a later component"][0],
                                   "classification_template_inline.py"),
    "text or the component, as Stripe writes an expandable field": (
        "{paths: {/c: {get: {responses: {'200': {description: ok, content: {application/json: {schema: "
        "{$ref: '#/components/schemas/account'}}}}}}}}, components: {schemas: {account: {type: object, "
        "properties: {ownership: {nullable: true, anyOf: [{type: string}, "
        "{$ref: '#/components/schemas/account_ownership'}]}}}, account_ownership: {type: object, "
        "properties: {id: {type: string}}}}}}", "account_ownership_inline.py"),
}


@pytest.mark.parametrize("name", INLINE_TWINS)
def test_inline_property_named_like_a_later_component_gets_a_name_of_its_own(tmp_path, name):
    document, inline_file = INLINE_TWINS[name]
    spec = tmp_path / "api.yaml"
    spec.write_text(example_document(f"`{document}`") + "\n")
    generated_soundly(tmp_path, spec)
    assert [p.name for p in (tmp_path / "out").rglob(inline_file)] == [inline_file]


NAMED_CASES = [(name, way) for name, (document, message, fixes) in NAMED.items() for way in fixes]


@pytest.mark.parametrize("name, way", NAMED_CASES, ids=[f"{name}: {way}" for name, way in NAMED_CASES])
def test_each_refusal_names_a_fix_that_works(tmp_path, name, way):
    document, message, fixes = NAMED[name]
    options = ("--vorn-strict",) if message.endswith((STRICT, NAME_STRICT)) else ()
    spec = tmp_path / "api.yaml"
    text = example_document(f"`{document}`")
    spec.write_text(text + "\n")
    result = generated_sdk.generate(spec, tmp_path / "refused", *options)
    assert result.returncode == 1
    assert result.stderr == f"tolvane: invalid OpenAPI document {spec}: {message}\n"
    spec.write_text(edited(text, fixes[way]) + "\n")
    generated_soundly(tmp_path, spec, *options)



def test_a_response_property_declared_twice_is_not_parted_by_a_type_name(tmp_path):
    """Why an inline response's twins keep their refusal: named apart, the later declaration gives the model the
    property twice, with two types that no one field can hold."""
    document = DECLARED_TWICE[0]
    later = "{type: object, properties: {summary: {type: object,"
    spec = tmp_path / "api.yaml"
    spec.write_text(edited(example_document(f"`{document}`"), [(later, later + " x-tolvane-type-name: AdSummary,")]))
    result = generated_sdk.generate(spec, tmp_path / "refused")
    assert result.returncode == 1
    assert result.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: object-property-name-collision: type ListAdsResponseAdsItem "
        'declares property "summary" twice with different schemas (in two parts of an allOf); declare it once, or give '
        "both declarations one schema\n"
    )


@pytest.mark.parametrize("name, way", EXPLAINED_CASES, ids=[f"{name}: {way}" for name, way in EXPLAINED_CASES])
def test_each_explained_refusal_and_its_fix(tmp_path, name, way):
    message, fixes = EXPLAINED[name]
    result = generated_sdk.generate(FIXTURES / name, tmp_path / "refused")
    assert result.returncode == 1
    assert result.stderr == f"tolvane: invalid OpenAPI document {FIXTURES / name}: {message}\n"
    spec = tmp_path / "api.yaml"
    spec.write_text(edited((FIXTURES / name).read_text(), fixes[way]))
    generated_soundly(tmp_path, spec)



# Telegram's description: a body of three media types, each with the same enum of emoji, which Vorn refuses. Every
# media type's schema is read, so the message names the one to edit, and the fix applied there moves on to the next.
def test_an_unnameable_enum_in_a_body_of_several_media_types_names_the_media_type(tmp_path):
    emoji = "{type: object, properties: {emoji: {type: string, enum: ['🎲', '🎯'], default: '🎲'}}}"
    named = ("{type: object, properties: {emoji: {type: string, enum: ['🎲', '🎯'], default: '🎲', "
             "x-tolvane-enum: {'🎲': {name: DICE}, '🎯': {name: DART}}}}}")
    text = example_document("`{paths: {/sendDice: {post: {requestBody: {content: {application/json: {schema: " + emoji
                            + "}, multipart/form-data: {schema: " + emoji + "}}}, " + OK + "}}}}`")
    spec = tmp_path / "api.yaml"
    for media_type in ("application/json", "multipart/form-data"):
        spec.write_text(text + "\n")
        result = generated_sdk.generate(spec, tmp_path / "refused", "--vorn-strict")
        assert result.returncode == 1
        # Both bodies are named at first, then the one left.
        later = ('; so do: POST /sendDice request body (multipart/form-data)/properties/emoji enum values "🎲" and "🎯"'
                 if media_type == "application/json" else "")
        assert result.stderr == (
            f"tolvane: invalid OpenAPI document {spec}: enum-value-unnameable: POST /sendDice request body "
            f'({media_type})/properties/emoji enum values "🎲" and "🎯"{later}; declare a usable name for each with '
            f"x-tolvane-enum{NAME_STRICT}\n")
        text = text.replace(f"{media_type}: {{schema: {emoji}", f"{media_type}: {{schema: {named}", 1)
    spec.write_text(text + "\n")
    generated_soundly(tmp_path, spec, "--vorn-strict")
