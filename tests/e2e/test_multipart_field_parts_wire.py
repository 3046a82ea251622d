"""Multipart fields whose encoding names a content type, as a real HTTP server on 127.0.0.1 receives them, read back
with the standard library's MIME parser: a string, a number and an enum member go as fields of their text with that
type and no file name (a server reads them as fields, not uploads), a string of a JSON type as JSON text, and an array
of scalars as a part per item; a file beside them keeps its own. Sync and async, under every pydantic installed and
the httpx floor."""

import email.parser
import email.policy
import pathlib
import typing

import pytest

from runtime.local_server import Request, respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "multipart_field_parts.yaml"
HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"

FULL_CALL = (
    "client.add_note(note='a b', count=0, size='large', label='x', tags=['t1', 't2'], sizes=['small', 'large'],"
    " image=b'PNG')"
)
# Name, file name, Content-Type and content of each part.
FULL_PARTS = [
    ("note", None, "text/plain", b"a b"),
    ("count", None, "text/plain", b"0"),
    ("size", None, "text/plain", b"large"),
    ("label", None, "application/json", b'"x"'),
    ("tags", None, "text/plain", b"t1"),
    ("tags", None, "text/plain", b"t2"),
    ("sizes", None, "text/plain", b"small"),
    ("sizes", None, "text/plain", b"large"),
    ("image", "upload", "image/png", b"PNG"),
]  # fmt: skip
# Only what is given is sent; an empty array sends no part.
LEAST_CALL = "client.add_note(note='n', tags=[])"
LEAST_PARTS = [("note", None, "text/plain", b"n")]


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("multipart_field_parts"))


def parts_of(request: Request) -> typing.List[tuple]:
    head = b"Content-Type: " + request.headers["content-type"].encode() + b"\r\n\r\n"
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + request.body)
    found = []
    for part in message.iter_parts():
        disposition = dict(part.get_params(header="content-disposition"))
        found.append((disposition["name"], disposition.get("filename"), part.get("content-type"),
                      part.get_payload(decode=True)))  # fmt: skip
    return found


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_fields_of_a_declared_type_go_as_fields(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [FULL_CALL, LEAST_CALL]
    _, received = driven_sdk.sync_and_async(sdk, python, "FieldsApi", calls, [respond(204)] * len(calls))
    for full, least in (received[:2], received[2:]):
        assert parts_of(full) == FULL_PARTS
        assert parts_of(least) == LEAST_PARTS


NULLABLE_FIXTURE = FIXTURE.parent / "multipart_nullable_field_parts.yaml"
# A scalar that admits null goes as the scalar does; None sends no part, as for an optional scalar.
NULLABLE_CASES = [
    ("client.set_flags(flag='true', size='large', count=3, label='a')",
     [("flag", None, "text/plain", b"true"), ("size", None, 'text/plain; charset="utf-8"', b"large"),
      ("count", None, "text/plain", b"3"), ("label", None, "application/json", b'"a"')]),
    ("client.set_flags(flag=None, size=None, count=None)", []),
    ("client.set_flags(flag='true', label=None)", [("flag", None, "text/plain", b"true"), ("label", None, "application/json", b"null")]),
]  # fmt: skip


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_scalars_admitting_null_go_as_their_text(tmp_path: pathlib.Path, python: pathlib.Path) -> None:
    sdk = generated_sdk.generate_quietly(NULLABLE_FIXTURE, tmp_path / "out")
    calls = [call for call, _ in NULLABLE_CASES]
    _, received = driven_sdk.sync_and_async(sdk, python, "NullableApi", calls, [respond(204)] * len(calls))
    expected = [parts for _, parts in NULLABLE_CASES]
    assert [parts_of(request) for request in received] == expected * 2


def test_the_reference_mode_writes_the_same_parts(sdk: pathlib.Path, tmp_path: pathlib.Path) -> None:
    # What the reference writes here raises or sends an upload: the departure is kept in its mode too.
    generated_sdk.generate_or_fail(FIXTURE, tmp_path / "strict", "--vorn-strict")
    package = generated_sdk.package_of(sdk)
    assert (tmp_path / "strict" / "src" / package / "raw_client.py").read_text() == (sdk / "src" / package / "raw_client.py").read_text()


def test_an_argument_named_core_does_not_hide_the_runtime(tmp_path: pathlib.Path) -> None:
    sdk = generated_sdk.generate_quietly(FIXTURE.parent / "multipart_field_named_core.yaml", tmp_path / "out")
    _, received = driven_sdk.sync_and_async(sdk, driven_sdk.PYTHONS[0], "NamedApi",
                                            ["client.add_note(tags=[True, False], core_={'k': 'v'})"], [respond(204)])  # fmt: skip
    for request in received:
        assert parts_of(request) == [("tags", None, "text/plain", b"true"), ("tags", None, "text/plain", b"false"),
                                     ("core", None, "application/json", b'{"k": "v"}')]  # fmt: skip
