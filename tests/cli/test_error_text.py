"""Error texts reach standard error as they are, over several lines where they span them, with only the control
characters that could drive a terminal escaped; a refusal with an id keeps its text where a check of our own
would also refuse."""

import os
import pathlib
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
HEAD = '{"openapi": "3.0.0", "info": {"title": "t", "version": "1"}'
GET = '{"get": {"responses": {"200": {"description": "ok"}}}}'


def run(tmp_path, *args):
    return subprocess.run([str(BINARY), *args], cwd=tmp_path, capture_output=True, timeout=60)


def test_configuration_error_keeps_the_lines_of_its_excerpt(tmp_path):
    (tmp_path / "tolvane.yml").write_text("spec: ./openapi.yaml\ngenerators:\n  python:\n    type: python\n"
                                          "    output: ./sdk\n    pakage-name: shelf\n")
    done = run(tmp_path, "config")
    assert done.returncode == 1
    assert done.stderr.decode() == (
        f"tolvane: invalid config {tmp_path}/tolvane.yml: unknown field `pakage-name`, expected one of type, spec, "
        "output, package-name, project-name, client-class-name, audiences, audience-strict, vorn-strict, "
        "extra-fields, enum-type, default-max-retries, layout, reference at line 6 column 5\n"
        " 6 |     pakage-name: shelf\n"
        "   |     ^\n")


@pytest.mark.parametrize("document, message", [
    # A line feed taken from the document stays a line feed.
    (HEAD + ', "paths": {"pe\\nts": ' + GET + "}}", "path-without-leading-slash: paths/pe\nts"),
    # ESC, the other C0 controls but line feed and tab, DEL and C1 could drive the terminal: escaped.
    (HEAD + ', "paths": {"pe\\u001b]0;x\\u0007\\u007f\\u009b\\tts": ' + GET + "}}",
     "path-without-leading-slash: paths/pe\\u{1b}]0;x\\u{7}\\u{7f}\\u{9b}\tts"),
    # The lint refusal stands where a check of our own would also refuse the constructor name.
    (HEAD + ', "x-tolvane-global-headers": [{"header": "X-Key", "name": "-"}], "paths": {"/a": ' + GET + "}}",
     'generator-lint-failure: global header "X-Key" constructor name "-"; give the header\'s entry in '
     "x-tolvane-global-headers a name with a letter"),
], ids=["line feed", "terminal controls", "global header constructor name"])
def test_document_refusal_text(tmp_path, document, message):
    (tmp_path / "api.json").write_text(document)
    done = run(tmp_path, "--no-config", "generate", "--spec", "api.json", "--output", "out")
    assert done.returncode == 1
    assert done.stdout == b""
    assert done.stderr.decode() == f"tolvane: invalid OpenAPI document api.json: {message}\n"
    assert not (tmp_path / "out").exists()


MISSING_FILE_REFS = """openapi: 3.0.3
info: {title: t, version: "1"}
paths:
  /items:
    get:
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema: {$ref: '%(response)s'}
components:
  schemas:
    A:
      type: object
      properties:
        x: {$ref: '%(property)s'}
"""
FINE = {"response": "#/components/schemas/A", "property": "other.yaml#/components/schemas/X"}


@pytest.mark.parametrize("where, reference, message", [
    ("property", "./nope.yaml#/Thing", "components/schemas/A/properties/x: could not read ./nope.yaml"),
    ("response", "./nope.yaml", "paths//items/get/responses/200/content/application/json/schema: could not read "
                                "./nope.yaml"),
])
def test_a_ref_into_a_missing_file_names_its_place(tmp_path, where, reference, message):
    # Into the component schemas of a missing file, a schema reads as typing.Any with a warning; any other
    # reference into a missing file stops generation, naming where in the document it is.
    (tmp_path / "api.yaml").write_text(MISSING_FILE_REFS % FINE)
    done = run(tmp_path, "--no-config", "generate", "--spec", "api.yaml", "--output", "out")
    assert (done.returncode, done.stderr.decode().splitlines()[0]) == (
        0, "tolvane: warning: components/schemas/A/properties/x: its $ref `other.yaml#/components/schemas/X` names a "
           "file that does not exist, so the schema is read without a type (typing.Any)")

    (tmp_path / "api.yaml").write_text(MISSING_FILE_REFS % {**FINE, where: reference})
    done = run(tmp_path, "--no-config", "generate", "--spec", "api.yaml", "--output", "fails")
    assert (done.returncode, done.stderr.decode()) == (
        1, f"tolvane: could not resolve remote $ref `{reference}` in api.yaml: {message}: No such file or directory "
           "(os error 2)\n")
    assert not (tmp_path / "fails").exists()


def test_a_json_document_that_begins_with_a_byte_order_mark_is_read(tmp_path):
    document = HEAD + ', "paths": {"/pets": ' + GET + "}}"
    (tmp_path / "plain.json").write_text(document)
    (tmp_path / "marked.json").write_text("\ufeff" + document)
    for name in ("plain", "marked"):
        done = run(tmp_path, "--no-config", "generate", "--spec", f"{name}.json", "--output", name)
        assert done.returncode == 0, done.stderr
    plain = sorted(p.relative_to(tmp_path / "plain") for p in (tmp_path / "plain").rglob("*") if p.is_file())
    marked = sorted(p.relative_to(tmp_path / "marked") for p in (tmp_path / "marked").rglob("*") if p.is_file())
    assert plain == marked
    assert all((tmp_path / "plain" / p).read_bytes() == (tmp_path / "marked" / p).read_bytes() for p in plain
               if p.parts[0] != ".vorn")


SCHEMAS = HEAD + ', "paths": {}, "components": {"schemas": {%s}}}'


@pytest.mark.parametrize("schemas, value, pointer", [
    # One line, as large public documents are written: the column alone says little.
    ('"a/b~c": {"type": "object", "properties": {"t": {"type": "string", "pattern": 0}}}', '"pattern": 0',
     "/components/schemas/a~1b~0c/properties/t/pattern"),
    # A key with escapes is named by its text; a value over several lines, at the line it ends on.
    ('"Pet": {"type": "object",\n "properties": {"na\\u00efve \\"x\\"": {"type": "string",\n'
     ' "minLength":\n "5"}}}', '"5"', '/components/schemas/Pet/properties/naïve "x"/minLength'),
])
def test_a_value_of_the_wrong_type_is_named_by_its_place(tmp_path, schemas, value, pointer):
    document = SCHEMAS % schemas
    (tmp_path / "api.json").write_text(document)
    done = run(tmp_path, "--no-config", "generate", "--spec", "api.json", "--output", "out")
    end = document.index(value) + len(value)
    line = document.count("\n", 0, end) + 1
    column = end - (document.rfind("\n", 0, end) + 1)
    stderr = done.stderr.decode()
    assert done.returncode == 1 and not (tmp_path / "out").exists()
    assert stderr.startswith("tolvane: could not parse OpenAPI document api.json: invalid type: ")
    assert stderr.endswith(f" at line {line} column {column} (at #{pointer})\n"), stderr
