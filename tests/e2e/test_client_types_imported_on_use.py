"""The client of a large SDK imports in moments: a client module whose types would load more than 500 type modules
(every operation of a document without tags lands on the root client) imports them when first used. Its methods
still parse into the real types and raise the real error classes, sync and async, against a real server;
`typing.get_type_hints` on a method gives the real classes; type checkers see them; and a module below the bound
is written as before."""

import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import threading
import typing

import pytest

from . import generated_sdk

THINGS = 520


def _document(things: int, extras: bool) -> typing.Dict[str, typing.Any]:
    """`things` untagged operations, each answering its own schema; with `extras`, each thing also names a shared
    owner, one operation declares a 404 with an error body and one takes a request body."""
    paths: typing.Dict[str, typing.Any] = {}
    schemas: typing.Dict[str, typing.Any] = {}
    for n in range(things):
        schema: typing.Dict[str, typing.Any] = {
            "type": "object",
            "required": ["id"],
            "properties": {"id": {"type": "integer"}},
        }
        if extras:
            schema["properties"]["owner"] = {"$ref": "#/components/schemas/Owner"}
        schemas[f"Thing{n}"] = schema
        answer = {
            "description": "ok",
            "content": {"application/json": {"schema": {"$ref": f"#/components/schemas/Thing{n}"}}},
        }
        operation: typing.Dict[str, typing.Any] = {"operationId": f"readThing{n}", "responses": {"200": answer}}
        if extras and n == 0:
            missing = {"application/json": {"schema": {"$ref": "#/components/schemas/Problem"}}}
            operation["responses"]["404"] = {"description": "missing", "content": missing}
        paths[f"/things/{n}"] = {"get": operation}
    if extras:
        schemas["Owner"] = {"type": "object", "required": ["name"], "properties": {"name": {"type": "string"}}}
        schemas["Problem"] = {"type": "object", "required": ["message"], "properties": {"message": {"type": "string"}}}
        body = {"required": True, "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Owner"}}}}
        answer = {
            "description": "ok",
            "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Owner"}}},
        }
        paths["/owners"] = {"post": {"operationId": "addOwner", "requestBody": body, "responses": {"200": answer}}}
    return {
        "openapi": "3.0.3",
        "info": {"title": "Big", "version": "1"},
        "servers": [{"url": "http://localhost"}],
        "paths": paths,
        "components": {"schemas": schemas},
    }


def _generate(tmp_path: pathlib.Path, things: int, extras: bool) -> pathlib.Path:
    spec = tmp_path / f"big-{things}.json"
    spec.write_text(json.dumps(_document(things, extras)))
    return generated_sdk.generate_quietly(spec, tmp_path / f"sdk-{things}")


@pytest.fixture(scope="module")
def big_sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return _generate(tmp_path_factory.mktemp("big"), THINGS, True)


class _Handler(http.server.BaseHTTPRequestHandler):
    def _answer(self, status: int, body: typing.Any) -> None:
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self) -> None:  # noqa: N802
        n = int(self.path.rsplit("/", 1)[1])
        if n == 0:
            self._answer(404, {"message": "no thing 0"})
        else:
            self._answer(200, {"id": n, "owner": {"name": "Ada"}})

    def do_POST(self) -> None:  # noqa: N802
        self._answer(200, json.loads(self.rfile.read(int(self.headers["Content-Length"]))))

    def log_message(self, *args: typing.Any) -> None:
        pass


@pytest.fixture
def server() -> typing.Iterator[str]:
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Handler)
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{httpd.server_address[1]}"
    httpd.shutdown()
    httpd.server_close()


PROBE = """\
import asyncio, json, sys, time, typing
sys.path.insert(0, sys.argv[1])
started = time.perf_counter()
from big import AsyncBigApi, BigApi
seconds = time.perf_counter() - started
at_import = sorted(name for name in sys.modules if name.startswith(("big.types.", "big.errors.")))

client = BigApi(base_url=sys.argv[2])
thing = client.read_thing7()
owner = client.add_owner(name="Bob")
try:
    client.read_thing0()
    raised = None
except Exception as error:
    raised = [type(error).__name__, type(error.body).__name__, error.body.message]

async def main():
    client = AsyncBigApi(base_url=sys.argv[2])
    thing = await client.read_thing9()
    try:
        await client.read_thing0()
        raised = None
    except Exception as error:
        raised = [type(error).__name__, type(error.body).__name__]
    return [type(thing).__name__, thing.id, type(thing.owner).__name__], raised

async_thing, async_raised = asyncio.run(main())

from big.types.thing12 import Thing12
from big.raw_client import RawBigApi
hints = [typing.get_type_hints(method)["return"] for method in (BigApi.read_thing12, AsyncBigApi.read_thing12)]
raw = typing.get_type_hints(RawBigApi.read_thing12)["return"]
print(json.dumps({
    "seconds": seconds,
    "at import": at_import,
    "sync": [type(thing).__name__, thing.id, type(thing.owner).__name__, type(owner).__name__, owner.name],
    "sync error": raised,
    "async": async_thing,
    "async error": async_raised,
    "hints are the classes": [hint is Thing12 for hint in hints] + [typing.get_args(raw) == (Thing12,)],
}))
"""


