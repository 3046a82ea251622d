"""Schema words that read as nothing are said where they are, with the word that works: a `type` that is no JSON
Schema type (Swagger 2's `file` among them), a `format` with no `type`, and `required: true` on a property. The tree
is kept and the status is 0; each fix, applied to the document, gives the typed, required field and no warning."""

import os
import pathlib
import subprocess
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))

DOCUMENT = textwrap.dedent("""\
    openapi: 3.1.0
    info: {title: Acme, version: '1'}
    paths:
      /items:
        get:
          operationId: listItems
          parameters: [{name: since, in: query, schema: {format: date-time}}]
          responses:
            '200':
              description: ok
              content: {application/json: {schema: {$ref: '#/components/schemas/Item'}}}
    components:
      schemas:
        Item:
          type: object
          required: [quantity, created_at]
          properties:
            quantity: {type: interger}
            created_at: {format: date-time}
            email: {type: string, required: true}
            size: {type: [intger, 'null']}
            photo: {type: file}
    """)

PLACE = "components/schemas/Item/properties/"
WARNINGS = [
    "tolvane: warning: paths//items/get/parameters/0/schema: `format: date-time` without a `type` is read as a text "
    "(str); write `type: string` beside it",
    f"tolvane: warning: {PLACE}quantity: `type: interger` is not a JSON Schema type, so the schema is read as "
    "typing.Any; write `type: integer`",
    f"tolvane: warning: {PLACE}created_at: `format: date-time` without a `type` is read as typing.Any; write "
    "`type: string` beside it",
    f"tolvane: warning: {PLACE}email: `required: true` on a property is not read; a property is required by its "
    "object's list, as `required: [email]`",
    f"tolvane: warning: {PLACE}size: `type: intger` is not a JSON Schema type, so the schema is read as typing.Any; "
    "write `type: integer`",
    f"tolvane: warning: {PLACE}photo: `type: file` is not a JSON Schema type, so the schema is read as typing.Any; "
    "write `type: string, format: binary`",
]

# Each warning's fix.
FIXED = (DOCUMENT.replace("interger", "integer").replace("intger", "integer")
         .replace("{format: date-time}", "{type: string, format: date-time}")
         .replace("required: [quantity, created_at]", "required: [quantity, created_at, email]")
         .replace("{type: string, required: true}", "{type: string}")
         .replace("{type: file}", "{type: string, format: binary}")
         .replace("schema: {format: date-time}", "schema: {type: string, format: date-time}"))  # fmt: skip


def generate(tmp_path: pathlib.Path, text: str) -> subprocess.CompletedProcess:
    tmp_path.mkdir()
    (tmp_path / "api.yaml").write_text(text)
    environment = dict(os.environ)
    environment["PATH"] = f"{pathlib.Path(sys.executable).parent}{os.pathsep}{environment.get('PATH', '')}"
    args = [str(BINARY), "--no-config", "generate", "--spec", "api.yaml", "--output", "out"]
    return subprocess.run(args, cwd=tmp_path, capture_output=True, text=True, env=environment, timeout=120)


def test_each_word_is_named_with_a_fix_that_works(tmp_path):
    done = generate(tmp_path / "as-written", DOCUMENT)
    assert done.returncode == 0, done.stderr
    warnings = [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")]
    assert warnings == WARNINGS
    assert (tmp_path / "as-written" / "out" / "src" / "acme" / "types" / "item.py").exists()

    tmp_path = tmp_path / "fixed"
    done = generate(tmp_path, FIXED)
    assert done.returncode == 0, done.stderr
    assert "tolvane: warning:" not in done.stderr
    model = (tmp_path / "out" / "src" / "acme" / "types" / "item.py").read_text()
    for field in ["quantity: int", "created_at: dt.datetime", "email: str", "size: typing.Optional[int] = None"]:
        assert f"    {field}\n" in model, model
    client = (tmp_path / "out" / "src" / "acme" / "client.py").read_text()
    assert "since: typing.Optional[dt.datetime] = None," in client, client
