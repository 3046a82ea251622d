"""The schema, default, enum, discriminator and example refusals of the raw document, through `tolvane generate`:
each small document is refused with exit status 1 and exactly one error line."""

import os
import pathlib
import subprocess
import time

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[3]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
HEAD = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"


def generate(tmp_path, text, *extra):
    spec = tmp_path / "api.yaml"
    spec.write_text(HEAD + text)
    done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", str(spec), "--output",
                           str(tmp_path / "out"), *extra], capture_output=True, text=True, timeout=60)
    return spec, done


def refusal(spec, message):
    return f"tolvane: invalid OpenAPI document {spec}: {message}\n"


INTEGER_DEFAULT = """paths: {}
components:
  schemas:
    Pet:
      type: object
      properties:
        age: {type: %s, default: 1.5}
"""

LIST_DEFAULT = """paths: {}
components:
  schemas:
    Pet:
      type: object
      properties:
        tags: {type: array, items: {type: string}, default: a}
"""

# (name, document after the header, expected message after "invalid OpenAPI document {spec}: ")
REFUSED = [
    ("union back through allOf", """paths: {}
components:
  schemas:
    A:
      oneOf:
        - $ref: '#/components/schemas/B'
        - {type: string}
    B:
      allOf:
        - $ref: '#/components/schemas/A'
""", "heap-exhausted: components/schemas/A"),
    ("list default", """paths: {}
components:
  schemas:
    Pet:
      properties:
        tags: {type: array, items: {type: string}, default: a}
""", 'list-default-not-array: components/schemas/Pet/properties/tags default "a"'),
    ("base that is no object", """paths: {}
components:
  schemas:
    Name: {type: string}
    Pet:
      allOf:
        - $ref: '#/components/schemas/Name'
      properties:
        id: {type: integer}
""", "object-extends-non-object: components/schemas/Pet/allOf extends #/components/schemas/Name; refer to the base "
        "with a $ref in place of the allOf, or extend an object schema that declares properties"),
    ("array query default outside the items enum", """paths:
  /pets:
    get:
      parameters:
        - name: kinds
          in: query
          schema: {type: array, items: {type: string, enum: [cat, dog]}, default: "fish\\t"}
      responses: {'200': {description: ok}}
""", 'default-not-enum-value: paths//pets/get/parameters/0/kinds/schema default "fish\\t"; use one of the items\' '
        "values as the default, in an array"),
    ("unresolved schema reference", """paths:
  /pets:
    post:
      requestBody:
        content:
          application/json:
            schema:
              type: object
              required: [owner]
              properties:
                owner: {$ref: '#/components/schemas/Owner'}
      responses: {'200': {description: ok}}
""", "unresolved-schema-reference: paths//pets/post/requestBody/content/application/json/schema/properties/owner "
     "reference #/components/schemas/Owner"),
    ("body schema missing the discriminant", """paths:
  /cats:
    post:
      requestBody:
        content:
          application/json:
            schema: {$ref: '#/components/schemas/Cat'}
      responses: {'204': {description: ok}}
components:
  schemas:
    Pet:
      oneOf:
        - $ref: '#/components/schemas/Cat'
        - $ref: '#/components/schemas/Dog'
      discriminator:
        propertyName: kind
        mapping: {cat: '#/components/schemas/Cat'}
    Cat:
      properties:
        name: {type: string}
    Dog:
      properties:
        bark: {type: string}
""", "type-not-defined: components/schemas/Pet/oneOf/0"),
    ("example without the discriminant", """paths:
  /pets:
    post:
      x-vorn-examples:
        - request: {name: Rex}
      requestBody:
        content:
          application/json:
            schema: {$ref: '#/components/schemas/Pet'}
      responses: {'204': {description: ok}}
components:
  schemas:
    Pet:
      oneOf:
        - {$ref: '#/components/schemas/Cat'}
      discriminator:
        propertyName: petType
        mapping: {cat: '#/components/schemas/Cat'}
    Cat:
      properties:
        name: {type: string}
""", 'missing-discriminant-property: POST /pets request x-vorn-examples/0 discriminator petType; give the example its '
        'discriminant "petType", one of the mapping\'s keys'),
    ("mapping that leads nowhere", """paths:
  /pets:
    post:
      requestBody:
        content:
          application/json:
            schema:
              oneOf: [{type: object}]
              discriminator:
                propertyName: petType
                mapping: {cat: '#/components/schemas/Kitty'}
      responses: {'204': {description: ok}}
""", 'missing-discriminant-property: POST /pets request schema discriminator petType; map every discriminant value '
        'to a schema that exists ("#/components/schemas/Kitty" names nothing), such as a component schema '
        '`#/components/schemas/<name>`'),
    ("example without a required query parameter", """paths:
  /pets:
    get:
      parameters:
        - {name: page, in: query, required: true, schema: {type: integer}}
      x-vorn-examples:
        - {query-parameters: {page: null}}
      responses: {'200': {description: ok}}
""", "example-missing-required-query-parameter: GET /pets x-vorn-examples/0 query parameter page"),
    ("version header redeclared", """x-tolvane-version: {header: X-API-Version}
paths:
  /pets:
    post:
      parameters:
        - {name: X-API-Version, in: header, required: true, schema: {type: string}}
      responses: {'204': {description: ok}}
""", "version-header-redeclared-as-parameter: POST /pets header X-API-Version conflicts with version header"),
    ("header default overridden", """paths:
  /pets:
    parameters:
      - {name: X-Tenant, in: header, required: true, schema: {type: string, default: a}}
    get:
      parameters:
        - {name: X-Tenant, in: header, schema: {type: string, default: b}}
      responses: {'200': {description: ok}}
""", "header-default-differs-across-operations: GET /pets header X-Tenant operation default overrides path default"),
    ("component names that collide", """paths:
  /owners:
    get:
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {$ref: '#/components/schemas/pet_owner'}
components:
  schemas:
    pet_owner:
      x-tolvane-type-name: PetOwner
      properties:
        id: {type: integer}
    PetOwner:
      required: [name]
      additionalProperties: false
      properties:
        name: {type: string}
""", "example-missing-required-property: GET /owners components/schemas/pet_owner collides with PetOwner; name "
        "either type apart with x-tolvane-type-name"),
]


