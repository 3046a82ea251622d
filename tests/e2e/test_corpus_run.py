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
REFUSED = {**SOUND, "security": [{"key": []}],
           "components": {**SOUND["components"],
                          "securitySchemes": {"key": {"type": "apiKey", "in": "header", "name": "X Key"}}}}  # fmt: skip
_OK = {"description": "ok"}
# Two rules of one step broken at once: refused with a line for each.
TWICE = {**SOUND, "paths": {"pets": {"get": {"responses": {"200": _OK}}}, "/a/{id}": {"get": {
    "parameters": [{"name": "x", "in": "path", "required": True, "schema": {"type": "string"}}],
    "responses": {"200": _OK}}}}}  # fmt: skip
# What real documents gave that is not the SDK's fault: a response under `application/geo+json` beside the
# `application/json` one the SDK reads; a `date-time` example not in RFC 3339 form; a return type a warning says is
# left out (`application/JSON`); a pattern of surrogates hypothesis cannot draw from; an optional `Accept-Encoding`
# header the caller leaves out, where httpx sends its own `gzip, deflate` (a value given replaces it).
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
        "/secrets": {"get": {"operationId": "getSecrets", "parameters": [
            {"name": "Accept-Encoding", "in": "header", "schema": {"type": "string", "enum": ["base64"]}}],
            "responses": {"200": {**_OK, "content": {"application/json": {"schema": {"type": "object"}}}}}}},
        "/notes": {"get": {"operationId": "getNote", "responses": {"200": {**_OK, "content": {"application/json": {
            "schema": {"type": "object", "required": ["text"], "properties": {"text": {
                "type": "string", "pattern": "^[\\u0020-\\uD7FF\\uD800\\uDBFF-\\uDC00\\uDFFF]*$"}}},
        }}}}}},
        # A class that excludes NUL, which hypothesis cannot draw from as it is, yet can without it: no limit.
        "/labels": {"get": {"operationId": "getLabel", "responses": {"200": {**_OK, "content": {"application/json": {
            "schema": {"type": "object", "required": ["text"], "properties": {"text": {
                "type": "string", "pattern": "^[^\\u0000\\\\!=;\"*\\d]+$"}}},
        }}}}}},
    },
    "components": {"schemas": {"Sites": {
        "type": "object", "required": ["links"], "properties": {"links": {"type": "object"}},
    }}},
}  # fmt: skip
# Its body requires `nmae`, which it does not declare: the document's fault, counted apart.
MISSPELT = {**SOUND, "paths": {"/pets": {"post": {
    "operationId": "addPet",
    "requestBody": {"required": True, "content": {"application/json": {"schema": {
        "type": "object", "required": ["name", "nmae"], "properties": {"name": {"type": "string"}}}}}},
    "responses": {"200": {"description": "ok", "content": {"application/json": {
        "schema": {"$ref": "#/components/schemas/Pet"}}}}},
}}}}  # fmt: skip

# What a warning says the SDK leaves to its caller: a header that one operation requires and the client's
# constructor takes once, as an optional argument (three of four operations declare it). What the document gets
# wrong: a response that requires `id` where it declares only `Id`. And a body whose `required` stands in an allOf
# part of its own, beside the object that declares the properties: the check gives them, as the document asks.
_TENANT = {"name": "X-Tenant", "in": "header", "schema": {"type": "string"}}
LEFT_TO_THE_CALLER = {
    "openapi": "3.0.3",
    "info": {"title": "Files", "version": "1"},
    "paths": {
        "/a": {"get": {"operationId": "getFile", "parameters": [{**_TENANT, "required": True}],
                       "responses": {"200": {**_OK, "content": {"application/json": {
                           "schema": {"$ref": "#/components/schemas/File"}}}}}}},
        "/b": {"get": {"operationId": "b", "parameters": [_TENANT], "responses": {"204": _OK}}},
        "/c": {"get": {"operationId": "c", "parameters": [_TENANT], "responses": {"204": _OK}}},
        "/d": {"post": {"operationId": "d", "requestBody": {"required": True, "content": {"application/json": {"schema": {
            "allOf": [{"$ref": "#/components/schemas/Named"}, {"type": "object", "required": ["name"]}]}}}},
            "responses": {"204": _OK}}},
    },
    "components": {"schemas": {
        "File": {"type": "object", "required": ["id"], "properties": {"Id": {"type": "string"}}},
        "Named": {"type": "object", "properties": {"name": {"type": "string"}, "note": {"type": "string"}}},
    }},
}  # fmt: skip

