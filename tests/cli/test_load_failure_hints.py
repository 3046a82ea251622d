"""Shapes that the readers refuse with a message naming neither the place nor the fix get both said after the
reader's message: a components map written as one `$ref` to an index file, a YAML null (unquoted) in a `type`
list, in the document or in a file it refers to, and an entry of a referenced file left without a value. Each fix,
applied as said, generates."""

import os
import pathlib
import subprocess
import sys
import textwrap

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))

HEAD = """\
openapi: 3.1.0
info: {title: T, version: '1'}
"""

GET_A = HEAD + """\
paths:
  /a:
    get:
      operationId: getA
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {$ref: '#/components/schemas/A'}
"""

POST_KEYS = HEAD + """\
paths:
  /keys:
    post:
      operationId: updateKey
      requestBody:
        content:
          application/json:
            schema:
              %s
      responses:
        '204': {description: ok}
"""

CREDITS = """\
type: [object, null]
properties:
  remaining: {type: [integer, 'null']}
"""

# a path item file whose request body's media type is indented by %s (as far left as `content`, or below it)
HOOK = """\
Hook:
  post:
    operationId: receive
    parameters: [{name: name, in: path, required: true, schema: {type: string}}]
    requestBody:
      content:
%sapplication/json:
          schema: {type: string}
    responses:
      '204': {description: ok}
"""

NULL_FIX = "lists a YAML null (an unquoted null), which is no type name: quote it, `type: [object, 'null']`"

# (files as written, the message, the files as the message says to write them)
CASES = {
    "components map as one $ref": (
        {"root.yaml": GET_A + "components:\n  schemas:\n    $ref: './schemas/_index.yaml'\n",
         "schemas/_index.yaml": "A: {$ref: './A.yaml'}\n",
         "schemas/A.yaml": "type: object\nproperties:\n  id: {type: string}\n"},
        "tolvane: could not parse OpenAPI document root.yaml: expected mapping start at line 15 column 11; "
        "components/schemas is written as one $ref `./schemas/_index.yaml`, and tolvane reads a components map only "
        "as written in place: list each entry under components/schemas as a $ref of its own to where it is "
        "(`Name: {$ref: './schemas/Name.yaml'}`), or bundle the document first",
        {"root.yaml": GET_A + "components:\n  schemas:\n    A: {$ref: './schemas/A.yaml'}\n"},
    ),
    "null in a type list": (
        {"root.yaml": POST_KEYS % textwrap.indent(
            "type: object\nproperties:\n  credits:\n" + textwrap.indent(CREDITS, "    "), "              ").lstrip()},
        "tolvane: could not parse OpenAPI document root.yaml: data did not match any variant of untagged enum "
        "TypeField at line 14 column 25; the `type` of paths//keys/post/requestBody/content/application/json/schema/"
        f"properties/credits {NULL_FIX}",
        None,
    ),
    "null in a type list of a referenced file": (
        {"root.yaml": POST_KEYS % "$ref: ./Body.yaml",
         "Body.yaml": "type: object\nproperties:\n  credits: {$ref: ./Credits.yaml}\n",
         "Credits.yaml": CREDITS},
        "tolvane: could not resolve remote $ref `./Credits.yaml` in root.yaml: "
        "paths//keys/post/requestBody/content/application/json/schema: not a schema: data did not match any variant "
        f"of untagged enum TypeField; the schema's `type` {NULL_FIX}",
        None,
    ),
    "null content in a path item file": (
        {"root.yaml": HEAD + "paths:\n  /hooks/{name}:\n    $ref: './paths/hooks.yaml#/Hook'\n",
         "paths/hooks.yaml": HOOK % (" " * 6)},
        "tolvane: could not resolve remote $ref `./paths/hooks.yaml#/Hook` in root.yaml: paths//hooks/{name}: the "
        "Path Item it names does not read (invalid type: null, expected a map); `post/requestBody/content` has no "
        "value (a YAML null): write the entries meant for it below it, indented one level deeper than the key (an "
        "entry as far left as the key is read as its sibling), or remove the key",
        {"paths/hooks.yaml": HOOK % (" " * 8)},
    ),
}


def write(folder: pathlib.Path, files: dict) -> None:
    for name, text in files.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_text(text)


def generate(folder: pathlib.Path) -> subprocess.CompletedProcess:
    environment = dict(os.environ)
    environment["PATH"] = f"{pathlib.Path(sys.executable).parent}{os.pathsep}{environment.get('PATH', '')}"
    args = [str(BINARY), "--no-config", "generate", "--spec", "root.yaml", "--output", "out"]
    return subprocess.run(args, cwd=folder, capture_output=True, text=True, env=environment, timeout=120)


@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_the_message_names_the_place_and_a_fix_that_works(tmp_path, case):
    files, message, fixed = CASES[case]
    write(tmp_path, files)
    done = generate(tmp_path)
    assert (done.returncode, done.stderr) == (1, message + "\n")
    assert not (tmp_path / "out").exists()

    if fixed is None:
        # the null quoted, wherever it stands
        fixed = {name: text.replace("[object, null]", "[object, 'null']") for name, text in files.items()}
    write(tmp_path, fixed)
    done = generate(tmp_path)
    assert done.returncode == 0, done.stderr
    assert "tolvane: warning:" not in done.stderr, done.stderr