@pytest.mark.parametrize("name, document, message", REFUSED, ids=[case[0] for case in REFUSED])
def test_refused(tmp_path, name, document, message):
    spec, done = generate(tmp_path, document)
    assert done.stderr == refusal(spec, message)
    assert done.returncode == 1
    assert not (tmp_path / "out").exists()


# The fix that a missing-discriminant-property message names, applied as written, lets the document generate:
# (case, the text replaced, its replacement).
DISCRIMINANT_FIXES = [
    ("example without the discriminant", "request: {name: Rex}", "request: {petType: cat, name: Rex}"),
    ("mapping that leads nowhere", "responses: {'204': {description: ok}}\n",
     "responses: {'204': {description: ok}}\ncomponents: {schemas: {Kitty: {type: object, properties: "
     "{petType: {type: string}, lives: {type: integer}}}}}\n"),
]


@pytest.mark.parametrize("name, old, new", DISCRIMINANT_FIXES, ids=[case[0] for case in DISCRIMINANT_FIXES])
def test_the_discriminant_fix_generates(tmp_path, name, old, new):
    document = next(case[1] for case in REFUSED if case[0] == name)
    assert document.count(old) == 1
    spec, done = generate(tmp_path, document.replace(old, new))
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "out" / "pyproject.toml").exists()


# An example of the document that its own schema does not allow is the document's fault: the SDK follows the
# schema and its usage examples show the example as written, so it is written with a warning naming the example;
# Vorn refuses such a document, and --vorn-strict with it. (name, document, id, operation label, operation place,
# what in the operation, the fix the refusal names)
DISAGREEING = [
    ("integer query parameter example", """paths:
  /pets:
    get:
      parameters:
        - {name: limit, in: query, schema: {type: integer}, example: 1.5}
      responses: {'200': {description: ok}}
""", "example-type-mismatch", "GET /pets", "paths//pets/get", "parameter limit example 1.5",
     "; write the example as a value of its schema's type and format"),
    ("response example not shaped as a date", """paths:
  /pets:
    get:
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {type: object, properties: {born: {type: string, format: date}}}
              example: {born: '2024-1-01'}
""", "example-type-mismatch", "GET /pets", "paths//pets/get", 'response example "2024-1-01"',
     "; write the example as a value of its schema's type and format"),
    ("x-vorn-examples body outside the enum", """paths:
  /pets/{id}:
    get:
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
      x-vorn-examples:
        - response: {body: {status: lost}}
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  status: {type: string, enum: [sold, kept]}
""", "example-not-enum-value", "GET /pets/{id}", "paths//pets/{id}/get", 'x-vorn-examples response "lost"', ""),
]


