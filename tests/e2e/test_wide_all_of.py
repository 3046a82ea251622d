"""A model of an allOf of many parts: past 32 parts it is one class holding every part's fields (a class of hundreds
of bases took minutes to import), whose module imports at once and reads and sends every field; up to 32 parts the
model keeps its bases."""

import json
import pathlib
import subprocess
import sys
import time

from . import generated_sdk


def _document(parts: int) -> dict:
    schemas = {f"P{i}": {"type": "object", "properties": {f"q{i}": {"type": "string"}}} for i in range(parts)}
    schemas["P0"]["required"] = ["q0"]
    schemas["A"] = {"allOf": [{"$ref": f"#/components/schemas/P{i}"} for i in range(parts)]}
    answer = {"description": "ok", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/A"}}}}
    return {"openapi": "3.0.3", "info": {"title": "Wide", "version": "1"},
            "paths": {"/a": {"get": {"operationId": "getA", "responses": {"200": answer}}}},
            "components": {"schemas": schemas}}  # fmt: skip


def _generated(tmp_path: pathlib.Path, parts: int) -> pathlib.Path:
    spec = tmp_path / "wide.json"
    spec.write_text(json.dumps(_document(parts)))
    return generated_sdk.generate_quietly(spec, tmp_path / "sdk")


def test_a_wide_all_of_is_one_class_that_imports_at_once_and_keeps_every_field(tmp_path: pathlib.Path) -> None:
    parts = 600
    sdk = _generated(tmp_path, parts)
    module = (sdk / "src" / "wide" / "types" / "a.py").read_text()
    assert "class A(UniversalBaseModel):" in module
    payload = {f"q{i}": f"v{i}" for i in range(parts)}
    script = (
        "import json, sys, time\n"
        "start = time.monotonic()\n"
        "from wide.types.a import A\n"
        "took = time.monotonic() - start\n"
        "from wide.core.jsonable_encoder import jsonable_encoder\n"
        "print(json.dumps({'took': took, 'read': jsonable_encoder(A(**json.loads(sys.argv[1])))}))\n"
    )
    started = time.monotonic()
    run = subprocess.run([sys.executable, "-c", script, json.dumps(payload)], capture_output=True, text=True,
                         timeout=120, env={"PYTHONPATH": str(sdk / "src")})  # fmt: skip
    assert run.returncode == 0, run.stderr[-2000:]
    got = json.loads(run.stdout)
    assert got["took"] < 2, got["took"]
    assert got["read"] == payload
    assert time.monotonic() - started < 30


def test_a_narrow_all_of_keeps_its_bases(tmp_path: pathlib.Path) -> None:
    sdk = _generated(tmp_path, 32)
    module = (sdk / "src" / "wide" / "types" / "a.py").read_text()
    assert "class A(\n    P0,\n" in module and "    P31,\n):" in module
