"""Query parameters, or URL-encoded form properties, that send the same key: an object of the default query style
(form, explode) spreads its members into keys of their own, and AWS EC2's documents put a member `Value` beside a
parameter `Value`, or a `Version` member beside the required `Version`; a form encoding may do the same. Every value
the caller gives reaches a real server on 127.0.0.1, the key repeated in the parameters' order; a method without
such a key keeps its params a dict literal. Sync and async, under every pydantic installed and the httpx floor; the
SDK type-checks."""

import pathlib
import subprocess
import sys
import urllib.parse

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "colliding_field_keys.yaml"
HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"

CASES = [
    (
        "client.modify_image(version='2016-11-15', description=ModifyImageRequestDescription(Value='d'), value='v',"
        " template=ModifyImageRequestTemplate(Version='t', Name='n'), owner=Named(Name='o'), tag=['a', 'b'],"
        " filter=ModifyImageRequestFilter(Tag=['c']))",
        [("Value", "d"), ("Value", "v"), ("Version", "2016-11-15"), ("Version", "t"), ("Name", "n"), ("Name", "o"),
         ("Tag", "a"), ("Tag", "b"), ("Tag", "c")],
    ),
    # The spread member alone: a dict literal replaced it with the absent parameter's None.
    ("client.modify_image(version='2016-11-15', description={'Value': 'd'})",
     [("Value", "d"), ("Version", "2016-11-15")]),
    ("client.modify_image(version='2016-11-15', value='v', template={'Name': 'n'})",
     [("Value", "v"), ("Version", "2016-11-15"), ("Name", "n")]),
    ("client.modify_image(version='2016-11-15')", [("Version", "2016-11-15")]),
    ("client.list_plain(page={'Number': 2}, size=3)", [("Number", "2"), ("Size", "3")]),
]  # fmt: skip
# A form's fields, read from the body.
FORM_CASES = [
    ("client.send_form(address=SendFormRequestAddress(city='Oslo', zip='0150'), city='Bergen', note='n')",
     [("city", "Oslo"), ("city", "Bergen"), ("zip", "0150"), ("note", "n")]),
    ("client.send_form(address={'city': 'Oslo'})", [("city", "Oslo")]),
    ("client.send_form(city='Bergen')", [("city", "Bergen")]),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("colliding_field_keys"))


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_every_value_of_a_shared_key_is_sent(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [call for call, _ in CASES + FORM_CASES]
    _, received = driven_sdk.sync_and_async(sdk, python, "ImagesApi", calls, [respond(204)] * len(calls))
    for passing in (received[: len(calls)], received[len(calls) :]):
        for (call, expected), request in zip(CASES, passing):
            query = urllib.parse.urlsplit(request.path).query
            assert urllib.parse.parse_qsl(query, keep_blank_values=True) == expected, (call, request.path)
        for (call, expected), request in zip(FORM_CASES, passing[len(CASES) :]):
            fields = urllib.parse.parse_qsl(request.body.decode(), keep_blank_values=True)
            assert fields == expected, (call, request.body)


def test_only_methods_with_a_shared_key_merge_and_the_sdk_type_checks(
    sdk: pathlib.Path, shared_mypy_cache: pathlib.Path
) -> None:
    package = sdk / "src" / "images"
    raw_client = (package / "raw_client.py").read_text()
    assert raw_client.count("params=merge_fields(") == 2  # modify_image, sync and async
    assert raw_client.count("data=merge_fields(") == 2  # send_form
    assert raw_client.count("params={") == 2  # list_plain keeps its dict literal
    assert "from .core.merged_fields import merge_fields" in raw_client
    assert (package / "core" / "merged_fields.py").exists()
    result = subprocess.run(
        [sys.executable, "-m", "mypy", "--no-error-summary", "--cache-dir", str(shared_mypy_cache / "sdk"), "src"],
        cwd=sdk, capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    assert result.returncode == 0, result.stdout + result.stderr


def test_a_document_without_shared_keys_gets_no_merger(tmp_path: pathlib.Path) -> None:
    document = FIXTURE.read_text()
    plain = document[: document.index("  /images:")] + document[document.index("  /plain:") :]
    (tmp_path / "plain.yaml").write_text(plain)
    generated_sdk.generate_quietly(tmp_path / "plain.yaml", tmp_path / "out")
    assert not (tmp_path / "out" / "src" / "images" / "core" / "merged_fields.py").exists()
    assert "merge_fields" not in (tmp_path / "out" / "src" / "images" / "raw_client.py").read_text()


def test_a_form_alone_with_a_shared_key_gets_its_merger(tmp_path: pathlib.Path) -> None:
    # The merger module is written for a form's shared key too, not only for the query's.
    document = FIXTURE.read_text()
    form_only = document[: document.index("  /images:")] + document[document.index("  /forms:") :]
    (tmp_path / "forms.yaml").write_text(form_only)
    sdk = generated_sdk.generate_quietly(tmp_path / "forms.yaml", tmp_path / "out")
    calls = [call for call, _ in FORM_CASES]
    _, received = driven_sdk.sync_and_async(sdk, driven_sdk.PYTHONS[0], "ImagesApi", calls, [respond(204)] * len(calls))
    for passing in (received[: len(calls)], received[len(calls) :]):
        for (call, expected), request in zip(FORM_CASES, passing):
            assert urllib.parse.parse_qsl(request.body.decode(), keep_blank_values=True) == expected, call