@pytest.mark.parametrize("name, document, rule, label, place, evidence, fix", DISAGREEING,
                         ids=[case[0] for case in DISAGREEING])
def test_an_example_that_disagrees_with_its_schema_is_a_warning(tmp_path, name, document, rule, label, place,
                                                                 evidence, fix):
    spec, done = generate(tmp_path, document)
    assert done.returncode == 0, done.stderr
    assert done.stderr.splitlines()[0] == (
        f"tolvane: warning: {place}: {evidence} disagrees with its schema ({rule}, refused under --vorn-strict): "
        "the SDK follows the schema, and its usage examples show the example as written")
    spec, done = generate(tmp_path, document, "--vorn-strict")
    assert done.stderr == refusal(spec, f"{rule}: {label} {evidence}{fix} (vorn-strict refusal)")


def test_a_disagreeing_example_does_not_hide_a_later_refusal(tmp_path):
    document = DISAGREEING[0][1] + """components:
  schemas:
    pet_owner:
      x-tolvane-type-name: PetOwner
      properties:
        id: {type: integer}
    PetOwner:
      required: [name]
      additionalProperties: false
      properties:
        name: {type: string}
"""
    document = document.replace("responses: {'200': {description: ok}}", "responses: {'200': {description: ok, "
                                "content: {application/json: {schema: {$ref: '#/components/schemas/pet_owner'}}}}}")
    spec, done = generate(tmp_path, document)
    assert done.stderr == refusal(spec, "example-missing-required-property: GET /pets components/schemas/pet_owner "
                                        "collides with PetOwner; name either type apart with x-tolvane-type-name")
    assert done.returncode == 1 and not (tmp_path / "out").exists()


# Refused as Vorn refuses them, under --vorn-strict alone: the SDK writes examples by value, never by name, writes
# no numeric default, keeps every enum value as a member, writes the group of operations tagged api like any
# other, and names an inline enum that a model's name takes <name>Inline.
VORN_STRICT_REFUSED = [
    ("named type default", """paths: {}
components:
  schemas:
    Pet:
      properties:
        kind: {type: string, enum: [cat, dog], default: cat}
    PetKind:
      properties:
        a: {type: string}
""", "named-type-default: components/schemas/Pet/properties/kind/default; the enum's type would be named PetKind "
        "like a model: move the enum into a component schema of its own, or rename the model, component schema "
        "\"PetKind\""),
    ("api error status", """paths:
  /pets:
    get:
      tags: [(api)]
      responses: {'404': {description: missing}}
""", "type-not-defined: GET /pets responses/404"),
    ("integer property default", INTEGER_DEFAULT % "integer",
     "default-not-valid-for-type: components/schemas/Pet/properties/age default 1.5"),
    # Vorn's enum leaves A-B out (its letters are a b's); tolvane keeps it as a member named apart.
    ("enum default that Vorn's enum leaves out", """paths: {}
components:
  schemas:
    Kind: {type: string, enum: [a b, A-B], default: A-B}
""", 'default-not-enum-value: components/schemas/Kind default "A-B"'),
    # Read as a plain string: Vorn's enum has no member.
    ("string enum without a value", """paths: {}
components:
  schemas:
    Status: {type: string, enum: [null]}
""", "generator-lint-failure: components/schemas/Status enum has no non-null value; give the enum a value other "
        "than null"),
    ("two examples with one name", """paths:
  /pets:
    get:
      x-vorn-examples:
        - {name: Basic}
        - {name: Basic}
      responses: {'200': {description: ok}}
""", "duplicate-example-name: GET /pets x-vorn-examples name Basic"),
    ("two request examples with one summary", """paths:
  /pets:
    post:
      requestBody:
        content:
          application/json:
            schema: {type: object}
            examples:
              a: {summary: Cat, value: {}}
              b: {summary: Cat, value: {}}
      responses: {'204': {description: ok}}
""", "duplicate-example-name: POST /pets request example name Cat"),
]


