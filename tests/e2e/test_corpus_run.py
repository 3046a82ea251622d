"""The corpus run (corpus_run.py) over a small folder of documents: one line per document with its outcome, the
refusal's rule, the document's own examples served or counted apart, and the allow-list read."""

import json
import os
import pathlib
import subprocess
import sys
import typing

import pytest

from . import corpus_run, generated_sdk, payload_check

SOUND = {
    "openapi": "3.0.3",
    "info": {"title": "Shop", "version": "1"},
    "paths": {
        "/pets/{id}": {
            "get": {
                "operationId": "getPet",
                "parameters": [
                    {"name": "id", "in": "path", "required": True, "schema": {"type": "integer"}},
                    {"name": "view", "in": "query", "schema": {"type": "string", "enum": ["full", "short"]}},
                    # The document's own default, which its schema does not allow, is sent as declared.
                    {"name": "X-Only-Open", "in": "header", "schema": {"type": "number", "default": "false"}},
                ],
                "responses": {"200": {"description": "ok", "content": {"application/json": {
                    "schema": {"$ref": "#/components/schemas/Pet"},
                    "examples": {"good": {"value": {"id": 1, "name": "Rex"}},
                                 "bad": {"value": {"id": "one", "name": "Rex"}}},
                }}}},
            }
        }
    },
    "components": {"schemas": {"Pet": {
        "type": "object", "required": ["id"],
        "properties": {"id": {"type": "integer"}, "name": {"type": "string"}},
    }}},
}  # fmt: skip
REFUSED = {**SOUND, "info": {"title": "1st Shop", "version": "1"}}
_OK = {"description": "ok"}
# What real documents gave that is not the SDK's fault: a response under `application/geo+json` beside the
# `application/json` one the SDK reads; a `date-time` example not in RFC 3339 form; a return type a warning says is
# left out (`application/JSON`); a pattern of surrogates hypothesis cannot draw from.
NOT_THE_SDKS = {
    "openapi": "3.0.3",
    "info": {"title": "Sites", "version": "1"},
    "paths": {
        "/sites": {"get": {"operationId": "listSites", "responses": {"200": {**_OK, "content": {
            "application/geo+json": {"schema": {"type": "object", "properties": {"features": {"type": "array"}}}},
            "application/json": {"schema": {"$ref": "#/components/schemas/Sites"}},
        }}}}},
        "/started": {"get": {"operationId": "getStarted", "responses": {"200": {**_OK, "content": {"application/json": {
            "schema": {"type": "object", "properties": {"at": {"type": "string", "format": "date-time"}}},
            "example": {"at": "2018-01-01T12:00:00000Z"},
        }}}}}},
        "/valid": {"post": {"operationId": "isValid", "responses": {"200": {**_OK, "content": {"application/JSON": {
            "schema": {"type": "object", "required": ["ok"], "properties": {"ok": {"type": "string"}}},
        }}}}}},
        "/notes": {"get": {"operationId": "getNote", "responses": {"200": {**_OK, "content": {"application/json": {
            "schema": {"type": "object", "required": ["text"], "properties": {"text": {
                "type": "string", "pattern": "^[\\u0020-\\uD7FF\\uD800\\uDBFF-\\uDC00\\uDFFF]*$"}}},
        }}}}}},
    },
    "components": {"schemas": {"Sites": {
        "type": "object", "required": ["links"], "properties": {"links": {"type": "object"}},
    }}},
}  # fmt: skip