def test_the_client_imports_no_type_until_a_call_needs_it(big_sdk: pathlib.Path, server: str) -> None:
    package = big_sdk / "src" / "big"
    assert (package / "core" / "first_use_imports.py").is_file()
    # Compiling the two large modules is part of the first import, as it is after an editable install.
    environment = {**os.environ, "PYTHONDONTWRITEBYTECODE": "1"}
    probe = subprocess.run(
        [sys.executable, "-c", PROBE, str(big_sdk / "src"), server],
        capture_output=True, text=True, timeout=120, env=environment,
    )  # fmt: skip
    assert probe.returncode == 0, probe.stderr
    found = json.loads(probe.stdout)
    assert found["at import"] == []
    assert found["seconds"] < 5, found["seconds"]
    assert found["sync"] == ["Thing7", 7, "Owner", "Owner", "Bob"]
    assert found["sync error"] == ["NotFoundError", "Problem", "no thing 0"]
    assert found["async"] == ["Thing9", 9, "Owner"]
    assert found["async error"] == ["NotFoundError", "Problem"]
    assert found["hints are the classes"] == [True, True, True]


def _reached_through_references(leaves: int) -> typing.Dict[str, typing.Any]:
    """Two operations whose answers refer, between them, to `leaves` more schemas: the client names two types."""
    document = _document(2, False)
    schemas = document["components"]["schemas"]
    for n in range(leaves):
        schemas[f"Leaf{n}"] = {"type": "object", "properties": {"size": {"type": "integer"}}}
        schemas[f"Thing{n % 2}"]["properties"][f"leaf{n}"] = {"$ref": f"#/components/schemas/Leaf{n}"}
    return document


@pytest.mark.parametrize(
    ("document", "on_use"),
    [
        (_document(500, False), False),
        (_document(501, False), True),
        (_reached_through_references(498), False),
        (_reached_through_references(499), True),
    ],
    ids=["500 types", "501 types", "500 through references", "501 through references"],
)
def test_only_a_module_whose_types_reach_past_500_modules_imports_them_on_use(
    tmp_path: pathlib.Path, document: typing.Dict[str, typing.Any], on_use: bool
) -> None:
    spec = tmp_path / "big.json"
    spec.write_text(json.dumps(document))
    package = generated_sdk.generate_quietly(spec, tmp_path / "sdk") / "src" / "big"
    for module in ("client.py", "raw_client.py"):
        text = (package / module).read_text()
        assert ("\nimport_on_first_use(\n" in text) == on_use, module
        assert ("\nfrom .types.thing1 import Thing1\n" in text) != on_use, module
    assert (package / "core" / "first_use_imports.py").exists() == on_use


PROGRAM = """\
from big import BigApi
from big.types import Thing3

client = BigApi(base_url="http://localhost")
thing: Thing3 = client.read_thing3()
print(thing.id + 1)
"""

WRONG = (
    PROGRAM
    + """\
client.read_thing3(7)
wrong: Thing3 = client.read_thing4()
"""
)


def test_type_checkers_see_the_types_a_client_imports_on_use(
    big_sdk: pathlib.Path, tmp_path: pathlib.Path, shared_mypy_cache: pathlib.Path
) -> None:
    # The runtime matrix's environments hold the SDK's dependencies alone; the checkers are in the main one.
    pytest.importorskip("mypy", reason="the type checkers are installed in .venv")
    (tmp_path / "right.py").write_text(PROGRAM)
    (tmp_path / "wrong.py").write_text(WRONG)
    wrong_lines = {("wrong.py", 7), ("wrong.py", 8)}
    mypy = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--follow-imports=silent", "--cache-dir",
         str(shared_mypy_cache / "strict"), "right.py", "wrong.py"],
        cwd=tmp_path, env={**os.environ, "MYPYPATH": str(big_sdk / "src")}, capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    found = {(line.split(":")[0], int(line.split(":")[1])) for line in mypy.stdout.splitlines() if ": error:" in line}
    assert found == wrong_lines, mypy.stdout
    pyright = shutil.which("pyright", path=f"{pathlib.Path(sys.executable).parent}{os.pathsep}{os.environ['PATH']}")
    assert pyright, "pyright is missing: scripts/setup.sh installs it"
    (tmp_path / "pyrightconfig.json").write_text(json.dumps({"extraPaths": [str(big_sdk / "src")]}))
    package = big_sdk / "src" / "big"
    modules = [str(package / name) for name in ("client.py", "raw_client.py", "core/first_use_imports.py")]
    checked = subprocess.run(
        [pyright, "--outputjson", "--pythonpath", sys.executable, "right.py", "wrong.py", *modules],
        cwd=tmp_path, capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    errors = [found for found in json.loads(checked.stdout)["generalDiagnostics"] if found["severity"] == "error"]
    in_programs = {
        (pathlib.Path(found["file"]).name, found["range"]["start"]["line"] + 1)
        for found in errors
        if pathlib.Path(found["file"]).parent == tmp_path
    }
    assert in_programs == wrong_lines, json.dumps(errors, indent=1)
    assert [found for found in errors if pathlib.Path(found["file"]).parent != tmp_path] == [], json.dumps(errors)