@pytest.mark.parametrize("name, document, message", VORN_STRICT_REFUSED, ids=[case[0] for case in VORN_STRICT_REFUSED])
def test_refused_only_under_vorn_strict(tmp_path, name, document, message):
    spec, done = generate(tmp_path, document, "--vorn-strict")
    assert done.stderr == refusal(spec, message + " (vorn-strict refusal)")
    assert not (tmp_path / "out").exists()
    spec, done = generate(tmp_path, document)
    assert done.returncode == 0, done.stderr


# The raw tree's checks may run beside the load and lowering; whatever those find too, the raw refusal is the
# one reported, and nothing is written.
LATER_FAULTS = [
    ("a refusal of the loaded document", (), """
  /pets:
    head:
      requestBody: {content: {application/json: {schema: {type: string}}}}
      responses: {'200': {description: ok}}
"""),
    ("an unusable package name", ("--package-name", "not a name"), " {}\n"),
    ("a reference to a URL, which is not fetched", (), """
  /pets:
    get:
      responses: {'200': {description: ok, content: {application/json: {schema: {$ref: 'http://127.0.0.1:9/x.yaml'}}}}}
"""),
]


@pytest.mark.parametrize("name, extra, paths", LATER_FAULTS, ids=[case[0] for case in LATER_FAULTS])
def test_the_raw_refusal_comes_before_later_faults(tmp_path, name, extra, paths):
    document = LIST_DEFAULT.replace("paths: {}\n", "paths:" + paths)
    spec, done = generate(tmp_path, document, *extra)
    assert done.stderr == refusal(spec, 'list-default-not-array: components/schemas/Pet/properties/tags default "a"')
    assert done.returncode == 1
    assert not (tmp_path / "out").exists()


# The raw tree's checks of a large document run side by side (a long comment makes one large); whichever of them
# ends first, each refusing check gives its line, in the checks' order.
FIRST_OF_SEVERAL = [
    ("a path without a leading slash before a schema refusal",
     LIST_DEFAULT.replace("paths: {}\n", "paths:\n  pets:\n    get: {responses: {'200': {description: ok}}}\n"),
     ["path-without-leading-slash: paths/pets",
      'list-default-not-array: components/schemas/Pet/properties/tags default "a"']),
    ("a schema refusal before a discriminant refusal",
     next(case[1] for case in REFUSED if case[0] == "example without the discriminant") + """    Tagged:
      type: object
      properties:
        tags: {type: array, items: {type: string}, default: a}
""", ['list-default-not-array: components/schemas/Tagged/properties/tags default "a"',
     'missing-discriminant-property: POST /pets request x-vorn-examples/0 discriminator petType; give the example '
     'its discriminant "petType", one of the mapping\'s keys']),
]


@pytest.mark.parametrize("padding", ["", "#" + "x" * (1 << 20) + "\n"], ids=["small", "large"])
@pytest.mark.parametrize("name, document, messages", FIRST_OF_SEVERAL, ids=[case[0] for case in FIRST_OF_SEVERAL])
def test_each_check_that_refuses_gives_its_line_in_order(tmp_path, name, document, messages, padding):
    spec, done = generate(tmp_path, padding + document)
    assert done.stderr == "".join(refusal(spec, message) for message in messages)
    assert done.returncode == 1
    assert not (tmp_path / "out").exists()


def test_vorn_strict_adds_the_suffix(tmp_path):
    spec, done = generate(tmp_path, INTEGER_DEFAULT % "integer", "--vorn-strict")
    assert done.stderr == refusal(spec, "default-not-valid-for-type: components/schemas/Pet/properties/age default "
                                        "1.5 (vorn-strict refusal)")


PASSED = [
    ("number property default", INTEGER_DEFAULT % "number"),
    ("integer component default", """paths: {}
components:
  schemas:
    Age: {type: integer, default: 1.5}
"""),
    ("enum default probed as a string enum", """paths: {}
components:
  schemas:
    Kind: {type: integer, enum: ['1', '2'], default: '2'}
"""),
    ("union loop through oneOf only", """paths: {}
components:
  schemas:
    A:
      oneOf: [{$ref: '#/components/schemas/B'}, {type: string}]
    B:
      oneOf: [{$ref: '#/components/schemas/A'}, {type: integer}]
"""),
]