# A body of raw bytes takes no header arguments, as a warning says: a required `X-Other` is not sent, as warned, and
# a required `Transfer-Encoding` is httpx's to set, like Content-Length. (A second operation keeps the headers off
# the client's constructor.)
RAW_BODY_HEADERS = {
    "openapi": "3.0.3",
    "info": {"title": "Uploads", "version": "1"},
    "paths": {"/files": {"put": {
        "operationId": "upload",
        "parameters": [{"name": "Transfer-Encoding", "in": "header", "required": True,
                        "schema": {"type": "string", "enum": ["chunked"]}},
                       {"name": "X-Other", "in": "header", "required": True, "schema": {"type": "string"}}],
        "requestBody": {"required": True, "content": {"application/octet-stream": {
            "schema": {"type": "string", "format": "binary"}}}},
        "responses": {"204": _OK},
    }}, "/status": {"get": {"operationId": "status", "responses": {"204": _OK}}}},
}  # fmt: skip

# What the check once judged wrongly: response examples that carry a field the schema does not declare (allowed
# unless it says `additionalProperties: false`, so served); a HEAD call, which returns the response's headers whatever
# its JSON schema; a body whose oneOf members overlap (an empty item is valid under each), beside an object whose
# properties neither member closes off; and a streaming method, which is said to be skipped as such.
_ITEM_PARTS = [{"type": "object", "properties": {"label": {"type": "string"}}},
               {"oneOf": [{"type": "object", "properties": {"location": {"type": "string"}}},
                          {"type": "object", "properties": {"location_id": {"type": "string"}}}]}]
