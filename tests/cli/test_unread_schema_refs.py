"""A schema `$ref` that names no component schema once the document is read (another URI scheme, a drive letter, an
http URL with its scheme in capitals, a pointer outside components/schemas) is read as typing.Any: each is said at
its place with the way to write it that is read, and each fix, applied to the document, gives the typed field and no
warning."""

import functools
import http.server
import os
import pathlib
import subprocess
import sys
import textwrap
import threading

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))

DOCUMENT = """\
openapi: 3.0.3
info: {{title: Acme, version: '1'}}
paths:
  /owners:
    get:
      operationId: getOwner
      responses:
        '200': {{description: ok, content: {{application/json: {{schema: {{$ref: '#/components/schemas/Owner'}}}}}}}}
        '404': {{$ref: '#/components/responses/Missing'}}
components:
  responses:
    Missing: {{description: not found}}
  schemas:
    Owner:
      type: object
      properties:
        a: {{$ref: '{a}'}}
        b: {{$ref: '{b}'}}
        c: {{$ref: '{c}'}}
        d: {{$ref: '{d}'}}
        e: {{$ref: '{e}'}}
        f: {{$ref: '{f}'}}
{more}"""

LOST = "so where it is read as a type the schema is read without one (typing.Any); "
RELATIVE = "write the path relative to the document's own file"


class QuietFiles(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@pytest.fixture
def served(tmp_path):
    folder = tmp_path / "served"
    folder.mkdir()
    (folder / "tag.json").write_text('{"type": "object", "properties": {"label": {"type": "string"}}}')
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietFiles, directory=str(folder)))
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    yield httpd.server_address[1]
    httpd.shutdown()
    thread.join(timeout=10)


def generate(folder: pathlib.Path, text: str) -> subprocess.CompletedProcess:
    (folder / "api.yaml").write_text(text)
    environment = dict(os.environ)
    environment["PATH"] = f"{pathlib.Path(sys.executable).parent}{os.pathsep}{environment.get('PATH', '')}"
    args = [str(BINARY), "--no-config", "generate", "--spec", "api.yaml", "--output", "out"]
    return subprocess.run(args, cwd=folder, capture_output=True, text=True, env=environment, timeout=120)


def test_each_unread_reference_is_named_with_a_fix_that_works(tmp_path, served):
    port = served
    folder = tmp_path / "api"
    (folder / "specs").mkdir(parents=True)
    (folder / "specs" / "pet.json").write_text('{"type": "object", "properties": {"n": {"type": "integer"}}}')
    (folder / "collar.json").write_text('{"type": "object", "properties": {"size": {"type": "integer"}}}')
    written = {
        "a": "#/nope",
        "b": "#/components/responses/Missing",
        "c": f"file://{folder}/collar.json",
        "d": "c:/specs/pet.json",
        "e": f"Http://127.0.0.1:{port}/tag.json",
        "f": "urn:acme:leash",
    }
    done = generate(folder, DOCUMENT.format(**written, more=""))
    assert done.returncode == 0, done.stderr
    place = "tolvane: warning: components/schemas/Owner/properties/"
    outside = "points into this document outside components/schemas, where tolvane reads no schema, "
    assert [line for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")] == [
        f"{place}a: its $ref `#/nope` {outside}{LOST}move the schema into components/schemas and write "
        "`#/components/schemas/nope`",
        f"{place}b: its $ref `#/components/responses/Missing` {outside}{LOST}move the schema into components/schemas "
        "and write `#/components/schemas/Missing`",
        f"{place}c: its $ref `{written['c']}` is a file: URI, which tolvane does not follow, {LOST}{RELATIVE}",
        f"{place}d: its $ref `c:/specs/pet.json` is an absolute Windows path, which tolvane does not follow, "
        f"{LOST}{RELATIVE}",
        f"{place}e: its $ref `{written['e']}` has its URL scheme in capitals, which tolvane does not follow, {LOST}"
        f"write `http://127.0.0.1:{port}/tag.json`",
        f"{place}f: its $ref `urn:acme:leash` has the URI scheme `urn:`, which tolvane does not follow (only relative "
        f"paths and http(s) URLs are), {LOST}put the schema in components/schemas or in a file beside the document "
        "and refer to it there",
    ]
    model = (folder / "out/src/acme/types/owner.py").read_text()
    assert model.count("typing.Optional[typing.Any] = None") == 6, model

    fixed = {
        "a": "#/components/schemas/nope",
        "b": "#/components/schemas/Missing",
        "c": "collar.json",
        "d": "specs/pet.json",
        "e": f"http://127.0.0.1:{port}/tag.json",
        "f": "#/components/schemas/Leash",
    }
    more = textwrap.indent(textwrap.dedent("""\
        nope: {type: object, properties: {v: {type: string}}}
        Missing: {type: object, properties: {detail: {type: string}}}
        Leash: {type: object, properties: {length: {type: number}}}
        """), "    ")
    folder = tmp_path / "fixed"
    folder.mkdir()
    (folder / "specs").mkdir()
    (folder / "specs" / "pet.json").write_text('{"type": "object", "properties": {"n": {"type": "integer"}}}')
    (folder / "collar.json").write_text('{"type": "object", "properties": {"size": {"type": "integer"}}}')
    done = generate(folder, DOCUMENT.format(**fixed, more=more))
    assert done.returncode == 0, done.stderr
    assert "tolvane: warning:" not in done.stderr, done.stderr
    model = (folder / "out/src/acme/types/owner.py").read_text()
    assert "typing.Any" not in model, model