@pytest.mark.parametrize("name, document", PASSED, ids=[case[0] for case in PASSED])
def test_passes_the_raw_checks(tmp_path, name, document):
    _, done = generate(tmp_path, document)
    # Past the raw-document refusals the loaded document is checked; no refusal id of these checks shows (a later
    # stage may still warn, as it does of the alias cycle).
    said = "".join(line for line in done.stderr.splitlines(True) if not line.startswith("tolvane: warning:"))
    assert ": components/" not in said and " default " not in said, done.stderr


def diamond_document(levels):
    """A chain of diamonds: each level's two schemas both refer to the next level, so the union at the top
    reaches 2^levels reference paths."""
    lines = ["paths: {}", "components:", "  schemas:",
             "    Top:", "      oneOf: [{$ref: '#/components/schemas/L0a'}, {$ref: '#/components/schemas/L0b'}]"]
    for level in range(levels):
        nxt = f"L{level + 1}" if level + 1 < levels else None
        for side in "ab":
            if nxt:
                lines.append(f"    L{level}{side}:")
                lines.append(f"      properties: {{x: {{$ref: '#/components/schemas/{nxt}a'}}, "
                             f"y: {{$ref: '#/components/schemas/{nxt}b'}}}}")
            else:
                lines.append(f"    L{level}{side}: {{type: object, properties: {{z: {{type: string}}}}}}")
    return "\n".join(lines) + "\n"


def test_diamond_reference_graph_is_checked_quickly(tmp_path):
    start = time.monotonic()
    _, done = generate(tmp_path, diamond_document(16))
    assert time.monotonic() - start < 5
    assert "heap-exhausted" not in done.stderr, done.stderr


def test_growing_cycle_below_diamonds_is_still_found(tmp_path):
    document = diamond_document(16).replace(
        "    L15a: {type: object, properties: {z: {type: string}}}",
        "    L15a:\n      allOf: [{$ref: '#/components/schemas/Top'}]")
    spec, done = generate(tmp_path, document)
    assert done.stderr == refusal(spec, "heap-exhausted: components/schemas/Top")


CORPUS = ROOT / "tests" / "corpus"
RAW_IDS = ["heap-exhausted", "object-extends-non-object", "list-default-not-array", "default-not-valid-for-type",
           "default-not-enum-value", "generator-lint-failure", "named-type-default", "generator-missing-type",
           "unresolved-schema-reference", "type-not-defined", "missing-discriminant-property",
           "duplicate-example-name", "example-missing-required-query-parameter", "example-type-mismatch",
           "example-not-enum-value", "example-unexpected-property", "example-missing-required-property",
           "header-default-differs-across-operations", "version-header-redeclared-as-parameter"]


@pytest.mark.parametrize("spec", sorted(p.name for p in CORPUS.glob("*") if p.suffix in (".yaml", ".yml", ".json")))
def test_corpus_documents_pass_these_checks(tmp_path, spec):
    done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", str(CORPUS / spec), "--output",
                           str(tmp_path / "out")], capture_output=True, text=True, timeout=60)
    assert not any(f": {refusal_id}: " in done.stderr for refusal_id in RAW_IDS), done.stderr


@pytest.mark.parametrize("base", ["./base.yaml", "./bases.yaml#/Base", "#/components/schemas/Chain"])
def test_a_base_that_aliases_another_file_is_judged_in_that_file(tmp_path, base):
    # Split trees name each schema in the root by a reference into its own file: the root's text alone cannot say
    # what such a base declares, so the object it leads to is extended.
    (tmp_path / "base.yaml").write_text("type: object\nproperties: {kind: {type: string}}\nrequired: [kind]\n")
    (tmp_path / "bases.yaml").write_text("Base: {$ref: './base.yaml'}\n")
    spec, done = generate(tmp_path, f"""paths: {{}}
components:
  schemas:
    Chain: {{$ref: './bases.yaml#/Base'}}
    Base: {{$ref: '{base}'}}
    Thing:
      allOf:
        - $ref: '#/components/schemas/Base'
        - {{type: object, properties: {{tags: {{type: integer}}}}}}
""")
    assert done.returncode == 0, done.stderr
    thing = next((tmp_path / "out").rglob("types/thing.py")).read_text()
    assert "class Thing(Base):" in thing, thing