def _run(corpus: pathlib.Path, *options: str) -> subprocess.CompletedProcess:
    environment = dict(os.environ, PYTHONPATH=str(generated_sdk.ROOT / "tests"),
                       TOLVANE_BINARY=str(generated_sdk.tolvane_binary()))  # fmt: skip
    return subprocess.run(
        [sys.executable, "-m", "e2e.corpus_run", "--corpus", str(corpus), "--jobs", "2", "--payload-seconds", "10",
         *options], capture_output=True, text=True, env=environment, timeout=300,
    )  # fmt: skip


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_one_line_per_document_and_a_summary(tmp_path: pathlib.Path) -> None:
    corpus = tmp_path / "api"
    (corpus / "shop.example").mkdir(parents=True)
    (corpus / "shop.example" / "pets.json").write_text(json.dumps(SOUND))
    (corpus / "first.json").write_text(json.dumps(REFUSED))
    (corpus / "notes.txt").write_text("not a document")
    allowed = tmp_path / "allowed.tsv"
    allowed.write_text("# none\n")
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results), "--allowed", str(allowed))
    assert run.returncode == 0, run.stdout + run.stderr
    lines = [json.loads(line) for line in results.read_text().splitlines()]
    # In the order of the paths' bytes: "f" before "s".
    assert [line["document"] for line in lines] == ["first.json", "shop.example/pets.json"]
    refused, generated = lines
    assert (refused["outcome"], refused["rule"]) == ("refused", "(no rule id) client class name")
    assert generated["outcome"] == "generated", generated
    assert (generated["examples_served"], generated["examples_disagreeing"]) == (1, 2)
    assert generated["calls"] > 0
    assert "refused: 1\n      1 (no rule id) client class name  (e.g. first.json)" in run.stdout
    assert "document's own example or default disagrees with its schema: 1 documents, 2 examples or defaults" in run.stdout
    assert "corpus: 2 passed, 0 failed" in run.stdout

    # Every other line of an allow-list names a document, a kind of fault and a reason.
    allowed.write_text("first.json\tcrash\n")
    run = _run(corpus, "--results", str(results), "--allowed", str(allowed))
    assert run.returncode == 1 and "allowed.tsv:1: expected DOCUMENT<TAB>KIND<TAB>REASON" in run.stderr, run.stderr


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_what_is_the_documents_or_the_checks_is_never_the_sdks(tmp_path: pathlib.Path) -> None:
    corpus = tmp_path / "api"
    corpus.mkdir()
    (corpus / "sites.json").write_text(json.dumps(NOT_THE_SDKS))
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results))
    assert run.returncode == 0, run.stdout + run.stderr
    [line] = [json.loads(line) for line in results.read_text().splitlines()]
    assert line["outcome"] == "generated", line
    assert line["examples_disagreeing"] == 1 and "GET /started example 0: '2018-01-01T12:00:00000Z'" in line["example_first"]
    assert line["warned_losses_met"] >= 1 and line["warnings"] == 1
    assert line["harness_limits"] == 1 and line["harness_limit_first"].startswith("GET /notes (get_note): the check's limit")
    assert line["calls"] > 0
    assert "the check's own limit (operations it could not draw for, not the SDK's fault): 1 documents, 1 operations" in run.stdout


@pytest.mark.parametrize(
    ("text", "allowed"),
    [
        ("2018-01-01T12:00:00Z", True), ("2018-01-01t12:00:00.123456789+05:30", True), ("0000-02-29T00:00:00Z", True),
        ("2016-12-31T23:59:60-00:00", True), (7, True),
        ("2018-01-01T12:00:00000Z", False), ("2018-01-01 12:00:00Z", False), ("2018-01-01T12:00:00", False),
        ("2018-02-30T12:00:00Z", False), ("2018-01-01T24:00:00Z", False), ("2018-01-01T12:00:00+24:00", False),
        ("２０18-01-01T12:00:00Z", False),
    ],
)  # fmt: skip
def test_a_date_time_is_read_as_rfc_3339_writes_it(text: typing.Any, allowed: bool) -> None:
    assert payload_check._allows({"type": ["string", "integer"], "format": "date-time"}, text) is allowed


@pytest.mark.parametrize(
    ("line", "rule"),
    [
        ("tolvane: invalid OpenAPI document /c/a.json: type-name-collision: POST /x: two schemas", "type-name-collision"),
        ('tolvane: invalid client class name "1Api": a class name must be', "(no rule id) client class name"),
        ("tolvane: invalid OpenAPI document /c/a.json: two different schemas give the type name PatchX and only",
         "(no rule id) two different schemas give the type name"),
        ("tolvane: could not parse OpenAPI document /c/a.json: invalid type: integer `0`, expected a string at line 1",
         "(no rule id) could not parse"),
    ],
)  # fmt: skip
def test_the_rule_of_a_refusal(line: str, rule: str) -> None:
    assert corpus_run.refusal_rule(line, "/c/a.json") == rule


def test_every_kth_document_then_the_first_n() -> None:
    names: typing.List[str] = [f"{index:02d}.json" for index in range(10)]
    assert corpus_run.chosen(names, 4, None) == ["00.json", "04.json", "08.json"]
    assert corpus_run.chosen(names, 4, 2) == ["00.json", "04.json"]
