"""JSON allows a raw DEL (0x7F) in a string, which YAML does not: a referenced `.json` file holding one reads as the
root document holding the same string does, and both give the same SDK, the DEL in the enum's value."""

import json
import pathlib

from . import generated_sdk

VALUE = "a\x7fb"
SCHEMA = {"type": "string", "enum": [VALUE], "description": "del\x7f here"}


def _document(schema: dict) -> dict:
    return {
        "openapi": "3.0.3",
        "info": {"title": "Ctl", "version": "1"},
        "servers": [{"url": "https://ctl.example.com"}],
        "paths": {"/a": {"get": {"operationId": "getA", "responses": {"200": {
            "description": "ok", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/S"}}}}}}}},
        "components": {"schemas": {"S": schema}},
    }  # fmt: skip


def _tree(output: pathlib.Path) -> dict:
    return {str(path.relative_to(output)): path.read_bytes() for path in sorted((output / "src").rglob("*.py"))}


def test_a_referenced_json_file_reads_a_raw_delete_as_the_root_document_does(tmp_path: pathlib.Path) -> None:
    whole = tmp_path / "whole.json"
    whole.write_text(json.dumps(_document(SCHEMA), ensure_ascii=False))
    (tmp_path / "split").mkdir()
    (tmp_path / "split" / "schemas.json").write_text(json.dumps({"S": SCHEMA}, ensure_ascii=False))
    split = tmp_path / "split" / "openapi.yaml"
    split.write_text(json.dumps(_document({"$ref": "./schemas.json#/S"})))
    assert "\x7f" in (tmp_path / "split" / "schemas.json").read_text()
    for spec, output in ((whole, tmp_path / "whole"), (split, tmp_path / "from_split")):
        result = generated_sdk.generate(spec, output)
        assert result.returncode == 0, result.stderr
    assert _tree(tmp_path / "whole") == _tree(tmp_path / "from_split")
    assert '"a\\x7fb"' in (tmp_path / "whole" / "src" / "ctl" / "types" / "s.py").read_text()
