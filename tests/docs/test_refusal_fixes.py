"""Every fix that docs/refusals.md names works: each refusal's own example, with the fix applied as the table says,
generates a sound SDK (it parses, imports, binds no name twice and keeps every operation). The documents that Vorn
refuses but whose SDK is sound once the `x-tolvane-*` names are applied generate too, and are refused as Vorn
refuses them only under `--vorn-strict`."""

import pathlib
import sys

import pytest

from test_documents import ROOT, example_document, table_rows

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
        "model renamed": [("PetKind: {", "PetKind: {x-tolvane-type-name: PetBreed, ")],
    },
    "extension-reference-cycle": {
        "no reference": [("x-parent: {$ref: '#/components/schemas/Node'}", "x-parent: Node")],
    },
    "unresolved-schema-reference": {"defined": [append("components: {schemas: {Owner: {type: object}}}")]},
    "heap-exhausted": {
        "property": [("B: {allOf: [{$ref: '#/components/schemas/A'}]}",
                      "B: {type: object, properties: {a: {$ref: '#/components/schemas/A'}}}")],
    },
    "default-not-enum-value": {
        "distinct values": [("enum: [a b, A-B]", "enum: [a b, A-C]"), ("default: A-B", "default: A-C")],
        "x-tolvane-enum": [("default: A-B", "default: A-B, x-tolvane-enum: {A-B: {name: UPPER_A_B}}")],
    },
    "generator-lint-failure": {"a value": [("enum: [null]", "enum: [a]")]},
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
        "component renamed": [("PetOwner: {type: object", "PetOwner: {x-tolvane-type-name: Keeper, type: object")],
    },
    "example-missing-required-property": {
        "component renamed": [("PetOwner: {required", "PetOwner: {x-tolvane-type-name: Keeper, required")],
    },
    "paginated-nullable-response": {"not nullable": [("Page: {type: object, nullable: true}", "Page: {type: object}")]},
    "header-default-differs-across-operations": {"one default": [("default: b", "default: a")]},
    "version-header-redeclared-as-parameter": {
        "removed": [("parameters: [{name: X-API-Version, in: header, required: true, schema: {type: string}}], ", "")],
    },
    "discriminant-value-unsuitable": {"letters": [("propertyName: pet-type", "propertyName: pet_type")]},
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
    "a server's x-vorn-server-name ... makes the environment member": {
        "letter": [("x-vorn-server-name: 1st", "x-vorn-server-name: first")],
    },
    "the basic scheme's x-vorn-basic ... names both": {"distinct": [("password: {name: u}", "password: {name: p}")]},
    "a security scheme names its credential": {"another name": [("name: timeout", "name: token")]},
    "the sub-client ... would take the place of the SDK's own": {
        "tag": [("tags: [core]", "tags: [central]")],
        "group name": [("tags: [core]",
                        "tags: [core], x-tolvane-sdk-group-name: central, x-tolvane-sdk-method-name: list")],
    },
    "the sub-client ... would hide the ... that the lazy imports of its parent package use": {
        "tag": [("tags: [import_module]", "tags: [imports]")],
        "group name": [("tags: [import_module]",
                        "tags: [import_module], x-tolvane-sdk-group-name: imports, x-tolvane-sdk-method-name: get")],
    },
    "the sub-client path ... has a segment without an ASCII letter or digit": {"ASCII": [("[bad, 'ü']", "[bad, u]")]},
    "a parameter of the operation ... has no name": {"named": [("'/a/{}'", "'/a/{id}'")]},
    "the client header ... leaves no Python parameter name": {"letter": [("name: '-'", "name: X-Dash")]},
    "the client header ... makes the constructor parameter ..., which would hide the name": {
        "another name": [("name: httpx}", "name: httpx_header}")],
    },
    "the schema type ... has the name of": {
        "named": [("TApi: {type: object", "TApi: {x-tolvane-type-name: TThing, type: object")],
    },
    "the schema type ... is a Python keyword": {
        "named": [("None: {type: integer}", "None: {type: integer, x-tolvane-type-name: Nothing}")],
    },
    "component schema ... has no ASCII letter or digit to form a type name": {
        "named": [("'Σ': {type: object}", "'Σ': {type: object, x-tolvane-type-name: Sigma}")],
    },
    "component schema ... and component schema ... give the types ... one module": {
        "named": [("ber: {type: object}", "ber: {type: object, x-tolvane-type-name: Bear}")],
    },
    "component schema ... and component schema ... give two different types named ... one module": {
        "named": [("'a~b': {type: object}", "'a~b': {type: object, x-tolvane-type-name: AOrB}")],
    },
    "two different schemas give the type name ... and only one can be written": {
        "named": [("xValue: {type: string, enum: [b]}",
                   "xValue: {type: string, enum: [b], x-tolvane-type-name: XOnly}")],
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
            yield row[0].strip("`"), row[2]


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
    assert sorted(key for key, example in rows()) == sorted(FIXES)


CASES = [(key, way, example) for key, example in rows() for way in FIXES.get(key, {})]


@pytest.mark.parametrize("key, way, example", CASES, ids=[f"{key}: {way}" for key, way, example in CASES])
def test_each_fix_applied_to_its_example_generates(tmp_path, key, way, example):
    spec = tmp_path / "api.yaml"
    spec.write_text(edited(example_document(example), FIXES[key][way]) + "\n")
    generated_soundly(tmp_path, spec)


# Documents that Vorn refuses and whose SDK is sound once the x-tolvane names are applied: the fixture, and the
# refusal that --vorn-strict keeps.
STRICT = " (vorn-strict refusal)"
VORN_REFUSES = {
    "enum_default_named_apart.yaml":
        'default-not-enum-value: paths//jobs/get/parameters/0/order_by/schema default "-created"' + STRICT,
    "named_type_default_model_renamed.yaml":
        "named-type-default: components/schemas/Req/properties/stream/default" + STRICT,
    "example_collision_component_renamed.yaml":
        "example-type-mismatch: GET /c components/schemas/Classification/properties/template collides with "
        "ClassificationTemplate" + STRICT,
    "example_collision_owner_renamed.yaml":
        "example-type-mismatch: GET /c components/schemas/Classification/properties/template collides with "
        "ClassificationTemplate" + STRICT,
    "example_named_beside_reference.yaml": "duplicate-example-name: GET /a response example name Same" + STRICT,
    "request_body_named.yaml":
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


def test_a_reference_summary_names_an_example_only_in_openapi_3_1(tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text((FIXTURES / "example_named_beside_reference.yaml").read_text().replace("3.1.0", "3.0.3"))
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 1
    assert result.stderr.endswith(": duplicate-example-name: GET /a response example name Same\n")


def test_a_group_name_without_a_method_name_is_not_read_so_the_refusal_names_both(tmp_path):
    result = generated_sdk.generate(FIXTURES / "group_name_alone.yaml", tmp_path / "out")
    assert result.returncode == 1
    assert result.stderr.endswith(
        "the sub-client `environment` of the operation GET /v1/environment would take the place of the SDK's own "
        "`environment`; give those operations another tag, or an `x-tolvane-sdk-group-name` beside an "
        "`x-tolvane-sdk-method-name`\n")
    spec = tmp_path / "api.yaml"
    text = (FIXTURES / "group_name_alone.yaml").read_text()
    for group in ("environment_settings", "client_api"):
        text = text.replace(f"group-name: {group}", f"group-name: {group}\n      x-tolvane-sdk-method-name: get")
    spec.write_text(text)
    generated_soundly(tmp_path, spec)


# Refusals whose message the table explains: the fixture, the end of its message, and each fix the table gives.
EXPLAINED = {
    "discriminant_without_python_name.yaml": (
        'generator-lint-failure: type GetPetResponse discriminant "é"',
        {"named": [("{propertyName: é}", "{propertyName: é, x-tolvane-property-name: e}")]},
    ),
    # The enum property takes its inline type's name from the property's, which gives none: it needs both names.
    "property_without_python_name.yaml": (
        'generator-lint-failure: type Pet property "名前"',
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
        "two different schemas give the type name GetPetResponse and only one can be written, so the other's payloads "
        "would not parse; give the inline property's schema an `x-tolvane-type-name`, or, where the property's name "
        "has no ASCII letter or digit (it then adds nothing to its parent's name), move its schema into a component "
        "and write the property as `{$ref: <component>, x-tolvane-property-name: <name>}`",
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
    "enum_values_one_member.yaml": (
        'enum-name-unsuitable: enum Kind values "a-b" and "A_B" both give the member name AB; declare a usable name '
        "with x-tolvane-enum",
        {"named": [("enum: [a-b, A_B]}", "enum: [a-b, A_B], x-tolvane-enum: {A_B: {name: UPPER_AB}}}")]},
    ),
    "union_values_one_class.yaml": (
        'generator-lint-failure: type Pet variants "a-b" and "A_B" are both Pet_AB',
        {"undiscriminated": [("      discriminator:", "      x-tolvane-discriminated: false\n      discriminator:")]},
    ),
    "response_extends_nullable.yaml": (
        "example-missing-required-property: GET /pets response extends nullable #/components/schemas/Base",
        {"base not nullable": [("nullable: true, ", "")]},
    ),
    "request_type_named_like_component.yaml": (
        "type-name-collision: POST /pets request type CreatePetRequest collides with another declaration; give the "
        "types distinct declared names",
        {
            "body named": [("schema: {type: object, properties:",
                            "schema: {type: object, x-tolvane-type-name: NewPet, properties:")],
            "component renamed": [("CreatePetRequest: {", "CreatePetRequest: {x-tolvane-type-name: PetRecord, ")],
            "method named": [("operationId: createPet",
                              "operationId: createPet\n      x-tolvane-sdk-method-name: add_pet")],
        },
    ),
}
EXPLAINED_CASES = [(name, way) for name, (message, fixes) in EXPLAINED.items() for way in fixes]


@pytest.mark.parametrize("name, way", EXPLAINED_CASES, ids=[f"{name}: {way}" for name, way in EXPLAINED_CASES])
def test_each_explained_refusal_and_its_fix(tmp_path, name, way):
    message, fixes = EXPLAINED[name]
    result = generated_sdk.generate(FIXTURES / name, tmp_path / "refused")
    assert result.returncode == 1
    assert result.stderr == f"tolvane: invalid OpenAPI document {FIXTURES / name}: {message}\n"
    spec = tmp_path / "api.yaml"
    spec.write_text(edited((FIXTURES / name).read_text(), fixes[way]))
    generated_soundly(tmp_path, spec)