OPEN_AND_ODD = {
    "openapi": "3.0.3", "info": {"title": "Store", "version": "1"},
    "paths": {
        "/pets/{id}": {"get": {"operationId": "getPet", "parameters": [
            {"name": "id", "in": "path", "required": True, "schema": {"type": "integer"}}],
            "responses": {"200": {**_OK, "content": {"application/json": {
                "schema": {"$ref": "#/components/schemas/Pet"},
                "examples": {"extra": {"value": {"id": 1, "name": "Rex", "color": "brown"}},
                             "nested": {"value": {"id": 2, "owner": {"name": "Ann", "since": 2001}}}}}}}}}},
        "/tags": {"get": {"operationId": "getTag", "responses": {"200": {**_OK, "content": {"application/json": {
            "schema": {"type": "object", "additionalProperties": False, "properties": {"label": {"type": "string"}}},
            "example": {"label": "a", "color": "red"}}}}}}},
        "/objects/{path}": {"head": {"operationId": "describeObject", "parameters": [
            {"name": "path", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {"200": {**_OK, "content": {"application/json": {"schema": {"type": "object", "properties": {}}}}}}}},
        "/items": {"post": {"operationId": "addItem", "requestBody": {"required": True, "content": {"application/json": {
            "schema": {"$ref": "#/components/schemas/Item"}}}}, "responses": {"204": _OK}}},
        "/report": {"get": {"operationId": "getReport", "responses": {"200": {**_OK, "content": {
            "application/pdf": {"schema": {"type": "string", "format": "binary"}}}}}}},
    },
    "components": {"schemas": {"Item": {"allOf": _ITEM_PARTS}, "Pet": {
        "type": "object", "required": ["id"],
        "properties": {"id": {"type": "integer"}, "name": {"type": "string"},
                       "owner": {"type": "object", "properties": {"name": {"type": "string"}}}}}}},
}  # fmt: skip


# What documents get wrong in their paths, counted apart and never the SDK's: two paths that differ only in their
# parameters' names, each call judged against its own operation (served the other's payload, the first one's
# strings would come back as objects); a path parameter after `#`, which no request carries; a `required` that holds
# what is no name, read without it; a query pair written into a path that the operation declares as a parameter
# too. And the check's own limit, named: a `multipleOf` of 0, on which
# hypothesis-jsonschema fails. A body property so large once inlined that the room for its nodes ran out within a
# list of required names is inlined less deep, not drawn with `False` among the names.
def _path_parameter(name: str) -> typing.Dict[str, typing.Any]:
    return {"name": name, "in": "path", "required": True, "schema": {"type": "string"}}


def _listing(items: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
    return {"200": {**_OK, "content": {"application/json": {"schema": {"type": "array", "minItems": 1, "items": items}}}}}


def _component(name: str) -> typing.Dict[str, str]:
    return {"$ref": f"#/components/schemas/{name}"}


PATHS_AT_FAULT = {
    "openapi": "3.0.3", "info": {"title": "Queues", "version": "1"},
    "paths": {
        "/v1/{project}/subscriptions": {"get": {"operationId": "listProjectSubscriptions",
            "parameters": [_path_parameter("project")], "responses": _listing({"type": "string"})}},
        "/v1/{topic}/subscriptions": {"get": {"operationId": "listTopicSubscriptions",
            "parameters": [_path_parameter("topic")], "responses": _listing(
                {"type": "object", "required": ["name"], "properties": {"name": {"type": "string"}}})}},
        "/send/#env/v1/{partnerId}/transfer": {"get": {"operationId": "getTransfer",
            "parameters": [_path_parameter("partnerId")], "responses": {"204": _OK}}},
        "/queues/{name}?view=info": {"get": {"operationId": "getQueueInfo", "parameters": [_path_parameter("name"), {
            "name": "view", "in": "query", "schema": {"type": "string", "enum": ["info", "full"], "nullable": True}}],
            "responses": _listing({"type": "string"})}},
        "/labels": {"get": {"operationId": "getLabel", "responses": {"200": {**_OK, "content": {"application/json": {
            "schema": {"type": "object", "required": ["text", True], "properties": {"text": {"type": "string"}}}}}}}}},
        "/scores": {"get": {"operationId": "getScore", "responses": {"200": {**_OK, "content": {"application/json": {
            "schema": {"type": "object", "properties": {"score": {"type": "number", "multipleOf": 0}}}}}}}}},
        "/rules": {"post": {"operationId": "addRule", "requestBody": {"required": True, "content": {"application/json": {
            "schema": {"type": "object", "required": ["rule"], "properties": {"rule": _component("Statement")}}}}},
            "responses": {"204": _OK}}},
    },
    "components": {"schemas": {
        "Statement": {"type": "object", "required": ["field"], "properties": {
            "field": _component("Field"), **{f"s{index}": _component("Statement") for index in range(20)}}},
        "Field": {"type": "object", "properties": {f"f{index}": _component("Part") for index in range(38)}},
        "Part": {"type": "object", "required": [f"p{index}" for index in range(10)],
                 "properties": {f"p{index}": {"type": "string"} for index in range(10)}},
    }},
}  # fmt: skip


# Texts a URL or header would change, drawn often where the check draws freely: an empty path segment, and optional
# query and header texts that are not printable (a dozen optional ones, as cloud APIs declare on every operation).
# Such draws do not cost the calls: the path text is drawn non-empty and printable, an optional text printable or
# left out. An operation that makes no call is named with why: a path parameter whose every value is blank, a stream.
_OPTIONAL_TEXTS = [{"name": name, "in": "query", "schema": {"type": "string"}} for name in (
    "access_token", "callback", "fields", "key", "oauth_token", "quotaUser", "upload_protocol", "uploadType",
    "pageToken", "filter", "orderBy")] + [{"name": "X-Trace", "in": "header", "schema": {"type": "string"}}]  # fmt: skip
SELDOM_SENDABLE = {
    "openapi": "3.0.3", "info": {"title": "Topics", "version": "1"},
    "paths": {
        "/v1/{name}": {"get": {"operationId": "getTopic", "parameters": [_path_parameter("name"), *_OPTIONAL_TEXTS],
                               "responses": _listing({"type": "string"})}},
        "/gaps/{gap}": {"get": {"operationId": "getGap", "parameters": [
            {**_path_parameter("gap"), "schema": {"type": "string", "pattern": "^ +$"}}], "responses": {"204": _OK}}},
        "/report": {"get": {"operationId": "getReport", "responses": {"200": {**_OK, "content": {
            "application/pdf": {"schema": {"type": "string", "format": "binary"}}}}}}},
    },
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
    (corpus / "shop.example" / "typo.json").write_text(json.dumps(MISSPELT))
    (corpus / "twice.json").write_text(json.dumps(TWICE))
    (corpus / "notes.txt").write_text("not a document")
    allowed = tmp_path / "allowed.tsv"
    allowed.write_text("# none\n")
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results), "--allowed", str(allowed))
    assert run.returncode == 0, run.stdout + run.stderr
    lines = [json.loads(line) for line in results.read_text().splitlines()]
    # In the order of the paths' bytes: "f" before "s".
    assert [line["document"] for line in lines] == [
        "first.json", "shop.example/pets.json", "shop.example/typo.json", "twice.json"]
    refused, generated, misspelt, twice = lines
    assert (refused["outcome"], refused["rule"]) == ("refused", "(no rule id) the security scheme")
    assert (twice["outcome"], twice["rule"], twice["rules"]) == (
        "refused", "path-without-leading-slash", ["path-without-leading-slash", "path-parameter-unreferenced"])
    assert generated["outcome"] == "generated", generated
    assert (generated["examples_served"], generated["examples_disagreeing"]) == (1, 2)
    assert generated["calls"] > 0
    assert ("refused: 2\n      1 (no rule id) the security scheme  (e.g. first.json)\n"
            "      1 path-without-leading-slash  (e.g. twice.json)\n"
            "      1 path-parameter-unreferenced  (e.g. twice.json)\n") in run.stdout
    assert "document's own example or default disagrees with its schema: 1 documents, 2 examples or defaults" in run.stdout
    assert (misspelt["outcome"], misspelt["undeclared_required"], generated["undeclared_required"]) == ("generated", 1, 0), misspelt
    assert misspelt["undeclared_first"] == (
        "the document's fault: POST /pets: the body requires 'nmae', which no schema there declares")
    assert "document's own request body or response requires what it does not declare: 1 documents, 1 operations" in run.stdout
    assert "corpus: 4 passed, 0 failed" in run.stdout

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


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_what_a_warning_leaves_to_the_caller_is_lossy_and_a_required_python_name_comes_back(
    tmp_path: pathlib.Path,
) -> None:
    corpus = tmp_path / "api"
    corpus.mkdir()
    (corpus / "files.json").write_text(json.dumps(LEFT_TO_THE_CALLER))
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results))
    assert run.returncode == 0, run.stdout + run.stderr
    [line] = [json.loads(line) for line in results.read_text().splitlines()]
    assert line["outcome"] == "generated", line
    assert line["warnings"] == 2  # the header, and the body's names taken as optional arguments
    assert line["warned_losses_met"] == 1
    assert line["warned_loss_first"] == "GET /a: the header 'X-Tenant' it requires is not sent, as warned"
    # The response requires `id` and declares `Id` (Python name `id`): a payload with `id` is read with it as an
    # undeclared key, not as the field, and comes back as it was sent.
    assert line["undeclared_required"] == 0
    assert "document's own request body or response requires what it does not declare: 0 documents" in run.stdout


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_headers_a_raw_body_leaves_out_are_warned_losses_and_framing_is_httpxs(tmp_path: pathlib.Path) -> None:
    corpus = tmp_path / "api"
    corpus.mkdir()
    (corpus / "uploads.json").write_text(json.dumps(RAW_BODY_HEADERS))
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results))
    assert run.returncode == 0, run.stdout + run.stderr
    [line] = [json.loads(line) for line in results.read_text().splitlines()]
    assert line["outcome"] == "generated" and line["calls"] > 0, line
    assert line["warnings"] == 2
    assert line["warned_loss_first"] == "PUT /files: the header 'X-Other' it requires is not sent, as warned"


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_open_objects_head_calls_and_overlapping_members_are_judged_as_json_schema_and_http_read_them(
    tmp_path: pathlib.Path,
) -> None:
    corpus = tmp_path / "api"
    corpus.mkdir()
    (corpus / "store.json").write_text(json.dumps(OPEN_AND_ODD))
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results))
    assert run.returncode == 0, run.stdout + run.stderr
    [line] = [json.loads(line) for line in results.read_text().splitlines()]
    assert line["outcome"] == "generated", line
    # Both examples of getPet are served and come back whole; only the closed object's extra field disagrees.
    assert (line["examples_served"], line["examples_disagreeing"]) == (2, 1), line
    assert line["example_first"] == "GET /tags example 0: Additional properties are not allowed ('color' was unexpected)"
    assert line["overlapping_oneof"] == 1 and line["overlapping_first"].startswith(
        "the document's fault: POST /items: {} is valid under each of "), line
    assert line["skipped"] == 1 and line["calls"] > 0
    assert "document's own request body schema has a oneOf whose members overlap: 1 documents, 1 operations" in run.stdout


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_head_and_streaming_methods_and_a_bound_met_within_a_call(tmp_path: pathlib.Path, monkeypatch: pytest.MonkeyPatch) -> None:
    import jsonschema
    from hypothesis import HealthCheck, given, settings
    from hypothesis import strategies as st

    spec = tmp_path / "store.json"
    spec.write_text(json.dumps(OPEN_AND_ODD))
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    seen: typing.Dict[str, typing.Any] = {}

    @settings(max_examples=1, derandomize=True, database=None, deadline=None, suppress_health_check=list(HealthCheck))
    @given(st.data())
    def check(data: st.DataObject) -> None:
        checked = corpus_run._make_check(payload_check, jsonschema)(tmp_path / "out", OPEN_AND_ODD, 30)
        try:
            seen["found"] = checked.findings(data.draw, 1)
        finally:
            seen["check"] = checked

    check()
    assert seen["found"] == []
    assert [line.rsplit(".", 1)[-1] for line in seen["check"].skipped] == ["get_report: streaming method, not checked"]
    assert seen["check"].calls >= 5  # describe_object among them, judged by the headers it returns

    # The time bound going off within an SDK call, under a handler of its failures, stops the check there.
    def alarm(*arguments: typing.Any, **options: typing.Any) -> typing.NoReturn:
        corpus_run._budget_spent(0, None)
        raise AssertionError("unreachable")

    monkeypatch.setitem(corpus_run._BUDGET, "spent", False)
    monkeypatch.setattr(typing, "get_type_hints", alarm)
    with pytest.raises(corpus_run.BudgetSpent):
        check()
    assert seen["check"].calls == 0


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_what_a_documents_paths_get_wrong_is_counted_apart_and_what_the_check_cannot_draw_is_named(
    tmp_path: pathlib.Path,
) -> None:
    corpus = tmp_path / "api"
    corpus.mkdir()
    (corpus / "queues.json").write_text(json.dumps(PATHS_AT_FAULT))
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results))
    assert run.returncode == 0, run.stdout + run.stderr
    [line] = [json.loads(line) for line in results.read_text().splitlines()]
    assert line["outcome"] == "generated", line
    assert (line["equivalent_paths"], line["equivalent_first"]) == (2, (
        "the document's fault: /v1/{project}/subscriptions and /v1/{topic}/subscriptions differ only in their "
        "parameters' names"))  # fmt: skip
    assert (line["fragment_parameters"], line["fragment_first"]) == (1, (
        "the document's fault: GET /send/#env/v1/{partnerId}/transfer: the path parameters 'partnerId' stand after "
        "`#`, which begins the URI's fragment: no request carries them"))  # fmt: skip
    assert (line["path_query_parameters"], line["path_query_first"]) == (1, (
        "the document's fault: GET /queues/{name}?view=info: the path writes the query pair 'view=info' and the "
        "operation declares the query parameter 'view' too: a value of it that sends nothing leaves the path's own "
        "pair"))  # fmt: skip
    assert (line["required_not_names"], line["required_not_names_first"]) == (
        1, "the document's fault: `required: [\"text\", true]` beside the properties ['text']")
    assert line["harness_limits"] == 1 and line["harness_limit_first"].startswith(
        "GET /scores (get_score): the check's limit: hypothesis-jsonschema cannot build a strategy for one of its "
        "schemas (SchemaError: "), line  # fmt: skip
    assert line["skipped"] == 2 and line["calls"] > 0
    assert "document's own path holds parameters after `#`, which no request carries: 1 documents, 1 operations" in run.stdout
    assert "document's own paths differ only in their parameters' names: 1 documents, 2 paths" in run.stdout
    assert ("document's own path writes a query pair its operation declares as a parameter too: 1 documents, "
            "1 operations") in run.stdout  # fmt: skip
    assert "document's own schema requires what is no property name: 1 documents, 1 schemas" in run.stdout


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
def test_texts_a_request_would_change_are_seldom_drawn_and_operations_never_called_are_named(tmp_path: pathlib.Path) -> None:
    corpus = tmp_path / "api"
    corpus.mkdir()
    (corpus / "topics.json").write_text(json.dumps(SELDOM_SENDABLE))
    results = tmp_path / "results.jsonl"
    run = _run(corpus, "--results", str(results))
    assert run.returncode == 0, run.stdout + run.stderr
    [line] = [json.loads(line) for line in results.read_text().splitlines()]
    assert line["outcome"] == "generated", line
    # Two examples of each of its four payload draws, every one a call.
    assert line["calls"] == 8, line
    assert line["uncalled"] == 2, line
    gap, report = line["uncalled_first"].split("; ")
    assert gap.startswith("""TopicsApi.get_gap: every draw held a value the check does not send (path 'gap' drawn as " """), gap
    assert report == "TopicsApi.get_report: streaming method, not checked"
    assert line["uncalled_why"] == {"every draw held a value the check does not send": 1, "streaming method": 1}
    assert ("operations never called, so never judged: 1 documents, 2 operations; 1 every draw held a value the check "
            "does not send; 1 streaming method") in run.stdout  # fmt: skip


