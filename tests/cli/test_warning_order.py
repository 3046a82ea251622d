"""The warnings of one generation come in one order whether the raw document's checks run beside the typed load (every
reference points into the document) or before it (a reference reaches another file): what the raw tree alone shows
(operations and extensions left unread), then the path items' servers, then the examples its checks let pass."""

import os
import pathlib
import subprocess
import textwrap

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))

DOCUMENT = textwrap.dedent("""\
    openapi: 3.0.3
    info: {title: Pets, version: '1'}
    servers: [{url: 'https://api.example.com'}]
    x-tolvane-titel: oops
    paths:
      /pets:
        servers: [{url: 'https://other.example.com'}]
        get:
          operationId: list_pets
          parameters:
            - {name: limit, in: query, schema: {type: integer}, example: 1.5}
          responses:
            '200':
              description: ok
              content:
                application/json:
                  schema: {$ref: 'PET'}
        trace:
          operationId: trace_pets
          responses: {'200': {description: ok}}
    components:
      schemas:
        Pet: {type: object, properties: {name: {type: string}}}
    """)


def warnings(tmp_path: pathlib.Path, name: str, pet: str) -> list[str]:
    spec = tmp_path / f"{name}.yaml"
    spec.write_text(DOCUMENT.replace("PET", pet))
    done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", str(spec), "--output",
                           str(tmp_path / name)], capture_output=True, text=True, check=False)
    assert done.returncode == 0, done.stderr
    return [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning: ")]


def test_the_warnings_keep_their_order_wherever_the_raw_checks_run(tmp_path: pathlib.Path) -> None:
    (tmp_path / "animal.yaml").write_text("type: object\nproperties: {name: {type: string}}\n")
    within = warnings(tmp_path, "within", "#/components/schemas/Pet")
    out = warnings(tmp_path, "out", "animal.yaml")
    assert within == out
    assert [line.split(": ")[2] for line in within] == [
        "paths//pets/trace", "the document root", "paths//pets", "paths//pets/get"]
    assert "x-tolvane-titel" in within[1] and "example 1.5 disagrees" in within[3]


# The example comes first in the document, the discriminator after it; the raw checks of a large document (a long
# comment makes one large) run side by side, and their words come in the checks' order: the discriminators' before
# the examples'.
TWO_CHECKS = textwrap.dedent("""\
    openapi: 3.0.3
    info: {title: Ips, version: '1'}
    paths:
      /ips:
        post:
          operationId: ip_action
          parameters:
            - {name: limit, in: query, schema: {type: integer}, example: 1.5}
          requestBody:
            content:
              application/json:
                schema:
                  anyOf:
                    - allOf:
                        - discriminator: {propertyName: type, mapping: {assign: '#/ip_action_assign'}}
                          type: object
                          required: [type]
                          properties: {type: {type: string, enum: [assign]}}
                        - {type: object, required: [type]}
                    - {type: object, properties: {other: {type: string}}}
          responses: {'204': {description: ok}}
    """)


@pytest.mark.parametrize("padding", ["", "#" + "x" * (1 << 20) + "\n"], ids=["small", "large"])
def test_the_words_of_two_raw_checks_come_in_the_checks_order(tmp_path: pathlib.Path, padding: str) -> None:
    spec = tmp_path / "ips.yaml"
    spec.write_text(padding + TWO_CHECKS)
    done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", str(spec), "--output",
                           str(tmp_path / "out")], capture_output=True, text=True, check=False)
    assert done.returncode == 0, done.stderr
    said = [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning: ")]
    assert len(said) == 2
    assert said[0].startswith("tolvane: warning: POST /ips request schema/anyOf/0/allOf/0: the discriminator \"type\"")
    assert said[1].startswith("tolvane: warning: paths//ips/post: parameter limit example 1.5 disagrees")
