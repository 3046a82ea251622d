"""A document whose own examples disagree with its own schemas (a date-time text for a date, 1.5 for an integer, an
object for a text error body, a value outside an enum) still gives a sound SDK: its models follow the schemas and its
usage examples show the examples as written. Each such example is named in a warning; only --vorn-strict refuses."""

import pathlib

from . import generated_sdk, sdk_soundness
from .test_usage_snippets import _snippets

SPEC = pathlib.Path(__file__).parent / "disagreeing_examples" / "openapi.yaml"
TAIL = (" disagrees with its schema ({}, refused under --vorn-strict): the SDK follows the schema, and its usage "
        "examples show the example as written")
DATE_TIME = '"2025-10-15T13:51:00.230Z"'


def test_the_sdk_is_written_and_each_disagreeing_example_named(tmp_path: pathlib.Path) -> None:
    output = tmp_path / "out"
    done = generated_sdk.generate(SPEC, output)
    assert done.returncode == 0, done.stderr
    mismatch = TAIL.format("example-type-mismatch")
    assert done.stderr.splitlines()[:-1] == [
        "tolvane: warning: paths//bookings/get: parameter limit example 1.5" + mismatch,
        f"tolvane: warning: paths//bookings/get: response example {DATE_TIME}" + mismatch,
        'tolvane: warning: paths//bookings/get: response 404 example {"detail":"no such booking"}' + mismatch,
        f"tolvane: warning: paths//bookings/post: request example {DATE_TIME}" + mismatch,
        'tolvane: warning: paths//bookings/{id}/get: x-vorn-examples response "lost"' +
        TAIL.format("example-not-enum-value"),
        "tolvane: warning: paths//bookings/{id}/put: response example 0.5" + mismatch,
        f"tolvane: warning: paths//bookings/{{id}}/put: request example {DATE_TIME}" + mismatch,
    ]
    assert sdk_soundness.findings(output, SPEC) == []
    snippets = _snippets(output)
    for snippet in snippets:
        compile(snippet.text, snippet.where, "exec")
    # The document's example goes into the usage examples as written: the document is what to correct.
    assert any("day=datetime.date.fromisoformat(" + DATE_TIME + ")" in snippet.text for snippet in snippets)


def test_vorn_strict_refuses_the_first_disagreeing_example_of_each_rule(tmp_path: pathlib.Path) -> None:
    done = generated_sdk.generate(SPEC, tmp_path / "out", "--vorn-strict")
    assert (done.returncode, done.stderr) == (1, f"tolvane: invalid OpenAPI document {SPEC}: example-type-mismatch: "
                                                 "GET /bookings parameter limit example 1.5; write the example as a "
                                                 "value of its schema's type and format (vorn-strict refusal)\n"
                                                 f"tolvane: invalid OpenAPI document {SPEC}: example-not-enum-value: "
                                                 'GET /bookings/{id} x-vorn-examples response "lost" (vorn-strict '
                                                 "refusal)\n")
    assert not (tmp_path / "out").exists()