def test_a_call_the_time_bound_stops_is_no_finding(monkeypatch: pytest.MonkeyPatch) -> None:
    import jsonschema

    # The bound falls within the SDK's call, whose failure the check reads as the call's own.
    monkeypatch.setattr(payload_check.PayloadCheck, "_call", lambda *arguments: "payload null arguments {}: BudgetSpent: ")
    monkeypatch.setitem(corpus_run._BUDGET, "spent", True)
    check = corpus_run._make_check(payload_check, jsonschema)(pathlib.Path("."), {"openapi": "3.0.3", "paths": {}})
    with pytest.raises(corpus_run.BudgetSpent):
        check._call(None, "get", {}, None, {}, None, "/a", {})


@pytest.mark.parametrize(
    ("pattern", "drawable"),
    [
        ("^[^\\u0000\\\\;]+$", "^[^\\\\;]+$"), ("[^\\x00a]", "[^a]"), ("[^\\0a]", "[^a]"), ("[^\x00a]", "[^a]"),
        ("[^\\u0000]", "[\\s\\S]"),
        # Left as written: a range from NUL, an escaped backslash before `u0000`, a bracket escaped, no negation.
        ("[^\\x00-\\x1f]", "[^\\x00-\\x1f]"), ("[^\\\\u0000]", "[^\\\\u0000]"), ("\\[^\\x00]", "\\[^\\x00]"),
        ("[\\x00a]", "[\\x00a]"),
    ],
)  # fmt: skip
def test_a_class_that_excludes_nul_is_drawn_without_it(pattern: str, drawable: str) -> None:
    from . import json_schemas

    assert json_schemas._drawable_pattern(pattern) == drawable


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


_COMPONENTS = {
    "Base": {"type": "object", "required": ["id"], "properties": {"id": {"type": "string"}}},
    "Item": {"type": "object", "properties": {"sku": {"type": "string"}}},
}
_OBJECT = {"type": "object", "properties": {"name": {"type": "string"}}}


@pytest.mark.parametrize(
    ("schema", "body", "missing"),
    [
        # A typo in `required`, and names required at the wrong level (declared only inside the items or a property).
        ({**_OBJECT, "required": ["name", "nmae"]}, {"name": "a"}, ["nmae"]),
        ({**_OBJECT, "required": ["sku"], "properties": {"items": {"type": "array", "items": {"$ref": "#/components/schemas/Item"}}}},
         {"items": []}, ["sku"]),
        ({"type": "object", "properties": {"auth": {**_OBJECT, "required": ["token"]}}}, {"auth": {"name": "a"}}, ["auth/token"]),
        # The SDK's fault: a name declared by a base or a sibling of an allOf, or a declared one left out.
        ({"allOf": [{"$ref": "#/components/schemas/Base"}, {"required": ["id"]}]}, {}, None),
        ({"allOf": [{"$ref": "#/components/schemas/Base"}, _OBJECT]}, {"name": "a"}, None),
        ({**_OBJECT, "required": ["name", "nmae"]}, {}, None),
        ({**_OBJECT, "required": ["nmae"]}, {"name": 1}, None),
        # Other properties taken do not declare the one required: the method has no argument for it.
        ({**_OBJECT, "required": ["other"], "additionalProperties": True}, {}, ["other"]),
    ],
)  # fmt: skip
def test_a_body_requiring_what_its_schema_does_not_declare_is_the_documents_fault(
    schema: typing.Dict[str, typing.Any], body: typing.Any, missing: typing.Optional[typing.List[str]]
) -> None:
    from . import json_schemas, payload_check

    document = {"openapi": "3.0.3", "info": {"title": "t", "version": "1"}, "paths": {},
                "components": {"schemas": _COMPONENTS}}  # fmt: skip
    check = payload_check.PayloadCheck(pathlib.Path("."), document)
    assert corpus_run.undeclared_required(json_schemas.JsonSchemas(document, "request"), schema, body, check.deref) == missing


def test_methods_left_out_past_the_last_warning_line_are_warned_of() -> None:
    from .test_drawn_documents import _warned_of

    stderr = "".join(f"tolvane: warning: {line}\n" for line in [
        "sub-client a: left out with all 7 endpoints, because 2 of them are not supported, the first paths//a/post",
        "sub-client b: left out with its 1 endpoint, because paths//b/post is not supported",
        "paths//a/post: endpoint left out: its JSON request body schema is not supported",
        "and 2 more operations left out",
    ])  # fmt: skip
    # The 5 supported ones of a, the one named, and the 2 counted (the other of a and the one of b): 8.
    assert _warned_of("the document's operations give 20 methods, the sync clients hold 12", stderr)
    assert not _warned_of("the document's operations give 20 methods, the sync clients hold 11", stderr)
